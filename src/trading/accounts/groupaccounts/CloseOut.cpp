#include "trading/accounts/groupaccounts/CloseOut.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::groupaccounts {
namespace {

double SellPrice(const PositionRow& position)
{
    const PriceChoice choice{.side = SIDE_SELL, .mode = PRICE_MODE_BID1, .quantity = position.iAvailVolumn};
    const int price = CalcOrderPriceByMode(position.chCode, position.chMarket, choice);
    return price > 0 ? PriceFromInt(price) : position.dLastPrice;
}

}  // namespace

std::shared_ptr<CTask> BuildCloseOutBatch(CAccount& account, std::span<const PositionRow> positions)
{
    auto task = std::make_shared<CTask>();
    task->pAccount = &account;
    task->chAccountID = account.GetAccountID();
    task->chBrokerID = std::to_string(account.GetBrokerID());
    task->chAccountName = account.DisplayName();
    task->chPrimitiveAllocName = "一键平仓";
    task->chAllocName = "一键平仓";
    task->chSide = 'S';
    for (const PositionRow& position : positions) {
        const std::int64_t volume = std::min(position.iHoldVolumn, position.iAvailVolumn);
        if (volume <= 0)
            continue;
        CGroupOrder& order = task->groupOrders.emplace_back();
        order.pAccount = &account;
        order.chAccountID = task->chAccountID;
        order.chBrokerID = task->chBrokerID;
        order.szAcctName = account.GetAccountName();
        order.szBlokerName = account.GetBrokerName();
        order.chSide = 'S';
        order.chCode = position.chCode;
        order.chMarket = position.chMarket;
        order.chObjectName = position.chObjectName;
        order.iOrderVolumn = volume;
        order.iTargetVolume = volume;
        order.iAvailVolumn = position.iAvailVolumn;
        order.iHoldVolumn = position.iHoldVolumn;
        order.dOrderPrice = SellPrice(position);
        order.dLastPrice = position.dLastPrice;
    }
    if (task->groupOrders.size() == 1) {
        task->chCode = task->groupOrders[0].chCode;
        task->chMarket = task->groupOrders[0].chMarket;
        task->chObjectName = task->groupOrders[0].chObjectName;
    }
    task->szCombinationName = task->groupOrders.size() == 1
                                  ? Format("%s %s", task->chCode, task->chObjectName)
                                  : Format("%d只证券", static_cast<int>(task->groupOrders.size()));
    task->nSelectedGroupOrderItems = static_cast<int>(task->groupOrders.size());
    return task;
}

int OpenCloseOut(const ACCTINFO& info, CWnd* owner)
{
    CGroupAccountsDesk& desk = CGroupAccountsDesk::Instance();
    desk.Start();
    CTradeAccount* account = desk.FindAccount(info);
    // The close-out sells stock positions; a futures position closes by its own direction, elsewhere.
    if (!account || account->GetAccountType() == ACCOUNT_FUTURES) {
        VQMessageBox(owner, Format("没有找到账户%s，没有生成订单", info.szAcctNo), "一键平仓", MB_OK | MB_ICONWARNING);
        return 0;
    }
    const std::vector<PositionRow> positions = account->Positions();
    auto task = BuildCloseOutBatch(*account, positions);
    if (task->groupOrders.empty()) {
        VQMessageBox(owner, Format("账户%s没有可平仓的持仓，没有生成订单", account->GetAccountID()), "一键平仓");
        return 0;
    }
    std::int64_t volume = 0;
    for (const CGroupOrder& order : task->groupOrders)
        volume += order.iOrderVolumn;
    const std::string question =
        Format("账户%s一键平仓：共%d笔卖出委托，合计%lld股，是否确认？", account->DisplayName(),
               static_cast<int>(task->groupOrders.size()), static_cast<long long>(volume));
    if (!AskYesNo(owner, question, "一键平仓"))
        return 0;
    return CTaskManager::Instance().Execute(task) ? 1 : 0;
}

}  // namespace tt::trading::groupaccounts
