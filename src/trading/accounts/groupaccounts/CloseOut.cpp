#include "trading/accounts/groupaccounts/CloseOut.h"

#include "base/Format.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/core/api/PriceModes.h"

#include <algorithm>

namespace tt::trading::groupaccounts {

std::vector<CGroupOrder> CloseOrders(CAccount& account, std::span<const PositionRow> positions)
{
    std::vector<CGroupOrder> orders;
    for (const PositionRow& position : positions) {
        const std::int64_t volume = std::min(position.iHoldVolumn, position.iAvailVolumn);
        if (volume <= 0)
            continue;
        CGroupOrder& order = orders.emplace_back();
        order.pAccount = &account;
        order.chAccountID = account.GetAccountID();
        order.chBrokerID = std::to_string(account.GetBrokerID());
        order.szAcctName = account.GetAccountName();
        order.szBlokerName = account.GetBrokerName();
        // A short futures position is bought back; a long one and a stock holding are sold.
        order.chSide = position.chDirection == SIDE_SELL ? 'B' : 'S';
        if (account.GetAccountType() == ACCOUNT_FUTURES)
            order.chOCFlag = OFFSET_CLOSE;
        order.chCode = position.chCode;
        order.chMarket = position.chMarket;
        order.chObjectName = position.chObjectName;
        order.iOrderVolumn = volume;
        order.iTargetVolume = volume;
        order.iAvailVolumn = position.iAvailVolumn;
        order.iHoldVolumn = position.iHoldVolumn;
        order.dLastPrice = position.dLastPrice;
        order.dOrderPrice = position.dLastPrice;
        order.nPriceMode = PRICE_MODE_AUTO;
        order.szPriceModeText = GetPriceModeTextByCode(PRICE_TABLE_PLAIN, PRICE_MODE_AUTO);
        order.UpdatePrice(true, PRICE_MODE_AUTO, 0);
    }
    return orders;
}

void NameCloseOutBatch(CTask& task, CAccount& shown, std::string_view caption)
{
    task.pAccount = &shown;
    task.chAccountID = shown.GetAccountID();
    task.chBrokerID = std::to_string(shown.GetBrokerID());
    task.chAccountName = shown.DisplayName();
    task.chPrimitiveAllocName = caption;
    task.chAllocName = caption;
    task.chAllocParamterInfo.clear();
    task.dOrderPrice = 0;
    task.dOtherPrice = 0;
    task.bRadomPrice = false;
    task.chSide = 'S';
    task.chCode = "#";
    task.chObjectName = "#账户平仓";
    task.szCombinationName = "##账户平仓";
}

void FillCloseOutBatch(CTask& task, CAccount& chosen)
{
    NameCloseOutBatch(task, chosen, "全部平仓");
    task.groupOrders.clear();
    const std::vector<CAccount*> members = chosen.IsGroup() ? chosen.Members() : std::vector{&chosen};
    for (CAccount* member : members) {
        auto* traded = dynamic_cast<CTradeAccount*>(member);
        if (!traded)
            continue;
        traded->QueryAll();
        std::vector<PositionRow> positions = traded->Positions();
        std::ranges::stable_sort(positions, {}, [](const PositionRow& row) { return row.chCode.str(); });
        for (CGroupOrder& order : CloseOrders(*member, positions))
            task.groupOrders.push_back(std::move(order));
    }
    task.nSelectedGroupOrderItems = static_cast<int>(task.groupOrders.size());
}

std::shared_ptr<CTask> BuildCloseOutBatch(CAccount& chosen)
{
    auto task = std::make_shared<CTask>();
    FillCloseOutBatch(*task, chosen);
    return task;
}

int OpenCloseOut(const ACCTINFO& info, CWnd* owner)
{
    CGroupAccountsDesk& desk = CGroupAccountsDesk::Instance();
    desk.Start();
    CTradeAccount* account = desk.FindAccount(info);
    if (!account) {
        VQMessageBox(owner, Format("没有找到账户%s，没有生成订单", info.szAcctNo), "一键平仓", MB_OK | MB_ICONWARNING);
        return 0;
    }
    CVQDialog_ExecuteTask dialog(account);
    dialog.DoModal(owner);
    std::scoped_lock guard(dialog.Window().Task().lock);
    return dialog.Window().Task().nTaskStatus != TASK_NEW ? 1 : 0;
}

}  // namespace tt::trading::groupaccounts
