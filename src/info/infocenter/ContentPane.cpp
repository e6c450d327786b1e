#include "info/infocenter/ContentPane.h"

#include "base/Format.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "quotes/hub/api/FeedCommands.h"

namespace tt::info {

namespace {

constexpr std::string_view kPageMarks[] = {"&nbsp;",  "<title>", "<tr>", "<TR>",     "</FONT>",
                                           "</font>", "<IMG",    "</P>", "<A href=", "<STRONG>"};

/// A plain text as a page: its lines kept, its markup characters shown as they are.
std::string TextPage(std::string_view text)
{
    std::string page = "<pre style=\"white-space: pre-wrap\">";
    page.reserve(text.size() + text.size() / 8 + 64);
    for (const char byte : text) {
        switch (byte) {
        case '<': page += "&lt;"; break;
        case '>': page += "&gt;"; break;
        case '&': page += "&amp;"; break;
        default: page += byte;
        }
    }
    return page + "</pre>";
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
    if (m_item) {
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

void ContentPane::SetMode(ContentMode mode)
{
    m_mode = mode;
    Present();
}

void ContentPane::Present()
{
    m_page = m_mode == ContentMode::Html || (m_mode == ContentMode::Automatic && LooksLikeHtml(m_text));
    if (m_page)
        m_view.SetPage(LooksLikeHtml(m_text) ? m_text : TextPage(m_text));
    else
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
