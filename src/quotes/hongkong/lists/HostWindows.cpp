#include "quotes/hongkong/lists/HostWindows.h"
#include "quotes/hongkong/lists/ListTexts.h"

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::quotes::hongkong {
namespace {

constexpr std::string_view kKDataListName = "KDataList";
constexpr std::string_view kMissingModule = "此窗口的内容由资讯模块提供，该模块尚未安装。";

}  // namespace

CVQWndHKHost::~CVQWndHKHost() = default;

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

void CVQWndHKCompanyData::SetQuote(const stock_hq* quote)
{
    m_quote = quote;
    TimerReflash();
}

void CVQWndHKCompanyData::TimerReflash()
{
    if (!m_quote || m_quote->position == m_sentPosition)
        return;
    m_sentPosition = m_quote->position;
    if (CVQDataChannelCtrl* view = HostedChannel()) {
        CompanyDataRequest request;
        request.code = m_quote->code.view();
        request.market = m_quote->market.view();
        view->SetVQData(CompanyDataRequest::kShowCompany, &request);
        ++m_sent;
    }
}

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
