#include "info/infocenter/TodayList.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Application.h"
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
/// Where the securities' link files lie among the information files (upper case).
constexpr std::string_view kLinkFolder = "\\BASEDATA\\INFO\\LINK_";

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

void CVQKrvPrice_MineList::LoadSecurityItems(std::string_view code, std::string_view market, bool remove)
{
    if (code.empty() || market.empty() || (code == m_loadedCode && market == m_loadedMarket))
        return;
    m_loadedCode = code;
    m_loadedMarket = market;
    const auto known = quotes::GetCodeInfo(code, market);
    m_security.code = code;
    m_security.market = market;
    m_security.name = known.code.empty() ? std::string_view{} : known.name.view();
    if (const std::string of = Format("%s%s", market, code); std::exchange(m_itemsOf, of) != of)
        m_items.clear();
    if (known.code.empty()) {
        m_items.clear();
        m_itemsRead = 0;
        return;
    }
    // The list stays empty until the files come again.
    if (remove) {
        m_items.clear();
        m_removal.Ask({SecurityLinks(m_security)});
    }
    static std::uint64_t reads = 0;
    m_itemsRead = ++reads;
    if (!m_reader)
        m_reader = std::make_unique<ReadBehind>();
    m_reader->Run(
        [list = WndRef(this), number = m_itemsRead, security = m_security, removal = m_removal.Carried(),
         position = CVQInfoCenterResource::Instance().LinkInfoReader(m_security, {m_startDate, kListDays}, true)] {
            // Deleted first, the refreshed security's link file reads nothing: its list shows what its information
            // titles, the position and the diary give until the file comes again.
            if (removal)
                removal->Make();
            auto read = std::make_shared<SecurityItemsRead>(ReadSecurityItems(security, position));
            PostToUiThread([list, number, read] {
                if (list && list->m_itemsRead == number)
                    list->TakeSecurityItems(std::move(*read));
            });
        });
}

void CVQKrvPrice_MineList::TakeSecurityItems(SecurityItemsRead read)
{
    m_itemsRead = 0;
    m_items = std::move(read.items);
    // The user's diary entries on the security join them while the intraday charts mark the diary.
    if (CVQInfoCenterResource::Instance().Settings().chartMarks[IntradayDiary] == 1)
        std::ranges::move(LoadDiaryItems(DiaryIndex::Shared(), m_security.market.view(),
                                         quotes::GetMarketByFlag(m_security.market.view()), m_security.code.view(),
                                         m_startDate, kListDays),
                          std::back_inserter(m_items));
    SortInfoItemsByTime(m_items, true);
    ShowItems();
    // Once the files are in memory: a request looks its file up and reads it where it is made.
    m_requests.Ask(GetSafeHwnd(), m_security, read);
}

void CVQKrvPrice_MineList::Refresh()
{
    LoadSecurityItems(m_security.code.view(), m_security.market.view());
    ShowItems();
}

void CVQKrvPrice_MineList::ShowItems()
{
    // Read again, the list keeps its cursor on the item that it is on.
    const InfoItem* cursor = GetSelectedData<InfoItem>();
    const std::optional<InfoItem> kept = cursor ? std::optional(*cursor) : std::nullopt;
    m_shown.clear();
    for (const InfoItem& item : m_items) {
        if (item.date >= m_startDate && m_shown.size() < kMostShown)
            m_shown.push_back(item);
    }
    SetListDataPointer(m_shown);
    const auto found =
        std::ranges::find_if(m_shown, [&](const InfoItem& item) { return kept && SameListedItem(item, *kept); });
    if (found != m_shown.end())
        SetCursorLine(GetListRecord(static_cast<int>(found - m_shown.begin())), false);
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
    m_requests.Release();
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
        // The security's files are deleted and read again, behind the window.
        ReleaseRequests();
        m_loadedCode.clear();
        if (CVQWnd_MineStatus* status = CVQInfoCenterResource::Instance().Status())
            status->ForgetRequests();
        LoadSecurityItems(m_security.code.view(), m_security.market.view(), true);
        ShowItems();
        return true;
    case quotes::FEED_NOTICE_DONE:
        if (Counts(quotes::AnswerNotice::From(argument))) {
            // A file of the security arrived: read it again.
            m_loadedCode.clear();
            Refresh();
        }
        return true;
    default: return CVQKrvNowCursor_MineList::OnVQProcessor(command, argument);
    }
}

bool CVQKrvPrice_MineList::Counts(const quotes::AnswerNotice* notice) const
{
    if (!m_requests.Answers(notice))
        return false;
    // The links' title file comes in parts: the list is read again once the last has been merged.
    return notice->complete || ToUpper(notice->text).find(kLinkFolder) == std::string::npos;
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
