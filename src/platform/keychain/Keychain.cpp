/*
 * Writes, deletes and reads passwords in the system's keychain, one job per exported call. Each
 * entry builds its job on the stack and hands it to a shared helper, which blocks in a local event
 * loop until the job has finished. Passwords are converted to UTF-8 on the way in and back on the
 * way out.
 */
#include "platform/keychain/Keychain.h"

#include "base/Log.h"
#include "base/Text.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace tt::keychain {
namespace {

constexpr const char* kService = "TradeTerm";

/// Runs a keychain job to its end; a keychain that is missing or refuses is noted, and the job's result left empty.
void Run(QKeychain::Job& job, std::string_view key)
{
    // The job lives on the caller's stack and is read after it ends, so it must not delete itself.
    job.setAutoDelete(false);
    job.setKey(QString::fromStdString(std::string(key)));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Clicks and keys are held back meanwhile, so the user cannot start something else in the
    // middle of the call.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A missing entry is an ordinary outcome, as when a password was never stored, and is not
    // logged.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        LogWarning("无法使用系统钥匙串：%s", FromUtf8(job.errorString().toStdString()));
}

}  // namespace
}  // namespace tt::keychain

using namespace tt;
using namespace tt::keychain;

extern "C" TT_API void RememberInKeychain(std::string_view key, std::string_view password)
{
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(QString::fromStdString(ToUtf8(password)));
    Run(job, key);
}

extern "C" TT_API void ForgetInKeychain(std::string_view key)
{
    QKeychain::DeletePasswordJob job(kService);
    Run(job, key);
}

extern "C" TT_API std::string RecallFromKeychain(std::string_view key)
{
    QKeychain::ReadPasswordJob job(kService);
    Run(job, key);
    return FromUtf8(job.textData().toStdString());
}
