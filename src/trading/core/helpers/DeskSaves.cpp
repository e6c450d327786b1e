/*
 * Hands whole files and single settings to the write-behind writer and brings the outcome back to
 * the window thread, where the callbacks run. Both kinds of save report a failure through the same
 * teller, which logs it first.
 */
#include "trading/core/api/DeskSaves.h"

#include "base/IniFile.h"
#include "base/Log.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/ui/Application.h"

namespace tt::trading {
namespace {

/// Logs a failure on the writer and tells the desk on the window thread.
WriteBehind::OnFailure FailureTeller(const Path& path, std::function<void(const std::string&)> failed)
{
    return [path, failed = std::move(failed)](const Failure& failure) {
        LogError("%s 未能保存: %s", PathText(path), failure.reason);
        // Posting an empty function would throw when it is called. The reason is copied because
        // the posted call may run after the failure is gone.
        if (failed)
            PostToUiThread([failed, reason = failure.reason] { failed(reason); });
    };
}

}  // namespace

void SaveDeskFile(const Path& path, Bytes content, SaveHeard heard)
{
    WriteBehind::OnWritten written;
    if (heard.saved) {
        written = [saved = std::move(heard.saved)](const Status& landed) {
            // A failed write posts nothing here; FailureTeller reports it.
            if (landed)
                PostToUiThread(saved);
        };
    }
    WriteBehind::Shared().Write(path, std::move(content), Durability::Synced,
                                FailureTeller(path, std::move(heard.failed)), std::move(written));
}

void SaveDeskFile(const Path& path, const SaveDataFile& file, SaveHeard heard)
{
    // The content is encoded during this call, so later changes to the file object do not reach
    // the write.
    SaveDeskFile(path, file.Encode(), std::move(heard));
}

void SaveDeskSetting(const Path& path, std::string_view section, std::string_view key, std::string_view value,
                     std::function<void(const std::string& reason)> failed)
{
    IniFile::UpdateBehind(path, section, key, value, FailureTeller(path, std::move(failed)));
}

}  // namespace tt::trading
