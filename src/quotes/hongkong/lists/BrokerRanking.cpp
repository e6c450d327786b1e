// "活跃经纪": the seats that stand in the most queues, by side.

#include "base/Clock.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hongkong/lists/BrokerWindows.h"
#include "quotes/hongkong/lists/ListTexts.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/HongKongTables.h"

namespace tt::quotes::hongkong {
namespace {

constexpr KeyRow kRankingKeys[] = {
    {VK_ESCAPE, Modifier::None, BrokerCmd::Close, "关闭"},
    {VK_TAB, Modifier::None, BrokerCmd::NextList, "切换"},
};

// The rankings are read on every fourth tick of two seconds: every eight seconds, or at once after an answer.
constexpr UINT kRankingTimer = 1;
constexpr int kRankingPeriod = 2000;
constexpr int kIndexDue = 3;
constexpr int kReloadPause = 1000;
constexpr std::uint32_t kRankingListStyle = ListStyle::Head | ListStyle::Title;

}  // namespace

CVQWndHKBrokerHot::CVQWndHKBrokerHot() = default;
CVQWndHKBrokerHot::~CVQWndHKBrokerHot() = default;

int CVQWndHKBrokerHot::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    RegisterKeyTable(*this, kRankingKeys, [](std::string_view text) { return DeskText(text); });
    m_buys.CVQWnd::Create(DeskText("买入排行"), this, 1);
    m_sells.CVQWnd::Create(DeskText("卖出排行"), this, 2);
    for (CVQWndHKBrokerList* list : {&m_buys, &m_sells})
        list->SetListStyle(kRankingListStyle);
    OnChangeLanguage();
    KeepListLook(*this, m_sells, 21);
    KeepListLook(*this, m_buys, 31);
    RegisterSaveData(24, m_sells.widths, SaveClass::Setting);
    RegisterSaveData(34, m_buys.widths, SaveClass::Setting);
    RegisterSaveData(60, m_scrollColors, SaveClass::Color);
    ReadRegistSaveData();
    ApplyLook();
    return 0;
}

void CVQWndHKBrokerHot::OnDestroy()
{
    KillTimer(kRankingTimer);
    ReleaseRequest(m_request);
    m_buys.DestroyWindow();
    m_sells.DestroyWindow();
    CVQWnd::OnDestroy();
}

void CVQWndHKBrokerHot::OnChangeLanguage()
{
    m_buys.SetListTitle(DeskText("买入排行"));
    m_sells.SetListTitle(DeskText("卖出排行"));
    m_buys.SetColumns();
    m_sells.SetColumns();
}

bool CVQWndHKBrokerHot::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = DeskText("经纪活跃排行");
    pages.AddPage(DeskText("买入排行")).AddGroup().ListRows(&m_buys.m_listFont, &m_buys.m_listColor, &m_buys.m_listSet);
    pages.AddPage(DeskText("卖出排行"))
        .AddGroup()
        .ListRows(&m_sells.m_listFont, &m_sells.m_listColor, &m_sells.m_listSet);
    AddScrollRows(pages.AddPage(DeskText("滚动条")).AddGroup(), m_scrollColors);
    return true;
}

void CVQWndHKBrokerHot::OnChangePropertyItemInfo(const PropertyChange&)
{
    ApplyLook();
    SetDocumentModify();
}

void CVQWndHKBrokerHot::ApplyLook()
{
    for (CVQWndHKBrokerList* list : {&m_buys, &m_sells}) {
        list->SetVQScrollColorSet(m_scrollColors);
        list->InitResoruce();
    }
}

void CVQWndHKBrokerHot::OnShowWindow(bool shown)
{
    m_buys.ShowWindow(shown);
    m_sells.ShowWindow(shown);
    if (shown) {
        m_request = RequestHKBrokerIndex(GetSafeHwnd(), m_request, kBrokerMarket);
        SetTimer(kRankingTimer, kRankingPeriod);
    } else {
        // A hidden ranking neither asks nor counts.
        KillTimer(kRankingTimer);
        ReleaseRequest(m_request);
    }
}

void CVQWndHKBrokerHot::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    CRect rest = GetClientRect();
    m_sells.MoveWindow(rest.CutLeft(rest.Width() / 2 - 1));
    rest.left += 1;
    m_buys.MoveWindow(rest);
}

void CVQWndHKBrokerHot::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    const int x = client.Width() / 2 - 1;
    dc.FillSolidRect({x, client.top, x + 1, client.bottom}, 0x000000);
    if (IsVQPrinting()) {
        m_sells.Print(dc, m_sells.GetRectInParent().TopLeft());
        m_buys.Print(dc, m_buys.GetRectInParent().TopLeft());
    }
}

void CVQWndHKBrokerHot::TimerReflash()
{
    // The own timer paces the rankings; the framework's tick would read them four times as often.
}

void CVQWndHKBrokerHot::OnTimer(UINT id)
{
    if (id == kRankingTimer)
        RefreshIndex();
    CVQWnd::OnTimer(id);
}

bool CVQWndHKBrokerHot::RefreshIndex()
{
    if (m_refreshes++ < kIndexDue)
        return false;
    m_refreshes = 0;
    int stamp = 0;
    const auto activity = GetHKBrokerHot(&stamp);
    if (activity.empty() || m_stamp == stamp)
        return false;
    m_stamp = stamp;
    m_sells.SetBrokerActivity(BrokerOrder::BySells, activity);
    m_buys.SetBrokerActivity(BrokerOrder::ByBuys, activity);
    return true;
}

bool CVQWndHKBrokerHot::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case FEED_NOTICE_PARTIAL:
    case FEED_NOTICE_DONE:
        m_refreshes = kIndexDue;
        if (IsWindowVisible())
            RefreshIndex();
        return true;
    case DATA_NOTIFY_RELOAD:
        if (IsWindowVisible() && (!m_lastReload || Clock::Ticks() - *m_lastReload >= kReloadPause)) {
            m_lastReload = Clock::Ticks();
            m_request = RequestHKBrokerIndex(GetSafeHwnd(), m_request, kBrokerMarket);
        }
        return true;
    case FEED_NOTICE_CLOSED: ReleaseRequest(m_request); return true;
    case BrokerCmd::NextList:
    case BrokerCmd::PreviousList:
        (argument.As<CWnd*>() == &m_buys || GetFocus() == &m_buys ? static_cast<CWnd&>(m_sells) : m_buys).SetFocus();
        return true;
    case BrokerCmd::Close: CloseBrokerWindow(*this); return true;
    case BrokerCmd::Properties: ActivePropertyPage(1); return true;
    default: return false;
    }
}

const DeskWindowRows kBrokerRows{
    {HKWnd::BrokerTracking, "经纪跟踪", RuntimeClassOf<CVQWndHKBrokerDebug>()},
    {HKWnd::HotBrokers, "活跃经纪", RuntimeClassOf<CVQWndHKBrokerHot>()},
};

}  // namespace tt::quotes::hongkong
