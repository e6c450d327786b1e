/*
 * Formats a login record into text once and paints it from there: SetCertData stores the server,
 * the user and a line for each market whose count is not 0, then invalidates the view, and OnDraw
 * reads only those strings.
 */
#include "quotes/hub/feed/relay/ViewHqCert.h"

#include "frameworkapi/ui/DC.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kFontHeight = 16, kLineHeight = 20, kMargin = 8;

}  // namespace

void CVQViewHqCert::SetCertData(const ReceiveSettings& connection, const feed::VQTELEPACKET_HQRESOURCE_LOGIN& login)
{
    m_server = Format("%s : %d", connection.server.host, connection.server.port);
    m_user = connection.user;
    m_markets.clear();
    const ByteView levels = BytesOf(login).subspan(offsetof(feed::VQTELEPACKET_HQRESOURCE_LOGIN, relayedLevels));
    for (int market = 0; market < kMarketCount; ++market) {
        if (const int count = login.relayedCounts[market]; count != 0)
            m_markets.push_back(Format("%s%d: %d", Engine().GetExchangeFileFlag(market), levels[market], count));
    }
    Invalidate();
}

void CVQViewHqCert::OnDraw(CDC& dc)
{
    CRect area = GetClientRect();
    // The band is 8 + 2 * 20 + 8 = 56 high. CutTop takes it off area, so area.top below is where
    // the list begins.
    dc.FillSolidRect(area.CutTop(kMargin + 2 * kLineHeight + kMargin), COLOR_BTNFACE);
    dc.FillSolidRect(area, Color::White);
    dc.SetTextColor(COLOR_BTNTEXT);
    dc.SelectObject(CFont(kFontHeight));
    dc.TextOut(kMargin, kMargin, Format(FeedText("行情服务器: %s"), m_server));
    dc.TextOut(kMargin, kMargin + kLineHeight, Format(FeedText("    用户名: %s"), m_user));
    // y grows before each line, which leaves the row at area.top + 8 free for the bold heading
    // drawn last.
    int y = area.top + kMargin;
    for (const std::string& line : m_markets)
        dc.TextOut(2 * kMargin, y += kLineHeight, line);
    dc.SelectObject(CFont(kFontHeight, FontStyle::Bold));
    dc.TextOut(kMargin, area.top + kMargin, FeedText("正在转送行情:"));
}

}  // namespace tt::quotes
