#include "info/infocenter/TodayList.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/MineStatus.h"
#include "info/infocenter/SeeMine.h"
#include "info/infocenter/api/InfoCommands.h"
#include "info/infocenter/diary/DiaryFrame.h"
#include "info/infocenter/diary/DiaryIndex.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"

namespace tt::info {

namespace {

constexpr int kTimeWidth = 42;
/// Room after the longest title, in characters; and the list's frame.
constexpr int kTitleMargin = 2, kFrameWidth = 2;
/// The list keeps clear of the chart's point by this much when it opens above it.
constexpr int kPointGap = 20;
/// How far back the diary entries and the items of the information position in the list go.
constexpr int kListDays = 21;

}  // namespace

CVQKrvPrice_MineList::~CVQKrvPrice_MineList()
{
    ReleaseRequests();
}

void CVQKrvPrice_MineList::ShowAt(CPoint at, CWnd& parent, std::string_view code, std::string_view market,
                                  int startDate)
{
    m_today = Clock::Today();
    m_at = at;
    if (GetParent() != &parent)
        SetParent(&parent);
    m_startDate = startDate > 0 && startDate <= m_today ? startDate : m_today;
    m_loadedCode.clear();
    m_loadedMarket.clear();
    m_security.code = code;
    m_security.market = market;
    Refresh();
    ShowWindow(true);
}

void CVQKrvPrice_MineList::LoadSecurityItems(std::string_view code, std::string_view market)
{
    if (code.empty() || market.empty() || (code == m_loadedCode && market == m_loadedMarket))
        return;
    m_loadedCode = code;
    m_loadedMarket = market;
    const auto known = quotes::GetCodeInfo(code, market);
    m_security.code = code;
    m_security.market = market;
    m_security.name = known.code.empty() ? std::string_view{} : known.name.view();
    m_items = known.code.empty() ? std::vector<InfoItem>{} : LoadSecurityLinkItems(m_security, false);
    if (!known.code.empty())
        AddPositionItems(m_items, m_security, {m_startDate, kListDays}, GetSafeHwnd(), m_positionRequest);
    // The user's diary entries on the security join them while the intraday charts mark the diary.
    if (!known.code.empty() && CVQInfoCenterResource::Instance().Settings().chartMarks[IntradayDiary] == 1)
        std::ranges::move(
            LoadDiaryItems(DiaryIndex::Shared(), market, quotes::GetMarketByFlag(market), code, m_startDate, kListDays),
            std::back_inserter(m_items));
    SortInfoItemsByTime(m_items, true);
    if (!known.code.empty() && !CVQInfoCenterResource::Instance().IsSharedDataMode()) {
        m_linkRequest = quotes::RequestTitleFile(GetSafeHwnd(), m_linkRequest, SecurityLinks(m_security));
        m_titleRequest = quotes::RequestTitleFile(GetSafeHwnd(), m_titleRequest, SecurityInfoTitles(m_security));
    }
}

void CVQKrvPrice_MineList::Refresh()
{
    LoadSecurityItems(m_security.code.view(), m_security.market.view());
    m_shown.clear();
    for (const InfoItem& item : m_items) {
        if (item.date >= m_startDate && m_shown.size() < kMostShown)
            m_shown.push_back(item);
    }
    SetListDataPointer(m_shown);
    Place();
}

void CVQKrvPrice_MineList::Place()
{
    // The list is as wide as its longest title, which no scroll bar hides.
    const CFont font = m_listFont.text.Font();
    int titleWidth = 0;
    for (const InfoItem& item : m_shown)
        titleWidth = std::max(titleWidth, font.TextWidth(item.title.view()));
    titleWidth += kTitleMargin * font.Height();
    if (const std::span<VQLISTCTRL_HEAD> heads = GetHeads(); !heads.empty())
        heads.back().width = titleWidth;
    const int width = m_shown.empty() ? 0 : kTimeWidth + titleWidth + kFrameWidth;
    const int height = m_shown.empty() ? 0 : GetHeightForLines(static_cast<int>(m_shown.size()), width);
    const CWnd* parent = GetParent();
    const int bottom = parent ? parent->GetClientRect().bottom : m_at.y + height + kPointGap + 1;
    const int top = m_at.y + height + kPointGap < bottom ? m_at.y : m_at.y - height - kPointGap;
    MoveWindow({m_at.x, top, m_at.x + width, top + height});
}

void CVQKrvPrice_MineList::ReleaseRequests()
{
    quotes::ReleaseRequest(m_linkRequest);
    quotes::ReleaseRequest(m_titleRequest);
    quotes::ReleaseRequest(m_positionRequest);
}

void CVQKrvPrice_MineList::OnShowWindow(bool shown)
{
    if (!shown)
        ReleaseRequests();
    CVQKrvNowCursor_MineList::OnShowWindow(shown);
}

bool CVQKrvPrice_MineList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case RefreshLinks:
        ReleaseRequests();
        (void)LoadSecurityLinkItems(m_security, true);
        m_loadedCode.clear();
        if (CVQWnd_MineStatus* status = CVQInfoCenterResource::Instance().Status())
            status->ForgetRequests();
        Refresh();
        return true;
    case quotes::FEED_NOTICE_DONE:
        // A file of the security arrived: read it again.
        m_loadedCode.clear();
        Refresh();
        return true;
    default: return CVQKrvNowCursor_MineList::OnVQProcessor(command, argument);
    }
}

void CVQKrvPrice_MineList::OnContextMenu(CPoint screenPoint)
{
    if (m_shown.empty())
        return;
    CMenu menu;
    AddOpenItems(menu);
    if (!CVQInfoCenterResource::Instance().IsSharedDataMode()) {
        menu.AddSeparator();
        menu.Add(RefreshLinks, "刷新信息链接(&F)");
    }
    menu.TrackPopupMenu(screenPoint, *this);
}

}  // namespace tt::info
