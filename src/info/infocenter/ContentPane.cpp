#include "info/infocenter/ContentPane.h"

#include "base/Format.h"
#include "base/Log.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/TextToHtml.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"

namespace tt::info {

namespace {

constexpr std::string_view kPageMarks[] = {"&nbsp;",  "<title>", "<tr>", "<TR>",     "</FONT>",
                                           "</font>", "<IMG",    "</P>", "<A href=", "<STRONG>"};
/// The most securities that one text links.
constexpr std::size_t kMostLinkedSecurities = 100;

std::vector<NamedSecurity> SecuritiesNamedIn(std::string_view text)
{
    std::vector<NamedSecurity> named;
    for (const VQStockCode_Packet& stock :
         quotes::SearchByText(SearchedText(text), 0) | std::views::take(kMostLinkedSecurities))
        named.push_back({stock.market.str(), stock.code.str(), stock.name.str()});
    return named;
}

}  // namespace

bool LooksLikeHtml(std::string_view text)
{
    return std::ranges::any_of(kPageMarks, [&](std::string_view mark) { return text.find(mark) != text.npos; });
}

int ContentPane::OnCreate()
{
    if (!m_view.Create(this))
        return -1;
    m_view.onNavigate = [](std::string_view address) {
        if (const auto security = SecurityOfLink(address))
            ShowNews({NewsFunction::SecurityNews, security->first, security->second});
    };
    const PageColors& colors = CVQInfoCenterResource::Instance().Settings().newsPage;
    m_view.SetPageColors(colors.text, colors.back, colors.link);
    return CVQWnd::OnCreate();
}

void ContentPane::OnDestroy()
{
    ReleaseRequest();
    CVQWnd::OnDestroy();
}

void ContentPane::OnSize(CSize size)
{
    m_view.MoveWindow({0, 0, size.cx, size.cy});
}

void ContentPane::ShowItem(const InfoItem* item)
{
    m_item = item ? std::optional(*item) : std::nullopt;
    m_text.clear();
    if (m_item && m_item->kind == kServerItem) {
        m_text = ServerText(*m_item);
    } else if (m_item) {
        const auto local = ResolveNewsPath(m_item->filePath);
        if (local)
            m_text = ReadItemText(*local, *m_item);
        if (m_text.empty() && !CVQInfoCenterResource::Instance().IsSharedDataMode()) {
            const std::string key = Format("%s@%d+%d", m_item->filePath.view(), m_item->textOffset, m_item->textLength);
            if (key != m_requested) {
                m_requested = key;
                m_request = m_item->WholeFile() ? quotes::RequestFileIfNewer(GetSafeHwnd(), m_request, m_item->filePath)
                                                : quotes::RequestMarketFile(GetSafeHwnd(), m_request,
                                                                            {m_item->filePath, m_item->textOffset,
                                                                             m_item->textOffset + m_item->textLength});
            }
        }
    }
    Present();
}

std::string ContentPane::ServerText(const InfoItem& item)
{
    // The service's items name their kind by the path and themselves by the extra field.
    InfoServerClient& client = CVQInfoCenterResource::Instance().Sources().Client();
    const std::string_view infoId = BoundedText(reinterpret_cast<const char*>(item.extra), sizeof item.extra);
    Result<std::string> text = client.CachedInfoContent(item.filePath, infoId, {item.date, item.time});
    if (!text) {
        LogError("%s", text.Reason());
        return {};
    }
    return text->find("<IMG") == std::string::npos ? *text : client.GetHtmlGraph(*text, infoId);
}

void ContentPane::ApplyDisplayMode(ContentMode mode)
{
    m_mode = mode;
    Present();
}

void ContentPane::Present()
{
    m_page = m_mode == ContentMode::Html || (m_mode == ContentMode::Automatic && LooksLikeHtml(m_text));
    if (m_page) {
        const InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
        const PageStyle style{.font = settings.newsFont, .highlight = settings.securityLink};
        m_view.SetPage(SetTxtForIE(m_text, SecuritiesNamedIn(m_text), style));
    } else
        m_view.SetPlainText(m_text);
}

bool ContentPane::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command != quotes::FEED_NOTICE_DONE)
        return CVQWnd::OnVQProcessor(command, argument);
    quotes::ReleaseRequest(m_request);
    // Shown again without asking: the server has answered.
    if (m_item) {
        const InfoItem item = *m_item;
        m_requested = Format("%s@%d+%d", item.filePath.view(), item.textOffset, item.textLength);
        ShowItem(&item);
    }
    return true;
}

}  // namespace tt::info
