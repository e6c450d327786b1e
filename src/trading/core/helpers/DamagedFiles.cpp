#include "trading/core/api/DamagedFiles.h"

#include "base/Files.h"
#include "base/Format.h"

namespace tt::trading {

std::string ReportDamagedDeskFile(std::string_view what, const Path& file, std::string_view shown,
                                  std::string_view reason, std::string_view outcome)
{
    const Result<Path> aside = KeepAside(file);
    const std::string text = Format("%s“%s”无法读取（%s），%s。%s", what, shown, reason, KeptAsideText(aside), outcome);
    ReportDamagedFile(text);
    return text;
}

}  // namespace tt::trading
