#include "base/CrashDump.h"

namespace tt::trading {
namespace {

/// What happens once, when the library is loaded.
const struct CVQTradeCoreApp {
    CVQTradeCoreApp() { InstallCrashDumpFilter(); }
} application;

}  // namespace
}  // namespace tt::trading
