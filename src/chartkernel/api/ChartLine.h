#pragma once

#include "chartkernel/api/ParamSaveSet.h"
#include "formula/api/OriginalData.h"
#include "frameworkapi/framework/FocusObject.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tt {
class CVQWnd;
struct stock_hq;
}  // namespace tt
namespace tt::quotes {
struct AnswerNotice;
}

namespace tt::chartkernel {

class CVQChartParamete;
class CVQWndChartLine;
class CVQWndChartLineData;
class CVQWndPLXBaseChart;
struct LineState;

/// The line number of a line that belongs to another line, not to a pane.
inline constexpr int kChildLine = -1;

/// Bits of `CVQChartLine::m_nChartParamResult`.
namespace line_option {
inline constexpr int NotListed = 1;  ///< left out of the parameter dialog and pages
inline constexpr int Hidden = 2;     ///< has no value window
inline constexpr int OwnScale = 4;   ///< its scale is shown on the second axis
}  // namespace line_option

/// Whether a value is a price or in the axis's own units, which are percent on a percentage scale.
enum class ValueUnits { Price, Scale };

/// A line's range, in the axis's units.
struct ValueRange {
    double top = 100;
    double bottom = 0;
    double base = 0;  ///< the price that counts as 0 %
    int baseDate = 0;
};

/// Where a bar lies in a pane.
struct ItemSpan {
    int center = 0;
    int left = 0;
    int right = 0;
    float width = 0;
};

/// One horizontal grid line.
struct GridLine {
    double value = 0;  ///< in the axis's units
    double label = 0;  ///< the percentage of a percentage, step or ratio axis; else the value
    int y = 0;
};

/// The division of the value axis, as the last `Draw` left it.
struct ValueGrid {
    enum class Kind {
        Price,      ///< by the line's `CoordMode`
        Minute,     ///< levels on both sides of the base price
        Centered,   ///< equal steps on both sides of `center`
        FiveLevel,  ///< fixed shares of a fixed range
        Stepped,    ///< round values
    };
    Kind kind = Kind::Stepped;
    std::vector<GridLine> lines;  ///< those inside the pane
    double start = 0;             ///< round values are start - n * step
    double step = 0;              ///< 0 where the lines are not evenly spaced
    double center = 0;
    int labelDivisor = 1;  ///< large values are labelled divided by it
};

/// What lies under the mouse.
struct LineHit {
    int item = -1;    ///< -1: nothing
    int output = -1;  ///< the output line that was hit, if one was
    std::string tip;  ///< of a signal or mark

    explicit operator bool() const { return item >= 0; }
};

/// One indicator in a pane: its settings, results, scale and picture. The bars are the chart's.
///
/// A paint is `SetDrawRect`, `Calculate`, `Draw`. The outputs are computed once per `MarkForRecalculation`; the range
/// follows the view in every `Calculate`.
class TT_API CVQChartLine : public CVQFocusObject, public analysis_Paramete {
public:
    /// `window` is a pane, or the chart itself. Line 0 is the pane's main line.
    CVQChartLine(CVQWnd& window, int pane, int lineNo);
    ~CVQChartLine() override;

    // Identity and settings

    /// Makes this the line of an indicator; `LoadParameters` follows.
    void SetLineId(const VQPRICE_KCHARTLINEID& id);
    /// Names the instrument ("SH000300") of a comparison; it wins over the stored parameter.
    void SetLineName(std::string_view instrument);
    /// Turns the line into a formula's, calculates it and returns the number of its outputs.
    int SetFormulaIndicator(const GUID& formula, int periodArgument);
    /// The indicator's key.
    int Kind() const { return m_id.kind; }
    /// The definition in use. That of a user, server or chart-owned indicator is empty until it is first calculated.
    const formula::analysis_LineProperty& Definition() const;
    /// The name to show; after a failed calculation, with the reason.
    std::string Title() const;
    /// Whether the indicator applies to the chart's security and period; if not, `reason` says why.
    bool IsFit(std::string* reason = nullptr) const;
    /// Whether its values are prices, so that it can share a price scale.
    bool IsPriceLine() const;
    /// Takes the settings that the chart has for this indicator.
    void LoadParameters();
    /// Hands the settings to the chart, if `m_bParamChanged`.
    void SaveParameters();
    /// The settings as a set of one instance.
    VQKChartParam_SaveSet BuildParamSaveSet() const;
    /// The settings as one instance, for a template.
    void FillParamSaveItems(VQKChartParam_Line& line, VQKChartParam_Items& items) const;
    /// Takes the settings of an instance.
    void ApplyParamSet(const VQKChartParam_Line& line, const VQKChartParam_Items& items);
    /// Drops what is stored for the current security of the parts that are no longer marked as personal.
    void ClearSpecialParam();

    // Surroundings

    /// The chart.
    CVQWndPLXBaseChart& Chart() const;
    /// The pane; null for a line of the chart itself.
    CVQWndChartLine* Pane() const;
    /// The chart's fonts, colours and switches.
    CVQChartParamete& Store() const;
    /// Repaints the pane at once.
    void RedrawPane();

    // Data

    /// Asks the quote service to keep a second instrument's data coming.
    void SetStock(std::string_view code, std::string_view market);
    /// Takes a data notice; true when it was about that instrument.
    bool MatchStock(const quotes::AnswerNotice& notice);
    /// Takes the notice that an instrument's day is in memory; true when this line, or one of its related lines,
    /// waited for that instrument's.
    bool TakeTodayStreams(const quotes::AnswerNotice& notice);
    /// Ends those requests.
    void CloseTeleChannels();
    /// Asks for the second instrument's past days that the line still lacks.
    void AskForPastDays();
    /// Lays the server's answer over the chart's bars.
    void MatchDataToKData();
    /// Makes the line draw these bars, in the simulated colours, from the chart's bar of their first date on.
    void SetSimulateData(std::span<const analysisdata> bars);
    /// Makes the line a pattern of copied bars that starts at item `offset` and price `value`, and focuses it.
    void SetCompareStock(CVQChartLine& main, std::string_view code, std::string_view market,
                         std::span<const analysisdata> bars, int offset, double value);
    /// The quote of the compared instrument, of a comparison line or a pattern.
    const stock_hq& ComparedQuote() const;
    /// The name of the second instrument, else its code.
    std::string InstrumentName() const;
    /// The bars that the line's values belong to: the chart's, or the compared instrument's.
    std::span<const analysisdata> Bars() const;
    /// The index in `Bars` of a chart item.
    int FindDateItem(int item) const;

    // Calculation

    /// Makes the next `Calculate` compute the outputs again.
    void MarkForRecalculation();
    /// Computes what is due and the range. `range` brings the main line's range and returns this line's; false when
    /// the line has nothing to show.
    bool Calculate(ValueRange& range);
    /// The outputs, signals and drawings.
    const formula::originalData& Results() const;
    /// Whether the last calculation succeeded.
    bool HasOutput() const;
    /// The buy and sell signals and pattern marks, by bar.
    std::vector<std::pair<int, formula::SignalKind>> SignalBars() const;
    /// Frees the outputs.
    void FreeCalcOutputs();

    // Scale

    /// Gives the line its area in the pane.
    void SetDrawRect(const CRect& rect);
    /// That area.
    const CRect& DrawRect() const;
    /// The same without the margins: what the range is spread over.
    CRect ValueRect() const;
    /// The shown range.
    ValueRange GetValueRange() const;
    /// Sets it, unless the user has fixed it or the line keeps its own.
    void SetValueRange(const ValueRange& range);
    /// Takes the main line's scale settings; with `follow`, later also its range.
    void SynScaleFromMainLine(bool follow, const CVQChartLine& main);
    /// Moves the range by what `dy` pixels span; false when a logarithmic scale cannot go there.
    bool ScrollValueRange(int dy);
    /// Moves its top by as much, and unless `topOnly` its bottom the other way.
    void ScaleValueRange(int dy, bool topOnly);
    /// Whether the scale is logarithmic.
    bool IsLogScale() const;
    /// Whether the axis's units are percent.
    bool IsPercentScale() const;
    /// Whether low values are at the top.
    bool IsReversed() const { return m_cScaleFlags & kScaleReversed; }
    /// The price that counts as 0 %.
    double GetBasePrice() const;
    /// The grid lines and steps for the value axis.
    const ValueGrid& Grid() const;
    /// The output that is drawn on a scale of its own, or -1.
    int SubScaleLine() const;
    /// A value of that output on the pane's scale, or with `toLine` the reverse.
    double ConvertScaleValue(bool toLine, double value) const;

    // Mapping

    /// The row of a value; -10 for one that a logarithmic scale cannot show.
    int GetYFromValue(double value, ValueUnits units = ValueUnits::Price) const;
    /// The value of a row.
    double GetValueFromY(int y, ValueUnits units = ValueUnits::Price) const;
    /// The centre of a bar.
    int GetXFromItem(int item) const { return GetItemSpan(item).center; }
    /// Its centre, edges and width.
    ItemSpan GetItemSpan(int item) const;
    /// The bar at a column, within the chart's slots.
    int GetItemFromX(int x) const;
    /// The centre of the first bar of a date or after it.
    int GetXFromDate(int date) const;
    /// A bar's price, or the first shown output's value there.
    std::optional<double> GetItemValue(int item, formula::PriceField field = formula::PriceField::Close) const;
    /// The row of that value; -1 without one.
    int GetItemY(int item) const;

    // Texts

    /// The printf format of the security's prices.
    std::string_view PriceFormat() const;
    /// A value with the line's precision.
    std::string FormatValue(double value) const;
    /// The value of a row, likewise.
    std::string FormatValueAtY(int y) const { return FormatValue(GetValueFromY(y)); }
    /// The values of the shown outputs at a bar, or with -1 their headings.
    std::vector<std::string> GetItemTexts(int item) const;
    /// The dates and parameters of a point-and-figure chart, or what a pattern shows.
    std::string Caption() const;

    // Painting

    /// Paints the line.
    void Draw(CDC& dc);
    /// One step of the flickering texts.
    void DrawFlicker(CDC& dc);
    /// Moves the price-volume chart's cursor mark to a bar; -1 removes it.
    void DrawCursorMark(CDC& dc, int item);
    /// Paints the volume traded at each price over some bars, from the right of `area`, with an XOR pen of the colour
    /// that turns what `area` shows into the profile's; a second call erases it.
    void DrawVolumeProfile(CDC& dc, const CRect& area, int firstBar, int lastBar, COLORREF xorColor) const;
    /// Whether the line is a volume profile that changes with the cursor.
    bool FollowsCursor() const;
    /// Paints the handles of the focused line; a second call erases them.
    void DrawFocusMarks(CDC& dc);
    /// Shows the formula's floating text of the cursor's bar at `x`, or hides it.
    void ShowFlagText(int x);
    /// Closes that text.
    void HideFlagText();

    // Value window

    /// Shows the values at the cursor, unless the chart hides them. Without `create` only a window that exists.
    void ShowLineData(bool create);
    /// Repaints that window if it shows.
    void RefreshLineDataWnd();
    /// That window, or null.
    CVQWndChartLineData* LineDataWnd() const;

    // Mouse and keys

    /// What of the line lies at a point.
    LineHit HitTest(CPoint point);
    /// Sets the tip of the ex-rights letter at a point; false when there is none.
    bool ShowExRightsTip(CPoint point);
    /// Only a pattern is picked up by a press; the pane finds the other lines with `HitTest`.
    bool OnFocusHitTest(UINT message, CPoint point) override;
    bool OnFocusMouseMove(UINT keys, CPoint point) override;
    bool OnFocusRButtonUp(UINT keys, CPoint point) override;
    bool OnFocusLButtonDblClk(UINT keys, CPoint point) override;
    void OnSetVQFocusObject() override;
    void OnKillVQFocusObject() override;
    bool FocusObjectProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    /// Carries out a command of the line's own menu that concerns this line alone: its signals, taking it off its
    /// pane (the first line of a pane is left to the chart) and editing its program. False for any other command.
    bool OnLineCommand(UINT command);
    void OnChangeFocusColor(UINT part, COLORREF color) override;

    /// The working data, for this library's calculations and painters.
    LineState& State() const { return *m_state; }

    int m_nPaneNo;
    int m_nLineNo;
    int m_nChartParamResult = 0;    ///< `line_option` bits: the chart's answer to `OnGetChartLineParam`
    int m_nPropertyGroup = 0;       ///< its list on the chart's property page
    bool m_bParamChanged = false;   ///< the settings are not stored yet
    bool m_bRangeAdjusted = false;  ///< the user has dragged the scale: the range stays
    bool m_bMinuteSubPane = false;  ///< the main line of a pane in an intraday chart's extra area

private:
    std::unique_ptr<LineState> m_state;
};

}  // namespace tt::chartkernel
