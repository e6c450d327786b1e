/*
 * Lets the user pick a market class, an ETF or a trading account and turns its securities into an
 * import for the basket editor. A chooser returns nothing when the user backs out or the source
 * yields no data. The ETF and holdings menus share one account registry, built on first use by
 * `BasketAccounts`, and remember their last pick in a variable of the caller. A sample sheet for
 * file imports is written and opened here too.
 */
#include "trading/baskets/basketstore/editor/SourceMenus.h"

#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/EtfLists.h"

namespace tt::baskets {
namespace {

/// A menu column holds at most so many ETFs.
constexpr std::size_t kEtfColumn = 28;

struct Registry {
    // Declared before `accounts`, which is given a pointer to it in `Init`: members are destroyed
    // in reverse order, so the window outlives its user.
    CWnd owner;
    trading::CUserInfoMgr accounts;
};

std::unique_ptr<Registry>& TheRegistry()
{
    // A pointer rather than a plain static object, so that `ReleaseBasketAccounts` can end it at a
    // chosen time and a later call can build it again.
    static std::unique_ptr<Registry> registry;
    return registry;
}

void Tell(CWnd& parent, std::string_view text)
{
    VQMessageBox(&parent, text, "提示", MB_OK | MB_ICONERROR);
}

/// The accounts of the menus: stock accounts first, then credit accounts.
std::vector<std::pair<int, int>> MenuAccounts()
{
    // Each entry holds the account type and the position within that type, not within the menu; a
    // menu pick is mapped back through this list.
    std::vector<std::pair<int, int>> accounts;
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT})
        for (int n = 0; n < std::ssize(BasketAccounts().GetAcctInfoByType(type)); ++n)
            accounts.emplace_back(type, n);
    return accounts;
}

/// Column breaks: at a change of market among the first 28, then every so many.
void BreakEtfColumns(CMenu& menu, std::span<const VQStockCode_Packet> etfs)
{
    // Stays 0 until the first break, then holds the column length. A market change at item 10
    // breaks there and again at 20 and 30; without a change in the first 28 the breaks fall at 28
    // and 56. The menu must hold one item per ETF in the same order, since `n` indexes both.
    std::size_t column = 0;
    std::size_t n = 0;
    for (MenuItem& item : menu.items) {
        if (column == 0 && n > 0 && (etfs[n].market != etfs[n - 1].market || n >= kEtfColumn)) {
            column = n;
            item.BreakColumn();
        } else if (column > 0 && n % column == 0) {
            item.BreakColumn();
        }
        ++n;
    }
}

}  // namespace

// The returned reference is good until `ReleaseBasketAccounts`. The window and `Init` are needed
// once, while the account list is brought up to date at every call.
trading::CUserInfoMgr& BasketAccounts()
{
    auto& registry = TheRegistry();
    if (!registry) {
        registry = std::make_unique<Registry>();
        registry->owner.CreateMessageWindow();
        registry->accounts.Init(&registry->owner, ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT);
    }
    // Accounts that logged in since the last time are added; known ones stay.
    registry->accounts.InitUserInfo();
    return registry->accounts;
}

void ReleaseBasketAccounts()
{
    TheRegistry().reset();
}

std::optional<SourceImport> ChooseClassImport(CWnd& parent)
{
    (void)parent;
    const auto chosen = quotes::SelectClassTypeDialog(nullptr, "选择类型", 0);
    if (!chosen)
        return std::nullopt;
    winInformation window{.classType = *chosen};
    std::vector<stock_hq> members;
    // The class table gives positions only, so each is resolved to its quote; members without one
    // are left out, and if none remains the result is the same as for a cancelled dialog.
    for (const sort_Table& member : quotes::GetPriceTable(window))
        if (auto quote = quotes::GetQuoteByIndex(member.position))
            members.push_back(*quote);
    if (members.empty())
        return std::nullopt;
    SourceImport made{.result = ImportCombFromBlock(members,
                                                    [](std::string_view code, std::string_view market) {
                                                        return quotes::ReadDayBars(code, market, kMaxBars);
                                                    }),
                      .name = quotes::FindClassName(*chosen).value_or(std::string())};
    return made;
}

std::optional<SourceImport> ChooseEtfImport(CWnd& parent, int& lastChosen)
{
    trading::CUserInfoMgr& accounts = BasketAccounts();
    // Stock accounts are preferred, and credit accounts serve only when there is no stock account.
    // The first account of the type then supplies the link for the ETF list.
    int type = ACCT_TYPE_STOCK;
    if (accounts.GetAcctInfoByType(type).empty())
        type = ACCT_TYPE_CREDIT;
    if (accounts.GetAcctInfoByType(type).empty()) {
        Tell(parent, "账户信息获取失败！");
        return std::nullopt;
    }
    accounts.SetCurAcctInfo(type, 0);
    const trading::ACCTINFO& account = accounts.GetAcctInfoByType(type).front();
    const std::vector<VQStockCode_Packet> etfs = trading::GetLinkEtfList(account.nLinkId);
    if (etfs.empty()) {
        Tell(parent, "ETF品种获取失败！");
        return std::nullopt;
    }
    CMenu menu;
    // Item ids start at 1 because 0 means that nothing was picked; `lastChosen` counts from 0, so
    // id 3 is stored as 2.
    for (std::size_t n = 0; n < etfs.size(); ++n)
        menu.Add(static_cast<UINT>(n + 1), Format(" %6s  %12s", etfs[n].code, etfs[n].name))
            .Radio(static_cast<int>(n) == lastChosen);
    BreakEtfColumns(menu, etfs);
    const UINT picked = menu.Choose(GetCursorPos(), parent);
    if (picked == 0)
        return std::nullopt;
    // Stored before the component list is fetched, so an ETF whose list fails is still marked in
    // the next menu.
    lastChosen = static_cast<int>(picked) - 1;
    const VQStockCode_Packet& etf = etfs[picked - 1];
    const auto list = trading::GetEtfDefinition(etf.code.view(), etf.market.view(), true);
    if (!list || list->components.empty()) {
        Tell(parent, Format("%s(%s)清单明细获取失败!", etf.name, etf.code));
        return std::nullopt;
    }
    // Finds a component's market from its code alone. The market is copied to a string because the
    // quote ends with the lambda.
    const auto marketOf = [](std::string_view code) -> std::optional<std::string> {
        const auto quote = quotes::GetQuoteByCode(code, {});
        return quote ? std::optional(quote->market.str()) : std::nullopt;
    };
    return SourceImport{.result = ImportCombFromETF(*list, marketOf), .name = EtfBasketName(etf.name, etf.code)};
}

std::optional<SourceImport> ChooseHoldingsImport(CWnd& parent, int& lastChosen)
{
    trading::CUserInfoMgr& accounts = BasketAccounts();
    const auto listed = MenuAccounts();
    if (listed.empty()) {
        Tell(parent, "账户信息获取失败！");
        return std::nullopt;
    }
    CMenu menu;
    for (std::size_t n = 0; n < listed.size(); ++n) {
        const auto& [type, index] = listed[n];
        const trading::ACCTINFO* account = accounts.GetAcctInfo(type, index);
        // An account that cannot be read keeps its place with a blank number, so ids and `listed`
        // stay in step.
        menu.Add(static_cast<UINT>(n + 1), Format("%s %s", type == ACCT_TYPE_CREDIT ? "信用" : "股票",
                                                  account ? account->szAcctNo.view() : std::string_view()))
            .Radio(static_cast<int>(n) == lastChosen);
    }
    const UINT picked = menu.Choose(GetCursorPos(), parent);
    if (picked == 0)
        return std::nullopt;
    lastChosen = static_cast<int>(picked) - 1;
    const auto& [type, index] = listed[picked - 1];
    // Must come first, as the two calls below ask for the current account of this type.
    accounts.SetCurAcctInfo(type, index);
    const auto queries = accounts.GetCurDataMgrByUserType(type);
    const trading::ACCTINFO* account = accounts.GetCurAcctInfoByType(type);
    if (!queries || !account)
        return std::nullopt;
    const auto positions = queries->Rows<tagAns_Fun1023_1>();
    if (positions.empty()) {
        // Asked for now; the next choice finds them.
        queries->SendRequest(tagAns_Fun1023_1::kQuery.function, tagAns_Fun1023_1::kQuery.sub);
        Tell(parent, "该账户没有持仓。");
        return std::nullopt;
    }
    return SourceImport{.result = ImportCombFromHold(positions), .name = HoldingsBasketName(account->szAcctNo.view())};
}

std::optional<Path> OpenSheetTemplate()
{
    // Written afresh each time, as a sheet of the kind that the import reads: code, name, amount (no heading row).
    const Path path = DataPath(GetVQKrvSystemInformation(SYSINFO_ROOT_DIR) + "\\User\\VQCOMBT.xlsx");
    const SheetCells example{{"600000.SH", "", "1000"}, {"000001.SZ", "", "2000"}, {"XCASH", "", "10000"}};
    // The folder has to exist before the sheet is written; if either step fails, nothing is opened
    // and no path is returned.
    if (!CreateFolder(path.parent_path()) || !WriteSheetFile(path, example))
        return std::nullopt;
    OpenWithDesktop(path);
    return path;
}

}  // namespace tt::baskets
