/*
 * Lays out the fee page: a group of rows for each account and option kind, then a reset button.
 * Each number cell gets the address of a float in the caller's `rates`, so that struct must stay
 * in place while the pages use the cells. `CSetMgr` passes its edited copy and publishes the whole
 * of it when a cell's id comes back as changed.
 */
#include "platform/tradesettings/FeeRatePage.h"

#include "frameworkapi/controls/PropertyPages.h"

namespace tt::platform {
namespace {

// Counted per ten thousand of the amount: 2.5 is 0.025 %, or 25 yuan on 100,000, and 10000 is the
// whole amount.
constexpr VQPROPERTY_FORMAT kRate{.minimum = 0, .maximum = 10000, .decimals = 2, .step = 0.1};
constexpr VQPROPERTY_FORMAT kYuan{.minimum = 0, .maximum = 10000, .decimals = 2, .step = 1};
constexpr VQPROPERTY_FORMAT kPercent{.minimum = 0, .maximum = 100, .decimals = 2, .step = 0.1};
constexpr VQPROPERTY_FORMAT kMultiple{.minimum = 0, .maximum = 10, .decimals = 2, .step = 0.1};

// The shared id suffices because a change to one cell publishes the full set. Fields not counted
// per ten thousand must pass their own format.
PropertyCell Rate(std::string caption, float& field, VQPROPERTY_FORMAT format = kRate)
{
    return prop::Number(std::move(caption), &field, format).Id(kFeeRateCell);
}

/// A row of one or two values under a title.
void Row(PropertyGroup& group, std::string title, PropertyCell first, std::optional<PropertyCell> second = {})
{
    // The title is a cell too, so a row has two or three, to fit the three widths set in `Group`.
    std::vector<PropertyCell> cells{std::move(title), std::move(first)};
    if (second)
        cells.push_back(std::move(*second));
    group.Row(std::move(cells));
}

PropertyGroup& Group(PropertyPage& page, std::string caption)
{
    return page.AddGroup(std::move(caption)).Split({0.34, 0.33, 0.33});
}

void AddStockRates(PropertyPage& page, std::string caption, StockFeeRates& rates)
{
    auto& group = Group(page, std::move(caption));
    Row(group, "股票佣金(万分之)", Rate("买入", rates.buyRate), Rate("卖出", rates.sellRate));
    // Both charges share one figure for each side, so the user enters their sum.
    Row(group, "过户费、印花税(万分之)", Rate("买入", rates.buyExtraRate), Rate("卖出", rates.sellExtraRate));
    Row(group, "基金佣金(万分之)", Rate("买入", rates.fundBuyRate), Rate("卖出", rates.fundSellRate));
    Row(group, "ETF申购赎回费(万分之)", Rate("申购", rates.creationRate), Rate("赎回", rates.redemptionRate));
    // With the default 2.5 per ten thousand, commission reaches the default minimum of 5 yuan at
    // 20,000 yuan.
    Row(group, "最低佣金(元)", Rate("每笔", rates.minimumFee, kYuan));
}

void AddCreditRates(PropertyPage& page, std::string caption, CreditFeeRates& rates)
{
    auto& group = Group(page, std::move(caption));
    Row(group, "股票佣金(万分之)", Rate("买入", rates.buyRate), Rate("卖出", rates.sellRate));
    Row(group, "过户费、印花税(万分之)", Rate("买入", rates.buyExtraRate), Rate("卖出", rates.sellExtraRate));
    Row(group, "融券卖出佣金(万分之)", Rate("卖出", rates.lendingSaleRate));
    // Percent a year, unlike the rows above: 8.35 means 8.35 %.
    Row(group, "年利率(%)", Rate("融资", rates.financingInterest, kPercent),
        Rate("融券", rates.lendingInterest, kPercent));
    Row(group, "最低佣金(元)", Rate("每笔", rates.minimumFee, kYuan));
}

void AddOptionRates(PropertyPage& page, std::string caption, OptionFeeRates& rates)
{
    auto& group = Group(page, std::move(caption));
    Row(group, "每张手续费(元)", Rate("交易", rates.contractFee, kYuan), Rate("行权", rates.exerciseFixedFee, kYuan));
    Row(group, "费率(万分之)", Rate("权利金", rates.premiumRate), Rate("行权金额", rates.exerciseRate));
}

}  // namespace

void AddFeeRatePage(PropertyPages& pages, FEERATEALLDATA& rates)
{
    auto& page = pages.AddPage("交易费率");
    AddStockRates(page, "上海普通账户", rates.shanghai);
    AddStockRates(page, "深圳普通账户", rates.shenzhen);
    AddCreditRates(page, "上海信用账户", rates.shanghaiCredit);
    AddCreditRates(page, "深圳信用账户", rates.shenzhenCredit);
    AddOptionRates(page, "股票期权", rates.stockOptions);
    AddOptionRates(page, "ETF期权", rates.fundOptions);

    auto& options = Group(page, "期权其他");
    Row(options, "最低手续费(元)", Rate("每笔", rates.minimumOptionFee, kYuan));
    Row(options, "保证金倍数", Rate("交易所保证金的", rates.marginMultiple, kMultiple));

    // Its own id lets `CSetMgr::IsRestFEE` tell a reset from an edit; only a reset makes the owner
    // refresh the pages.
    page.AddGroup().Row({prop::Button("恢复默认费率").Id(kResetFeeRatesCell)});
}

}  // namespace tt::platform
