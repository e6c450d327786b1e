/*
 * Runs the modal dialogs that change one basket component and turns what the user confirmed into a
 * RowEdit. RunRowDialog picks the dialog by command. A side dialog copies the row and builds a
 * BuySetting or SaleSetting from it, which holds the numbers that depend on each other; the form's
 * callbacks recompute them at each toggle or typed value. On IDOK the setting and the chosen list
 * codes are stored on a further copy, and the returned edit carries over the fields which that
 * dialog owns. The caller's row is not written here: a change takes effect when the edit is run on
 * a row.
 */
#include "trading/etf/etfdesk/RowDialogs.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Markets.h"
#include "trading/core/api/TradeValues.h"
#include "trading/etf/etfdesk/BasketList.h"

#include <algorithm>
#include <charconv>

namespace tt::trading::etfdesk {
namespace {

/// Markets whose kind (the levels of their books) is one of these have the price choices of stocks.
constexpr int kTenLevels = 10, kFiveLevels = 5;

std::string TitleOf(const ETFBASKETITEM& row)
{
    return Format("%s     %s", row.code, row.name);
}

// The cast cuts the fraction off and does not round, so 1234.9 is shown as 1234.
std::string Whole(double value)
{
    return std::to_string(static_cast<std::int64_t>(value));
}

/// The codes of a list's items; `selected` is the index of the one that equals `current`, else the first.
std::vector<int> CodesOf(std::span<const PRICEMODEITEM> items, int current, int& selected)
{
    std::vector<int> codes;
    for (const PRICEMODEITEM& item : items)
        codes.push_back(item.nCode);
    const auto found = std::ranges::find(codes, current);
    // An empty list gives -1, which Selected later turns into no choice. With the codes 3, 5 and
    // 8, a current 5 gives index 1, and a current 9, which is not in the list, gives 0.
    selected = codes.empty() ? -1 : found == codes.end() ? 0 : static_cast<int>(found - codes.begin());
    return codes;
}

/// The price choices only where the market's books are those of stocks; elsewhere the list stays empty.
std::span<const PRICEMODEITEM> PriceChoicesFor(const ETFBASKETITEM& row)
{
    // For other kinds the empty span leads through CodesOf and Selected to no choice, so that
    // Store leaves the row's price code as it was.
    const int kind = quotes::GetMarketKind(row.marketNumber);
    return kind == kTenLevels || kind == kFiveLevels ? GetPriceModes(PRICE_TABLE_PLAIN)
                                                     : std::span<const PRICEMODEITEM>{};
}

std::vector<std::string> TextsOf(std::span<const PRICEMODEITEM> items)
{
    std::vector<std::string> texts;
    for (const PRICEMODEITEM& item : items)
        texts.emplace_back(item.szText);
    return texts;
}

// The index is -1 when the list is empty, hence the lower bound check before the vector is read.
std::optional<int> Selected(const std::vector<int>& codes, int index)
{
    if (index < 0 || index >= std::ssize(codes))
        return std::nullopt;
    return codes[index];
}

/// A choice of the row's own, marked as such when it differs from what the row had.
void StoreChoice(std::optional<int> code, int& field, bool& own)
{
    if (!code)
        return;
    // The comparison has to come before the assignment, which makes the two equal. The flag is
    // only raised here: choosing the same code again leaves it as it was.
    if (*code != field)
        own = true;
    field = *code;
}

/// The parts of "个股信息" that both side dialogs show.
void DescribeSecurity(Form& form, const ETFBASKETITEM& row, bool labelled)
{
    // `labelled` decides on two captions only; the figures beside them are added in either case.
    const std::string unit = std::to_string(row.unitQuantity), premium = Format("%.3f", row.premiumRatio),
                      amount = Format("%.2f", row.substitutionAmount), last = RoundedPriceText(row.last, 3);
    const std::string flag(SubstitutionName(row.flag));
    Form& info = form.Group("个股信息");
    info.Row("样本数量:").Label(unit).Label(labelled ? "溢价比例:" : "").Label(premium);
    info.Row("替代标志:").Label(flag).Label(labelled ? "替代金额:" : "").Label(amount);
    info.Row("现价:").Label(last);
}

/// The security's title and "个股信息" above the side's "策略" group, which it gives back.
Form& AddPlanGroups(Form& form, const ETFBASKETITEM& row, bool labelled)
{
    form.Row().Label(TitleOf(row));
    DescribeSecurity(form, row, labelled);
    return form.Group("策略");
}

/// What a side dialog sets of a side: all of it but the order price and the depth, which the worker reckons at each
/// refresh from the book.
void TakeSidePlan(SidePricing& to, const SidePricing& from)
{
    // Both values are saved first because the assignment of the whole struct overwrites them. A
    // field added to SidePricing is therefore taken from the dialog unless it is saved here too.
    const int orderPrice = to.orderPrice;
    const double depth = to.depth;
    to = from;
    to.orderPrice = orderPrice;
    to.depth = depth;
}

/// The edit of a side dialog's "确定": the setting and the chosen lists are stored on a copy of the row as the dialog
/// opened on it, and `take` hands the fields that the dialog owns from that copy to the worker's row.
template <class Setting, class Take>
RowEdit EditFromCopy(const ETFBASKETITEM& opened, const Setting& setting, const SidePriceLists& prices, Take take)
{
    // Store needs the row's former values: it compares the old codes with the chosen ones, and the
    // sell side also looks at the old sell mode.
    ETFBASKETITEM set = opened;
    setting.Store(set, prices.Choice(), prices.Float());
    // Both captures are copies, so the edit can still run after the dialog has been destroyed.
    return [set, take](ETFBASKETITEM& row) { take(row, set); };
}

}  // namespace

std::optional<int> ParseUnitQuantity(std::string_view typed)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    // from_chars stops at the first character that is no digit, so the comparison of the end
    // refuses "12a". A number too large for 64 bits comes back as an error and not as a wrapped
    // value.
    if (typed.empty() || !IsDigits(typed) || error != std::errc() || end != typed.data() + typed.size())
        return std::nullopt;
    if (value < 0 || value > kMaxUnitQuantity)
        return std::nullopt;
    return static_cast<int>(value);
}

BuySetting::BuySetting(const ETFBASKETITEM& row, double units)
    : quantity(static_cast<int>(row.buy.quantity)), fromStock(row.holdingsUsed),
      useStock(row.useHoldings != UseHoldings::No), creatable(row.creatable)
{
    // The two flags exclude each other at the start: a row substituted in full has cashOn clear
    // and begins with a cash of 0.
    allCash = row.substitution == Substitution::All;
    cashOn = !allCash && row.substitution == Substitution::Partial;
    cash = cashOn ? row.substituted : 0;
    // A cash-only row keeps `needed` at 0. Otherwise the product is cut to an int before it is
    // rounded to lots: 350 shares for 1.5 units give 525, which is then rounded up.
    if (!row.IsCashOnly())
        needed = RoundUpToLot(static_cast<int>(row.unitQuantity * units));
    cashAllowed = needed > creatable && row.flag == quotes::EtfSubstitution::Allowed;
}

// Holdings are used first, then cash, and the rest is bought. With 1000 needed, 300 creatable and
// 800 in cash, the cash is cut to 700 and nothing is bought; without cash, 700 are bought.
void BuySetting::UseStockToggled()
{
    if (useStock) {
        if (needed < creatable) {
            // The whole unit comes from holdings.
            fromStock = needed;
            cash = quantity = cashOn = 0;
        } else {
            fromStock = static_cast<int>(creatable);
            if (cashOn && needed < cash + fromStock)
                cash = needed - fromStock;
            quantity = needed - cash - fromStock;
        }
    } else {
        // Cash substitution goes together with the holdings, and the whole needed quantity is
        // bought.
        if (cashOn)
            cashOn = cash = 0;
        fromStock = 0;
        quantity = needed;
    }
    quantity = std::max(quantity, 0);
}

// Cash covers what the holdings do not, so ticking the box turns the holdings on as well. With
// 1000 needed and 300 creatable, 300 come from stock, 700 are paid in cash and nothing is bought.
void BuySetting::CashToggled()
{
    if (cashOn) {
        useStock = 1;
        fromStock = static_cast<int>(std::min<double>(needed, creatable));
        if (needed > creatable) {
            cash = static_cast<int>(needed - creatable);
            quantity = 0;
        } else {
            cash = 0;
        }
    } else {
        // The cash share goes back to the quantity before it is cleared; in the reverse order
        // those shares would be lost from the plan. The holdings stay in use.
        quantity += cash;
        cash = 0;
    }
    cash = std::max(cash, 0);
}

// Ticking the box sets the cash to the whole shortfall, so that the quantity comes out as 0: 1000
// needed with 300 creatable gives 700 in cash. While the box is ticked, the partial cash controls
// are disabled through cashAllowed.
void BuySetting::AllCashToggled()
{
    if (allCash) {
        useStock = 1;
        cash = static_cast<int>(std::max(needed - creatable, 0.0));
    }
    cashAllowed = !allCash && needed > creatable;
    quantity = static_cast<int>(std::max(needed - cash - creatable, 0.0));
}

// The typed cash is capped at the shortfall and the remainder is bought. With 1000 needed and 300
// creatable, 900 typed becomes 700 with nothing to buy, while 200 leaves 500 to buy.
void BuySetting::CashTyped()
{
    if (cash + creatable > needed)
        cash = static_cast<int>(needed - creatable);
    quantity = static_cast<int>(std::max(needed - cash - creatable, 0.0));
}

void BuySetting::Store(ETFBASKETITEM& row, std::optional<int> choice, std::optional<int> floatSteps) const
{
    StoreChoice(choice, row.buy.choice, row.buy.ownChoice);
    StoreChoice(floatSteps, row.buy.floatSteps, row.buy.ownFloat);
    row.useHoldings = useStock ? UseHoldings::Yes : UseHoldings::No;
    if (allCash) {
        // The substituted quantity follows the holdings at each refresh.
        row.substitution = Substitution::All;
    } else if (cashOn && cash > 0) {
        row.substitution = Substitution::Partial;
        row.substituted = std::min(cash, needed);
    } else {
        // Reached with no cash amount. The mode still follows the box, so a ticked box with 0 is
        // stored as Partial.
        row.substitution = cashOn ? Substitution::Partial : Substitution::None;
        row.substituted = 0;
    }
    row.holdingsUsed = fromStock;
    row.buy.quantity = quantity;
}

SaleSetting::SaleSetting(const ETFBASKETITEM& row) : quantity(static_cast<int>(row.sell.quantity)), kept(row.kept)
{
    // The planned sale and the kept shares make up the total that the later changes divide anew:
    // 700 to sell and 300 kept give 1000. A cash-only row has a total of 0.
    if (!row.IsCashOnly())
        total = static_cast<int>(row.sell.quantity) + row.kept;
    keepOn = row.sellMode == SellMode::NotSold || (row.sellMode == SellMode::PlannedLessKept && row.kept > 0);
}

// Ticking the box starts from keeping everything; the user then types a smaller number, which
// KeptTyped subtracts from the total.
void SaleSetting::KeepToggled()
{
    kept = keepOn ? total : 0;
    quantity = keepOn ? 0 : total;
}

void SaleSetting::KeptTyped()
{
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed. With a total of 1000, 1200 typed becomes 1000 with nothing sold,
    // and 300 leaves 700 to sell.
    kept = std::clamp(kept, 0, std::max(total, 0));
    quantity = total - kept;
}

void SaleSetting::Store(ETFBASKETITEM& row, std::optional<int> choice, std::optional<int> floatSteps) const
{
    StoreChoice(choice, row.sell.choice, row.sell.ownChoice);
    StoreChoice(floatSteps, row.sell.floatSteps, row.sell.ownFloat);
    // The old mode is read before the assignments below replace it, because the new mode depends
    // on it.
    const SellMode old = row.sellMode;
    row.kept = kept;
    row.sell.quantity = quantity;
    // `kept` can equal the total with the box clear, as when both are 0, so keepOn still decides
    // whether the row counts as not sold.
    if (kept == total)
        row.sellMode = keepOn ? SellMode::NotSold : SellMode::PlannedLessKept;
    else if (keepOn && old == SellMode::AllAvailable)
        row.sellMode = SellMode::AvailableLessKept;
    else
        row.sellMode = SellMode::PlannedLessKept;
}

SidePriceLists::SidePriceLists(const ETFBASKETITEM& row, const SidePricing& side) : m_choiceItems(PriceChoicesFor(row))
{
    m_choices = CodesOf(m_choiceItems, side.choice, m_choice);
    m_floats = CodesOf(GetPriceOffsets(OFFSET_TABLE_FLOAT), side.floatSteps, m_float);
}

// The texts must stand in the same order as the codes gathered by the constructor, because the
// lists share only an index with them. The float table is fetched again here and has to match the
// earlier one.
void SidePriceLists::AddRow(Form& plan, std::string_view caption)
{
    plan.Row(caption)
        .Combo(TextsOf(m_choiceItems), &m_choice)
        .Focus()
        .Combo(TextsOf(GetPriceOffsets(OFFSET_TABLE_FLOAT)), &m_float);
}

std::optional<int> SidePriceLists::Choice() const
{
    return Selected(m_choices, m_choice);
}

std::optional<int> SidePriceLists::Float() const
{
    return Selected(m_floats, m_float);
}

CVQDialogSetBuy::CVQDialogSetBuy(const ETFBASKETITEM& row, double units)
    : CVQDialog("股票买入设置"), m_row(row), m_setting(row, units), m_prices(row, row.buy)
{
    SetEnterKey(EnterKey::MovesOnWithDown);
}

// The callbacks hold a reference to m_setting itself, so they remain valid after this method
// returns, for as long as the dialog lives. The quantity is a function and not a fixed text
// because the toggles change it.
void CVQDialogSetBuy::OnInitDialog(Form& form)
{
    BuySetting& s = m_setting;
    Form& plan = AddPlanGroups(form, m_row, true);
    m_prices.AddRow(plan, "委托价格:");
    plan.Row("委托数量:")
        .Label([&s] { return std::to_string(s.quantity); })
        .EnabledIf([&s] { return !s.cashOn && !s.useStock; })
        .Label("可申赎数:")
        .Label(Whole(s.creatable));
    plan.Row()
        .Check("使用库存", &s.useStock)
        .OnChange([&s] { s.UseStockToggled(); })
        .Check("替代全部", &s.allCash)
        .OnChange([&s] { s.AllCashToggled(); });
    plan.Row()
        .Check("现金替代", &s.cashOn)
        .EnabledIf([&s] { return s.cashAllowed && !s.allCash; })
        .OnChange([&s] { s.CashToggled(); })
        .Number(&s.cash)
        .EnabledIf([&s] { return s.cashAllowed && !s.allCash && s.cashOn; })
        .OnChange([&s] { s.CashTyped(); })
        .Label("股");
}

// A field that BuySetting::Store newly writes outside the buy side must be added to this list, or
// it stays on the copy and is lost.
RowEdit CVQDialogSetBuy::Edit() const
{
    return EditFromCopy(m_row, m_setting, m_prices, [](ETFBASKETITEM& row, const ETFBASKETITEM& set) {
        TakeSidePlan(row.buy, set.buy);
        row.useHoldings = set.useHoldings;
        row.substitution = set.substitution;
        row.substituted = set.substituted;
        row.holdingsUsed = set.holdingsUsed;
    });
}

CVQDialogSetSale::CVQDialogSetSale(const ETFBASKETITEM& row)
    : CVQDialog("股票卖出设置"), m_row(row), m_setting(row), m_prices(row, row.sell)
{
}

void CVQDialogSetSale::OnInitDialog(Form& form)
{
    SaleSetting& s = m_setting;
    Form& plan = AddPlanGroups(form, m_row, false);
    m_prices.AddRow(plan, "取价方式:");
    plan.Row("委托数量:")
        .Label([&s] { return std::to_string(s.quantity); })
        .Label("可用数量:")
        .Label(Whole(m_row.available));
    // The number can be typed only while the box is ticked; clearing the box sets it back to 0
    // through KeepToggled.
    plan.Row()
        .Check("保留股数", &s.keepOn)
        .OnChange([&s] { s.KeepToggled(); })
        .Number(&s.kept)
        .EnabledIf([&s] { return s.keepOn != 0; })
        .OnChange([&s] { s.KeptTyped(); });
}

RowEdit CVQDialogSetSale::Edit() const
{
    return EditFromCopy(m_row, m_setting, m_prices, [](ETFBASKETITEM& row, const ETFBASKETITEM& set) {
        TakeSidePlan(row.sell, set.sell);
        row.kept = set.kept;
        row.sellMode = set.sellMode;
    });
}

VQDialogSetSample::VQDialogSetSample(const ETFBASKETITEM& row)
    : CVQDialog("股票样本数量设置"), m_row(row), m_typed(std::to_string(row.unitQuantity)),
      m_unitQuantity(row.unitQuantity)
{
}

void VQDialogSetSample::OnInitDialog(Form& form)
{
    Form& group = form.Group("");
    group.Row().Label(TitleOf(m_row));
    group.Row("样本数量:").Edit(&m_typed, 12).Focus();
}

bool VQDialogSetSample::OnOK()
{
    // A number beyond the bound would plan thousands of orders of a million shares; the dialog stays open with
    // what was typed.
    const auto quantity = ParseUnitQuantity(m_typed);
    if (!quantity) {
        VQMessageBox(this, Format("样本数量应为0至%d之间的整数，请重新输入！", kMaxUnitQuantity), "提示",
                     MB_ICONWARNING);
        return false;
    }
    // Set only after the text has been accepted, so until then Edit gives the count that the row
    // had.
    m_unitQuantity = *quantity;
    return true;
}

RowEdit VQDialogSetSample::Edit() const
{
    return [quantity = m_unitQuantity](ETFBASKETITEM& row) { row.unitQuantity = quantity; };
}

// Cash-only rows are turned away before a dialog is built. `units` matters to the buy dialog
// alone, where it scales the needed quantity.
std::optional<RowEdit> RunRowDialog(CWnd* owner, const ETFBASKETITEM& row, UINT dialog, double units)
{
    if (row.IsCashOnly())
        return std::nullopt;
    const auto run = [owner](auto&& window) -> std::optional<RowEdit> {
        if (window.DoModal(owner) != IDOK)
            return std::nullopt;
        // The edit is taken while the dialog still exists; the dialog is a temporary that ends
        // with the return statement of its case.
        return window.Edit();
    };
    switch (dialog) {
    case CVQList_ETFTradeSelf::kBuyDialog: return run(CVQDialogSetBuy(row, units));
    case CVQList_ETFTradeSelf::kSellDialog: return run(CVQDialogSetSale(row));
    case CVQList_ETFTradeSelf::kSampleDialog: return run(VQDialogSetSample(row));
    default: return std::nullopt;
    }
}

}  // namespace tt::trading::etfdesk
