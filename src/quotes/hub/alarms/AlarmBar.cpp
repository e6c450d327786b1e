/*
 * Draws the newest two alarms as rows of text and turns clicks, drags and menu choices on them
 * into chart, quote list and alarm list actions. Alarms arrive singly through PushAlarm or as a
 * list through ShowLatest; both set the same pair of records and m_hasAlarm, then ask for a
 * repaint. Draw lays the pair out in rows and AlarmAt maps a point back to a record, so the two
 * must agree on the layout. The view and the settings are borrowed pointers from SetAlarmView, and
 * the bar also works without either.
 */
#include "quotes/hub/alarms/AlarmBar.h"

#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/StudioView.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/alarms/AlarmDocument.h"
#include "quotes/hub/alarms/AlarmIcons.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"

namespace tt::quotes::alarms {
namespace {

// Row n is drawn at kMargin + n * CVQAlarmInRebar::kRowHeight, so the first two rows start at 5
// and 23. kTopRow falls between them and has to move along if the margin or the row height
// changes.
constexpr int kMargin = 5;
/// Clicks above this line of a bar of two rows are on the older alarm.
constexpr int kTopRow = 20;
constexpr int kArrowWidth = 8, kArrowHeight = 16;
constexpr int kIconWidth = 16;

// Zero takes the flat colour, and so does a NaN, because both comparisons are false for it.
COLORREF PriceColor(const AlarmBarSettings& set, float changePct)
{
    return changePct > 0 ? set.upColor : changePct < 0 ? set.downColor : set.flatColor;
}

}  // namespace

void AddDockItems(CMenu& menu, int barId, bool greyTopMostInFrame)
{
    // The dock state, the check marks and the greying are read once, while the menu is built. The
    // handlers keep only the bar's id; the top-most item asks for the state again when it is
    // chosen and flips what it finds then.
    const BandDock dock = GetFrameBarDock(barId);
    menu.Add("总是前端显示", [barId] { SetFrameBarTopMost(barId, !IsFrameBarTopMost(barId)); })
        .Check(IsFrameBarTopMost(barId))
        .Enable(!greyTopMostInFrame || dock != BandDock::Frame);
    menu.Add("窗口停靠方式", [barId] { DockOnScreen(barId, BandDock::Frame); }).Radio(dock == BandDock::Frame);
    menu.Add("屏幕停靠方式", [barId] { DockOnScreen(barId, BandDock::Screen); }).Radio(dock == BandDock::Screen);
}

VQLPARAM_STOCKCODE StockOf(std::string_view code, std::string_view market)
{
    VQLPARAM_STOCKCODE stock;
    stock.market = market;
    // The market is given by its text alone here; no number is looked up for it.
    stock.marketNumber = -1;
    stock.code = code;
    // A code that the search does not find still gives a usable record, with code and market but
    // without a name. A longer name is cut to its first 16 bytes.
    if (const auto found = SearchHistoryCode(code, market))
        stock.name = found->name.view().substr(0, 16);
    return stock;
}

void ShowChartOfAlarm(std::string_view code, std::string_view market)
{
    // The chart is changed first, so it follows the alarm even when there is no main window to
    // bring forward.
    charts::ChangeChartTo(code, market, 0);
    if (CWnd* frame = GetVQMainFrame()) {
        frame->ShowWindow();
        frame->BringWindowToTop();
    }
}

// Scales 0, 3 and 4 pass through unchanged; another one, such as 1 or 7, is written with scale 2.
std::string AlarmPriceText(std::int32_t price, int scale)
{
    // A scale that the bar does not know writes a share's two decimals.
    return TruncatedPriceText(price, scale == 0 || scale == 3 || scale == 4 ? scale : 2);
}

CVQAlarmInRebar::CVQAlarmInRebar() : m_welcome(GetPrivateProfileString_UserDef("OEM_Welcome", "欢迎使用TradeTerm!")) {}

// Both pointers are kept, not copied, so they must stay valid until the next call. Without
// settings the bar draws with m_defaults, without a view its menu lacks the list and settings
// items, and a barId of 0 leaves out the dock items.
void CVQAlarmInRebar::SetAlarmView(CVQViewSysAlarm* view, const AlarmBarSettings* settings, int barId)
{
    m_view = view;
    m_barId = barId;
    m_settings = settings;
    Invalidate();
}

void CVQAlarmInRebar::PushAlarm(const VQAlarmData& alarm)
{
    // exchange stores the new alarm and hands back the old one in a single step, so the record
    // before last drops out. On the first alarm the untouched m_current moves up, which is why
    // readers of m_previous test its kind or market first.
    m_previous = std::exchange(m_current, alarm);
    m_hasAlarm = true;
    Invalidate();
}

// Expects the oldest record first: from A, B, C it takes C as the current and B as the previous
// one. With a single record the previous one is reset, so that no deleted alarm stays on the bar.
void CVQAlarmInRebar::ShowLatest(std::span<const VQAlarmData> records)
{
    m_current = records.empty() ? VQAlarmData{} : records.back();
    m_previous = records.size() < 2 ? VQAlarmData{} : records[records.size() - 2];
    m_hasAlarm = !records.empty();
    Invalidate();
}

int CVQAlarmInRebar::Rows() const
{
    // Whole rows only: a height of 36 gives 2 rows and 35 gives 1. The lower bound of 1 keeps a
    // row in a bar that is less than 18 high.
    return std::max(1, GetClientRect().Height() / kRowHeight);
}

// Returns a reference to a member, so it shows other contents after the next PushAlarm or
// ShowLatest. While there is no previous alarm, a click in the blank top row counts for the newest
// one.
const VQAlarmData& CVQAlarmInRebar::AlarmAt(CPoint point) const
{
    return Rows() > 1 && point.y < kTopRow && !m_previous.market.empty() ? m_previous : m_current;
}

void CVQAlarmInRebar::Draw(CDC& dc, CPoint)
{
    const AlarmBarSettings& set = m_settings ? *m_settings : m_defaults;
    const CRect client = GetClientRect();
    dc.SelectObject(CFont(16, FontStyle::Regular, "Fixedsys"));
    dc.FillSolidRect(client, set.backColor);
    if (set.showBorder)
        dc.FrameRect(client, COLOR_BTNSHADOW);
    if (!m_hasAlarm) {
        dc.TextOut(kMargin, kMargin, m_welcome, set.nameColor);
        return;
    }
    // The newest at the bottom: every row but the first shows it.
    const int rows = Rows();
    for (int row = 0; row < rows; ++row) {
        // A bar of one row shows the newest alarm; one of three rows shows the previous, the
        // newest and the newest again. A record of kind None leaves its row blank.
        const VQAlarmData& alarm = row > 0 || rows == 1 ? m_current : m_previous;
        if (alarm.kind != AlarmKind::None)
            DrawAlarm(dc, alarm, kMargin + row * kRowHeight);
    }
}

// x runs along the row: each TextOut returns the width it used, and the next piece starts after
// that plus a gap.
void CVQAlarmInRebar::DrawAlarm(CDC& dc, const VQAlarmData& alarm, int y) const
{
    const AlarmBarSettings& set = m_settings ? *m_settings : m_defaults;
    int x = kMargin;
    if (set.showIcon) {
        dc.DrawBitmap(CPoint{x, y}, AlarmKindIcon(alarm.kind));
        x += kIconWidth + 2;
    }
    x += dc.TextOut(x, y, alarm.code.str() + alarm.name.str(), set.nameColor) + 4;
    x += dc.TextOut(x, y, AlarmPriceText(alarm.price, alarm.priceScale), PriceColor(set, alarm.changePct)) + 10;
    if (alarm.tick == 'u')
        CVQDraw::draw_ArrowUp(dc, x, y, kArrowWidth, kArrowHeight, set.upColor);
    else if (alarm.tick == 'd')
        CVQDraw::draw_ArrowDown(dc, x, y, kArrowWidth, kArrowHeight, set.downColor);
    // Added with or without an arrow, so the alarm's text keeps the same distance from the price
    // when tick is neither 'u' nor 'd'.
    x += 16;
    // Built-in kinds are worded from the record alone. The name of another kind is known to the
    // view only, so without a view the row ends after the price.
    const std::string text = AlarmKind::IsBuiltIn(alarm.kind) ? FormatAlarmText(alarm).text
                             : m_view                         ? m_view->GetAlarmName(alarm)
                                                              : std::string();
    dc.TextOut(x, y, text, set.alarmNameColor);
}

void CVQAlarmInRebar::OnLButtonDown(UINT, CPoint point)
{
    m_pressed = point;
}

// A press and release on the same point opens the chart, as a double click does.
void CVQAlarmInRebar::OnLButtonUp(UINT flags, CPoint point)
{
    // exchange forgets the press whether or not the points match, so one press opens at most one
    // chart. A release without a stored press compares unequal and does nothing.
    if (std::exchange(m_pressed, std::nullopt) == point)
        OnLButtonDblClk(flags, point);
}

void CVQAlarmInRebar::OnLButtonDblClk(UINT, CPoint point)
{
    if (m_hasAlarm)
        ShowChart(AlarmAt(point));
}

void CVQAlarmInRebar::OnDrag(CPoint pressPoint)
{
    // Forgets the press, so that letting go of the drag on the starting point does not open the
    // chart as well.
    m_pressed.reset();
    if (!m_hasAlarm)
        return;
    // Looks up the point where the button went down, not where the pointer is now, so the alarm
    // that was grabbed is the one dragged.
    const VQAlarmData& alarm = AlarmAt(pressPoint);
    DragDropEnter(kDragStock, alarm.code.str() + alarm.name.str(), StockOf(alarm.code.view(), alarm.market.view()));
}

void CVQAlarmInRebar::ShowChart(const VQAlarmData& alarm) const
{
    // A record without a market names no security, so there is no chart to show.
    if (!alarm.market.empty())
        ShowChartOfAlarm(alarm.code.view(), alarm.market.view());
}

void CVQAlarmInRebar::ShowAlarmedInQuoteList() const
{
    const CVQDocument* document = m_view ? m_view->GetVQDocument() : nullptr;
    // The cast gives null for a missing view, a missing document and a document of another type
    // alike, so the one test below covers all three.
    const auto* alarms = dynamic_cast<const CPimPLXAlarm*>(document);
    if (!alarms)
        return;
    if (CVQView* chart = GetActiveVQDocumentView(charts::kChartDocuments)) {
        VQTradeData_StockClassType type = alarms->AlarmClass();
        // The class goes over as a pointer to a local variable, which is valid only during this
        // call.
        chart->OnVQProcessor(charts::ViewCmd::ShowClass, &type);
        ActiveVQView(*chart);
    }
}

bool CVQAlarmInRebar::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // Class menu commands carry no security of their own; they act on m_menuStock, which
    // OnContextMenu filled when it built the menu. Studio links go to the studio view if there is
    // one, and the rest to the base class.
    if (IsClassMenuCommand(command))
        return RunClassMenuCommand(command, std::span(&m_menuStock, 1)).handled;
    if (command >= kFirstStudioLink && command <= kLastStudioLink && GetAppStudioView())
        return GetAppStudioView()->OnVQProcessor(command, argument);
    return CVQBarStatic::OnVQProcessor(command, argument);
}

void CVQAlarmInRebar::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    if (m_barId) {
        AddDockItems(menu, m_barId, true);
        menu.AddSeparator();
    }
    if (!m_current.market.empty()) {
        // Kept in a member because the chosen command comes back through OnVQProcessor, which
        // reads it there. The menu is about the newest alarm, whichever row was clicked.
        m_menuStock = StockOf(m_current.code.view(), m_current.market.view());
        BuildSelfMenu(menu.AddPopup(Format("将《%s》加入自选", m_menuStock.name.str())), SelfMenu::AddTo);
        AddStudioLinks(menu, m_current.code.view(), m_current.market.view());
        menu.AddSeparator();
    }
    menu.Add("转到报警行情报价表", [this] { ShowAlarmedInQuoteList(); });
    menu.AddSeparator();
    if (m_view) {
        // The handlers hold this reference instead of the bar's raw pointer and test it when they
        // run, since the view may be gone by the time an item is chosen.
        const WndRef<CVQViewSysAlarm> view = m_view;
        menu.Add("报警列表",
                 [view] {
                     if (!view.get())
                         return;
                     view->ShowList(!view->IsWindowVisible());
                 })
            .Check(m_view->IsWindowVisible());
        menu.Add("报警栏",
                 [view] {
                     if (view.get())
                         view->ShowAlarmBar(false);
                 })
            .Check(true);
        menu.Add("关闭报警", [view] {
            if (view.get() && view->GetVQDocument())
                view->GetVQDocument()->CloseVQDocument();
        });
        menu.AddSeparator();
        menu.Add("设置", [view] {
            if (view.get() && view->GetVQDocument())
                view->GetVQDocument()->OnProperty();
        });
    }
    menu.TrackPopupMenu(screenPoint, *this);
}

}  // namespace tt::quotes::alarms
