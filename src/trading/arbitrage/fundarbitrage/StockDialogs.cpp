/*
 * Holds the dialogs that act on one leg of the current position. OpenLegSettings edits a copy of
 * the leg and hands the result over as a TRADESET, so nothing is ordered there; PlanUseStock and
 * PlanSubstitute keep its quantities in step while the boxes are ticked. AskReorderPrice and
 * ReorderEntry give a price rule and the chase entry made from it. OpenReTrade does send orders:
 * either what the leg's working orders leave uncovered, or a cancel and chase whose quantity
 * ShareChase divides among those orders. Since a dialog may stay open for long, its handlers fetch
 * the position again at each press.
 */
#include "trading/arbitrage/fundarbitrage/StockDialogs.h"

#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/miniquote/MiniBSHQ.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::fundarbitrage {
namespace {

std::string TitleOf(const TLLEG& leg)
{
    return Format("%s     %s", leg.code, leg.name);
}

/// The leg's facts at the top of each leg dialog.
void LegFacts(Form& form, const TLLEG& leg, const std::string& title)
{
    // The figures are turned into text here, from the leg as handed in, so they do not follow the
    // market while the dialog is open.
    form.Row().Label(title);
    Form& facts = form.Group("个股信息");
    facts.Row("样本数量:").Label(std::to_string(leg.unitQuantity));
    facts.Row("替代标志:").Label(GetCashSubstText(leg.cashFlag));
    facts.Row("溢价比例:").Label(Format("%.3f", leg.premiumRatio));
    facts.Row("替代金额:").Label(Format("%.2f", leg.mustAmount));
    facts.Row("现价:").Label(RoundedPriceText(leg.last, 3));
}

/// A leg's price rule as the dialogs' boxes show it: its places in the plain price modes and the floating offsets.
struct LegPriceBoxes {
    // The boxes work with places in the tables, the leg with codes. An offset whose index comes
    // back negative shows as the first entry of the table.
    explicit LegPriceBoxes(const TLLEG& leg)
        : mode(GetPriceModeIndex(PRICE_TABLE_PLAIN, leg.priceMode)),
          offset(std::max(0, GetPriceOffsetIndex(OFFSET_TABLE_FLOAT, leg.priceOffset)))
    {
    }
    // Turns the places back into codes. It must name the same two tables as the constructor and
    // Rows, or a place would stand for a different rule.
    PriceRule Rule() const
    {
        return {GetPriceModeText(mode, PRICE_TABLE_PLAIN).nCode, GetPriceOffsetText(offset, OFFSET_TABLE_FLOAT).nCode};
    }
    /// The mode's row under `caption`, and the offset's beside the automatic chase.
    void Rows(Form& rules, std::string_view caption, std::string_view chaseText, int& chase)
    {
        // The boxes are bound to the addresses of the members and of `chase`, so both must live as
        // long as the dialog.
        rules.Row(caption).Combo(GetPriceModeList(PRICE_TABLE_PLAIN), &mode).Focus();
        rules.Row().Combo(GetPriceOffsetList(OFFSET_TABLE_FLOAT), &offset).Check(chaseText, &chase);
    }

    int mode, offset;
};

/// Hands one leg's price rule, chase and the settings that `fill` adds to the current position.
void StoreLegSet(EtfPositionBook& manager, const TLLEG& leg, const LegPriceBoxes& price, int chase,
                 const std::function<void(TRADESET&)>& fill)
{
    // Starts from the current settings, so that fields not set here, such as the units or the
    // chase interval, keep their values.
    TRADESET set = manager.GetCurTradeSet();
    set.mode = TRADESET_ONE_LEG;
    // The strings take copies of the leg's text, so the settings do not depend on the leg
    // afterwards.
    set.code = leg.code.view();
    set.market = leg.market.view();
    const PriceRule rule = price.Rule();
    set.priceMode = rule.mode;
    set.priceOffset = rule.offset;
    set.autoChase = chase;
    // Runs after the common fields and before the hand-over, so what the caller adds goes along in
    // the same set.
    fill(set);
    manager.SetCurTradeSet(set);
}

/// "追单交易", which takes the price that the user clicks in its quote box.
class ReTradeDialog : public CVQDialog {
public:
    explicit ReTradeDialog(std::function<void(Form&)> describe) : CVQDialog("追单交易", std::move(describe)) {}

    // Gets the price picked in the quote box, before the form is updated.
    std::function<void(double)> onPrice;
    // Runs once, when the window is first shown and has a handle to give away.
    std::function<void()> onShown;
    /// What the keys walk through, as the form keeps them.
    CNumberEdit* quantityBox = nullptr;
    CNumberEdit* priceBox = nullptr;
    CButton* chaseButton = nullptr;
    CButton* cancelChaseButton = nullptr;

private:
    /// The four that the keys walk round, in their order.
    enum Stop : std::size_t { Quantity, Price, Chase, CancelThenChase };
    // The order must match Stop, because the index from Focused() is compared with its values and
    // FocusOn takes them as indexes.
    FocusRing Stops() const { return FocusRing({quantityBox, priceBox, chaseButton, cancelChaseButton}); }

    /// Enter and Down lead from the quantity to the price and on to the cancel and chase, which Enter in the price
    /// sends at once; Enter on a button presses it, and Up goes back round the four.
    bool PreTranslateMessage(MSG& message) override
    {
        // Returning true ends the handling of the key here; what goes to CVQDialog keeps its usual
        // meaning.
        const FocusRing stops = Stops();
        const auto at = stops.Focused();
        const bool enter = message.IsKeyDown(VK_RETURN);
        if (!at) {
            // Enter on "取消" cancels and elsewhere is dropped; the arrows do there what they always do.
            return (enter && !dynamic_cast<CButton*>(GetFocus())) || CVQDialog::PreTranslateMessage(message);
        }
        if (message.IsKeyDown(VK_UP))
            return stops.Move(false);
        if (!enter && !message.IsKeyDown(VK_DOWN))
            return CVQDialog::PreTranslateMessage(message);
        switch (*at) {
        case Quantity: return stops.FocusOn(Price);
        case Price:
            // The focus moves for both keys, but Enter also presses the button, so typing a price
            // and Enter cancels and chases at once. Down merely goes there.
            stops.FocusOn(CancelThenChase);
            if (enter)
                cancelChaseButton->Click();
            return true;
        case Chase:
            if (!enter)
                return FocusNextControl();
            chaseButton->Click();
            return true;
        // The cancel and chase button, the last of the four: Down goes round to the quantity,
        // Enter presses it.
        default:
            if (!enter)
                return stops.FocusOn(Quantity);
            cancelChaseButton->Click();
            return true;
        }
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // wParam carries a pointer to the quote and lParam the index of the picked field. A null
        // pointer or an index outside 0 to 499 is not used and goes to the base class.
        if (message == WM_QUOTE_PRICE_PICKED && wParam && lParam >= 0 && lParam < 500) {
            if (onPrice)
                onPrice((*reinterpret_cast<const stock_hq*>(wParam))[static_cast<int>(lParam)]);
            UpdateData();
            return 1;
        }
        return CVQDialog::OnMessage(message, wParam, lParam);
    }
    void OnShowWindow(bool shown) override
    {
        CVQDialog::OnShowWindow(shown);
        // The callback is emptied before it is called, so showing the window again, even from
        // within the call, does not run it twice.
        if (shown && onShown)
            std::exchange(onShown, nullptr)();
    }
};

}  // namespace

// Works the plan out again after "use inventory" has changed. With need 1000, available 400 and
// 900 to be paid in cash, 400 come from stock, the cash part is cut to 600 and 0 are ordered;
// without the cash part 600 are ordered. Turning inventory off also drops the cash part, and the
// whole need is ordered.
void PlanUseStock(BuyPlan& plan)
{
    if (plan.useStock) {
        // A holding larger than the need covers the leg, so there is nothing left to pay in cash
        // and that choice is cleared.
        if (plan.need < plan.available) {
            plan.fromStock = plan.need;
            plan.substituted = 0;
            plan.substitute = false;
        } else {
            plan.fromStock = plan.available;
            if (plan.substitute)
                plan.substituted = std::min(plan.substituted, plan.need - plan.fromStock);
        }
        plan.order = plan.need - plan.substituted - plan.fromStock;
    } else {
        plan.substitute = false;
        plan.substituted = 0;
        plan.fromStock = 0;
        plan.order = plan.need;
    }
    plan.order = std::max(0, plan.order);
}

// Works the plan out again after "pay in cash" has changed. Cash covers just what the holding
// cannot, so turning it on turns inventory on too: with need 1000 and available 400, 400 come from
// stock, 600 are paid in cash and 0 are ordered.
void PlanSubstitute(BuyPlan& plan)
{
    if (plan.substitute) {
        plan.useStock = true;
        plan.fromStock = std::min(plan.need, plan.available);
        if (plan.need > plan.available) {
            plan.substituted = plan.need - plan.available;
            plan.order = 0;
        } else {
            plan.substituted = 0;
        }
    } else {
        // The cash shares return to the order before they are cleared; the other way round they
        // would be lost. In the example, 0 + 600 are ordered again.
        plan.order += plan.substituted;
        plan.substituted = 0;
    }
    plan.substituted = std::max(0, plan.substituted);
}

// Buying the basket of a premium position offers inventory and cash; any other case offers shares
// to keep back from a sale. Cancelling either dialog stores nothing.
void OpenLegSettings(CWnd& owner, const DeskServices& desk, const TLLEG* leg, bool buying)
{
    const auto head = desk.positions.GetCurTLHead();
    if (!head) {
        VQMessageBox(&owner, "请先新建套利头寸。", "无法设置", MB_ICONERROR);
        return;
    }
    if (!leg) {
        VQMessageBox(&owner, "未选择要设置的数据项。", "无法设置", MB_ICONERROR);
        return;
    }
    // The dialog works on the leg as it was when opened, whatever happens meanwhile to the object
    // behind the pointer.
    const TLLEG copy = *leg;
    LegPriceBoxes price(copy);
    int chase = copy.autoChase;
    // The head keeps units as a double; a fraction is cut off here.
    const int units = static_cast<int>(head->units);
    if (head->IsPremium() && buying) {
        // The need is the quantity per unit times the units: 300 shares per unit and 2 units make
        // 600. The cash shares count only where the leg's state says that some are paid in cash.
        BuyPlan plan{.need = copy.unitQuantity * units,
                     .available = static_cast<int>(copy.available),
                     // Positions stored before kept a must-substitute leg's state as NUL.
                     .useStock = copy.inventoryState == INVENTORY_USED || copy.inventoryState == INVENTORY_COVERS,
                     .substitute = copy.substState != SUBST_NONE,
                     .fromStock = copy.inventoryShares,
                     .substituted = copy.substState != SUBST_NONE ? copy.substituted : 0,
                     .order = copy.target};
        // The check boxes write to ints, the plan has bools. Each handler below copies its own
        // flag into the plan, works it out and copies back the other flag, which the plan may have
        // changed.
        int useStock = plan.useStock, substitute = plan.substitute;
        // The user may choose cash only where the list allows it without demanding it, and only
        // for shares that the holding lacks.
        const bool mayCash = plan.need > plan.available && copy.cashFlag == CASH_ALLOWED;
        CVQDialog dialog("个股设置", [&](Form& form) {
            LegFacts(form, copy, TitleOf(copy));
            Form& rules = form.Group("策略");
            price.Rows(rules, "委托价格:", "自动追买", chase);
            // A function rather than a fixed text, because the quantity changes with the boxes
            // below.
            rules.Row("委托数量:").Label([&] { return std::to_string(plan.order); });
            rules.Row("可申赎数:").Label(std::to_string(plan.available));
            rules.Row().Check("使用库存", &useStock).OnChange([&] {
                plan.useStock = useStock;
                PlanUseStock(plan);
                substitute = plan.substitute;
            });
            rules.Row()
                .Check("现金替代", &substitute)
                .EnabledIf([&] { return mayCash; })
                .OnChange([&] {
                    plan.substitute = substitute;
                    PlanSubstitute(plan);
                    useStock = plan.useStock;
                })
                .Number(&plan.substituted, {0, static_cast<double>(std::max(0, plan.need - plan.available)), 0, kLot})
                .EnabledIf([&] { return mayCash && substitute; })
                .Label("股");
        });
        dialog.SetEnterKey(CVQDialog::EnterKey::MovesOnWithDown);
        if (dialog.DoModal(&owner) != IDOK)
            return;
        // The ordered quantity of the plan is for display; the settings carry the shares from
        // stock and those paid in cash.
        StoreLegSet(desk.positions, copy, price, chase, [&](TRADESET& set) {
            set.useInventory = useStock;
            set.inventoryShares = plan.fromStock;
            set.substFlag = substitute;
            set.substShares = plan.substituted;
        });
        return;
    }
    const int total = copy.unitQuantity * units;
    // Read from the leg as it stands, so reopening the dialog shows what is already kept back.
    int reserved = copy.reservedShares;
    int keep = copy.reserveState != RESERVE_NONE;
    // A component that cannot be sold today is kept whatever the user asks.
    const bool forced = copy.lastStep == 2 && copy.status != LEG_ORDERING &&
                        (copy.marketStatus == LIMIT_STATE_DOWN || copy.marketStatus == LIMIT_STATE_HALTED);
    // Both controls are disabled in this case, so the flag reaches the position as set here, with
    // the share count that the leg already had.
    if (forced)
        keep = 1;
    CVQDialog dialog("个股设置", [&](Form& form) {
        LegFacts(form, copy, TitleOf(copy));
        Form& rules = form.Group("策略");
        price.Rows(rules, "取价方式:", "自动追卖", chase);
        // What is kept back is not ordered: of 1000 shares with 300 reserved, 700 are shown, and
        // the full 1000 once the box is cleared.
        rules.Row("委托数量:").Label([&] { return std::to_string(total - (keep ? reserved : 0)); });
        rules.Row("可用数量:").Label(std::to_string(static_cast<int>(copy.sellable)));
        // Ticking the box proposes to keep the whole leg, which the number beside it can then
        // lower; clearing it sets the number to 0.
        rules.Row()
            .Check("保留股数", &keep)
            .EnabledIf([&] { return !forced; })
            .OnChange([&] { reserved = keep ? total : 0; })
            .Number(&reserved, {0, static_cast<double>(total), 0, kLot})
            .EnabledIf([&] { return keep && !forced; })
            .Label("股");
    });
    if (dialog.DoModal(&owner) != IDOK)
        return;
    StoreLegSet(desk.positions, copy, price, chase, [&](TRADESET& set) {
        set.reserveFlag = keep;
        // Bounded once more by the leg's size, so a position cannot be told to keep more than it
        // has to sell.
        set.reservedShares = std::clamp(reserved, 0, total);
    });
}

// Stores nothing: the rule goes back to the caller, and a cancelled dialog gives no value.
std::optional<PriceRule> AskReorderPrice(CWnd& owner, const TLLEG& leg)
{
    LegPriceBoxes price(leg);
    CVQDialog dialog("追单价格设置", [&](Form& form) {
        form.Row("追单价格:")
            .Combo(GetPriceModeList(PRICE_TABLE_PLAIN), &price.mode)
            .Combo(GetPriceOffsetList(OFFSET_TABLE_FLOAT), &price.offset);
    });
    if (dialog.DoModal(&owner) != IDOK)
        return std::nullopt;
    return price.Rule();
}

// Describes the unfilled rest of the leg as an order row and has CancelEntryOf make a chase entry
// of it. The row must be complete before that call; the price rule and the fixed quantity are set
// on the result.
KCDINFO ReorderEntry(const ACCTINFO& account, const TLLEG& leg, const PriceRule& price, int saleable)
{
    tagAns_Fun1025 row;
    row.szFundAcct = account.szAcctNo.view();
    row.szCode = leg.code.view();
    row.szName = leg.name.view().substr(0, 23);
    row.szOrderGroup = leg.orderTag.view();
    const int rest = leg.remaining;
    // Anything but a sale is rounded up to whole lots: with lots of 100, a rest of 250 becomes
    // 300. A sale is fitted to the saleable shares if that number is positive; otherwise the rest
    // is taken as it is.
    row.nOrderQty = leg.side != SIDE_SELL ? RoundUpToLot(rest) : saleable > 0 ? SaleOfRest(rest, saleable) : rest;
    row.cMarket = leg.market.view().starts_with("SH") ? 1 : 0;
    row.cBsType = leg.side;
    KCDINFO entry = CancelEntryOf(row, account);
    entry.nPriceMode = price.mode;
    entry.nPriceOffset = price.offset;
    // The quantity is fixed but the price is not, so the price rule above stays in charge of it.
    entry.bFixQty = true;
    entry.nFixQty = row.nOrderQty;
    return entry;
}

// Gives each working order its unfilled rest in turn, as far as the total reaches, and the last
// one all that is left. For rests of 300 and 500, a total of 600 gives 300 and 300, 1000 gives 300
// and 700, and 200 gives 200 and 0. The shares add up to the total unless there are no orders,
// when the result is empty.
std::vector<ChaseShare> ShareChase(std::span<const tagAns_Fun1025> working, std::int64_t total)
{
    std::vector<ChaseShare> shares;
    std::int64_t left = std::max<std::int64_t>(total, 0);
    for (std::size_t n = 0; n < working.size(); ++n) {
        const tagAns_Fun1025& order = working[n];
        const std::int64_t lacked = std::max<std::int64_t>(order.llOrderQty - order.llDealQty, 0);
        // The last order is not held to its own rest; otherwise a total above the sum of the rests
        // would be cut without notice.
        const std::int64_t share = n + 1 == working.size() ? left : std::min(lacked, left);
        shares.push_back({order, share});
        left -= share;
    }
    return shares;
}

namespace {

/// Asks before a chase beside the leg's orders: one that still works covers its unfilled rest, and only what it does
/// not cover is ordered. False when nothing is to go.
bool ConfirmChase(CWnd& dialog, const EtfPosition::LegCover& cover, int quantity, bool sells)
{
    const char* const verb = sells ? "追卖" : "追买";
    // Working orders already cover what the leg lacks, so another order would trade too much; the
    // message points to cancel and chase for a new price.
    if (cover.covered > 0 && cover.Uncovered() <= 0) {
        VQMessageBox(&dialog,
                     Format("已有委托%d股尚未成交，无需%s；如需改价，请用%s！", cover.covered, verb,
                            sells ? "撤卖追卖" : "撤买追买"),
                     "提示", MB_ICONINFORMATION);
        return false;
    }
    // Names the smaller of the typed and the uncovered quantity: 500 typed with 300 uncovered asks
    // about 300.
    if (cover.covered > 0)
        return VQMessageBox(&dialog,
                            Format("已有委托%d股尚未成交，是否%s其余的%d股？", cover.covered, verb,
                                   std::min(quantity, cover.Uncovered())),
                            "提示", MB_YESNO | MB_ICONINFORMATION) == IDYES;
    // Nothing is covered here. A leg without orders goes ahead unasked; one that has had orders
    // needs a yes.
    return cover.orders == 0 ||
           VQMessageBox(&dialog, "已有委托是否继续操作！", "提示", MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

/// What the leg of that code lacks now, as its position holds it: the dialog may have been open while it filled.
std::optional<std::int64_t> LackingNow(const EtfPosition& position, std::string_view code)
{
    // A leg filled beyond its target lacks 0, not a negative number. No value means that the
    // position has no leg of that code.
    for (const Leg& leg : position.GetLegs())
        if (leg.record.code.view() == code)
            return std::max(0, leg.record.target - leg.record.filled);
    return std::nullopt;
}

}  // namespace

// Takes the leg by value, so the figures shown stay those of the opening. The handlers ask the
// position for the current ones before they order.
void OpenReTrade(CWnd& owner, const DeskServices& desk, const TLLEG leg, int direction)
{
    const bool sells = direction == DIRECTION_DISCOUNT;
    int quantity = std::max(0, leg.target - leg.filled);
    double price = 0;
    if (const auto quote = desk.quotes.Quote(leg.code.view(), leg.market.view())) {
        // Starts from the price that would trade at once: the best bid for a sale, the best ask
        // for a purchase. An empty side of the book gives way to the last price, and without a
        // quote the price stays 0, which the check refuses until one is entered.
        price = (*quote)[sells ? Field::BidPrice1 : Field::AskPrice1];
        if (price < 0.00005)
            price = (*quote)[Field::Last];
    }
    // Shows the reason for a refusal and gives false; the comma in each return discards the result
    // of the message box.
    const auto check = [&] {
        if (price <= 0.00005)
            return VQMessageBox(&owner, "委托价格不能够小于等于0！", "操作失败", MB_ICONERROR), false;
        if (quantity <= 0)
            return VQMessageBox(&owner, "委托数量不能够小于等于0！", "操作失败", MB_ICONERROR), false;
        // Like any order, by the trading core's check: a sale sells what the redemption gave the position.
        const int ordered = sells ? quantity : RoundUpToLot(quantity);
        // There may be no current position any more; the check then gets no account.
        EtfPosition* position = desk.positions.GetCurTL();
        const std::optional<ACCTINFO> account = position ? std::optional(position->RenewAccount()) : std::nullopt;
        if (const auto refusal = ListedLegRefusal({.code = leg.code.view(),
                                                   .market = leg.market.view(),
                                                   .account = account ? &*account : nullptr,
                                                   .price = price,
                                                   .quantity = ordered,
                                                   .sells = sells,
                                                   .available = sells ? std::optional(ordered) : std::nullopt}))
            return VQMessageBox(&owner, *refusal, "操作失败", MB_ICONERROR), false;
        return true;
    };
    // The handlers and the form function refer to the dialog before it is constructed, so they go
    // through this pointer. It must be set before the dialog runs.
    ReTradeDialog* self = nullptr;
    const auto chase = [&] {
        if (!check())
            return;
        EtfPosition* position = desk.positions.GetCurTL();
        const auto cover = position ? position->CoverOf(leg.code.view()) : std::nullopt;
        // Without a position, or without cover for this code, there is nothing to order for, and
        // the dialog just closes.
        if (!cover)
            return self->EndDialog(IDOK);
        if (cover->lacking <= 0) {
            VQMessageBox(self, "该品种已全部成交，无需追单！", "提示", MB_ICONINFORMATION);
            return self->EndDialog(IDOK);
        }
        // A refusal leaves the dialog open, so the quantity or price can be changed.
        if (!ConfirmChase(*self, *cover, quantity, sells))
            return;
        // Read again after the question: the leg's orders may have filled or been cancelled meanwhile.
        position->OrderUncovered(leg.code.view(), quantity, PriceToInt(price));
        self->EndDialog(IDOK);
    };
    const auto cancelThenChase = [&] {
        if (!check())
            return;
        EtfPosition* position = desk.positions.GetCurTL();
        CKCDMgr* service = desk.Chase();
        // The working orders as they are now, and what the leg lacks now: the dialog may have been open while they
        // filled. The chases share the typed quantity; an order beyond it is only cancelled.
        std::vector<tagAns_Fun1025> working;
        std::int64_t lacking = 0;
        // Without a position or a chase service the list stays empty. The loop below then has no
        // rounds, which is why it can use the position unchecked.
        if (position && service) {
            for (const tagAns_Fun1025& row : position->Cancellable())
                if (row.szCode.view() == leg.code.view())
                    working.push_back(row);
            lacking = LackingNow(*position, leg.code.view()).value_or(0);
        }
        std::vector<KCDINFO> chased, cancelled;
        // The smaller of the typed and the lacking quantity is shared out: 800 typed with 500
        // lacking chases 500. If the leg has filled meanwhile, each share is 0 and the orders are
        // just cancelled.
        for (const ChaseShare& share : ShareChase(working, std::min<std::int64_t>(quantity, lacking))) {
            const ACCTINFO account = position->RenewAccount();
            KCDINFO entry = CancelEntryOf(share.order, account, leg.orderTag.view());
            // Both are fixed, so the chase uses the typed price and this order's share instead of
            // a price rule.
            entry.bFixPrice = entry.bFixQty = true;
            entry.nFixPrice = PriceToInt(price);
            entry.nFixQty = static_cast<int>(share.quantity);
            (share.quantity > 0 ? chased : cancelled).push_back(entry);
        }
        // Orders without a share go out as plain cancels, apart from the chases, since each call
        // takes one mode for its whole list.
        if (!cancelled.empty())
            service->KCDOprate(cancelled, KCD_MODE_CANCEL);
        if (chased.empty() && cancelled.empty()) {
            // No working order of this code was found, so nothing has been sent.
            VQMessageBox(self, "无单可撤", "失败", MB_ICONERROR);
        } else if (!chased.empty() && service->KCDOprate(chased, KCD_MODE_CHASE)) {
            // Reached once the service has accepted the chase. The quantities it now lists are
            // booked as pending on their legs, and those legs are then marked as cancelling before
            // a chase.
            std::vector<std::string> codes;
            for (const CDZDINFO& step : service->GetCDZDInfo(chased.front().nAcctType)) {
                position->AddPendingQty(step.szCode.view(), step.nQty);
                codes.emplace_back(step.szCode.view());
            }
            position->SetLegStatusByCode(codes, LEG_CANCEL_THEN_CHASE);
        }
        self->EndDialog(IDOK);
    };
    // Declared before the dialog that hosts it, so it is destroyed after it.
    CVQWnd_MiniBSHQ quote;
    ReTradeDialog dialog([&](Form& form) {
        Form& left = form.Column();
        LegFacts(left, leg, TitleOf(leg));
        Form& before = left.Group("原策略");
        before.Row("委托数量:").Label(std::to_string(leg.target));
        before.Row("可申赎数:").Label(Format("%.0f", leg.available));
        before.Row("成交数量:").Label(std::to_string(leg.filled));
        Form& again = left.Group("追单");
        // Keep stores the control's pointer in the dialog, where the key handling finds the four
        // stops.
        again.Row(sells ? "追卖数量:" : "追买数量:")
            .Number(&quantity, {0, 100000000, 0, kLot})
            .Focus()
            .Keep(self->quantityBox);
        again.Row(sells ? "追卖价格:" : "追买价格:")
            .Number(&price, {0, 100000, 2, 0.01})
            .Keep(self->priceBox)
            .Label("元");
        again.Row()
            .Button(sells ? "追卖" : "追买", chase)
            .Keep(self->chaseButton)
            .Button(sells ? "撤卖追卖" : "撤买追买", cancelThenChase)
            .Keep(self->cancelChaseButton);
        form.Column("报价").Row().Window(quote, {182, 232});
    });
    // Cuts the picked price to whole cents: 12.345 becomes 12.34. The small addition keeps a price
    // stored just below its value, such as 3.0999999, from falling to 3.09.
    dialog.onPrice = [&](double picked) { price = std::trunc((picked + 0.00005) * 100) / 100; };
    dialog.SetButtons({}, "取消");
    self = &dialog;
    // Waits for the window, because the quote box needs the dialog's handle to send its picked
    // prices to.
    dialog.onShown = [&] {
        quote.SetStockCode(leg.code.view(), leg.market.view(), dialog.GetSafeHwnd(), WM_QUOTE_PRICE_PICKED);
    };
    // The result is not needed, as the button handlers have done their work before they close the
    // dialog.
    dialog.DoModal(&owner);
}

}  // namespace tt::trading::fundarbitrage
