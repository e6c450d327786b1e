/*
 * Turns the positions of an account, or of each trading account in a group, into one batch of
 * closing orders, and opens the window that sends it. Each position is split into the parts that
 * need separate orders, and each part with something to close becomes an automatically priced
 * order in the opposite direction. Filling a batch names it, empties it, and then queries and
 * converts one member after another. Opening the window from the home page starts the desk first,
 * because the account is looked up among the desk's accounts.
 */
#include "trading/accounts/groupaccounts/CloseOut.h"

#include "base/Format.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/core/api/PriceModes.h"

#include <algorithm>

namespace tt::trading::groupaccounts {

namespace {

/// What one close order takes from a position.
struct PositionPart {
    char openClose = 0;  ///< 0 for a stock holding
    std::int64_t held = 0;
    std::int64_t available = 0;
};

/// A futures position closes what was opened today as "平今仓" and the rest as "平仓", so that each order says which
/// part it takes, as the exchanges that keep the two apart require; a holding of shares is one part.
std::vector<PositionPart> PartsToClose(const PositionRow& position, bool futures)
{
    if (!futures)
        return {{0, position.heldVolume, position.availableVolume}};
    // Today's part has first claim on what is available, and the two parts never add up to more
    // than that. With 10 held, 4 of them from today, and 5 available, today's part gets 4 and the
    // rest 1; with 3 available they get 3 and 0.
    const std::int64_t todayAvailable = std::min(position.todayAvailableVolume, position.availableVolume);
    return {{OFFSET_CLOSE_TODAY, position.todayVolume, todayAvailable},
            {OFFSET_CLOSE, position.heldVolume - position.todayVolume, position.availableVolume - todayAvailable}};
}

}  // namespace

std::vector<CGroupOrder> CloseOrders(const DeskQuotes& quotes, CAccount& account,
                                     std::span<const PositionRow> positions)
{
    std::vector<CGroupOrder> orders;
    const bool futures = account.GetAccountType() == ACCOUNT_FUTURES;
    for (const PositionRow& position : positions)
        for (const PositionPart& part : PartsToClose(position, futures)) {
            // A part may be empty or wholly frozen, and gives no order then. With 6 held and 1
            // available the order is for 1.
            const std::int64_t volume = std::min(part.held, part.available);
            if (volume <= 0)
                continue;
            // The reference holds only until the next emplace_back, which may move the orders.
            CGroupOrder& order = orders.emplace_back();
            order.SetAccount(account);
            // A short futures position is bought back; a long one and a stock holding are sold.
            order.chSide = position.chDirection == SIDE_SELL ? SIDE_BUY : SIDE_SELL;
            order.chOCFlag = part.openClose;
            order.chCode = position.chCode;
            order.SetMarket(position.chMarket);
            order.chObjectName = position.chObjectName;
            order.orderVolume = volume;
            order.iTargetVolume = volume;
            order.availableVolume = part.available;
            order.heldVolume = part.held;
            order.dLastPrice = position.dLastPrice;
            order.dOrderPrice = position.dLastPrice;
            order.nPriceMode = PRICE_MODE_AUTO;
            order.szPriceModeText = GetPriceModeTextByCode(PRICE_TABLE_PLAIN, PRICE_MODE_AUTO);
            // Comes last, when the side, code and market of the order are set; until here the
            // order carries the last price of the position.
            order.UpdatePrice(quotes, true, PRICE_MODE_AUTO, 0);
        }
    return orders;
}

void NameCloseOutBatch(CTask& task, CAccount& shown, std::string_view caption)
{
    // A plain pointer, so the account must outlive the batch's use of it. The id, broker and name
    // beside it are stored as text.
    task.pAccount = &shown;
    task.chAccountID = shown.GetAccountID();
    task.chBrokerID = std::to_string(shown.GetBrokerID());
    task.chAccountName = shown.DisplayName();
    task.chPrimitiveAllocName = caption;
    task.chAllocName = caption;
    task.allocationParameters.clear();
    task.dOrderPrice = 0;
    task.dOtherPrice = 0;
    task.randomPrice = false;
    // The batch has a single side, though its orders may go both ways: it says sell even where
    // short futures are bought back. The code and names below likewise stand for the whole batch,
    // not for one security.
    task.chSide = SIDE_SELL;
    task.chCode = "#";
    task.chObjectName = "#账户平仓";
    task.szCombinationName = "##账户平仓";
}

void FillCloseOutBatch(const DeskQuotes& quotes, CTask& task, CAccount& chosen)
{
    NameCloseOutBatch(task, chosen, "全部平仓");
    // Filling the same batch again replaces its orders instead of doubling them.
    task.groupOrders.clear();
    // A single account is handled as a group of one.
    const std::vector<CAccount*> members = chosen.IsGroup() ? chosen.Members() : std::vector{&chosen};
    for (CAccount* member : members) {
        auto* traded = dynamic_cast<CTradeAccount*>(member);
        if (!traded)
            continue;
        // Asked for before the positions are read, as the volumes of the orders rest on them.
        traded->QueryAll();
        std::vector<PositionRow> positions = traded->Positions();
        // Orders go by code within each member. The sort is stable, so a long and a short position
        // in the same code keep the order in which the account listed them.
        std::ranges::stable_sort(positions, {}, [](const PositionRow& row) { return row.chCode.str(); });
        for (CGroupOrder& order : CloseOrders(quotes, *member, positions))
            task.groupOrders.push_back(std::move(order));
    }
    // Every order starts out counted as selected.
    task.nSelectedGroupOrderItems = static_cast<int>(task.groupOrders.size());
}

std::shared_ptr<CTask> BuildCloseOutBatch(const DeskQuotes& quotes, CAccount& chosen)
{
    auto task = std::make_shared<CTask>();
    FillCloseOutBatch(quotes, *task, chosen);
    return task;
}

int OpenCloseOut(const DeskServices& services, const ACCTINFO& info, CWnd* owner)
{
    CGroupAccountsDesk& desk = services.desk;
    // Returns true at once if the desk already runs, so this also works before any other window
    // has started it.
    if (!desk.Start()) {
        VQMessageBox(owner, "打开更新线程失败", "错误", MB_OK | MB_ICONERROR);
        return 0;
    }
    CTradeAccount* account = desk.FindAccount(info);
    if (!account) {
        VQMessageBox(owner, Format("没有找到账户%s，没有生成订单", info.szAcctNo), "一键平仓", MB_OK | MB_ICONWARNING);
        return 0;
    }
    CVQDialog_ExecuteTask dialog(services, account);
    dialog.DoModal(owner);
    // The answer thread may still be updating the batch after the window closes. The guard is
    // declared after the dialog and so is released before the dialog is destroyed.
    std::scoped_lock guard(dialog.Window().Task().lock);
    return dialog.Window().Task().nTaskStatus != TASK_NEW ? 1 : 0;
}

}  // namespace tt::trading::groupaccounts
