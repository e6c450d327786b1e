/*
 * Matches positions kept on disk with the accounts and orders of the day, and words the reports on
 * positions that could be restored in part or not at all. ReadDayGroups asks the query manager of
 * each listed account for its order groups and gives one entry per answering account, or nothing
 * while an answer is outstanding. AllGroups, AccountsOfBatch and AccountsKept work on such entries
 * without changing them. The folder functions list position folders and remove them through the
 * shared WriteBehind writer. No state is kept here between calls.
 */
#include "trading/core/api/PositionBook.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "trading/core/api/UserInfoMgr.h"

#include <algorithm>
#include <filesystem>

namespace tt::trading {
namespace {

/// The groups of an account's orders of the day, of the query that its kind lists them in; nothing before its answer.
template <class OrderRow>
std::optional<std::vector<std::string>> GroupsOf(IDataMgr& queries)
{
    // The answer is looked for right after the request, so a first call may well give nullopt.
    // That differs from an empty list, which says that the query was answered and no order carries
    // a group.
    queries.SendRequest(OrderRow::kQuery.function);
    if (!queries.Answered(OrderRow::kQuery.function))
        return std::nullopt;
    std::vector<std::string> groups;
    for (const OrderRow& order : queries.Rows<OrderRow>())
        if (!order.szOrderGroup.empty())
            groups.push_back(order.szOrderGroup.str());
    // unique drops equal neighbours only, so the sort has to come first: B, A, B becomes A, B, B
    // and then A, B.
    std::ranges::sort(groups);
    groups.erase(std::ranges::unique(groups).begin(), groups.end());
    return groups;
}

// Picks the order query by account type; stock and credit accounts share one. Another type gives
// an empty list instead of nullopt, since nullopt would keep ReadDayGroups unanswered for good.
std::optional<std::vector<std::string>> DayGroupsOf(IDataMgr& queries, int type)
{
    switch (type) {
    case ACCT_TYPE_STOCK:
    case ACCT_TYPE_CREDIT: return GroupsOf<tagAns_Fun1024>(queries);
    case ACCT_TYPE_FUTURES: return GroupsOf<tagAns_Fun1113>(queries);
    case ACCT_TYPE_OPTION: return GroupsOf<tagAns_Fun1336>(queries);
    }
    return std::vector<std::string>{};
}

}  // namespace

// A root that is missing or cannot be opened gives an empty list: the error code keeps the
// iterator's constructor from throwing. Names with a leading dot are passed over. The sort is
// needed because a directory is listed in no particular order.
std::vector<Path> PositionFolders(const Path& root)
{
    std::vector<Path> folders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error))
        if (entry.is_directory() && !entry.path().filename().string().starts_with('.'))
            folders.push_back(entry.path());
    std::ranges::sort(folders);
    return folders;
}

// The folder is handed over last, after the two files it holds, so that it can be empty by then. A
// further file in it is not named here.
void RemovePositionFolder(const Path& folder)
{
    for (const Path& path :
         {folder / std::string(kPositionDetailFile), folder / std::string(kPositionHeadFile), folder})
        WriteBehind::Shared().Remove(path);
}

// The id spells the UTC time as MMDDhhmmss in decimal: 7 March, 09:05:02 gives 307090502. The year
// is not part of it, so the same id can return a year later. An id in use is counted up until a
// free one is found, here to 307090503, so an id need not be a valid time to read back.
std::int64_t NewPositionId(std::chrono::system_clock::time_point utc, const std::set<std::int64_t>& used)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(utc);
    const auto midnight = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day day{midnight};
    const std::chrono::hh_mm_ss time{seconds - midnight};
    std::int64_t id = static_cast<unsigned>(day.month()) * 100000000LL + static_cast<unsigned>(day.day()) * 1000000LL +
                      time.hours().count() * 10000LL + time.minutes().count() * 100LL + time.seconds().count();
    while (used.contains(id))
        ++id;
    return id;
}

// All or nothing: a single account that has not answered turns the whole result into nullopt, even
// if the others have told their groups. An empty list of accounts counts as answered and gives an
// empty vector.
DayGroups ReadDayGroups(const CUserInfoMgr& registry, std::span<const ACCTINFO> accounts)
{
    std::vector<AccountDayGroups> told;
    bool answered = true;
    for (const ACCTINFO& account : accounts) {
        const auto queries = registry.GetDataMgr(account.nAcctType, account.nLinkId);
        // An account without a query manager has gone since it was listed: it tells nothing, and waits for nobody.
        if (!queries)
            continue;
        // Each is asked, also after one that has not answered yet.
        auto groups = DayGroupsOf(*queries, account.nAcctType);
        if (groups)
            told.push_back({account, std::move(*groups)});
        else
            answered = false;
    }
    return answered ? DayGroups(std::move(told)) : std::nullopt;
}

// Accounts come in the order of the types given; a type named twice would list its accounts twice.
DayGroups ReadDayGroups(const CUserInfoMgr& registry, std::initializer_list<int> types)
{
    std::vector<ACCTINFO> accounts;
    for (const int type : types)
        for (const ACCTINFO& account : registry.GetAcctInfoByType(type))
            accounts.push_back(account);
    return ReadDayGroups(registry, accounts);
}

// Duplicates stay: the groups are unique within one account only, so a group in which two accounts
// have orders appears twice.
std::vector<std::string> AllGroups(std::span<const AccountDayGroups> accounts)
{
    std::vector<std::string> groups;
    for (const AccountDayGroups& account : accounts)
        groups.insert(groups.end(), account.groups.begin(), account.groups.end());
    return groups;
}

// One matching group is enough, and an entry is taken once however many of its groups match. The
// result keeps the order of the entries.
std::vector<ACCTINFO> AccountsOfBatch(std::span<const AccountDayGroups> accounts,
                                      const std::function<bool(std::string_view group)>& ofBatch)
{
    std::vector<ACCTINFO> found;
    for (const AccountDayGroups& account : accounts)
        if (std::ranges::any_of(account.groups, [&](const std::string& group) { return ofBatch(group); }))
            found.push_back(account.account);
    return found;
}

// The result follows the order of the kept accounts. Those without a number are dropped, so it can
// be shorter than the input and the indexes of the two need not agree.
std::vector<ACCTINFO> AccountsKept(std::span<const AccountDayGroups> accounts, std::span<const KeptAccount> kept)
{
    std::vector<ACCTINFO> found;
    for (const KeptAccount& account : kept) {
        if (account.number.empty())
            continue;
        // With kAnyAccountType the number alone decides, and the first entry that has it is taken.
        const auto logged = std::ranges::find_if(accounts, [&](const AccountDayGroups& told) {
            return (account.type == kAnyAccountType || told.account.nAcctType == account.type) &&
                   told.account.szAcctNo.view() == account.number;
        });
        if (logged != accounts.end()) {
            found.push_back(logged->account);
            continue;
        }
        // An account that is not among the entries is still returned, with just its type and
        // number filled in; the type may then be kAnyAccountType.
        ACCTINFO named;
        named.nAcctType = account.type;
        named.szAcctNo = account.number;
        found.push_back(named);
    }
    return found;
}

void ReportPositionWithoutAccount(std::string_view desk, std::string_view batch)
{
    ReportDamagedFile(
        Format("%s头寸(批号：%s)的委托不在已登录账户的当日委托中，其明细也未记其账户，已列于无账户下，"
               "不能交易。请登录其账户后重新启动终端；或在其账户的持仓中核对其证券，自行处理后删除该头寸。",
               desk, batch));
}

// Tells the user how much of the legs came back from the head file, which also decides what the
// window can still do: with quantities the position can be closed, with securities alone or
// without legs it cannot.
void ReportLegsFromHead(std::string_view desk, std::string_view batch, LegsFromHead legs)
{
    // Shared by the two cases that cannot be closed in the window; the case with quantities does
    // not use it.
    constexpr std::string_view kHandleByHand = "请在其账户的持仓中核对其证券，自行处理后删除该头寸。";
    const std::string position =
        Format("%s头寸(批号：%s)的委托不在其账户的当日委托中，其账户的历史成交也未记其批号，", desk, batch);
    switch (legs) {
    case LegsFromHead::Quantities:
        ReportDamagedFile(position + "已按头寸文件及其策略恢复各腿的数量，核对账户持仓后即可平仓；"
                                     "其开仓金额、均价与盈亏不详，显示为-.--。");
        return;
    case LegsFromHead::Securities:
        ReportDamagedFile(
            position +
            Format("已按头寸文件及其策略恢复各腿，但其成交与持仓数量不详，显示为-.--，不能在本窗口平仓或补单。%s",
                   kHandleByHand));
        return;
    case LegsFromHead::None:
        ReportDamagedFile(
            position + Format("其头寸文件与策略也未记其各腿，已列出而无腿，不能在本窗口平仓或补单。%s", kHandleByHand));
        return;
    }
}

void ReportLegsFromDeals(std::string_view desk, std::string_view batch, int openDate)
{
    // Today's orders of a close begun today are the legs' too; what they filled comes with the next pass.
    ReportDamagedFile(
        Format("%s头寸(批号：%s)开仓于之前的交易日，已按其账户自%d以来的历史成交恢复各腿的数量与成交金额，"
               "当日委托另计，可平仓。",
               desk, batch, openDate));
}

std::string NotRecoveredText(std::string_view batch)
{
    return Format("头寸(批号：%s)未曾发出委托，不再恢复。", batch);
}

// The outcome has three forms. Without a rebuilt batch the detail was unreadable too, and
// notRecovered makes no difference. With one, notRecovered says that no order was ever sent;
// otherwise the text says what the position rebuilt from the detail lacks.
std::string ReportDamagedHead(const PositionFileTexts& texts, const Path& folder, const Path& file,
                              std::string_view reason, std::optional<std::string_view> rebuiltBatch, bool notRecovered)
{
    std::string outcome = "明细也无法读取，该头寸未能恢复，其委托请查当日委托。";
    if (rebuiltBatch && notRecovered)
        outcome = NotRecoveredText(*rebuiltBatch);
    else if (rebuiltBatch)
        outcome = Format("头寸(批号：%s)已按明细恢复，%s%s", *rebuiltBatch, texts.rebuiltLacks, kTakenUpFromDayOrders);
    return ReportDamagedDeskFile(texts.headFile, file, PathText(folder.filename() / file.filename()), reason, outcome);
}

std::optional<std::string> ReportDamagedDetail(const PositionFileTexts& texts, const Path& folder,
                                               std::string_view batch)
{
    const Path file = folder / std::string(kPositionDetailFile);
    // A missing detail file is not a damaged one, so there is nothing to report.
    if (!FileExists(file))
        return std::nullopt;
    // The file is loaded again to learn why it failed. If it can be read now, the fault lies
    // elsewhere: the folder goes to the log and no damage is reported.
    const auto read = SaveDataFile::Load(file);
    if (read) {
        LogWarning("头寸无法载入: %s", PathText(folder));
        return std::nullopt;
    }
    return ReportDamagedDeskFile(texts.detailFile, file, PathText(folder.filename() / file.filename()), read.Reason(),
                                 Format("头寸(批号：%s)%s", batch, kTakenUpFromDayOrders));
}

}  // namespace tt::trading
