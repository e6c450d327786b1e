#include "trading/strategy/desk/LegOrders.h"

#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/orderpricing/api/PriceModes.h"
#include "trading/strategy/engine/api/Helpers.h"

namespace tt::strategy::desk {
namespace {

using namespace orderpricing;

constexpr UINT kRepriceTimer = 1000;
constexpr int kRepricePeriod = 2000;
constexpr double kNoPrice = 0.00005;
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x008000, kWarning = 0x0000FF;
constexpr std::string_view kHint = "提示：在点击确认后，以上委托单将直接发送出去！";

/// A side's legs, priced again every two seconds while the dialog is open.
class LegOrderList : public CVQSelectList {
public:
    std::function<void()> onTick = [] {};

private:
    int OnCreate() override
    {
        SetTimer(kRepriceTimer, kRepricePeriod);
        return CVQSelectList::OnCreate();
    }
    void OnTimer(UINT id) override
    {
        if (id == kRepriceTimer)
            onTick();
    }
    void OnCheckChanged(int) override { onTick(); }
};

std::vector<ListColumn<LegOrder>> Columns(const SideOrders& side)
{
    const auto colored = [](const LegOrder& leg, ListCell& cell) {
        cell.textColor = leg.limitState == LIMIT_STATE_UP ? kRed : leg.limitState == LIMIT_STATE_DOWN ? kGreen : 0;
    };
    return {
        {"证券代码", 56, &LegOrder::code},
        {"证券名称", 72, &LegOrder::name, {}, colored},
        {"委托数量", 64, &LegOrder::orderQty},
        {"委托方式", 64, [&side](const LegOrder&) { return side.kindText; }},
        {"委托价格", 64, &LegOrder::orderPrice, {.decimals = 3, .divisor = 10000}},
        {"现价", 64, &LegOrder::last, {.decimals = 3}},
    };
}

}  // namespace

int SampleQuantity(double amount, double weight, double price)
{
    const double money = amount * 10000;
    if (price <= kNoPrice || money <= kNoPrice)
        return 0;
    const int quantity = static_cast<int>(money * weight / price) / 100 * 100;
    return std::max(quantity, 0);
}

double ReferencePrice(std::string_view code, std::string_view market)
{
    const auto quote = quotes::GetQuoteByCode(code, market);
    if (!quote)
        return 0;
    const double last = (*quote)[Field::Last];
    return last >= kNoPrice ? last : quote->lastClose;
}

int SideOrders::PriceModeCode() const
{
    return GetPriceModeText(mode, PRICE_TABLE_PLAIN).nCode;
}

int SideOrders::OffsetSteps() const
{
    return GetPriceOffsetText(offset, OFFSET_TABLE_FLOAT).nCode;
}

void SideOrders::Price(bool allowUpper, bool allowLower)
{
    const auto kind = GetTradeKindByText(kindText).value_or(TradeKind{});
    for (LegOrder& leg : legs) {
        leg.last = ReferencePrice(leg.code, leg.market);
        leg.limitState = GetLimitState(leg.code, leg.market);
        // The price is worked out with the same credit kind that the order is sent with.
        leg.orderPrice = CalcOrderPriceByMode(leg.code, leg.market,
                                              {.side = kind.side,
                                               .mode = PriceModeCode(),
                                               .offsetSteps = OffsetSteps(),
                                               .quantity = leg.quantity,
                                               .creditFlag = kind.creditKind});
        const bool held = leg.limitState == LIMIT_STATE_HALTED || (leg.limitState == LIMIT_STATE_UP && !allowUpper) ||
                          (leg.limitState == LIMIT_STATE_DOWN && !allowLower);
        leg.orderQty = held || !leg.ticked ? 0 : leg.quantity;
    }
}

double SideOrders::Total() const
{
    double total = 0;
    for (const LegOrder& leg : legs)
        total += double(leg.orderQty) * leg.orderPrice / 10000;
    return total;
}

int LegOrderChoice::Count(int limitState) const
{
    const auto count = [limitState](const SideOrders& side) {
        return std::ranges::count(side.legs, limitState, &LegOrder::limitState);
    };
    return static_cast<int>(count(longSide) + count(shortSide));
}

bool LegOrderDialog::Run(LegOrderChoice& choice)
{
    std::string amountText = amount ? Format("%g", *amount) : std::string();
    std::string refusal;
    std::array<LegOrderList, 2> lists;
    std::array<SideOrders*, 2> sides = {&choice.longSide, &choice.shortSide};
    std::array<std::vector<ListColumn<LegOrder>>, 2> columns = {Columns(choice.longSide), Columns(choice.shortSide)};

    const auto reprice = [&] {
        if (amount) {
            const double typed = ToDouble(amountText);
            for (SideOrders* side : sides)
                for (LegOrder& leg : side->legs)
                    leg.quantity = SampleQuantity(typed, leg.weight, ReferencePrice(leg.code, leg.market));
        }
        for (std::size_t index = 0; index < sides.size(); ++index) {
            std::vector<LegOrder>& legs = sides[index]->legs;
            if (ticks && lists[index].GetRecordCount() == std::ssize(legs))
                for (int record = 0; record < std::ssize(legs); ++record)
                    legs[record].ticked = lists[index].GetCheck(record);
            sides[index]->Price(choice.allowUpper != 0, choice.allowLower != 0);
            lists[index].SetListData(legs);
            for (int record = 0; ticks && record < std::ssize(legs); ++record)
                lists[index].SetCheck(record, legs[record].ticked);
        }
    };
    for (std::size_t index = 0; index < lists.size(); ++index) {
        lists[index].SetHeadDef(columns[index]);
        lists[index].EnableSort(false);
        lists[index].onTick = reprice;
        lists[index].EnableCheck(ticks);
    }
    reprice();

    const auto warnings = [&] {
        std::vector<std::string> lines;
        if (choice.Count(LIMIT_STATE_UP) + choice.Count(LIMIT_STATE_DOWN) + choice.Count(LIMIT_STATE_HALTED) > 0)
            lines.emplace_back("警告：有停牌或者涨跌停的品种。");
        return lines;
    };
    CVQDialog dialog(caption, [&](Form& form) {
        FormRow& top = form.Row();
        top.Label(title);
        if (amount) {
            top.Label("开仓规模").Edit(&amountText).Width(60).OnChange(reprice).Label("万元");
        }
        top.Label(
            [&] { return Format("委托金额:%0.2f万", (choice.longSide.Total() + choice.shortSide.Total()) / 10000); });
        top.Check("涨停", &choice.allowUpper).OnChange(reprice);
        top.Check("跌停", &choice.allowLower).OnChange(reprice);
        top.Label([&] { return Format("停牌(%d)", choice.Count(LIMIT_STATE_HALTED)); });
        FormRow& modes = form.Row();
        for (std::size_t index = 0; index < sides.size(); ++index) {
            SideOrders& side = *sides[index];
            modes.Label(Format(index == 0 ? "多头品种(%d)" : "空头品种(%d)", side.legs.size()));
            modes.Combo(side.kindChoices, &side.kind).OnChange([&side, reprice] {
                side.kindText = side.kindChoices.at(side.kind);
                reprice();
            });
            modes.Combo(GetPriceModeList(PRICE_TABLE_PLAIN), &side.mode).OnChange(reprice);
            modes.Combo(GetPriceOffsetList(OFFSET_TABLE_FLOAT), &side.offset).OnChange(reprice);
        }
        FormRow& tables = form.Row();
        for (LegOrderList& list : lists)
            tables.Window(list, {440, 220});
        form.Row().Label([&] { return warnings().empty() ? std::string(kHint) : warnings().front(); });
        form.Row().Label([&] { return refusal; }).TextColor(kWarning);
    });
    dialog.SetButtons(confirmText, "取消");
    dialog.onValidate = [&] {
        if (amount && ToDouble(amountText) <= 0) {
            VQMessageBox(&dialog, "开仓金额不能够小于等于0，请输入开仓金额！", "开仓失败", MB_ICONERROR);
            return false;
        }
        if (const auto lines = warnings(); !lines.empty()) {
            std::string question = title + "\n";
            for (const std::string& line : lines)
                question += line + "\n";
            if (VQMessageBox(&dialog, question, confirmText, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return false;
        }
        reprice();
        refusal = confirm(choice, amount ? ToDouble(amountText) : 0);
        dialog.UpdateData();
        return refusal.empty();
    };
    return dialog.DoModal() == IDOK;
}

}  // namespace tt::strategy::desk
