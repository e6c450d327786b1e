// The life of a chart: creation, saved settings, related windows, destruction.

#include "chartkernel/api/BaseChart.h"

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/ChartRelated.h"
#include "chartkernel/axes/DateAxis.h"
#include "chartkernel/panes/DerivativeStrip.h"
#include "chartkernel/panes/FloatTitle.h"
#include "chartkernel/panes/StatisticBox.h"
#include "chartkernel/panes/TipTool.h"
#include "chartkernel/tools/ChartDrawings.h"
#include "chartkernel/window/ChartReader.h"
#include "formula/api/IndicatorKeys.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::chartkernel {
namespace {

// Brings a chart window to life, keeps its settings usable and takes it apart again. OnCreate sets
// starting values, registers the variables to be saved, reads stored values over them and then
// calls RepairSettings, so later steps can count on valid ranges. A chart inside a list or
// multi-map leaves OnCreate early and works with settings handed in through SetToKChartList. Other
// windows attach through the related-window methods, which keep handles and drop dead ones before
// each use. OnDestroy lets go of these windows and the data channels before the panes disappear.
constexpr ControlLabel kControlLabels[] = {{"一般操作", 101}, {"除权处理", 102}, {"坐标类型", 103},
                                           {"数据周期", 104}, {"指标个数", 105}, {"划线工具", 106},
                                           {"标记工具", 107}, {"K线宽度", 108},  {"交易日", 109}};
constexpr std::size_t kMaxRelatedWindows = 32;
constexpr int kTipToolId = 1001, kFloatTitleId = 1002, kDerivativeStripId = 1003;

template <class Window>
OwnedWnd<Window> CreateChild(CWnd& chart, std::string_view title, int id = -1)
{
    auto window = MakeWnd<Window>();
    window->Create(title, &chart, id);
    return window;
}

// One row of short labels with the prices, volume and amount, and the close emphasised.
void SetTitleRowItems(VQKCHARTDATA_SET& set)
{
    set.flags = DataFlag::ShortLabels | DataFlag::LargeClose;
    set.show = {};
    // Switches on items 0 to 9 and 18 to 21, 14 in all; the rest stay off from the reset above.
    std::fill_n(set.show.begin(), 10, true);
    std::fill_n(set.show.begin() + 18, 4, true);
}

void SetStartingColors(VQPRICE_KCHARTCOLOR& colors)
{
    colors.cursorText = Color::Black;
    colors.cursorBack = Color::Yellow;
    colors.cursorBack2 = 0x5BADFF;
    colors.priceLines.fill({.width = 1, .style = PS_SOLID, .shown = false, .color = Color::Red});
    colors.priceTagShown = {};
}

// One bad property replaces the whole font with its default: a size of 5 also loses a good face
// name, while sizes 6 and 128 are still accepted.
void RepairFonts(VQPRICE_KCHARTFONT& fonts)
{
    constexpr std::string_view neverWritten = "\xCD\xCD";
    for (auto* font : fonts.All())
        if (font->size < 6 || font->size > 128 || font->face.empty() || font->face.view().starts_with(neverWritten))
            *font = {};
}

// Checks the first and last stored share for each pane count. For 2 panes both tests read [2][0],
// for 4 panes they read [4][0] and [4][2]. A NaN fails the comparisons and so counts as unsound.
bool HasSoundPanes(const VQPRICE_KCHARTPARAMSET& set)
{
    const auto isInside = [](float share) { return share > 0.01f && share <= 0.99f; };
    for (int count = 2; count < kMaxPanes; ++count)
        if (!isInside(set.proportions[count][0]) || !isInside(set.proportions[count][count - 2]))
            return false;
    return set.chartLineCount >= 1 && set.chartLineCount <= kMaxPanes;
}

}  // namespace

// The reader and the drawings receive the chart before the body below has filled in its quote and
// control block. That block then points into the chart's own members, so it is valid only while
// this chart exists.
CVQWndPLXBaseChart::CVQWndPLXBaseChart()
    : m_reader(std::make_unique<ChartReader>(*this)), m_drawings(std::make_unique<ChartDrawings>(*this))
{
    m_StockHQ.code = "000001";
    m_StockHQ.market = "SZ";
    m_StockHQ.name = "深发展Ａ";
    m_StockHQ.position = 33;
    m_StockHQ.decimals = 2;
    m_StockHQ.lotSize = 100;
    m_KChartCtrl.status = &m_KChartStatus;
    m_KChartCtrl.paramSet = &m_KChartParamSet;
    m_KChartCtrl.quote = m_pStockHQ;
}

CVQWndPLXBaseChart::~CVQWndPLXBaseChart()
{
    // The panes need the chart's members while they go.
    DestroyWindow();
}

CVQWndPLXBaseChart* CVQWndPLXBaseChart::CreateKChart(int id, CVQMiniDockCtrl& dock, CSize size)
{
    auto chart = MakeWnd<CVQWndPLXBaseChart>();
    // Must be settled before CreateDocked, because OnCreate chooses its steps by the style.
    chart->m_nCreateStyle = 0;
    chart->m_KChartParamSet.paneLines[0] = {};
    if (!chart->CreateDocked("Ｋ线图", dock, id))
        return nullptr;
    // Docking may give the window no area. It then goes to (6, 6) with the wanted size, or 160 by
    // 120 when the caller passed an empty one.
    if (chart->GetClientRect().IsRectEmpty())
        chart->MoveWindow(CRect::At({6, 6}, size == CSize{} ? CSize{160, 120} : size));
    RegistKChartAccelerator(*chart, Keys::All);
    // The layout has made the one pane, which waits for whatever the host shows in it.
    if (CVQWndChartLine* pane = chart->Pane(0)) {
        pane->SetWindowText("测试指标");
        pane->DeleteAllLines();
        chart->m_KChartParamSet.paneLines[0] = {};
    }

    // The first code with a quote wins. If neither has one, the instrument set by the constructor
    // stays.
    for (std::string_view code : {"000001", "000002"}) {
        if (const auto quote = quotes::GetQuoteByCode(code, {})) {
            chart->m_StockHQ = *quote;
            break;
        }
    }
    chart->m_bQuoteChanged = true;
    // Set only now that nothing can fail: until release() the smart pointer owns the chart and
    // frees it on the early return, afterwards the window deletes itself.
    chart->DeleteOnDestroy();
    return chart.release();
}

void CVQWndPLXBaseChart::SetKChartDefault(VQPRICE_KCHARTSTATUS& status, VQPRICE_KCHARTPARAMSET& paramSet)
{
    status = {};
    paramSet = VQPRICE_KCHARTPARAMSET::Defaults();
}

int CVQWndPLXBaseChart::OnCreate()
{
    m_KChartParamSet.lockMode = LockMode::LastBars;
    m_KChartParamSet.exRights = static_cast<std::uint8_t>(ExRightsMode::Forward);
    m_bHistoryMode = false;
    m_KDataFont = VQKCHARTDATA_FONT::Defaults(16);
    m_KDataColor = m_KDataColor2 = VQKCHARTDATA_COLOR::Defaults(m_nColorStyle);
    SetTitleRowItems(m_KDataSet);

    // Charts in a list or a multi-map neither register nor read settings of their own.
    const bool hasOwnSettings = m_bEmbedded != Embedding::KChartList && !m_bMultiMap;
    // Also covers a list chart that was lent no store, so m_pParamete is set from here on.
    if (hasOwnSettings || !m_pParamete) {
        m_ownParamete = std::make_unique<CVQChartParamete>(m_nColorStyle);
        m_pParamete = m_ownParamete.get();
    }
    m_pWndDTCoord = {CreateChild<CVQWndChartDTCoord>(*this, "时间标尺"),
                     CreateChild<CVQWndChartDTCoord>(*this, "时间标尺2")};
    if (!hasOwnSettings) {
        // SetToKChartList may have run before the window existed; it left the period in this
        // member.
        m_KChartParamSet.period = m_nEmbeddedPeriod;
        return 0;
    }

    m_ControlLabels = kControlLabels;
    RegistKChartAccelerator(*this, IsMainVQWnd() ? Keys::All : Keys::Settings);
    RegisterAccelerator(VK_RETURN, Modifier::None, ChartCmd::Enter);
    RegisterAccelerator(VK_RETURN, Modifier::Ctrl, ChartCmd::BrowseInfo, "信息浏览");
    RegisterAccelerator(VK_QUOTE, Modifier::Ctrl, ChartCmd::InfoLink, "信息链接");

    if (m_bEmbedded == Embedding::PanMap) {
        m_bExternData = m_bShowBlockMark = false;
        m_KChartParamSet.showLineTabs = m_KChartParamSet.showScrollBar = false;
        m_KChartParamSet.embedded = true;
        // RepairSettings would answer a bad count with a reset to defaults, which would also undo
        // the switches set just above. Hence 0 becomes 2 here first.
        if (m_KChartParamSet.chartLineCount < 1 || m_KChartParamSet.chartLineCount > kMaxPanes)
            m_KChartParamSet.chartLineCount = 2;
    } else {
        // The starting colours and the registration have to come before the read, which puts
        // stored values over them.
        SetStartingColors(m_pParamete->m_colors);
        m_pStatisticBox = std::make_unique<CVQChartStatisticBox>();
        m_pStatisticBox->Attach(this, nullptr);
        RegisterSettings();
        ReadRegistSaveDataFromFrame();
        CompatibleOldVersion();
    }
    m_KChartCtrl.capacity = kMaxBars;
    // Set after the read, so a stored "off" does not last beyond the next creation.
    m_nLinkOption[LinkOption::ArrowsZoom] = true;
    RepairSettings();

    if (HasStyle(CreateStyle::Companions)) {
        m_pWndTipTool = CreateChild<CVQWndChartTipTool>(*this, "TipTool", kTipToolId);
        m_pWndFloatTitle = CreateChild<CVQWndChartFloatTitle>(*this, "FloatTitle", kFloatTitleId);
        m_pWndDerivate = CreateChild<CVQWndChartDerivate>(*this, "Information", kDerivativeStripId);
    }
    // A chart that is not in K-line mode shows the minute map in its first pane. This follows
    // RepairSettings, since a reset there would wipe paneLines[0].
    if (!m_bKLineMode) {
        m_pParamete->m_switches.gridLines = true;
        m_KChartParamSet.paneLines[0].kind = formula::IndicatorKey::MinuteMap;
        m_pWndIndexDTCoord = CreateChild<CVQWndChartDTCoord>(*this, "Index时间标尺");
        m_pWndIndexDTCoord->HideCursorAndScrollBar(true);
    }
    return 0;
}

// The numbers identify the saved blocks, so each must keep its meaning and none may be used twice
// in one chart. Which blocks exist depends on the creation style.
void CVQWndPLXBaseChart::RegisterSettings()
{
    using enum SaveClass;
    RegisterSaveData(0, m_nSaveBlock0, Setting);
    m_bExternData = HasStyle(CreateStyle::Main);
    if (HasStyle(CreateStyle::Main)) {
        // A starting value only: block 101 below covers the whole parameter set and can bring
        // another count.
        m_KChartParamSet.chartLineCount = 3;
        RegisterSaveData(2, m_bExternData, Setting);
        RegisterSaveData(8, m_nLinkOption, Setting);
        RegisterSaveData(9, m_bShowBlockMark, Setting);
        RegisterSaveData(10, m_bSaveBlock10, Setting);
        RegisterSaveData(11, m_nSaveBlock11, Setting);
        RegisterSaveData(12, m_nSaveBlock12, Setting);
        RegisterSaveData(13, m_TemplateGuid);
        RegisterSaveData(14, m_nSaveBlock14, Setting);
    } else {
        m_bShowBlockMark = false;
    }
    // A synchronised chart saves its synchronisation flags; the others save a second set of font,
    // colours and items instead.
    if (HasStyle(CreateStyle::Synchronised)) {
        RegisterSaveData(1, m_nSynFlags);
    } else {
        RegisterSaveData(15, m_KDataFont2, Font);
        RegisterSaveData(16, m_KDataColor2, Color);
        RegisterSaveData(17, m_KDataSet2, Setting);
    }
    // Block numbers follow from the scheme's value. A scheme with value 4 would land on 22, which
    // m_ComposedPeriod uses.
    for (int scheme = Scheme::ToolLine; scheme <= Scheme::Simulate; ++scheme)
        RegisterSaveData(18 + scheme, m_SchemeGuid[scheme]);
    RegisterSaveData(22, m_ComposedPeriod, Setting);
    RegisterSaveData(23, m_ComposedBase, Setting);
    RegisterSaveData(5, m_KDataFont, Font);
    RegisterSaveData(6, m_KDataColor, Color);
    RegisterSaveData(7, m_KDataSet, Setting);
    RegisterSaveData(101, m_KChartParamSet, Setting);
    RegisterSaveData(100, m_KChartStatus);
    m_pParamete->RegisterKLineParamete(*this);
    m_pParamete->RegisterKLineSet(*this);
}

// Brings whatever was read into the ranges that the rest of the chart relies on. It runs on
// creation and after a partial read, and running it again changes nothing more.
void CVQWndPLXBaseChart::RepairSettings()
{
    VQPRICE_KCHARTPARAMSET& set = m_KChartParamSet;
    RepairFonts(m_pParamete->m_fonts);
    m_pParamete->m_switches.fresh = false;
    // Only 1 counts as on; a stored 2 or -1 becomes 0.
    for (std::int32_t& option : m_nLinkOption)
        option = option == 1;
    m_KChartStatus.rangeLock = m_KChartStatus.rangeLock == 1;

    // Comes before the other checks on the set and the pane indices, because the reset replaces
    // the status and the whole set, pane count included.
    if (!HasSoundPanes(set))
        SetKChartDefault(m_KChartStatus, set);
    // Width and gap are replaced together: a width of 5 with a gap of 0 becomes 3 and 1, not 5 and
    // 1.
    if (set.barWidth < 1 || set.barGap < 1) {
        set.barWidth = 3;
        set.barGap = 1;
    }
    set.readFuture = true;
    constexpr std::uint32_t neverSkipped = 0xF0000000 | 1u << Period::Day;
    // A single forbidden bit, 28 to 31 or that of the day period, discards the whole mask, not
    // just that bit.
    if (set.periodMask & neverSkipped)
        set.periodMask = 0;
    if (!HasStyle(CreateStyle::Companions)) {
        m_bSaveBlock10 = false;
        if (set.lockMode != LockMode::FixedCount)
            set.lockMode = LockMode::LastBars;
    }
    // With 3 panes the valid indices are 0 to 2, so a stored 3 falls back to the first pane.
    for (int* pane : {&m_KChartStatus.cursorPane, &m_KChartCtrl.pressedPane})
        if (*pane < 0 || *pane >= set.chartLineCount)
            *pane = 0;
}

void CVQWndPLXBaseChart::OnBeforeSaveRegistSaveData()
{
    PutAllParams();
    OnResetAllLines(false);
}

void CVQWndPLXBaseChart::OnAfterReadRegistSaveData(bool partial)
{
    // On creation OnCreate does the repair itself and the panes are built later, so only a partial
    // read needs the work below.
    if (!partial)
        return;
    // A display scheme brings its own panes and period.
    RepairSettings();
    DeleteWndKChartLine();
    SetWndKChartLinePos(true);
    Reread();
}

void CVQWndPLXBaseChart::OnDestroy()
{
    // The related windows are told first, while the chart is still whole. Closing the channels
    // walks the panes and their lines, so it must come before the panes are deleted.
    RemoveAllWndRelated();
    CloseTeleChannel();
    DeleteWndKChartLine();
    m_pStatisticBox.reset();
    m_pWndTipTool.reset();
    m_pWndFloatTitle.reset();
    m_pWndDerivate.reset();
    m_pWndDTCoord = {};
    m_pWndIndexDTCoord.reset();
    m_pWndDataRect.reset();
}

void CVQWndPLXBaseChart::BorrowParamete(CVQChartParamete* store)
{
    // The chart's own store stays: its blocks may be registered for saving.
    m_pParamete = store ? store : m_ownParamete.get();
}

// Can be called before the window exists: the values are then only kept, and OnCreate takes them
// up. A lent store must outlive its use by this chart; null means the chart's own.
void CVQWndPLXBaseChart::SetToKChartList(int period, const VQPRICE_KCHARTPARAMSET& paramSet,
                                         const VQPRICE_KCHARTSTATUS& status, CVQChartParamete* store, bool relayout)
{
    m_KChartParamSet = paramSet;
    m_KChartStatus = status;
    BorrowParamete(store);
    m_bEmbedded = Embedding::KChartList;
    m_KChartParamSet.period = m_nEmbeddedPeriod = static_cast<std::int16_t>(period);
    m_KChartParamSet.dataRectInside = false;
    if (!GetSafeHwnd())
        return;
    SetFirstItemAtEnd();
    if (relayout) {
        DeleteWndKChartLine();
        SetWndKChartLinePos(true);
    } else {
        OnChangeScheme();
    }
}

void CVQWndPLXBaseChart::SetModifyFlag(bool modified)
{
    // Notifies the document only when the flag really changes, in either direction.
    if (std::exchange(m_bModified, modified) != modified)
        SetDocumentModify();
}

// Leaves out empty slots, so a position in the result need not be the pane's number. The pointers
// hold only until the panes are deleted.
std::vector<CVQWndChartLine*> CVQWndPLXBaseChart::Panes() const
{
    std::vector<CVQWndChartLine*> panes;
    for (const auto& pane : m_pWndChartLine)
        if (pane)
            panes.push_back(pane.get());
    return panes;
}

// True only for a newly bound window. False can mean that the list is full or that the window was
// already bound; in the latter case it is still told its chart again.
bool CVQWndPLXBaseChart::AddWndRelated(CVQWndChartRelated& window)
{
    const auto bound = RelatedWindows();
    const bool isNew = std::ranges::find(bound, &window) == bound.end();
    if (isNew && bound.size() >= kMaxRelatedWindows)
        return false;
    if (isNew)
        m_pWndRelated.push_back(window.GetSafeHwnd());
    window.OnSetWndChart(this);
    return isNew;
}

bool CVQWndPLXBaseChart::RemoveWndRelated(CVQWndChartRelated& window)
{
    if (std::erase(m_pWndRelated, window.GetSafeHwnd()) == 0)
        return false;
    window.m_pChart = nullptr;
    return true;
}

void CVQWndPLXBaseChart::RemoveAllWndRelated()
{
    // Walks a separate list, so a window that unbinds itself during the call does not upset the
    // loop.
    for (CVQWndChartRelated* window : RelatedWindows())
        window->OnSetWndChart(nullptr);
    m_pWndRelated.clear();
}

std::vector<CVQWndChartRelated*> CVQWndPLXBaseChart::RelatedWindows()
{
    // Handles are kept instead of pointers so that a window destroyed without unbinding can be
    // recognised and dropped here. It then no longer counts towards kMaxRelatedWindows.
    std::erase_if(m_pWndRelated, [](HWND window) { return !IsWindow(window); });
    std::vector<CVQWndChartRelated*> windows;
    for (HWND window : m_pWndRelated)
        windows.push_back(static_cast<CVQWndChartRelated*>(FromHandle(window)));
    return windows;
}

}  // namespace tt::chartkernel
