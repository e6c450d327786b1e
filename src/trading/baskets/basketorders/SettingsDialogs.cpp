/*
 * Shows the two modal windows that edit trade rules and stores what the user confirms. A rules
 * record is first copied into a RulesFields, whose plain ints the form's controls point at, and it
 * goes back into a record only after DoModal returns IDOK, so a cancel changes nothing. Both
 * windows build their rows through SideRow. Confirmed rules are put into the settings before the
 * save is asked for, so a failed save leaves them in force and only produces a message.
 */
#include "trading/baskets/basketorders/SettingsDialogs.h"

#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/PriceModes.h"
#include "trading/tickets/common/api/WndBase.h"

#include <memory>

namespace tt::trading::basketorders {
namespace {

constexpr int kListWidth = 96;

// The position in this list is the value kept in the rules, so the order must stay as it is: 0 is
// the plain purchase on either account type, and 1 and 2 exist on a credit account only.
std::vector<std::string> BuyDirections(bool credit)
{
    return credit ? std::vector<std::string>{"买入", "融资买入", "买券还券"} : std::vector<std::string>{"买入"};
}

// Position 1 must remain the lending sale, because RulesFields::LendingSale tests for exactly that
// number.
std::vector<std::string> SellDirections(bool credit)
{
    return credit ? std::vector<std::string>{"卖出", "融券卖出", "卖券还款"} : std::vector<std::string>{"卖出"};
}

/// One side's choices and how its direction list behaves.
struct Side {
    std::string_view caption;
    COLORREF colour;
    std::vector<std::string> directions;
    // References to the caller's ints. The form is handed their addresses, so the Side may be a
    // temporary, but the RulesFields behind it must live until the dialog has closed.
    int &direction, &mode, &offset;
    bool directionFixed = false;  ///< shown, never chosen
    std::function<void()> directionChanged = {};
};

/// One side's row: its caption, then direction, price mode and offset.
void SideRow(Form& form, const Side& side)
{
    FormRow& row = form.Row();
    row.Label(side.caption).TextColor(side.colour);
    row.Combo(side.directions, &side.direction).Width(kListWidth);
    // Stated right after the direction list and before the other two are added: price mode and
    // offset stay editable when the direction is fixed.
    if (side.directionFixed)
        row.EnabledIf([] { return false; });
    if (side.directionChanged)
        row.OnChange(side.directionChanged);
    row.Combo(GetPriceModeList(PRICE_TABLE_PLAIN), &side.mode).Width(kListWidth);
    row.Combo(GetPriceOffsetList(OFFSET_TABLE_FLOAT), &side.offset).Width(kListWidth);
}

/// A rules pane of "委托方式设置": both sides with their switches.
void DescribeRules(Form& form, RulesFields& fields, bool credit)
{
    SideRow(form, {"买入组合", TradeColor::Red, BuyDirections(credit), fields.buyDirection, fields.buyPriceMode,
                   fields.buyOffset});
    form.Row().Check("跌停不买", &fields.noBuyAtLowerLimit).Check("使用库存", &fields.useInventory);
    form.Separator();
    // The `false` for directionFixed is spelled out only to reach directionChanged, the member
    // after it. The handler holds `fields` by reference and runs while the dialog is open.
    SideRow(form, {"卖出组合", TradeColor::Green, SellDirections(credit), fields.sellDirection, fields.sellPriceMode,
                   fields.sellOffset, false, [&fields, credit] {
                       if (credit)
                           fields.ApplyCreditRule();
                   }});
    // The available-quantity box is locked only for a credit account with direction 1; with
    // direction 0 or 2, or on a plain account, the user may tick it freely.
    form.Row()
        .Check("涨停不卖", &fields.noSellAtUpperLimit)
        .Check("不超过可用数", &fields.notAboveAvailable)
        .EnabledIf([&fields, credit] { return !(credit && fields.LendingSale()); });
    form.Row().Check("按账户可用数全卖", &fields.sellAllAvailable);
}

}  // namespace

// Filled by position, so the order here must match the declaration order in RulesFields. The
// targets are all ints, and two swapped entries would still compile.
RulesFields RulesFields::Of(const COMBTRADERULE& rules)
{
    return {rules.buyDirection,       rules.buyPriceMode,      rules.buyOffset,         rules.sellDirection,
            rules.sellPriceMode,      rules.sellOffset,        rules.noBuyAtLowerLimit, rules.useInventory,
            rules.noSellAtUpperLimit, rules.notAboveAvailable, rules.sellAllAvailable};
}

void RulesFields::StoreInto(COMBTRADERULE& rules) const
{
    rules.buyDirection = buyDirection;
    rules.buyPriceMode = buyPriceMode;
    rules.buyOffset = buyOffset;
    rules.sellDirection = sellDirection;
    rules.sellPriceMode = sellPriceMode;
    rules.sellOffset = sellOffset;
    // Comparing with zero before the narrowing keeps a switch at 0 or 1; a bare cast to eight bits
    // would turn 256 into 0.
    rules.noBuyAtLowerLimit = static_cast<std::uint8_t>(noBuyAtLowerLimit != 0);
    rules.useInventory = static_cast<std::uint8_t>(useInventory != 0);
    rules.noSellAtUpperLimit = static_cast<std::uint8_t>(noSellAtUpperLimit != 0);
    rules.notAboveAvailable = static_cast<std::uint8_t>(notAboveAvailable != 0);
    rules.sellAllAvailable = static_cast<std::uint8_t>(sellAllAvailable != 0);
}

// Overwrites whatever was ticked: direction 1 gives 0, directions 0 and 2 give 1. It runs on a
// change of direction, not when the window opens, so a stored choice is shown as it was saved.
void RulesFields::ApplyCreditRule()
{
    notAboveAvailable = LendingSale() ? 0 : 1;
}

// The flag sits behind a shared_ptr because a std::function may be copied: all copies made from
// one call share it and speak once between them. It is set before the box opens, so a further
// failure reported meanwhile stays silent.
std::function<void(const std::string& reason)> TellUnsaved(std::string what)
{
    // The window that saved may be gone by the time the writer answers.
    return [what = std::move(what), told = std::make_shared<bool>(false)](const std::string& reason) {
        if (!std::exchange(*told, true))
            VQMessageBox(nullptr, Format("保存%s失败！\n%s", what, reason), "提示", MB_ICONINFORMATION);
    };
}

bool EditTradeSettings(CWnd* owner, CombTradeSettings& settings, int acctType, bool closeFirst)
{
    const bool credit = acctType == ACCT_TYPE_CREDIT;
    // A reference into the settings, so the two StoreInto calls below change them in place.
    COMBTRADESET& record = settings.Of(acctType);
    RulesFields open = RulesFields::Of(record.open), close = RulesFields::Of(record.close);
    int tab = closeFirst ? 1 : 0;
    CVQDialog dialog("委托方式设置", [&](Form& form) {
        form.Row().Tabs({"委托方式", "平仓方式"}, &tab);
        // Both panes are built at once and `tab` only picks the visible one. Edits on the hidden
        // pane are kept too, and IDOK stores both.
        DescribeRules(form.Section().VisibleIf([&tab] { return tab == 0; }), open, credit);
        DescribeRules(form.Section().VisibleIf([&tab] { return tab == 1; }), close, credit);
    });
    if (dialog.DoModal(owner) != IDOK)
        return false;
    open.StoreInto(record.open);
    close.StoreInto(record.close);
    settings.SaveTradeSet({.failed = TellUnsaved("“委托方式设置”")});
    return true;
}

std::optional<COMBTRADERULE> ConfirmChaseRules(CWnd* owner, CombTradeSettings& settings, const COMBTRADERULE& rules,
                                               int acctType, ChaseRows rows, bool reorder)
{
    const bool credit = acctType == ACCT_TYPE_CREDIT;
    RulesFields fields = RulesFields::Of(rules);
    const std::string caption = reorder ? "确认撤单补单" : "确认追单补单";
    CVQDialog dialog(caption, [&](Form& form) {
        form.Row().Label(reorder ? "先撤单后再重新下单!" : "先撤单后再重新下单，无可撤单则直接补单！");
        // The direction is the order's own: shown, never chosen here.
        if (rows != ChaseRows::SellOnly)
            SideRow(form, {"追买价格", TradeColor::Red, BuyDirections(credit), fields.buyDirection, fields.buyPriceMode,
                           fields.buyOffset, true});
        // A side whose row is left out keeps the values it had in `rules`, and these still go into
        // the chase rules on confirmation.
        if (rows != ChaseRows::BuyOnly)
            SideRow(form, {"追卖价格", TradeColor::Green, SellDirections(credit), fields.sellDirection,
                           fields.sellPriceMode, fields.sellOffset, true});
    });
    dialog.SetButtons(caption, "取消");
    if (dialog.DoModal(owner) != IDOK)
        return std::nullopt;
    // The chase takes prices from these rules alone: the switches belong to opening and closing.
    COMBTRADERULE chosen{};
    // `chosen` starts zeroed, so bytes that StoreInto does not write are zero instead of being
    // carried over from `rules`.
    RulesFields prices = fields;
    prices.noBuyAtLowerLimit = prices.useInventory = prices.noSellAtUpperLimit = prices.notAboveAvailable =
        prices.sellAllAvailable = 0;
    prices.StoreInto(chosen);
    settings.SetChaseRules(chosen);
    settings.SaveChaseSet({.failed = TellUnsaved("追单补单的价格")});
    return chosen;
}

}  // namespace tt::trading::basketorders
