#include "chartkernel/resource/DefaultTable.h"

#include "formula/api/Catalogue.h"

#include <map>

namespace tt::chartkernel {
namespace {

using Key = formula::IndicatorKey;

/// The indicators that start alike.
struct Family {
    std::int8_t topMargin;
    float fixedBottom;
    float fixedTop;
    std::string_view shownOutputs;
    std::vector<int> keys;
};

std::vector<Family> Families()
{
    return {
        {18, 0, 0, "111111", {Key::KLine, Key::Tower, Key::PostLine}},
        {12, 0, 0, "111111", {Key::PointAndFigure, Key::PriceVolume, Key::MA, Key::MACD}},
        {18, 0, 0, "100000", {Key::CloseLine}},
        {12, 0, 0, "100000", {Key::PriceLine, Key::MCP, Key::BBI, Key::PAV, Key::Zigzag, Key::EMV}},
        {12,
         0,
         0,
         "111100",
         {Key::AveragePrice, Key::NoArbitrageBand, Key::FuturesPressure, Key::FuturesSupport, Key::EMA, Key::WMA,
          Key::VMA, Key::RVI}},
        {12, 0, 0, "111110", {Key::COST, Key::Bollinger, Key::PVO}},
        {12, 0, 0, "001000", {Key::SAR}},
        {12,
         0,
         0,
         "111000",
         {Key::PriceChannel, Key::CR, Key::BIAS, Key::TBIAS, Key::OBV, Key::COSC, Key::CMF, Key::PVI, Key::NVI}},
        {12, 0, 0, "110000", {Key::RTS, Key::ARBR}},
        {12, 0, 100, "011000", {Key::FastKD, Key::KD, Key::SlowKD}},
        {12,
         0,
         100,
         "111000",
         {Key::RSI,
          Key::RSIs,
          Key::MTM,
          Key::ROC,
          Key::DPO,
          Key::WAD,
          Key::OSC,
          Key::MFI,
          Key::VA,
          Key::ADV,
          Key::SD,
          Key::VLT,
          Key::ATR,
          Key::VHF,
          Key::Volume,
          Key::Amount,
          Key::OpenInterest,
          Key::Markup,
          Key::Swing,
          Key::RVOL,
          Key::Turnover,
          Key::TradeCount,
          Key::VolumePerTrade,
          Key::BuyShare,
          Key::MarketAveragePrice,
          Key::MemberAveragePrice,
          Key::ADL,
          Key::ADR,
          Key::OBOS,
          Key::STIX,
          Key::TRIN,
          Key::ABI,
          Key::PriceComparison,
          Key::Alpha,
          Key::Beta}},
        {12, 100, 0, "100000", {Key::WilliamsR}},
        {12, 100, 0, "111000", {Key::CCI}},
        {12,
         0,
         100,
         "100000",
         {Key::PSY, Key::VR, Key::VRSI, Key::VLTR, Key::PER, Key::YieldToMaturity, Key::EarningsPerShare,
          Key::CirculatingShares, Key::IssuedShares}},
        {12, 0, 100, "111110", {Key::Coppock, Key::PPO, Key::VMTM, Key::DMI, Key::DMIs, Key::MASS, Key::MCO, Key::MSI}},
        {12,
         0,
         100,
         "111100",
         {Key::AMTM, Key::CVLT, Key::AdvanceDeclineCounts, Key::PriceRatio, Key::PriceDifference,
          Key::VolumeRatioLine}},
        {12, 0, 100, "110000", {Key::Macro}},
    };
}

struct Defaults {
    analysis_JSParam parameters;
    analysis_Scale scale;
};

Defaults MakeDefaults(const Family& family, int key)
{
    Defaults defaults;
    defaults.scale.m_cTopMargin = family.topMargin;
    defaults.scale.m_fFixedBottom = family.fixedBottom;
    defaults.scale.m_fFixedTop = family.fixedTop;
    defaults.parameters.m_cMinLabelMask = key == Key::KLine;
    std::ranges::transform(family.shownOutputs, defaults.parameters.m_cLineShown.begin(),
                           [](char flag) { return flag == '1'; });
    std::ranges::transform(formula::get_KChartLineSysProperty(key)->parameters, defaults.parameters.m_Param.begin(),
                           &formula::analysis_InputDef::value);
    return defaults;
}

const Defaults* FindDefaults(int key)
{
    static const auto table = [] {
        std::map<int, Defaults> rows;
        for (const Family& family : Families())
            for (const int member : family.keys)
                rows.emplace(member, MakeDefaults(family, member));
        return rows;
    }();
    const auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace

const analysis_JSParam* FindDefaultParamete(int key)
{
    const Defaults* defaults = FindDefaults(key);
    return defaults ? &defaults->parameters : nullptr;
}

const analysis_Scale* FindDefaultScale(int key)
{
    const Defaults* defaults = FindDefaults(key);
    return defaults ? &defaults->scale : nullptr;
}

const analysis_Signal* FindDefaultSignal(int key)
{
    static constexpr analysis_Signal stochastics{.m_cSignalGlyph = {1, 4}, .m_nSignalValue = {20, 80}};
    return key == Key::KD ? &stochastics : nullptr;
}

}  // namespace tt::chartkernel
