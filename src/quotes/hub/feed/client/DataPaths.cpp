/*
 * Maps the paths a server uses to places in the local data folders, and handles two side tasks of
 * the feed: noting closed days and logging errors. MapRemoteDataPath strips the leading "..\" and
 * lets MapServerFile choose a folder by file ending or top folder; files of the data folders go on
 * to MapDataFile. A path without that start is resolved as it stands. Either way the result must
 * pass StoredPath, or the caller gets nothing.
 */
#include "quotes/hub/feed/client/DataPaths.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Log.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr std::string_view kServerRoot = "..\\";
/// A date below this one has lost its century.
constexpr int kFirstWholeDate = 19700101;

constexpr std::pair<std::string_view, int> kDayFolders[] = {
    {"teledata", kTeleDataFolder}, {"viewdata", kDayViewFolder}, {"save", -1}};

/// A file of the server's data folder, whose name starts with its market and, in the folders of days, a date.
std::optional<Path> MapDataFile(std::string_view below, std::string_view name)
{
    // A digit in third place means a market of two letters, otherwise three are taken:
    // "sh271007.ddv" gives "SH".
    const std::string market = ToUpper(name.substr(0, name.size() > 2 && IsDigits(name.substr(2, 1)) ? 2 : 3));
    for (const auto& [folder, kind] : kDayFolders) {
        if (!StartsWithNoCase(below, folder))
            continue;
        const int date = ToInt(name.substr(market.size()));
        // With a date of 271007, below the limit, the year 27 becomes 2027; a date of 20271007
        // already gives 2027 and gets nothing added.
        const int year = YearOf(date) + (date < kFirstWholeDate ? 2000 : 0);
        return ResolvePath(Engine().GetMDFPath_SaveData(market, year, kind), name);
    }
    // Outside the folders of days, the file goes under a folder named for the market's data level,
    // with its subfolders kept.
    return ResolvePath(Engine().Root(), Format("L%d\\%s", Engine().GetDataLevel(Engine().FindMarket(market)), below));
}

std::optional<Path> MapServerFile(std::string_view path)
{
    const std::vector<std::string_view> parts = Split(path, "\\/");
    if (parts.size() < 2)
        return ResolvePath(Engine().Root(), path);
    const std::string top = ToLower(parts.front());
    const std::string_view below = path.substr(top.size() + 1), name = parts.back();
    // Code tables are recognised by their ending before the top folder is looked at, so
    // "shcode.dbf" goes to the folder of SH whichever server folder it came from.
    for (const std::string_view ending : {"code.code", "code.dbf"}) {
        if (EndsWithNoCase(name, ending))
            return ResolvePath(Engine().GetMDFPath_TSDB(ToUpper(name.substr(0, name.size() - ending.size()))), name);
    }
    if (top == "basedata")
        return ResolvePath(Engine().GetMDFPath_BaseData(), below);
    if (top == "vqconfig")
        return ResolvePath(Engine().GetMDFPath_Config(), below);
    // The last folder of the path names the market. The whole path, "checklog" included, is kept
    // beside that market's folder, not inside it.
    if (top.starts_with("checklog"))
        return ResolvePath(Engine().GetMDFPath_TSDB(ToUpper(parts[parts.size() - 2])).parent_path(), path);
    if (top == "data" || top == "data2")
        return MapDataFile(below, name);
    return ResolvePath(Engine().Root(), path);
}

}  // namespace

std::optional<Path> MapRemoteDataPath(std::string_view remote)
{
    const auto local =
        remote.starts_with(kServerRoot) ? MapServerFile(remote.substr(kServerRoot.size())) : ResolvePath(remote);
    return local && StoredPath(*local) ? local : std::nullopt;
}

void NoteMissingServerFile(std::string_view remote)
{
    const std::vector<std::string_view> parts = Split(remote, "\\/");
    // Counted from the end, the parts must be viewdata, market, year folder and file, so whatever
    // precedes viewdata does not matter.
    if (parts.size() < 4 || !EqualsNoCase(parts[parts.size() - 4], "viewdata") || !EndsWithNoCase(parts.back(), ".ddv"))
        return;
    const std::string_view flag = parts[parts.size() - 3], name = parts.back();
    // A list of a period carries both its dates.
    const std::string_view digits = name.substr(0, name.size() - 4).substr(std::min(flag.size(), name.size()));
    const int market = Engine().FindMarket(ToUpper(flag));
    // Exactly six digits make a single day: 271007 is noted as 20271007, while the twelve digits
    // of a period's two dates are refused.
    if (market >= 0 && StartsWithNoCase(name, flag) && digits.size() == 6 && IsDigits(digits))
        Engine().NoteClosedDate(market, 20000000 + ToInt(digits));
}

void WriteErrorDebug(std::string_view text)
{
    const auto [date, time, millisecond] = Clock::Now();
    const std::string line =
        Format("%s, %2d:%02d:%02d : %s\n", DateText(date, '-'), HourOf(time), MinuteOf(time), SecondOf(time), text);
    // The user's name becomes part of the file name, hence the cleaning.
    const Path file = DataPath("log\\" + CleanFileName(Format("ErrorDebug_%s.dat", GetCurrentUser().name)));
    // If the file cannot be written, the text still reaches the general log.
    if (!AppendFile(file, BytesOfAll(line)))
        LogError("%s", text);
}

}  // namespace tt::quotes
