#include "chartkernel/lists/Localizer.h"

#include "base/Clock.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/TextGroups.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/DC.h"

namespace tt::chartkernel {
namespace {

constexpr int kBarHeight = 26;
constexpr int kDefaultFixedCount = 120;
/// The row of the last group that locks the time span.
constexpr int kLockSpanRow = 0;

}  // namespace

int CVQWndKLocalizer::OnCreate()
{
    m_close.Create(this, GetVFCLanguageString(TextGroup::AnalysisMenu, "关闭"));
    m_close.onChange = [this] { HideVQView(*this); };
    return 0;
}

void CVQWndKLocalizer::OnSize(CSize size)
{
    m_close.MoveWindow({size.cx - 60, size.cy - 24, size.cx - 8, size.cy - 2});
}

void CVQWndKLocalizer::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), COLOR_BTNFACE);
}

void CVQWndKLocalizer::OnSetVQWndDockSize()
{
    SetDockSize(-1, kBarHeight);
}

CVQViewKLocalizer::CVQViewKLocalizer()
{
    m_locate.cursorDate = m_locate.beginDate = m_locate.endDate = Clock::Today();
    m_locate.cursorTime = Clock::TimeOfDay();
    m_locate.lockBars = kDefaultFixedCount;
    m_locate.rightBlank = VQPRICE_KCHARTSTATUS::kDefaultRightBlank;
}

int CVQViewKLocalizer::OnCreate()
{
    if (CVQPropertyView::OnCreate() == -1 || !m_bar.CreateDocked({}, *this))
        return -1;
    DockVQWnd(m_bar, nullptr, DockSide::Bottom, 0.1f);
    return 0;
}

void CVQViewKLocalizer::SetLocateData(HWND chart, const KChartLocateData& locate)
{
    m_chart = chart;
    m_locate = locate;
    GetPropertyGrid().Rebuild();
}

void CVQViewKLocalizer::RequestLocate()
{
    tt::SendMessage(m_chart, WM_VQPROCESSOR, ChartCmd::ApplyLocator, reinterpret_cast<LPARAM>(&m_locate));
}

bool CVQViewKLocalizer::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "K线定位";
    pages.languageGroup = TextGroup::AnalysisMenu;

    auto& cursor = pages.AddPage("指定K线光标").AddGroup("指定K线光标位置");
    cursor.Row({"光标日期:", prop::Date({}, &m_locate.cursorDate)});
    cursor.Separator();
    cursor.Row({prop::Check("按下鼠标左键左右移动图形", &m_locate.linkOption[1])});
    cursor.Row({prop::Check("光标跟随鼠标移动", &m_locate.cursorFollowsMouse)});

    auto& interval = pages.AddPage("K线区间").AddGroup("指定K线显示区间");
    interval.Row({"起始日期:", prop::Date({}, &m_locate.beginDate)});
    interval.Row({"结束日期:", prop::Date({}, &m_locate.endDate)});

    auto& screen = pages.AddPage("初始K线画面").AddGroup();
    screen.Split({0.32, 0.3, 0.08, 0.3});
    screen.Row({prop::Check("锁定时间段  ", &m_locate.rangeLock), prop::Date({}, &m_locate.rangeBeginDate), "至",
                prop::Date({}, &m_locate.rangeEndDate)});
    screen.Row({prop::Option("自动(时间段)", &m_locate.lockMode, LockMode::KeepDates), "光标定位在上次时间"});
    screen.Row({prop::Option("自动(数据量)", &m_locate.lockMode, LockMode::LastBars), "光标定位在最后日期"});
    screen.Row({prop::Option("固定数据量  ", &m_locate.lockMode, LockMode::FixedCount),
                prop::Number({}, &m_locate.lockBars, {5, 9999})});
    screen.Row(
        {prop::Number("图形区域右边预留数据项:", &m_locate.rightBlank, {0, VQPRICE_KCHARTSTATUS::kMaxRightBlank})});
    return true;
}

void CVQViewKLocalizer::OnChangePropertyItemInfo(const PropertyChange& change)
{
    // Dragging takes the left button, so the cursor can then only follow the mouse.
    if (m_locate.linkOption[1])
        m_locate.cursorFollowsMouse = true;
    m_locate.page = static_cast<KChartLocateData::Page>(change.page);
    m_locate.screenOnly = change.row != kLockSpanRow;
    if (m_locate.page == KChartLocateData::Page::Screen) {
        if (m_locate.screenOnly)
            m_locate.rangeLock = false;
        else if (m_locate.rangeLock)
            m_locate.lockMode = LockMode::KeepDates;
    }
    RequestLocate();
    GetPropertyGrid().Invalidate();
}

}  // namespace tt::chartkernel
