/*
 * Picks the routine that calculates an indicator from the key in the data and runs it on that same
 * data. A table lists each routine with the keys it serves; it is turned into a map from key to
 * routine, which the entry point searches. Routines that take a Calculation are wrapped so that
 * all entries share one function type.
 */
#include "formula/indicators/Routines.h"

#include <map>

namespace tt::formula {
namespace {

using Routine = void (*)(originalData&);

// The routine is a template argument, not a captured value, so each instance is an ordinary
// function that fits the Routine pointer type. The Calculation lives just as long as the call.
template <void (*routine)(Calculation&)>
void Run(originalData& data)
{
    Calculation calc(data);
    routine(calc);
}

std::map<int, Routine> RoutinesByKey()
{
    using K = IndicatorKey;
    // Routines that take originalData stand here unwrapped; calc_analysis_Line_MACD, for one,
    // makes its own Calculation. A routine with several keys may look at the key again: MTM and CR
    // both lead to calc_analysis_Line_CR, whose switch chooses between them. A key added to that
    // row must therefore be added to the switch too, or it falls into the default and nothing is
    // calculated.
    const std::pair<Routine, std::vector<int>> table[] = {
        {calc_analysis_Line_MAV, {K::MA}},
        {calc_analysis_Line_AVPrice, {K::AveragePrice}},
        {calc_analysis_Line_DIV, {K::BBI}},
        {calc_analysis_Line_CHANNEL, {K::PriceChannel}},
        {calc_analysis_Line_NSCZ, {K::RTS}},
        {calc_analysis_Line_SAR, {K::SAR}},
        {calc_analysis_Line_MACD, {K::MACD}},
        {calc_analysis_Line_BOLLINGER, {K::Bollinger}},
        {calc_analysis_Line_KD, {K::FastKD, K::KD, K::SlowKD, K::RSI, K::RSIs, K::VRSI, K::DMI, K::DMIs}},
        {calc_analysis_Line_Bias, {K::BIAS}},
        {calc_analysis_Line_BIAS2, {K::TBIAS}},
        {calc_analysis_Line_PSY, {K::PSY}},
        {calc_analysis_Line_WMS, {K::WilliamsR}},
        {calc_analysis_Line_ARBR, {K::ARBR}},
        {calc_analysis_Line_Macro, {K::Macro}},
        {calc_analysis_Line_CR, {K::MTM, K::AMTM, K::VMTM, K::ROC, K::CR, K::OSC}},
        {calc_analysis_Line_OBV, {K::OBV, K::VA, K::VR}},
        {calc_analysis_Line_Volume,
         {K::Amount, K::Volume, K::TradeCount, K::VolumePerTrade, K::BuyShare, K::Markup, K::RVOL, K::OpenInterest,
          K::Swing, K::OrderImbalance, K::Turnover, K::PER, K::YieldToMaturity, K::TotalYield, K::EarningsPerShare,
          K::CirculatingShares, K::IssuedShares, K::FundValue}},
        {calc_analysis_Line_Compare,
         {K::Alpha, K::Beta, K::PriceRatio, K::PriceDifference, K::VolumeRatioLine, K::NoArbitrageBand,
          K::FuturesPressure, K::FuturesSupport}},
        {Run<MarketBreadth>,
         {K::ADL, K::ADR, K::AdvanceDeclineCounts, K::OBOS, K::STIX, K::TRIN, K::MCO, K::MSI, K::ABI,
          K::MarketAveragePrice, K::MemberAveragePrice, K::BreadthAverages1, K::BreadthAverages2}},
        {Run<CandlestickPatterns>,
         {K::Doji, K::MorningStar, K::EveningStar, K::LongDoji, K::ThreeWhiteSoldiers, K::ThreeBlackCrows}},
        {Run<ExponentialAverages>, {K::EMA}},
        {Run<WeightedAverages>, {K::WMA}},
        {Run<VolumeWeightedAverages>, {K::VMA}},
        {Run<MovingCost>, {K::MCP}},
        {Run<CostDistribution>, {K::COST}},
        {Run<ZigzagLine>, {K::Zigzag}},
        {Run<CommodityChannel>, {K::CCI}},
        {Run<Coppock>, {K::Coppock}},
        {Run<DetrendedPrice>, {K::DPO}},
        {Run<PriceOscillator>, {K::PPO}},
        {Run<calc_analysis_Line_Volatility>, {K::Volatility}},
        {Run<Dispersion>, {K::VLT}},
        {Run<StandardDeviation>, {K::SD}},
        {Run<RelativeVolatility>, {K::RVI}},
        {Run<VerticalHorizontalFilter>, {K::VHF}},
        {Run<AverageTrueRange>, {K::ATR}},
        {Run<VolatilityRatio>, {K::VLTR}},
        {Run<MassIndex>, {K::MASS}},
        {Run<ChaikinVolatility>, {K::CVLT}},
        {Run<AccumulationDistribution>, {K::ADV}},
        {Run<WilliamsAccumulation>, {K::WAD}},
        {Run<MoneyFlowIndex>, {K::MFI}},
        {Run<EaseOfMovement>, {K::EMV}},
        {Run<ChaikinOscillator>, {K::COSC}},
        {Run<ChaikinMoneyFlow>, {K::CMF}},
        {Run<VolumeOscillator>, {K::PVO}},
        {Run<PositiveVolumeIndex>, {K::PVI}},
        {Run<NegativeVolumeIndex>, {K::NVI}},
    };
    // emplace keeps the entry already present, so if a key were listed twice the earlier row would
    // win.
    std::map<int, Routine> routines;
    for (const auto& [routine, keys] : table) {
        for (const int key : keys)
            routines.emplace(key, routine);
    }
    return routines;
}

}  // namespace

void calc_analysis_Line_System(originalData& data)
{
    // Built on the first call and kept for the life of the program; initialization of a local
    // static is thread-safe, and later calls just search the map.
    static const auto routines = RoutinesByKey();
    // A key without a routine leaves the data as it was.
    if (const auto found = routines.find(data.key); found != routines.end())
        found->second(data);
}

}  // namespace tt::formula
