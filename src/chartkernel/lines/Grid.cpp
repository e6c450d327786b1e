/*
 * Works out the horizontal grid of a line's value axis: for each level a value, a label and a
 * pixel row. A builder lives for one call and takes the range, scale and text height from the line
 * when it is made, so the line's range has to be up to date by then. Build selects one layout; the
 * layout produces candidate values, and Add keeps those whose rows lie within the pane.
 */
#include "chartkernel/lines/LineState.h"

namespace tt::chartkernel {
namespace {

using Kind = ValueGrid::Kind;

// Bounds the loops that would run very long if a step were tiny against the range.
constexpr int kMaxRounds = 250;
constexpr std::size_t kMaxLines = 64;
constexpr int kMaxMinuteLevels = 28;
/// What a quotient of prices may miss a whole number by and still count as one.
constexpr double kRoundingSlack = 1e-6;

// Holds a reference to the line, which must outlive the builder.
class GridBuilder {
public:
    explicit GridBuilder(const CVQChartLine& line)
        : m_line(line), m_range(line.GetValueRange()), m_scale(ScaleOf(line)),
          m_textHeight(line.Store().m_fonts.valueAxis.size),
          m_perRow(std::abs(m_range.top - m_range.bottom) / std::max(line.ValueRect().Height(), 1))
    {
    }

    // The first case that fits wins, so the order matters: minute and figure charts come before
    // the test for price lines. A fixed scale gets its five levels only until the range has been
    // adjusted.
    ValueGrid Build()
    {
        const formula::analysis_LineProperty& definition = m_line.Definition();
        const bool byDefinition = m_line.m_cRangeMode == RangeMode::Default;
        const bool fixedByDefinition = byDefinition && definition.scaleMode == formula::ScaleMode::Fixed;
        if (IsMinuteScale(m_line))
            MinuteLevels();
        else if (m_line.Kind() == formula::IndicatorKey::PointAndFigure)
            FigureLevels();
        else if (definition.precision == formula::kPriceDecimals && m_line.IsPriceLine())
            PriceLevels();
        else if (fixedByDefinition && !m_line.m_bRangeAdjusted)
            FiveLevels();
        else if (byDefinition && m_line.m_cSymmetric != MiddleLine::None)
            Centered(Kind::Centered, MiddleValue(m_line), m_textHeight + 7);
        else
            IndicatorSteps();
        return m_grid;
    }

private:
    // The grid's kind has to be set beforehand, as it decides the margin: Price and Stepped keep 5
    // rows off the bottom, while the others may sit on the pane's edges. A level on the same row
    // as the last one is dropped, so levels are expected in order of position.
    void Add(double value, double label)
    {
        const int y = m_scale.Y(value, ValueUnits::Scale);
        const CRect& pane = m_line.DrawRect();
        const int clearance = m_grid.kind == Kind::Price || m_grid.kind == Kind::Stepped ? 5 : -1;
        const bool inside = y > pane.top + std::min(clearance, 1) && y < pane.bottom - clearance;
        if (inside && m_grid.lines.size() < kMaxLines && (m_grid.lines.empty() || m_grid.lines.back().y != y))
            m_grid.lines.push_back({value, label, y});
    }

    /// Every multiple of a step that is in the pane, its margins included.
    void Steps(double step)
    {
        // An inverted scale has its lowest value at the top, hence the sorting of both ends.
        const auto [low, high] = std::minmax({m_scale.Value(m_line.DrawRect().top, ValueUnits::Scale),
                                              m_scale.Value(m_line.DrawRect().bottom, ValueUnits::Scale)});
        // The first multiple above the pane: with a top of 10.3 and a step of 0.5 it is 21 * 0.5 =
        // 10.5. Add rejects it, and the lines go on from 10.0. Each value is multiplied out
        // afresh, so rounding errors do not pile up.
        const double first = std::floor(high / step) + 1;
        m_grid.step = step;
        m_grid.start = first * step;
        for (int i = 0; i < kMaxRounds && (first - i) * step >= low; ++i)
            Add((first - i) * step, (first - i) * step);
    }

    void Centered(Kind kind, double center, int leastRows)
    {
        // The farther end sets the half, so that equal levels on both sides of the centre cover
        // the whole range.
        const double half = std::max(std::abs(m_range.top - center), std::abs(m_range.bottom - center));
        int levels = std::clamp(ToPixel(half / m_perRow) / leastRows, 1, kMaxMinuteLevels);
        double step = half / levels;
        // A level between two prices would be labelled with a price that it is not at, and the labels would step
        // unevenly: the step is a whole number of price steps, as many levels as fit in the half.
        if (kind == Kind::Minute) {
            const double tick = m_line.IsPercentScale() ? 0.01 : PriceValue(PriceStep(m_line.State().data.decimals));
            // With a tick of 0.01, a step of 0.125 is 12.5 ticks and becomes 13, or 0.13. The
            // slack keeps a quotient such as 12.0000000001 at 12 instead of lifting it to 13.
            step = std::max(std::ceil(step / tick - kRoundingSlack), 1.0) * tick;
            levels = std::max(ToPixel(half / step + kRoundingSlack), 1);
        }
        m_grid = {.kind = kind, .start = center + levels * step, .step = step, .center = center};
        for (int level = levels; level >= -levels; --level) {
            const double value = center + level * m_grid.step;
            // Levels on a price scale are placed by price but labelled with their percentage from
            // the centre. On a percent scale the value is already the label.
            const bool asPercent = kind == Kind::Minute && !m_line.IsPercentScale();
            Add(value, asPercent ? PercentOf(value, center) : value);
        }
    }

    void MinuteLevels() { Centered(Kind::Minute, m_line.IsPercentScale() ? 0 : m_range.base, m_textHeight + 5); }

    void FigureLevels()
    {
        const double box = FigureSettings(1, m_line.m_Param[1].Int(), m_line.State().data.decimals).Price(1);
        m_grid.kind = Kind::Price;
        // The step is a whole number of boxes, about an eighth of the range: a range of 4.4 with
        // boxes of 0.1 gives 5 boxes, or 0.5. Small ranges get one box.
        Steps(box * std::max(std::floor(std::abs(m_range.top - m_range.bottom) / box / 8), 1.0));
    }

    void FiveLevels()
    {
        m_grid.kind = Kind::FiveLevel;
        for (const double share : {1.0, 0.8, 0.5, 0.2, 0.0}) {
            const double value = std::lerp(m_range.bottom, m_range.top, share);
            Add(value, value);
        }
    }

    void IndicatorSteps()
    {
        // At least two and a half text heights lie between lines: a text height of 12 needs 6 + 24
        // = 30 rows, and the value of those rows is rounded up.
        double step = RoundStepAbove(m_perRow * (m_textHeight / 2 + 2 * m_textHeight));
        Steps(step);
        // A pane too short for two labels at that step still gets one, at the next finer round step that has one.
        for (int finer = 0; m_grid.lines.empty() && finer < 3; ++finer)
            Steps(step = RoundStepBelow(step));
        constexpr double longestLabel = 99999;
        constexpr int largestDivisor = 10000;
        // Shortens long labels by powers of ten. From a divisor of 1, a start of 2,500,000 ends at
        // 100, as 25,000 is short enough.
        while (m_grid.start / m_grid.labelDivisor > longestLabel && m_grid.labelDivisor < largestDivisor)
            m_grid.labelDivisor *= 10;
    }

    void PriceLevels()
    {
        m_grid.kind = Kind::Price;
        const VQKChartParam_ExtItem& division = m_line.m_ScaleSet;
        const Extremes& bounds = m_line.State().requested;
        // Levels are labelled with their share in percent: between 10 and 20, a share of 0.5 sits
        // at 15 and reads 50.
        const auto atShare = [&](double share) { Add(std::lerp(bounds.low, bounds.high, share), share * 100); };
        // Divisions other than the automatic one are laid out between the requested extremes, so
        // without these the automatic steps are used.
        switch (bounds.Found() ? division.m_cCoordMode : CoordMode::Automatic) {
        case CoordMode::PercentSteps: {
            const float percent = division.m_fPercentStep;
            // A percentage outside 0.5 to 100 is replaced by 10. From a low of 10 that gives 10,
            // 11 and 12.1, labelled 0, 10 and 21. A low of zero or less yields no lines.
            const double factor = 1 + (percent >= 0.5f && percent <= 100 ? percent : 10) / 100.0;
            for (int i = 0; i < kMaxRounds && bounds.low > 0; ++i)
                Add(bounds.low * std::pow(factor, i), (std::pow(factor, i) - 1) * 100);
            return;
        }
        case CoordMode::EqualParts: {
            const int parts = division.m_cEqualParts >= 3 && division.m_cEqualParts <= 100 ? division.m_cEqualParts : 5;
            for (int i = 0; i <= parts; ++i)
                atShare(1.0 * i / parts);
            return;
        }
        case CoordMode::Ratios:
            for (float previous = -1; const float ratio : division.m_fRatio) {
                // Ratios must rise strictly, and the first that does not ends the list: 0, 0.5, 1,
                // 0 gives three lines. Starting `previous` at -1 lets 0 come first.
                if (ratio <= std::exchange(previous, ratio))
                    return;
                atShare(ratio);
            }
            return;
        default: return Steps(AutomaticPriceStep());
        }
    }

    double AutomaticPriceStep() const
    {
        const VQPRICE_KCHARTPARAMSET& settings = *m_line.State().data.paramSet;
        const bool twoLineLabels =
            m_line.m_ScaleSet.HasSecondLabel() && !(settings.showLeftScale && settings.showRightScale);
        // For a text height of 12 the gap is 50 + 4 = 54 rows, or 74 + 4 = 78 when labels take two
        // lines.
        const int gap = static_cast<int>(m_textHeight * (twoLineLabels ? 6.2 : 4.2)) + 4;
        const double finest = m_line.IsPercentScale() ? 0.01 : PriceValue(PriceStep(m_line.State().data.decimals));
        // A step finer than the smallest price step would put lines between prices that can occur.
        return std::max(RoundStepBelow(m_perRow * gap), finest);
    }

    const CVQChartLine& m_line;
    const ValueRange m_range;
    const ValueScale m_scale;
    const int m_textHeight;
    // Value units for each pixel row: a range of 2 over 200 rows gives 0.01. It is initialized
    // from m_range and must stay declared after it.
    const double m_perRow;
    ValueGrid m_grid;
};

}  // namespace

ValueGrid ComputeGrid(const CVQChartLine& line)
{
    return GridBuilder(line).Build();
}

}  // namespace tt::chartkernel
