/*
 * Compares a futures contract with its index over the day: the upper chart draws both as percent
 * changes on one scale, the lower one their price difference, the basis. Each security has its own
 * DayLine, which fetches the quote and the minutes. The timer and feed notices reload both lines
 * and repaint when either changed. OnDraw derives the three series afresh from the minutes that
 * both lines have reached.
 */
#include "frameworkapi/miniquote/MiniCompareMap.h"

#include "base/Format.h"
#include "platform/miniquote/DayLine.h"

#include <algorithm>
#include <cmath>

namespace tt {
namespace {

constexpr int kFontHeight = 12;
constexpr int kTitleHeight = 16;
/// The basis takes this share of the chart below the two lines.
constexpr int kBasisPercent = 35;

namespace Look {
inline constexpr COLORREF Background = Color::White, Frame = RGB(160, 160, 160), Text = Color::Black;
inline constexpr COLORREF Contract = RGB(0, 0, 160), Index = RGB(230, 150, 0), Basis = RGB(160, 0, 160);
inline constexpr COLORREF Zero = RGB(128, 128, 128);
}  // namespace Look

/// A price as a change from the previous close, in percent.
double Change(double price, double previousClose)
{
    return (price / previousClose - 1) * 100;
}

/// The lowest and highest of values, even around zero when `aroundZero`, never empty.
template <class Values>
std::pair<double, double> RangeOf(const Values& values, bool aroundZero)
{
    double low = 0, high = 0;
    // Without this flag the initial zeros would count as values, and a basis between 20 and 30
    // would get a range starting at 0.
    bool any = false;
    for (const double value : values) {
        low = any ? std::min(low, value) : value;
        high = any ? std::max(high, value) : value;
        any = true;
    }
    if (aroundZero) {
        // Values from -0.4 to 1.2 give -1.2 to 1.2. The floor of 0.1 keeps a flat or empty series
        // from yielding a range of no height.
        const double reach = std::max({std::abs(low), std::abs(high), 0.1});
        return {-reach, reach};
    }
    // Values from 20 to 30 get a margin of 1 and so 19 to 31; a flat 20 gets 19.5 to 20.5.
    const double margin = std::max((high - low) * 0.1, 0.5);
    return {low - margin, high + margin};
}

}  // namespace

CVQWnd_MiniCompareMap::CVQWnd_MiniCompareMap()
    : m_contract(std::make_unique<miniquote::DayLine>()), m_index(std::make_unique<miniquote::DayLine>())
{
}

// Defined here, where DayLine is a complete type, as unique_ptr needs it to be for deletion.
CVQWnd_MiniCompareMap::~CVQWnd_MiniCompareMap() = default;

void CVQWnd_MiniCompareMap::SetStockCode(std::string_view code, std::string_view market, std::string_view indexCode,
                                         std::string_view indexMarket)
{
    m_contract->SetSecurity(code, market);
    m_index->SetSecurity(indexCode, indexMarket);
    m_contract->Reload(GetSafeHwnd());
    m_index->Reload(GetSafeHwnd());
    Invalidate();
}

void CVQWnd_MiniCompareMap::TimerReflash()
{
    if (!m_contract->Bound())
        return;
    // Both are read, whichever changed.
    const bool contract = m_contract->Reload(GetSafeHwnd());
    if (m_index->Reload(GetSafeHwnd()) || contract)
        Invalidate();
}

bool CVQWnd_MiniCompareMap::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // Both lines' requests are announced to this window; a notice is about either.
    const bool contract = m_contract->OnFeedNotice(command);
    // The index stands left of the || so that it sees the notice even when the contract has
    // already taken it. What neither line takes goes on to the base class.
    if (!(m_index->OnFeedNotice(command) || contract))
        return CVQWnd::OnVQProcessor(command, argument);
    TimerReflash();
    return true;
}

void CVQWnd_MiniCompareMap::OnDraw(CDC& dc)
{
    CRect area = GetClientRect();
    dc.FillSolidRect(area, Look::Background);
    dc.FrameRect(area, Look::Frame);
    const miniquote::DayLine& contract = *m_contract;
    const miniquote::DayLine& index = *m_index;
    if (!contract.Bound())
        return;
    area = area.Deflated(3, 1);
    dc.SelectObject(CFont(kFontHeight));

    // Minute by minute, as far as both have come.
    const std::size_t minutes = std::min(contract.points.size(), index.points.size());
    const double contractClose = contract.PreviousClose(), indexClose = index.PreviousClose();
    std::vector<double> contractChanges, indexChanges, basis;
    // Without both closes the series stay empty, and drawing ends after the title.
    if (contractClose > 0 && indexClose > 0) {
        for (std::size_t minute = 0; minute < minutes; ++minute) {
            contractChanges.push_back(Change(contract.points[minute].price, contractClose));
            indexChanges.push_back(Change(index.points[minute].price, indexClose));
            basis.push_back(contract.points[minute].price - index.points[minute].price);
        }
    }

    CRect title = area.CutTop(kTitleHeight);
    const double contractLast = contract.quote.currentPrice(), indexLast = index.quote.currentPrice();
    dc.DrawText(Format("%s/%s", contract.security.code.view(), index.security.code.view()), title, DT_CELL_LEFT,
                Look::Text);
    // Taken from the last prices, not from the minutes, so the title can show a basis even when no
    // chart can be drawn.
    if (contractLast > 0 && indexLast > 0)
        dc.DrawText(Format("基差 %.2f", contractLast - indexLast), title, DT_CELL_RIGHT, Look::Basis);
    if (basis.empty() || area.Height() < 2 * kFontHeight)
        return;

    // Both series share one time axis, so it has to hold the longer of the two days.
    const int dayMinutes = std::max(contract.dayMinutes, index.dayMinutes);
    // Of a height of 200 the lines get 130 and the basis 70, two pixels of which become the gap
    // that holds the dividing line.
    CRect lines = area.CutTop(area.Height() * (100 - kBasisPercent) / 100);
    const CRect basisArea = area.Deflated(0, 2, 0, 0);

    // One range over both series, so that equal changes lie at equal heights.
    std::vector<double> both = contractChanges;
    both.insert(both.end(), indexChanges.begin(), indexChanges.end());
    const auto [changeLow, changeHigh] = RangeOf(both, true);
    const miniquote::DayScale changes(lines, dayMinutes, changeLow, changeHigh);
    dc.Line({lines.left, changes.Y(0)}, {lines.right, changes.Y(0)}, CPen{Look::Zero, 1, PS_DOT});
    miniquote::DrawSeries(dc, changes, minutes, Look::Index, [&](std::size_t minute) { return indexChanges[minute]; });
    miniquote::DrawSeries(dc, changes, minutes, Look::Contract,
                          [&](std::size_t minute) { return contractChanges[minute]; });
    // The range is even around zero, so this one label also tells the bottom: +1.20% above means
    // -1.20% below.
    dc.DrawText(Format("%+.2f%%", changeHigh), lines, DT_SINGLELINE | DT_LEFT, Look::Text);

    dc.FillSolidRect({basisArea.left, basisArea.top - 1, basisArea.right, basisArea.top}, Look::Frame);
    // Not centred on zero: a basis that stays far from it would otherwise be squeezed into a flat
    // line.
    const auto [basisLow, basisHigh] = RangeOf(basis, false);
    const miniquote::DayScale basisScale(basisArea, dayMinutes, basisLow, basisHigh);
    miniquote::DrawSeries(dc, basisScale, minutes, Look::Basis, [&](std::size_t minute) { return basis[minute]; });
}

}  // namespace tt
