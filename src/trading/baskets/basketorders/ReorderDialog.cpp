/*
 * Shows in a modal window what one order's legs still lack and sends the ticked ones.
 * MakeReorderLegs works the legs out once and PriceLegs prices them once; the list, the unfinished
 * amount and the sending all use that snapshot. After confirmation the current account must match
 * the order's account before SendReorder gets the ticked legs. Every early exit returns false, so
 * true means that the outcome of SendReorder counts as a success.
 */
#include "trading/baskets/basketorders/ReorderDialog.h"

#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/baskets/basketorders/BasketLegs.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/Sending.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::basketorders {
namespace {

using namespace TradeColor;

constexpr std::string_view kNothingLacking = "无未完成品种！";

/// The legs to order, ticked at first; each line's price is the rules' price of the moment it opened.
class CVQList_CombBD : public CVQList_Base {
public:
    CVQList_CombBD()
    {
        const auto side = [](const COMBLEG& leg, ListCell& cell) {
            cell.textColor = leg.side == SIDE_BUY ? Red : Green;
        };
        SetHeadDef(std::vector<ListColumn<COMBLEG>>{
            {"证券代码", 64, &COMBLEG::code},
            {"证券名称", 80, &COMBLEG::name},
            {"方向",
             40,
             [](const COMBLEG& leg) { return std::string(leg.side == SIDE_BUY ? "买入" : "卖出"); },
             {},
             side},
            {"已开仓量", 64, &COMBLEG::filledQty},
            {"委托数量", 64, &COMBLEG::orderQty, {}, side},
            {"委托价格",
             64,
             [](const COMBLEG& leg) { return std::int64_t{leg.orderPrice}; },
             {.decimals = 2, .divisor = 10000},
             [side](const COMBLEG& leg, ListCell& cell) {
                 // This column has its own cell function, so the side colour is applied by calling
                 // the shared one. A raw price of 123400 shows as 12.34; a price of zero or less
                 // is blanked.
                 side(leg, cell);
                 if (leg.orderPrice <= 0)
                     cell.text = " ";
             }},
            {"最新价", 56, &COMBLEG::latest, {.decimals = 2}},
            {"备注", 96, &COMBLEG::note},
        });
        EnableCheck(true);
    }

    void Show(std::vector<COMBLEG> legs)
    {
        // The ticks go on after the data, and the loop counts the list's records because legs has
        // been moved from.
        SetListData(std::move(legs));
        for (int record = 0; record < GetRecordCount(); ++record)
            SetCheck(record, true);
    }

    std::vector<COMBLEG> Ticked() const { return Rows<COMBLEG>(GetCheckedRecords()); }
};

/// Prices each leg by the side's price mode and offset of the rules.
void PriceLegs(std::vector<COMBLEG>& legs, const COMBTRADERULE& rules)
{
    for (COMBLEG& leg : legs) {
        const bool buys = leg.side == SIDE_BUY;
        const MemberMarket market = ReadMemberMarket(leg.code.view(), leg.market.view(), leg.side,
                                                     PriceModeCode(buys ? rules.buyPriceMode : rules.sellPriceMode),
                                                     PriceOffsetUnits(buys ? rules.buyOffset : rules.sellOffset));
        leg.latest = market.latest;
        leg.orderPrice = market.price;
    }
}

// Sum in yuan. Order prices are in 1/10000 yuan and latest prices in yuan: 200 at 125000 adds
// 2500, while a leg without an order price and with a latest price of 12.4 adds 2480.
double AmountOf(std::span<const COMBLEG> legs)
{
    double amount = 0;
    for (const COMBLEG& leg : legs)
        amount += static_cast<double>(leg.orderQty) * (leg.orderPrice > 0 ? leg.orderPrice / 10000.0 : leg.latest);
    return amount;
}

}  // namespace

bool OpenReorder(CWnd* owner, std::int64_t orderId)
{
    CDataMgr& hub = CDataMgr::GetInstance();
    const auto record = hub.orders.FindOrderInfo(orderId);
    const auto order = hub.orders.FindOrder(orderId);
    // Both are needed: the record holds the settings and the account, the order holds the legs.
    if (!record || !order)
        return false;
    const COMBTRADESET settings = record->head.settings;
    // A leg lacks its target less what is filled and what still works: target 1000, filled 300 and
    // a working order of 500 with 200 dealt leave 400, which the quantity rules then size.
    std::vector<COMBLEG> legs = MakeReorderLegs(order->LegRows(), order->GetCancellable(), settings.open);
    // Also empty when the quantity rules leave no remaining leg with a quantity to order.
    if (legs.empty()) {
        VQMessageBox(owner, kNothingLacking, "提示", MB_ICONINFORMATION);
        return false;
    }
    PriceLegs(legs, settings.open);
    // In ten-thousand yuan and over all legs; it is fixed before the window opens, so unticking a
    // leg does not change it.
    const double lacking = AmountOf(legs) / 10000;

    CVQList_CombBD list;
    list.Show(legs);
    CVQDialog dialog(Format("组合补单 %s", record->head.orderGroup.view()), [&](Form& form) {
        form.Row().Label(Format("组合名称：%s", record->head.name.view()));
        form.Row().Window(list, {640, 320});
        form.Row().Label(Format("未完成金额：%0.2f 万元", lacking));
        form.Row().Label("点击“确认补单”将直接发送以上委托单！").TextColor(Red);
    });
    dialog.SetButtons("确认补单", "取消");
    dialog.onValidate = [&] {
        // SendReorder refuses an empty list with the same text; here the message belongs to the
        // dialog.
        if (list.Ticked().empty()) {
            VQMessageBox(&dialog, kNothingTicked, "提示", MB_ICONINFORMATION);
            return false;
        }
        return true;
    };
    dialog.AddButton("全选", [&list] {
        for (int record = 0; record < list.GetRecordCount(); ++record)
            list.SetCheck(record, true);
        list.Invalidate();
    });
    if (dialog.DoModal(owner) != IDOK)
        return false;

    // The order's own account, logged in now: its link may differ from the one the order was sent through.
    const ACCTINFO* current = hub.CurrentAccount();
    // Without a current account trade stays null, and the test below then stops before current is
    // dereferenced.
    const auto trade = current ? hub.accounts.GetTradeMgr(current->nAcctType, current->nLinkId) : nullptr;
    if (!trade || current->szAcctNo != record->head.account.szAcctNo) {
        VQMessageBox(owner, "请先登录该组合单的账户！", "提示", MB_ICONINFORMATION);
        return false;
    }
    // The record's side may be a credit kind, which SendingSide turns into plain buy or sell. The
    // settings are the copy that sized and priced the legs.
    const SendOutcome outcome = SendReorder(hub.orders, hub.Codes(), *trade, owner->GetSafeHwnd(),
                                            {orderId, SendingSide(record->head.side), settings, list.Ticked()});
    if (!outcome)
        VQMessageBox(owner, outcome.message, "提示", MB_ICONINFORMATION);
    return static_cast<bool>(outcome);
}

}  // namespace tt::trading::basketorders
