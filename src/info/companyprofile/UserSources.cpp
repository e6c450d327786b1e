/*
 * Builds the path of a security's text from a source's folder and extension for its market, and
 * lets the user edit those folders. Both path builders end in `FileOfCode`, which answers with an
 * empty string whatever it refuses, so callers test for an empty path and get no other error. The
 * dialog tests typed folders through `UserSourcePath` itself, so typing and reading follow the
 * same rules. No state is kept between calls.
 */
#include "info/companyprofile/UserSources.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Markets.h"

#include <vector>

namespace tt::profile {

namespace {

constexpr std::string_view kCircled[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩"};
/// The markets whose folders the dialog sets.
constexpr int kDialogMarkets = 12;
constexpr int kLongestName = 32, kLongestFolder = 79, kLongestExtension = 3;

/// A folder as the user typed it: '/' and '\' alike, no separator at its end.
std::string_view Trimmed(std::string_view folder)
{
    // A folder made only of separators ends up empty, which `FileOfCode` refuses like a blank one.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.remove_suffix(1);
    return folder;
}

/// "<folder>\<code>.<extension>", a stored path below the data root; empty when the folder, the extension or the code
/// would not make one.
std::string FileOfCode(std::string_view folder, std::string_view extension, std::string_view code)
{
    folder = Trimmed(folder);
    // An empty extension is allowed and gives a name without a dot. A non-empty one must pass the
    // same test as the code, since both become part of the file name.
    if (folder.empty() || !IsSafeFileName(code) || (!extension.empty() && !IsSafeFileName(extension)))
        return {};
    std::string path = Format("%s\\%s", folder, code);
    if (!extension.empty())
        path.append(".").append(extension);
    // The folder's own content is judged only here, on the joined path. The stored form is
    // returned, not the resolved one.
    return ResolvePath(path) ? path : std::string();
}

}  // namespace

std::string UserSourceCaption(int place, const UserSource& source)
{
    // Places count from 0 and captions from 1: place 0 gives "①", place 9 "⑩", and place 10, past
    // the array, plain "11".
    const std::string number =
        place >= 0 && place < std::ssize(kCircled) ? std::string(kCircled[place]) : Format("%d", place + 1);
    return source.name.view().empty() ? "来源" + number : Format("来源%s--%s", number, source.name.view());
}

std::string UserSourcePath(const UserSource& source, int market, std::string_view code)
{
    if (market < 0 || market >= std::ssize(source.markets))
        return {};
    // The folder is the user's, yet it names a place below the data root like every other stored path.
    return FileOfCode(source.markets[market].folder.view(), source.markets[market].extension.view(), code);
}

bool ReadsIndex(const UserSource& source, std::string_view path)
{
    // Both must hold: a ".TXT" file is read whole even in a source set to index files.
    return source.format == kIndexFiles && IsIndexFile(path);
}

std::string QuoteSourcePath(const info::InfoSourceRecord& source, int market, std::string_view code)
{
    constexpr std::string_view kServerPrefix = "..\\";
    if (market < 0 || market >= info::InfoSourceRecord::kMarkets)
        return {};
    // The installation's file names its folders as the server does, yet only one below the data root is read.
    std::string_view folder = Trimmed(source.markets[market].folderA.folder.view());
    // The prefix comes off for the check and goes back on afterwards: with extension "TXT",
    // "..\\basedata\\txt\\" is checked as "basedata\\txt\\000001.TXT" and returned with "..\\"
    // before it. Only one prefix is removed, so a second one stays in the path that is checked.
    if (folder.starts_with(kServerPrefix))
        folder.remove_prefix(kServerPrefix.size());
    const std::string path = FileOfCode(folder, source.markets[market].folderA.extension.view(), code);
    // An empty path stays empty, since the prefix alone would make a refusal look like a path.
    return path.empty() ? path : Format("%s%s", kServerPrefix, path);
}

bool IsIndexFile(std::string_view path)
{
    // Case does not matter, and a name without an extension counts as an index.
    return !EndsWithNoCase(path, ".TXT");
}

bool EditUserSourceDialog(CWnd* owner, UserSource& source)
{
    // The controls edit copies, so cancelling leaves `source` as it was.
    std::string name(source.name.view());
    int format = source.format == kIndexFiles ? kIndexFiles : kTextFiles;
    struct Row {
        int market = 0;
        std::string label, folder, extension;
    };
    // The form is given pointers into these rows, so the list is completed before the dialog is
    // built; growing it later could move the strings.
    std::vector<Row> rows;
    for (int market = 0; market < kDialogMarkets; ++market) {
        const std::string label = quotes::GetMarketName(market, quotes::MarketNameKind::Full);
        if (label.empty() || quotes::GetMarketFlag(market).empty())
            continue;
        rows.push_back({market, label, std::string(source.markets[market].folder.view()),
                        std::string(source.markets[market].extension.view())});
    }
    CVQDialog dialog("设置自设来源个股资料", [&](Form& form) {
        form.Row("来源名称:").Edit(&name, kLongestName).Focus();
        form.Row().Radio("文本方式", &format, kTextFiles).Radio("索引方式", &format, kIndexFiles);
        for (Row& row : rows) {
            auto& group = form.Group(row.label);
            group.Row("文件目录:").Edit(&row.folder, kLongestFolder).Width(300);
            group.Row("文件后缀:").Edit(&row.extension, kLongestExtension).Width(60);
        }
        form.Row().Note("文件目录在数据目录之下，如 basedata\\mytxt");
    });
    dialog.onValidate = [&] {
        for (const Row& row : rows) {
            // The probe has the record's own field types, so the text is tested as it would be
            // kept. An empty folder passes, meaning no texts for that market.
            UserSource probe;
            probe.markets[row.market].folder = row.folder;
            probe.markets[row.market].extension = row.extension;
            if (!row.folder.empty() && UserSourcePath(probe, row.market, "000001").empty()) {
                VQMessageBox(&dialog, Format("%s的文件目录须在数据目录之下。", row.label), "提示");
                return false;
            }
        }
        return true;
    };
    if (dialog.DoModal(owner) != IDOK)
        return false;
    source.name = name;
    source.format = format;
    // Markets without a row keep the folders they had.
    for (const Row& row : rows) {
        source.markets[row.market].folder = row.folder;
        source.markets[row.market].extension = row.extension;
    }
    return true;
}

}  // namespace tt::profile
