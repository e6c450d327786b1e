#include "base/CrashDump.h"

namespace tt::varietykit {
namespace {

/// What happens once, when the library is loaded: a host that crashes in it leaves a dump beside its program.
const struct CVarietyKitApp {
    CVarietyKitApp() { InstallCrashDumpFilter(); }
} application;

}  // namespace
}  // namespace tt::varietykit
