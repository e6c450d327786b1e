#pragma once

#include "chartkernel/api/ChartCtrl.h"
#include "chartkernel/api/ExternDraw.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Intraday.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tt {
class CMenu;
class CTreeCtrl;
class CVQFocusObject;
class CVQToolBar;
class CVQView;
struct PropertyPage;
}  // namespace tt
namespace tt::formula {
struct analysis_LineProperty;
struct originalData;
}  // namespace tt::formula
namespace tt::quotes {
struct VQLPARAM_STOCKCODE;
}

namespace tt::chartkernel {

class CVQChartLine;
class CVQChartParamete;
class CVQChartStatisticBox;
class CVQWndChartDTCoord;
class CVQWndChartDataRect;
class CVQWndChartDerivate;
class CVQWndChartFloatTitle;
class CVQWndChartLine;
class CVQWndChartRelated;
class CVQWndChartTipTool;
class ChartDrawings;
class ChartReader;
struct LineClassList;
struct VQEZPROGRAM_LIST;
struct VQKCHARTMAP_MODE;
struct VQKChartParam_SaveSet;
struct VQKeyTipMatchStruct;
struct VQLPARAM_KCHARTSCHEMES;
struct VQPRICE_KCHARTCOLOR;
struct analysis_Paramete;
enum class SchemeKind;

/// Bits of `m_nCreateStyle`, which a derived window sets before it is created.
namespace CreateStyle {
inline constexpr int Main = 0x01;          ///< saves more, feeds related windows, merges simulated bars
inline constexpr int Synchronised = 0x02;  ///< one of several charts that follow each other's time
inline constexpr int Companions = 0x04;    ///< has the tip tool, the floating title and the derivative strip
inline constexpr int ExtraArea = 0x08;     ///< intraday charts: two more panes with a date axis of their own
inline constexpr int FeedsRelated = 0x10, FeedsKDataView = 0x20, AnnouncesStock = 0x40, Simulates = 0x80,
                     ControlLabels = 0x400, Summary = 0x800;
}  // namespace CreateStyle

/// Bits of `m_nChartStyle`.
namespace ChartStyle {
inline constexpr int NoDrop = 0x01, NoProperties = 0x02, NoPeriodStepping = 0x08, NoDockItems = 0x20,
                     ReportsDoubleClick = 0x200;
}
/// Bits of `m_nSynFlags`.
namespace SynFlag {
inline constexpr int Time = 0x01, Marker = 0x02;
}
/// Values of `m_nLastStockKey` that ask for a read; otherwise it is the position of the instrument last read.
namespace ReadMode {
enum : int { Full = -1, TradingDays = -2, ExRights = -3, NewTicks = -4, KeepLines = -5 };
}
/// Values of `m_nPendingTool` besides a tool kind.
namespace PendingTool {
enum : int { None = -1, Eraser = 0, Pick = 200 };
}
/// Asked when a new drawing has been laid down: true keeps its tool chosen for the next one, until Esc. The chart
/// module answers with its "启用连续划线操作" option; until it is asked, each drawing ends its tool.
TT_API void SetKeepsDrawingTool(bool (*keeps)());
TT_API bool KeepsDrawingTool();
/// The indexes of `m_SchemeGuid`.
namespace Scheme {
enum : int { ToolLine, General, Personal, Simulate };
}
/// Values of `m_bEmbedded`.
namespace Embedding {
enum : int { None, KChartList, PanMap };
}
/// The indexes of `m_nLinkOption`.
namespace LinkOption {
enum : int { ArrowsZoom, DragScrolls };
}
/// `m_nPeriodLock` of a chart that offers only day, week and month.
inline constexpr std::uint8_t kDayWeekMonthOnly = 3;
/// Modes of `DrawCursor`, besides a pane number.
inline constexpr int kHideCursor = -1, kEraseCursor = -2;
/// The mouse moves that the panes ignore after the cursor was placed in another way.
inline constexpr int kMouseMoveWait = 25;

/// A button of the control-label strip.
struct ControlLabel {
    std::string_view label;
    int id = 0;
};

/// A view on the zoom stack.
struct ZoomView {
    int firstItem = 0;
    int endItem = 0;
    int showItems = 0;
};

/// The bars that a synchronised time range covers.
struct SynRange {
    int first = 0;  ///< -1: none
    int last = 0;
    double high = 0;
    double low = 0;
};

/// A range of bars by date and time.
struct DateTimeRange {
    int beginDate = 0;
    int beginTime = 0;
    int endDate = 0;
    int endTime = 0;
};

/// The argument of `ChartCmd::ShowFixedLine`.
struct FixedLineRequest {
    std::string code;
    std::string market;
    VQPRICE_KCHARTLINEID line;
};

/// The first argument of `SetVQData("GetChartLineParam")`.
struct ChartLineQuery {
    VQPRICE_KCHARTLINEID line;
    int pane = 0;
};

/// The order queues of a played day. Neither part is owned, and both are used only during the call.
struct PlaybackQueues {
    KrvDynamicData_AB200data* current = nullptr;  ///< gets the queues at the tick played
    std::span<const VQAB50Data_Packet> packets = {};
};

/// What `SetKChartCursor` did.
enum class CursorPlacement { NotFound, Placed, AlreadyThere };

/// The history of one instrument in stacked indicator panes over a date axis: the base of every intraday and K-line
/// window. Its panes, lines, axes and drawings work on its public members.
class TT_API CVQWndPLXBaseChart : public CVQWnd {
public:
    CVQWndPLXBaseChart();
    ~CVQWndPLXBaseChart() override;

    // Creation and layout

    /// A bare K-line chart docked in `dock`, which owns it; null when it cannot be created.
    static CVQWndPLXBaseChart* CreateKChart(int id, CVQMiniDockCtrl& dock, CSize size = {});
    /// Writes the defaults into both records.
    static void SetKChartDefault(VQPRICE_KCHARTSTATUS& status, VQPRICE_KCHARTPARAMSET& paramSet);
    /// Sets the `ChartStyle` bits.
    void SetChartStyle(int style) { m_nChartStyle = style; }
    /// Whether any of these `CreateStyle` bits is set.
    bool HasStyle(int bits) const { return (m_nCreateStyle & bits) != 0; }
    /// Whether this is an intraday chart with the two extra panes.
    bool HasExtraArea() const { return !m_bKLineMode && HasStyle(CreateStyle::ExtraArea); }
    /// The pane of that number, or null.
    CVQWndChartLine* Pane(int pane) const
    {
        return pane >= 0 && pane < kMaxPanes ? m_pWndChartLine[pane].get() : nullptr;
    }
    /// The panes that exist, from the top.
    std::vector<CVQWndChartLine*> Panes() const;
    /// Sets the number of panes, 1 to 12.
    void SetChartLineNumber(int count);
    /// Works out the rectangles of all parts.
    void CalcEveryOnePos();
    /// Lays the chart out, creating the panes that are missing; `force` also places and repaints what has not moved.
    void SetWndKChartLinePos(bool force = false);
    /// Lets the user drag the splitter at a point; true when the button was released.
    bool AdjustChartLineSplitter(CPoint point);
    /// Shows or hides the panes and axes.
    void ShowChartWnds(bool show);
    /// Creates or destroys the data panel.
    void ShowDataRect(bool show);
    /// Refreshes the data panel, if there is one.
    void ReflashDataRect();
    /// Maximises a pane, or restores all when one is maximised.
    void MaxKChartLine(int pane);
    /// Colours the scroll bars; the set must outlive the chart.
    void SetScrollSet(const VQFC_VQSCROLLCOLORSET* colors);
    /// Binds a window that follows this chart; false when it was bound already or 32 are.
    bool AddWndRelated(CVQWndChartRelated& window);
    /// Unbinds it; false when it was not bound.
    bool RemoveWndRelated(CVQWndChartRelated& window);
    /// Unbinds them all.
    void RemoveAllWndRelated();
    /// The related windows that still exist.
    std::vector<CVQWndChartRelated*> RelatedWindows();
    /// Makes the chart show the settings of another window, which keeps its store.
    void SetToKChartList(int period, const VQPRICE_KCHARTPARAMSET& paramSet, const VQPRICE_KCHARTSTATUS& status,
                         CVQChartParamete* store, bool relayout);
    /// Uses a store that someone else owns in place of the chart's own.
    void BorrowParamete(CVQChartParamete* store);
    /// Marks the document as changed whenever the flag changes.
    void SetModifyFlag(bool modified);

    // The instrument and its bars

    /// Shows the caller's quote record, which the chart keeps current and which must outlive the binding.
    void SetStockHQ(stock_hq* quote);
    /// Shows a copy of a quote record.
    void SetKChartStockCode(const stock_hq& quote);
    /// Sets the instruments that the operations of all charts act on.
    static void SetOperateStockCode(const stock_hq* quote);
    static void SetOperateStockCode(std::span<const quotes::VQLPARAM_STOCKCODE> codes);
    /// Those instruments.
    static std::span<const quotes::VQLPARAM_STOCKCODE> GetOperateStockCode();
    /// Reads the bars as `m_nLastStockKey` says, and asks the servers for what is missing.
    void ReadKData();
    /// Whether the bars of a security that the chart was just given are still being read, behind the window.
    bool IsReadingBehind() const;
    /// Reads now, in a `ReadMode`, if the chart is visible; otherwise when it next is.
    void Reread(int mode = ReadMode::Full);
    /// Grows the bar tables.
    void RenewDataBuffer(int capacity);
    /// Frees the results of every line.
    void ClearChartLineBuffer();
    /// Fetches all the instrument's data from the servers again.
    void ReloadData();
    /// Ends the requests of the chart and its lines.
    void CloseTeleChannel();
    /// Switches to a period; a `multiple` above 0 is the N of the N-minute or N-second period.
    void ChangePeriod(int period, int multiple = 0);
    /// Puts all bars on the clipboard as a table.
    void CopyDataToClipboard() const;
    /// Puts bars `first` to `last` on the clipboard: named, so that another chart can lay them over its own as a
    /// pattern, and as a table for other programs.
    void CopyStretchToClipboard(int first, int last) const;
    /// Offers to lay the bars on the clipboard over the candles of the pane last pressed, when there are both.
    void AddPastePatternItem(CMenu& menu) const;
    /// Bars as a table of tab-separated lines, as other programs paste them.
    std::string BarsText(std::span<const analysisdata> bars) const;

    /// The position and the layout that the chart saves, and the bars loaded: for a view that mirrors the chart.
    VQPRICE_KCHARTSTATUS& GetKChartStatus() { return m_KChartStatus; }
    VQPRICE_KCHARTPARAMSET& GetKChartParamSet() { return m_KChartParamSet; }
    std::span<const analysisdata> GetLoadedBars() const { return m_KChartCtrl.Bars(); }

    // Painting

    /// Repaints the axes, a pane or all panes, and the windows that follow the chart.
    void Reflash(int pane = kAllPanes);
    /// The same for all panes, reading the bars first if that was never done.
    void ReDraw();
    /// Blinks the marks of the visible panes.
    void DrawFlicker();
    /// Draws what lies between and around the child windows.
    void DrawKChartBox(CDC& dc);
    /// The information marks of a main chart, when they are shown and a plug-in offers them.
    CVQExternDraw* ExternDraw();
    /// Lets the overlay paint over a pane.
    void DrawExternData(CVQWndChartLine& pane, CDC& dc);
    /// Draws the title strip, and returns its right edge.
    int DrawStockName(CDC& dc);
    /// Draws a label and a `Field` of the quote, and returns how far the next item lies to the right.
    int TextOutStockData(CDC& dc, CPoint at, std::string_view label, int field, const stock_hq& quote) const;
    /// The same with a value text.
    int TextOutStockData(CDC& dc, CPoint at, std::string_view label, std::string_view value) const;
    /// Stores the ends of the statistics range, with their dates and times.
    void SetStatisticsRange(int beginItem, int endItem);
    /// Marks the bars between two indexes with the statistics box.
    void ShowStatistics(int from, int to);
    /// Erases the statistics box and repaints the chart.
    void DrawStatisticsBox();
    /// Draws the box again.
    void ReDrawStatisticsBox();
    /// Names the assist window that shows the range's figures; without one there is no box.
    void SetStatBoxID(int id) { m_nStatBoxID = id; }

    // The cursor and the view

    /// Puts the cursor on the first bar not before a date and time, and the statistics box on `range`.
    CursorPlacement SetKChartCursor(int date, int time, const std::optional<DateTimeRange>& range = {});
    /// Puts the cursor on a date.
    void SetCursorPos(int date);
    /// Asks the user for that date.
    void Go_Cursor();
    /// Draws the cursor at its item in all panes; or `kHideCursor`, `kEraseCursor`.
    void DrawCursor(int mode);
    /// Draws it at a point of a pane.
    void DrawCursor(int pane, CPoint point);
    /// Keeps the cursor on when the instrument changes.
    void EnableCursor(bool on) { m_bCursorOn = on; }
    /// Makes every read end with the cursor on the last bar.
    void SetToGotoLastFlag(bool on) { m_bGotoLast = on; }
    /// Makes the panes ignore so many mouse moves.
    void SetCursorMouseMoveWait(int count);
    /// Moves the view and the cursor to the last bar.
    void MoveToEnd();
    /// Fits the view to the bars between two dates, in either order.
    void ShowDateRange(int beginDate, int endDate);
    /// Remembers the date of the first visible bar.
    void SetWinDate();
    /// After a reload: puts the view where `lockMode` says.
    void SetLockDate(bool lockCursor);
    /// After a reload: puts the cursor back on its date.
    void SetLockCursorDateTime(bool relockDates = true);
    /// Shows the time range of a linked chart; a time of -1 is not compared.
    void SetSynDateTime(int startDate, int startTime, int endDate, int endTime);
    /// The bars of that range.
    SynRange GetSynDateTimeData() const;
    /// Moves the K data view's cursor to the chart's.
    void SetKDataListCursor();
    /// Shows the tip tool strip, if the chart has one.
    void ShowKChartTipTool(CPoint point, int mode, CWnd* window);
    /// The x of a bar; this and the next two answer -1 for a pane without lines.
    int GetScaleYFromItem(int item) const;
    /// The bar under a point of a pane.
    int GetDataItemFromPoint(int pane, CPoint point) const;
    /// The y of a value in a pane.
    int GetScaleXFromValue(int pane, double value) const;
    /// Keeps the picture of the pane that is `window` while a drawing moves over it.
    void LockKChart(const CWnd* window);
    /// Releases every pane.
    void UnLockKChart();

    // Commands and keys

    /// Which keys `RegistKChartAccelerator` registers. Those of prices and periods are all that a small K-line chart
    /// knows.
    enum class Keys { Settings, All, Movement, PricesAndPeriods };
    /// Registers the chart's keys on a window.
    static void RegistKChartAccelerator(CWnd& window, Keys keys, bool historyMode = false);
    /// Takes them away again.
    static void UnregistKChartAccelerator(CWnd& window, Keys keys);
    /// Toggles the overlay of a hot key.
    void OnDoKChartHotKey(UINT command);
    /// Steps the cursor's pane through the user's own indicators.
    void NextKChartLine(UINT command);
    /// The functions that the chart offers to the windows it publishes to: `ChartCmd::XOfItem` and the next.
    CommandValue OnVQProcessorEx(UINT function, CommandValue argument);
    /// Hands the chart's bars, cursor and scale to the other windows of its view, if it has an `m_strImportName`.
    void SynchroExternImportVQWnd();
    /// Hands one item to them.
    void SynchroExternImportVQWnd(std::string_view name, CommandValue first, CommandValue second = {});

    // Indicators in panes

    /// Inserts a pane with the indicator of a menu command before the selected one.
    void InsertKChartLine(UINT command);
    /// Replaces, overlays or toggles the indicator of a menu command.
    void ChangeKChartLine(UINT command);
    /// Replaces the main line of a pane.
    bool ChangeChartLine(int pane, const VQPRICE_KCHARTLINEID& id, const analysis_Paramete* parameters = nullptr,
                         bool redraw = true);
    /// Adds an overlay to a pane.
    bool TagChartLine(int pane, const VQPRICE_KCHARTLINEID& id, const analysis_Paramete* parameters = nullptr,
                      std::string_view name = {}, bool redraw = true);
    /// Removes an overlay; with instance -1 all of that indicator.
    bool DeleteTagChartLine(int pane, const VQPRICE_KCHARTLINEID& id, bool redraw = true);
    /// Stores the overlays that a main indicator gets in a pane.
    void SetTagChartLine(int pane, const VQPRICE_KCHARTLINEID& id, std::span<const VQPRICE_KCHARTLINEID> tags);
    /// Sets the main indicator of a pane, whether that exists yet or not.
    void SetChartLine(int pane, const VQPRICE_KCHARTLINEID& id);
    /// Puts an indicator where its definition says; an overlay that is shown is removed.
    void SetChartLine_AutoSet(const VQPRICE_KCHARTLINEID& id);
    /// The same for an entry of an indicator list.
    void SetToSelectLine(const VQEZPROGRAM_LIST& entry);
    /// Puts one of the user's own indicators into the cursor's pane.
    void ChangeToMyLine(UINT command);
    /// Places one of the user's own main or overlay indicators.
    void changeToMyLine_MainTag(UINT command);
    /// The identity of a pane's n-th line.
    std::optional<VQPRICE_KCHARTLINEID> GetChartLine(int pane, int n) const;
    /// Whether the main pane (`where` 1 or 2) or the last pane shows an indicator.
    bool IsKChartLineShow(int where, const VQPRICE_KCHARTLINEID& id) const;
    /// Moves a line's value window; false when there is no such line.
    bool SetChartLineDataPos(int pane, int line, CPoint position);
    /// Its stored position.
    std::optional<CPoint> GetChartLineDataPos(int pane, int line) const;
    /// The rectangle of a pane.
    std::optional<CRect> GetChartWinRect(int pane) const;
    /// Marks lines (`kind` -1: all) for recalculation; returns pane x 10 + position of the last one, or -1.
    int ReCalcLine(int pane, int kind, const GUID* guid = nullptr);
    /// Numbers all lines consecutively.
    void SetKChartLineGroup();
    /// Returns the lines of a pane, or all, to their automatic scale.
    void ResetKChartLineScale(int pane);
    /// Finds `m_pMainKLine` anew and gives the statistics box to its pane.
    void GetKChartLine_K();
    /// Forgets `m_pMainKLine`, before lines are deleted.
    void DetachMainKLine();
    /// Sets a display option of the minute map; true when that changed it.
    bool SetMinuteMapTagLine(int which, int value);
    /// Removes a pane, unless it is the only one; those below move up.
    void DeletePane(int pane);
    /// Destroys all panes.
    void DeleteWndKChartLine();

    // The indicators on offer

    /// The user's own indicators.
    static std::span<VQEZPROGRAM_LIST> GetMyLine();
    /// The entries of a `LineClass`.
    static LineClassList GetChartLineClass(int lineClass);
    /// Fills a tree with the classes of the mask, and selects the first.
    static void CreateChartLineClassTree(CTreeCtrl& tree, bool withLeaves, int classMask = -1);
    /// Lets the user choose an indicator of those classes; only IDOK sets `line` and `name`.
    static int SelectChartLineDlg(int classMask, VQPRICE_KCHARTLINEID& line, std::string& name);
    /// The catalogue of system indicators.
    static formula::analysis_LineProperty* GetChartLineSysPropertyDefine();
    /// The keyboard wizard's rows: system indicators and periods, the other indicators, the templates.
    static std::span<const VQKeyTipMatchStruct> GetKeyCommandFunctionList_SystemKChartLine();
    static std::span<const VQKeyTipMatchStruct> GetKeyCommandFunctionList_ExtendKChartLine();
    static std::span<const VQKeyTipMatchStruct> GetKeyCommandFunctionList_AnalysisMode();

    // History playback

    /// Starts or continues the playback of a day, of another instrument if `code` is given.
    void ReadHistoryData(int date, std::string_view code = {}, std::string_view market = {}, bool reread = false,
                         const PlaybackQueues& queues = {});
    /// Plays to a tick, whose index is clamped, and returns its time.
    int PlayHistoryTick(int date, int& index, const PlaybackQueues& queues = {});
    /// Plays to a second of the day (-1: the last tick), and returns that second.
    int PlayHistoryTime(int date, int time, const PlaybackQueues& queues = {});
    /// Changes the day, and returns it.
    int PlayHistoryDate(int date);
    /// Plays to a bar, and gives back the date and time of the last bar shown.
    void PlayHistoryCyc(int& date, int& time, int cycle);

    // Simulated bars

    /// Merges the bars of the simulated-data scheme into the first `count` bars, and returns their new number.
    int GetKDataSimulateData(int count);
    /// Merges again after the scheme has changed.
    void OnKDataSimulateModified(bool refreshList);
    /// Appends bars to the scheme, continuing the chart's real bars.
    void AppendSimulateData(std::span<const analysisdata> bars);
    /// The same (without bars: those of the statistics range), and shows them.
    void CopyStatisticsToSimulateData(std::span<const analysisdata> bars = {});
    /// Selects the scheme, and a period unless that is -1.
    void SetSimulateScheme(const GUID& scheme, int period);
    /// Sets the modified flag of the scheme's document.
    void SetSimulateDataModifyFlag(bool modified);
    /// Binds the list of simulated bars to this chart, if it is visible or `show` opens it.
    void SetKDataSimulateList(bool show);
    /// Whether the simulated bars of a period are built from those of a shorter one.
    bool IsComposedPeriod(int period) const;

    // Parameters, schemes and templates

    /// The settings of instance `id.instance` in a period, from the personal scheme, the general scheme, the chart's
    /// store and the defaults, in that order. Nothing for a user or server indicator that none of them knows.
    std::optional<VQKChartParam_SaveSet> GetKChartLineParam(const VQPRICE_KCHARTLINEID& id, int period);
    /// The same for a line, which gets its instance number first, in the current period and instrument.
    std::optional<VQKChartParam_SaveSet> GetKChartLineParam(CVQChartLine& line);
    /// The first instance number, from the line's own on, that no other line of that indicator has.
    int GetKChartLineOrder(const CVQChartLine& line) const;
    /// Stores a set's first instance; without a code, for the instrument whose parameters the lines hold.
    void PutKChartLineParam(VQKChartParam_SaveSet set, std::string_view code = {}, std::string_view market = {});
    /// Gives all indicators the default colours.
    void SetKChartLineToDefault();
    /// Copies a line's parameters, or only its pens, to all other periods.
    void SynKChartLineParam(CVQChartLine& line, bool colorsOnly);
    /// Drops `personal_part`s of what the personal scheme keeps for a line of this instrument and period.
    void ClearSpecialKChartLineParam(const VQPRICE_KCHARTLINEID& id, std::uint8_t parts);
    /// Selects a parameter scheme, a period if one is given, and an indicator unless its kind is 0.
    void SetParamScheme(bool personal, const GUID& scheme, std::optional<int> period, const VQPRICE_KCHARTLINEID& line);
    /// The same for a drawing scheme.
    void SetToolLineScheme(const GUID& scheme, std::optional<int> period, const VQPRICE_KCHARTLINEID& line);
    /// Takes the parameters, simulated bars and drawings of its schemes anew, after entries were changed or deleted
    /// there, and shows them.
    void ReloadSchemes();
    /// What kind of scheme a request is about; `quote` becomes that of its instrument, if it names one.
    static SchemeKind GetChartSchemes(const VQLPARAM_KCHARTSCHEMES* request, stock_hq& quote);
    /// Writes the panes and indicators into a template, which keeps its GUIDs, name, hot key and locks.
    void SaveChartModeData(VQKCHARTMAP_MODE& mode);
    /// Makes the chart a cell of a grid whose store it shares.
    void SetToMultiMap(CVQChartParamete* store);
    /// Makes it a chart of a panorama, with copies of these settings.
    void SetToPanMap(CVQChartParamete* store, const VQPRICE_KCHARTPARAMSET& paramSet,
                     const VQPRICE_KCHARTSTATUS& status);
    /// Lets every pane save the parameters of its lines.
    void PutAllParams();
    /// Runs the parameter dialog, opened on `line` if that is given.
    void SetKChartLineParamete(CVQFocusObject* line);
    /// Selects the general or the personal parameter scheme.
    void SetKChartLineScheme(bool personal, const GUID& scheme);
    /// Shows the chart anew after its settings were replaced.
    void OnChangeScheme();
    /// Applies a template.
    void SetAnalysisMode(const GUID& templateId);
    /// Applies the next template that has this Ctrl hot key.
    void GetNextAnalysisMode(int hotKey);
    /// Saves the current template, or a new one.
    void DoAnalysisMode(UINT command);
    /// Converts what earlier versions saved.
    void CompatibleOldVersion();

    // Drawings

    /// Picks the tool for the next press, zooms, or deletes all drawings.
    void SetNewToolLine(UINT command);
    /// Gives the panes the pointer of a tool kind that waits for a press.
    void SetNewToolLineCursor(int kind);
    /// Shows, hides or deletes all drawing lines and free pens.
    void ToolLineOperate(UINT command);
    /// The same for the marks.
    void MarkOperate(UINT command);
    /// Makes a parallel of the drawing whose menu was open.
    void OnToolLineNotify();
    /// Rebuilds the drawings from the drawing-line scheme.
    void ReadToolLines();
    /// Deletes the drawing objects; the scheme keeps their records.
    void DeleteAllToolLines();
    /// The main frame's bar of drawing tools, hidden at first.
    static CVQToolBar* LoadChartToolLineToolBarToMainFrame();
    /// That bar, or null before it has been made: what would only hide it need not make it.
    static CVQToolBar* ChartToolLineToolBarIfMade();
    /// The same buttons on a view's own tool bar, titled "分析工具"; its commands go to the view.
    static CVQToolBar& LoadChartToolLineToolBar(CVQView& view);
    /// Adds the drawing tools and the scheme trees to the archives view.
    static void LoadChartToolsBox();
    /// Adds a page for a tree of columns there, and returns the tree; null without that view.
    static CVQWnd* LoadPriceFieldsToolsBox(int id, std::string_view label, int tag);
    /// The drawings of the instrument and period shown.
    ChartDrawings& Drawings() const { return *m_drawings; }

    // Menus and property pages

    /// The period as the title shows it.
    std::string GetKChartDateTypeString();
    /// Each appends its items: ex-rights, periods, pane count, date axis, data panel, cursor, grid, schemes.
    void CreatePopupMenu_CQCL(CMenu& menu) const;
    void CreateKChartCycle(CMenu& menu);
    void CreatePopupMenu_ZBGS(CMenu& menu) const;
    void CreatePopupMenu_KXTZ(CMenu& menu) const;
    void CreatePopupMenu_KDataShow(CMenu& menu) const;
    void CreatePopupMenu_KDataCursor(CMenu& menu) const;
    void CreatePopupMenu_General(CMenu& menu) const;
    void CreatePopupMenu_Scheme(CMenu& menu) const;
    /// Appends the scale and candle items of a line.
    void CreatePopupMenu_ZBLX(CMenu& menu, const CVQChartLine& line) const;
    /// Appends the drawing tools; `restricted` greys those that need candles.
    static void CreatePopupMenu_ToolLine(CMenu& menu, const GUID& scheme, bool restricted = false);
    /// Appends the value-axis items of the pane that is or holds `clicked`; false when there is none.
    bool CreateDataScaleMenu(CWnd* clicked, CMenu& menu, bool withProperties = true) const;
    /// Appends the system indicators by group, as `base` plus their key less that of the K-line.
    static void CreateKChartLineMenu(UINT base, CMenu& menu);
    /// Checks those items of a menu that stand for a setting of this chart.
    void SetAppCommandMenuStatus(CMenu& menu) const;
    /// Adds the pages of the indicators, the data and the screen.
    void SetPropertyInfoData(PropertyPages& pages);
    /// Add the groups of the data panel and of the range statistics to a derived window's page.
    void OnSetKDataPropertyInfo(PropertyPage& page);
    void OnSetStatisticsPropertyInfo(PropertyPage& page);

    // Hooks of derived windows. `source` is the window that was clicked.

    /// The right-button menus of the chart area, a line, a value axis, the date axis and the data panel.
    virtual void OnPopupRMenu_Chart(CWnd* source, UINT flags, CPoint point);
    virtual void OnPopupRMenu_ChartLine(CWnd* /*source*/, UINT /*flags*/, CPoint, const formula::analysis_LineProperty*,
                                        bool /*hasOutput*/, int /*line*/)
    {
    }
    virtual void OnPopupRMenu_DataScale(CWnd* source, UINT flags, CPoint point);
    virtual void OnPopupRMenu_TimeScale(CWnd* source, UINT flags, CPoint point);
    virtual void OnPopupRMenu_DataRect(CWnd* source, UINT flags, CPoint point);
    /// The menu of the window's title: whether the chart follows the view's date.
    void OnPopupTitleMenu(CPoint screenPoint) override;
    /// Fills the period menu.
    virtual void CreatePopupMenu_SJZQ(CMenu& menu);
    /// Adds the user's own indicators to a pane's menu.
    virtual void CreatePopupMenu_MyLines(CMenu&) {}
    /// A pane is painting the main chart.
    virtual void OnDrawMainChart(CDC&, const CRect&, COLORREF /*color*/) {}
    /// A pane is painting the chart's own extra line.
    virtual void OnDrawInsideEx(int /*pane*/, CDC&, const CRect&, const VQPRICE_KCHARTCOLOR&) {}
    /// The control-label strip under the date axis; there is none while its height is 0.
    virtual int OnCtrlLable_SetHeight() { return 0; }
    virtual void OnCtrlLable_Draw(CDC&, const CRect&) {}
    virtual void OnCtrlLable_LButtonDown(CWnd* /*source*/, UINT /*flags*/, CPoint) {}
    virtual void OnCtrlLable_RButtonUp(CWnd* /*source*/, UINT /*flags*/, CPoint) {}
    virtual void OnCtrlLable_MouseMove(CWnd* /*source*/, UINT /*flags*/, CPoint) {}
    /// The summary strip of an intraday chart, which its data panel shows.
    virtual int OnDataRect_SetHeight();
    virtual void OnDataRect_Draw(CDC& dc, const CRect& rect);
    virtual void OnDataRect_LButtonDown(CWnd* /*source*/, UINT /*flags*/, CPoint) {}
    virtual void OnDataRect_RButtonUp(CWnd* /*source*/, UINT /*flags*/, CPoint) {}
    virtual void OnDataRect_MouseMove(CWnd* /*source*/, UINT /*flags*/, CPoint) {}
    /// Defines and calculates the chart's own extra line; true when the chart has one.
    virtual bool GetLineInsideExProperty(int /*pane*/, const VQPRICE_KCHARTLINEID&, formula::analysis_LineProperty&)
    {
        return false;
    }
    virtual bool CalcLineInsideExData(int /*pane*/, const VQPRICE_KCHARTLINEID&, formula::originalData&,
                                      bool /*cursorMoved*/)
    {
        return false;
    }
    /// The cross-hair came or went.
    virtual void OnShowCursor(bool /*shown*/) {}
    /// A double click in a pane; true keeps it from the pane.
    virtual bool OnChartRect_LButtonDblClk(int /*pane*/, CWnd* /*source*/, UINT /*flags*/, CPoint) { return false; }
    /// Adds the property pages of the assist windows.
    virtual void OnSetProperty_AssistWnds(PropertyPages&) {}
    /// The user pressed a button in the chart.
    virtual void SelectThisChart() {}
    /// The chart was repainted or its cursor moved.
    virtual void OnSynchroChart() {}
    /// May adjust the set that a line has looked up; returns the line's option bits.
    virtual int OnGetChartLineParam(int pane, int position, VQKChartParam_SaveSet* set);
    /// The view is about to show or hide an assist window.
    virtual void OnBeforeShowAssistVQWnd(int /*id*/, bool /*show*/) {}
    /// The chart has read an instrument.
    virtual void OnSetSynStockCode(std::string_view /*code*/, std::string_view /*market*/) {}
    /// Its bars have changed; the date and time are the cursor's.
    virtual void OnSetSynStockData(CVQWndPLXBaseChart& /*chart*/, int /*date*/, int /*time*/) {}
    /// Makes the lines of all panes calculate again; with `reload` from their stored parameters.
    virtual void OnResetAllLines(bool reload);
    /// May rewrite the instrument parameter of a comparing line; true when it did.
    virtual bool OnSetDBStockCode(int /*pane*/, int /*line*/, int /*parameter*/, analysis_Paramete&) { return false; }

    // The framework's calls. An override calls these too.

    int OnCreate() override;
    void OnDestroy() override;
    void OnWindowPosChanged() override;
    void OnShowWindow(bool shown) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnTimer(UINT id) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;
    void OnDraw(CDC& dc) override;
    /// A framed chart shows in its frame whether the user works in it.
    void OnSetVirtualFocus() override;
    void OnKillVirtualFocus() override;
    void TimerReflash() override;
    void OnSynchReDraw() override;
    void OnChangeLanguage() override;
    void OnBeforeSaveRegistSaveData() override;
    void OnAfterReadRegistSaveData(bool partial) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    using CVQWnd::SetVQData;
    CommandValue SetVQData(std::string_view name, CommandValue first = {}, CommandValue second = {}) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMButtonUp(UINT flags, CPoint point) override;
    void OnDrag(CPoint pressPoint) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

    // What kind of chart this is; set by the creator.
    int m_nCreateStyle = CreateStyle::Main;
    int m_nChartStyle = 0;
    int m_nColorStyle = 0;
    bool m_bKLineMode = true;         ///< false in an intraday chart
    bool m_bHosted = false;           ///< in another module's view: a dialog replaces the property pages
    bool m_bNoSimulatedData = false;  ///< menus offer no simulated bars
    bool m_bNoRangeRanking = false;   ///< the statistics box offers no ranking
    bool m_bNoLineParamSave = false;  ///< the chart shows a line fixed by its caller
    bool m_bMultiMap = false;         ///< a cell of a multi-chart grid
    bool m_bBorder = false;           ///< a frame around the chart
    bool m_bHighlighted = false;      ///< that frame is red, as while the chart has the virtual focus
    std::uint8_t m_nPeriodLock = 0;   ///< not 0: no right button, and the period label does nothing
    int m_bEmbedded = Embedding::None;
    std::int16_t m_nEmbeddedPeriod = Period::Day;
    std::string m_strImportName;
    std::string m_strExternTemplate;

    // The saved settings.
    VQPRICE_KCHARTSTATUS m_KChartStatus;
    VQPRICE_KCHARTPARAMSET m_KChartParamSet = VQPRICE_KCHARTPARAMSET::Defaults();
    CVQChartParamete* m_pParamete = nullptr;  ///< the chart's own from `OnCreate` on, or a borrowed one
    /// The font that names and values the securities laid over the chart's own, when its owner keeps one; else
    /// they take the line fonts of the parameter store.
    const FontSetting* m_pComparisonFont = nullptr;
    VQKCHARTDATA_FONT m_KDataFont = VQKCHARTDATA_FONT::Defaults();
    VQKCHARTDATA_COLOR m_KDataColor = VQKCHARTDATA_COLOR::Defaults();
    VQKCHARTDATA_SET m_KDataSet = VQKCHARTDATA_SET::Defaults();
    VQKCHARTDATA_FONT m_KDataFont2 = m_KDataFont;  ///< the second set is the statistics window's
    VQKCHARTDATA_COLOR m_KDataColor2 = m_KDataColor;
    VQKCHARTDATA_SET m_KDataSet2 = m_KDataSet;
    std::array<GUID, 4> m_SchemeGuid{};  ///< by `Scheme`
    GUID m_TemplateGuid;
    std::array<std::int8_t, 16> m_ComposedPeriod{};  ///< by period
    std::array<std::int8_t, 16> m_ComposedBase{};
    std::array<std::int32_t, 2> m_nLinkOption{0, 1};  ///< by `LinkOption`
    std::int32_t m_nSynFlags = 0;
    std::int32_t m_nSaveBlock0 = 0;                  ///< today's volume is adjusted by the five-day volume ratio
    bool m_bSaveBlock10 = false;                     ///< the floating title is shown
    std::int32_t m_nSaveBlock11 = 8;                 ///< its left
    std::int32_t m_nSaveBlock12 = 8;                 ///< its top
    CPoint m_nSaveBlock14{96, 40};                   ///< where the derivative strip is
    bool m_bShowBlockMark = true;                    ///< the title shows code and name as two labels
    bool m_bExternData = true;                       ///< the panes show the information marks
    std::unique_ptr<CVQExternDraw> m_pExternDraw;    ///< imported on first use
    ExternDrawSecurity m_externSecurity;             ///< what the overlay was last told
    std::pair<int, bool> m_externCursor{-1, false};  ///< the cursor bar, and whether it was shown, as last told
    bool m_bModified = false;

    // The instrument and its bars.
    stock_hq m_StockHQ;
    stock_hq* m_pStockHQ = &m_StockHQ;  ///< the record shown; never null
    VQPRICE_KCHARTCTRL m_KChartCtrl;
    std::string m_szPeriodText;
    int m_nLastStockKey = ReadMode::Full;
    int m_nPendingPeriod = -1;  ///< taken over by the next `TimerReflash`
    int m_nLastCount = 0;
    bool m_bQuoteChanged = false;  ///< an instrument is bound
    bool m_bRepositionOnRead = true;
    bool m_bForceTimerReflash = false;  ///< the next `TimerReflash` runs even in a hidden chart
    bool m_bSuspendTimer = false;
    bool m_bRedrawPending = false;  ///< the next `TimerReflash` repaints even if nothing changed
    bool m_bFlicker = false;
    int m_nPutParamsCount = 0;
    FixedText<20> m_paramCode;  ///< the instrument whose parameters the lines hold
    FixedText<4> m_paramMarket;
    int m_paramPeriod = Period::Day;  ///< and the period

    // The child windows; those that a chart lacks are null.
    std::array<OwnedWnd<CVQWndChartLine>, kMaxPanes> m_pWndChartLine;
    std::array<OwnedWnd<CVQWndChartDTCoord>, 2> m_pWndDTCoord;  ///< of the left and the right column
    OwnedWnd<CVQWndChartDTCoord> m_pWndIndexDTCoord;            ///< of the extra area
    OwnedWnd<CVQWndChartDataRect> m_pWndDataRect;
    OwnedWnd<CVQWndChartTipTool> m_pWndTipTool;
    OwnedWnd<CVQWndChartFloatTitle> m_pWndFloatTitle;
    OwnedWnd<CVQWndChartDerivate> m_pWndDerivate;
    const VQFC_VQSCROLLCOLORSET* m_pScrollColorSet = nullptr;
    std::span<const ControlLabel> m_ControlLabels;

    // The layout, in client coordinates.
    CRect m_rcTitle;      ///< the place of the data panel
    CRect m_rcDataRect;   ///< K-line charts: the strip of the instrument's name
    CRect m_rcBlockMark;  ///< the name's own label in it
    CRect m_rcChartArea;
    std::array<CRect, kMaxPanes> m_rcChartLine{};
    CRect m_rcDTCoord;
    CRect m_rcDTCoord2;
    CRect m_rcExtraArea;
    CRect m_rcIndexDTCoord;
    CRect m_rcCtrlLabel;
    int m_nValCoordWidth = 0;
    int m_nDataRectMode = 0;  ///< 1: the data panel carries the title; 0 or 2: a quote window does
    int m_nMaxChartLine = -1;
    bool m_bTwoColumns = false;
    bool m_bLayoutEnabled = true;

    // The cursor, the selection and the drawings.
    CVQChartLine* m_pMainKLine = nullptr;
    int m_nMainKLinePane = 0;
    int m_nSelChartLine = 0;  ///< the pane under the mouse
    bool m_bCursorOn = false;
    bool m_bCursorPinned = false;      ///< the user placed it, so a reload restores it
    bool m_bCursorFollowsLast = true;  ///< its value is the bar's close, not the mouse's
    bool m_bGotoLast = false;
    std::uint8_t m_nLastCursorState = CursorState::Erased;
    CPoint m_ptLastMouse;
    DateTimeRange m_synRange;
    std::vector<ZoomView> m_ZoomStack;  ///< the newest last
    std::unique_ptr<CVQChartStatisticBox> m_pStatisticBox;
    int m_nStatBoxID = -1;
    std::unique_ptr<CVQChartLine> m_pFocusObject;  ///< compares simulated bars with the real ones
    CVQFocusObject* m_pHotObject = nullptr;
    std::optional<VQPRICE_KCHARTLINEID> m_pendingMyLine;  ///< what `ChartCmd::RemoveMyLine` removes
    int m_nKDataPage = 2;                                 ///< where the data panel's properties are
    int m_nKDataList = 2;
    int m_nPendingTool = PendingTool::None;
    UINT m_nToolOperation = 0;  ///< the command that opened the property pages on a list of drawings

    // History playback.
    std::unique_ptr<VQHistoryTickData_Head> m_pHistoryTick;
    bool m_bHistoryMode = false;
    bool m_bHistoryReload = false;  ///< the next tick played moves the view to the end
    int m_nHistoryDate = -2;
    int m_nHistoryTime = 86400;
    int m_nHistoryTick = -1;
    int m_nHistoryTickTime = -1;

private:
    void RegisterSettings();
    void RepairSettings();
    void SetFirstItemAtEnd();
    void KeepViewDates(bool lockCursor);
    void AfterCursorDrawn();
    void TellExternCursor(CVQExternDraw& overlay);
    void BindFixedLine(const FixedLineRequest& request);
    void ShowFixedLine();
    void ReadHistoryTickData(int date, bool noRequest);
    void CalcHistoryStockHQ(int date, int index, const PlaybackQueues& queues);

    std::unique_ptr<ChartReader> m_reader;
    std::unique_ptr<ChartDrawings> m_drawings;
    std::unique_ptr<CVQChartParamete> m_ownParamete;
    std::vector<HWND> m_pWndRelated;
    VQPRICE_KCHARTLINEID m_fixedLine;
    bool m_listsDrawings = false;  ///< the property pages show the drawings, not the settings
    int m_nFirstBarDate = 0;
    int m_nFirstBarTime = 0;
};

}  // namespace tt::chartkernel
