/*
 * Puts unreadable files aside and words the notice about them, and works out what is wrong with a
 * folder's head file.
 */
#include "trading/core/api/DamagedFiles.h"

#include "base/Files.h"
#include "base/Format.h"
#include "common/SaveDataFile.h"

#include <charconv>

namespace tt::trading {

std::string ReportDamagedDeskFile(std::string_view what, const Path& file, std::string_view shown,
                                  std::string_view reason, std::string_view outcome)
{
    const Result<Path> aside = KeepAside(file);
    const std::string text = Format("%s“%s”无法读取（%s），%s。%s", what, shown, reason, KeptAsideText(aside), outcome);
    ReportDamagedFile(text);
    return text;
}

DamagedHeadFile ExamineHeadFile(const Path& folder, std::string_view headFileName)
{
    DamagedHeadFile damaged{.file = folder / std::string(headFileName)};
    const auto read = SaveDataFile::Load(damaged.file);
    // A file that loads gets a reason too: it then lacks the head record.
    damaged.reason = read ? std::string("没有头寸记录") : read.Reason();
    const std::string name = folder.filename().string();
    // Folder "12" gives id 12; a name without leading digits leaves the id at its initial value.
    std::from_chars(name.data(), name.data() + name.size(), damaged.id);
    return damaged;
}

}  // namespace tt::trading
