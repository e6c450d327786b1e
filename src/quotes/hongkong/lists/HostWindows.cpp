/*
 * Host windows that wrap a view supplied by another module. A host looks up the view class by its
 * template number, creates the view as a child over its client area, and passes on size,
 * visibility and the desk's security. Securities travel both ways under the same ShowStock
 * command: down when the quote's position changes, and up when the hosted view opens one. Without
 * a hosted view the host draws a notice instead.
 */
#include "quotes/hongkong/lists/HostWindows.h"
#include "quotes/hongkong/lists/ListTexts.h"

#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes::hongkong {
namespace {

constexpr std::string_view kKDataListName = "KDataList";
/// Where the A+H table sends the security of a row that is opened.
constexpr std::string_view kOpenTarget = "GotoHLS";
constexpr std::string_view kMissingModule = "此窗口的内容由资讯模块提供，该模块尚未安装。";

}  // namespace

CVQWndHKHost::~CVQWndHKHost() = default;

// A missing module is no failure: the window is created all the same, and OnDraw puts a notice in
// the view's place.
int CVQWndHKHost::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    if (const auto viewClass = HostedViewClass(m_templateId))
        m_hosted = CreateCVQWndObject(viewClass, *this, 0, HostedRect());
    if (m_hosted)
        m_hosted->ShowWindow(IsShownItself(*this));
    return 0;
}

void CVQWndHKHost::OnDestroy()
{
    if (m_hosted)
        m_hosted->DestroyWindow();
    m_hosted.reset();
    CVQWnd::OnDestroy();
}

CVQDataChannelCtrl* CVQWndHKHost::HostedChannel() const
{
    return dynamic_cast<CVQDataChannelCtrl*>(m_hosted.get());
}

void CVQWndHKHost::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    if (m_hosted && m_hosted->GetRectInParent() != HostedRect())
        m_hosted->MoveWindow(HostedRect());
}

void CVQWndHKHost::OnShowWindow(bool shown)
{
    if (m_hosted)
        m_hosted->ShowWindow(shown);
}

void CVQWndHKHost::OnDraw(CDC& dc)
{
    if (m_hosted)
        return;
    const FrameColors frame = GetFrameColor();
    const CRect room = HostedRect();
    dc.FillSolidRect(room, Desk().paneColor);
    dc.DrawText(DeskText(kMissingModule), room, DT_CENTER | DT_VCENTER | DT_SINGLELINE, frame.gradientBottom);
}

// Keeps the pointer, not a copy, so the record must outlive its use here; when its position
// changes in place, the next TimerReflash notices.
void CVQWndHKHost::SetQuote(const stock_hq* quote)
{
    m_quote = quote;
    TimerReflash();
}

void CVQWndHKHost::TakeDeskSettings(const DeskSettings& settings)
{
    m_deskQuote = settings.quote;
    SetQuote(settings.quote);
}

bool CVQWndHKHost::RefreshFromDesk(const DeskSettings&)
{
    TimerReflash();
    return false;
}

// Tells the view of a security only when its position differs from the last one sent: positions 5,
// 5, 8 on three ticks make two messages.
void CVQWndHKHost::TimerReflash()
{
    if (!m_quote || !m_hosted || m_quote->position == m_sentPosition)
        return;
    // Noted before the send, so a refresh that comes in during SendMessage finds nothing new.
    m_sentPosition = m_quote->position;
    VQLPARAM_STOCKCODE stock;
    stock.market = m_quote->market.view();
    stock.code = m_quote->code.view();
    stock.name = m_quote->name.view();
    stock.position = m_quote->position;
    // Sent, not posted: the record lives only as long as this call.
    m_hosted->SendMessage(WM_VQPROCESSOR, charts::ViewCmd::ShowStock, reinterpret_cast<LPARAM>(&stock));
    ++m_sent;
}

bool CVQWndHKHost::OnVQProcessor(UINT command, CommandValue argument)
{
    // A hosted view that opens a security hands it here, to be the desk's.
    if (command != charts::ViewCmd::ShowStock || !m_hosted)
        return CVQWnd::OnVQProcessor(command, argument);
    // A null record or a code for which no quote is found opens nothing, but the command still
    // counts as handled.
    const auto* stock = argument.As<const VQLPARAM_STOCKCODE*>();
    if (const auto quote = stock ? GetQuoteByCode(stock->code.view(), stock->market.view()) : std::nullopt)
        OpenSingleSecurity(*this, m_deskQuote, &*quote);
    return true;
}

int CVQWndHK_AH::OnCreate()
{
    if (CVQWndHKHost::OnCreate() < 0)
        return -1;
    if (CVQDataChannelCtrl* table = HostedChannel())
        table->SetVQData(kOpenTarget, static_cast<CWnd*>(this));
    return 0;
}

// Null when there is no hosted channel, when the named window is absent or has no handle, or when
// it is another kind of window.
CVQSelectList* CVQWndHKCompanyData::GetKDataList() const
{
    CVQDataChannelCtrl* view = HostedChannel();
    if (!view)
        return nullptr;
    auto* list = view->GetVQData(kKDataListName, this).As<CWnd*>();
    return list && list->GetSafeHwnd() ? dynamic_cast<CVQSelectList*>(list) : nullptr;
}

const DeskWindowRows kHostRows{
    {HKWnd::CompanyData, "公司资料", RuntimeClassOf<CVQWndHKCompanyData>(), "CVQView_HKBase"},
    {HKWnd::TodayNews, "最新消息", RuntimeClassOf<CVQWndHKTodayNews>(), "CVFNewsView"},
    {HKWnd::AShareH, "A+H", RuntimeClassOf<CVQWndHK_AH>(), "CVQList_AHTable"},
};

}  // namespace tt::quotes::hongkong
