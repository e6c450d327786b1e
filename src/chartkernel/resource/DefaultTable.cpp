/*
 * Maps an indicator key to the scale or signal settings that it starts with. The scales sit in one
 * static table of families, each pairing a scale with the keys that share it, and a look-up walks
 * the families in order. Both functions return pointers into static storage, so a caller must not
 * free the result and may keep it for as long as the program runs.
 */
#include "chartkernel/resource/DefaultTable.h"

#include "formula/api/IndicatorKeys.h"

#include <vector>

namespace tt::chartkernel {
namespace {

using Key = formula::IndicatorKey;

/// The indicators that start with the same scale.
struct Family {
    analysis_Scale scale;
    std::vector<int> keys;
};

}  // namespace

const analysis_Scale* FindDefaultScale(int key)
{
    // Built on the first call, because the key vectors need construction at run time. A key
    // belongs in one family only. To give an indicator a scale of its own, move its key out of the
    // shared family, since a changed scale affects every key beside it.
    static const Family families[] = {
        {{.m_cTopMargin = 18}, {Key::KLine, Key::Tower, Key::PostLine, Key::CloseLine}},
        {{.m_cTopMargin = 12},
         {Key::PointAndFigure,
          Key::PriceVolume,
          Key::MA,
          Key::MACD,
          Key::PriceLine,
          Key::MCP,
          Key::BBI,
          Key::PAV,
          Key::Zigzag,
          Key::EMV,
          Key::AveragePrice,
          Key::NoArbitrageBand,
          Key::FuturesPressure,
          Key::FuturesSupport,
          Key::EMA,
          Key::WMA,
          Key::VMA,
          Key::RVI,
          Key::COST,
          Key::Bollinger,
          Key::PVO,
          Key::SAR,
          Key::PriceChannel,
          Key::CR,
          Key::BIAS,
          Key::TBIAS,
          Key::OBV,
          Key::COSC,
          Key::CMF,
          Key::PVI,
          Key::NVI,
          Key::RTS,
          Key::ARBR}},
        {{.m_cTopMargin = 12, .m_fFixedTop = 100},
         {Key::FastKD,
          Key::KD,
          Key::SlowKD,
          Key::RSI,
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
          Key::Beta,
          Key::PSY,
          Key::VR,
          Key::VRSI,
          Key::VLTR,
          Key::PER,
          Key::YieldToMaturity,
          Key::EarningsPerShare,
          Key::CirculatingShares,
          Key::IssuedShares,
          Key::Coppock,
          Key::PPO,
          Key::VMTM,
          Key::DMI,
          Key::DMIs,
          Key::MASS,
          Key::MCO,
          Key::MSI,
          Key::AMTM,
          Key::CVLT,
          Key::AdvanceDeclineCounts,
          Key::PriceRatio,
          Key::PriceDifference,
          Key::VolumeRatioLine,
          Key::Macro}},
        {{.m_cTopMargin = 12, .m_fFixedBottom = 100}, {Key::WilliamsR, Key::CCI}},
    };
    // The first family that holds the key wins. Key::CCI, for example, passes three families and
    // gets the top margin 12 with the fixed bottom 100 from the fourth.
    for (const Family& family : families)
        if (std::ranges::count(family.keys, key) != 0)
            return &family.scale;
    return nullptr;
}

const analysis_Signal* FindDefaultSignal(int key)
{
    // Static, so that the returned address outlives the call.
    static constexpr analysis_Signal stochastics{.m_cSignalGlyph = {1, 4}, .m_nSignalValue = {20, 80}};
    // Only KD gets signals. FastKD and SlowKD share its scale family but yield null here.
    return key == Key::KD ? &stochastics : nullptr;
}

}  // namespace tt::chartkernel
