/*
 * Lays out the strategy desk's five panes, links them with callbacks, and shows the engine's
 * messages and notices. The windows register their handles as observers, and OnTradeNotify then
 * picks by event code what to reread or show. A notice's text takes two steps: LoadStrategyContent
 * asks for it, and a later content event makes the window read GetNotice. The desk and the message
 * list both answer that event, so each first checks that the content is the one it waits for. The
 * timer asks for pending notices one at a time, and a confirmed one is uploaded as a usage record.
 */
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/orderpricing/api/PriceModes.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"

#include <set>

namespace tt::strategy::desk {
namespace {

// An identifier, not a duration: the period in milliseconds is the next constant.
constexpr UINT kNoticeTimer = 1000;
constexpr int kNoticePeriod = 2000;
constexpr int kGap = 3, kLeftColumn = 300, kBottomBand = 305;
// COLORREF keeps blue in the high byte: 0xEFBD9C is red 9C, green BD and blue EF, a light blue.
constexpr COLORREF kDeskBack = 0xEFBD9C, kPaneBack = 0xFF7D6E, kCaptionTop = 0xFFF2E9, kCaptionBottom = 0xFFECE0;
/// A message cell: a card of up to four lines, with an age for the last ten days.
constexpr COLORREF kMessageCard = 0xF8F4EF, kMessageCardFrame = 0xF6CFB5;
// kMessageLineHeight is the height of a whole list row, not of a text line; up to kMessageLines
// text lines share it.
constexpr int kMessageColumnWidth = 288, kMessageLineHeight = 60, kMessageLines = 4, kMessageTipDelay = 500;
constexpr int kRecentDays = 10, kTabColumns = 4;

// The same numbers are the tab items' ids and the argument of ShowPage, so one value selects both
// the tab and its page.
enum ExtendTab : int { TAB_STATUS = 4000, TAB_DETAIL = 4001, TAB_SELF = 4002 };

CRect Box(int x, int y, int width, int height)
{
    return {x, y, x + width, y + height};
}

/// A message's identity and time, as `format` ("%s %d %02d:%02d:%02d" and the like) arranges them.
std::string MessageCaption(std::string_view format, const STRATEGYHEAD& message)
{
    // The time is packed as HHMMSS: 93005 splits into 9, 30 and 5. The format must take the id as
    // text and then four integers, in this order.
    const int time = message.updateTime;
    return Format(format, message.id.view(), message.updateDate, time / 10000, time % 10000 / 100, time % 100);
}

void DrawCaptionBand(CDC& dc, const CRect& client)
{
    CVQDraw::draw_GradientFillNS(dc, {client.left + 1, client.top + 1, client.right - 1, client.top + 21}, kCaptionTop,
                                 kCaptionBottom);
}

}  // namespace

strategyfetch::Rqt_sps_used_info UsageRecord(const strategyfetch::Rqt_stra_id& strategy, StrategyAccounts& accounts)
{
    const DateTime now = Clock::Now();
    strategyfetch::Rqt_sps_used_info record;
    record.strategy = strategy;
    // Widened before the multiplication, which would overflow 32 bits: date 20240315 and time
    // 93005 give 20240315093005.
    record.stamp = std::int64_t{now.date} * 1000000 + now.time;
    // The account's customer number is a 16-byte field; the record's wider one takes it whole and no more.
    if (const auto account = accounts.GetCurAcctInfo())
        record.account = account->szAcctText2.view();
    return record;
}

// --- Main window ---

void CVQWnd_StrategyDesk::CreateCtrl()
{
    for (CVQWnd* pane : std::initializer_list<CVQWnd*>{&m_strategies, &m_messages, &m_open, &m_close, &m_extend}) {
        pane->Create({}, this);
        pane->Show();
    }
    // The panes do not know one another; the desk passes their requests on to the extension pane,
    // which has been created by now.
    m_close.showOrders = [this] { m_extend.ShowOrderDetail(); };
    m_open.onAccountChanged = [this] { m_extend.FollowEngineAccount(); };
    m_extend.FollowEngineAccount();
    StrategyMgr& strategies = m_desk.strategies;
    // Registered before the notices are read below, so that those arriving later are still
    // announced by an event.
    strategies.RegObserver(GetSafeHwnd());
    // The link may have brought the notices before the desk was first shown.
    m_notices.Take(strategies.GetNotifications());
    SetTimer(kNoticeTimer, kNoticePeriod);
}

// The area passed in is ignored: the panes are placed over the whole client rectangle.
void CVQWnd_StrategyDesk::ResetCtrlPos(const CRect&)
{
    const CRect client = GetClientRect();
    const int width = client.Width(), height = client.Height();
    // The two right-hand panes share what the bottom band and the gaps leave. At height 917 half
    // is 300: the opening pane takes 3 to 303, the closing pane 306 to 608 and the extension 611
    // to 916, so 3 pixels stay between neighbours. A change to the 12 here must go with the
    // offsets 2 and 11 below.
    const int half = (height - kBottomBand - 12) / 2;
    const int right = kLeftColumn + 2 * kGap, rightWidth = width - right - kGap;
    m_strategies.MoveWindow(Box(kGap, kGap, kLeftColumn, height - kBottomBand - 2 * kGap));
    m_messages.MoveWindow(Box(kGap, height - kBottomBand - kGap, kLeftColumn, kBottomBand));
    m_open.MoveWindow(Box(right, kGap, rightWidth, half));
    m_close.MoveWindow(Box(right, 2 * kGap + half, rightWidth, half + 2));
    m_extend.MoveWindow(Box(right, 11 + 2 * half, rightWidth, kBottomBand));
}

void CVQWnd_StrategyDesk::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), kDeskBack);
}

void CVQWnd_StrategyDesk::OnTradeNotify(WPARAM event, LPARAM)
{
    if (event == STRATEGY_EVENT_NOTIFICATIONS)
        m_notices.Take(m_desk.strategies.GetNotifications());
    else if (event == STRATEGY_EVENT_NOTICE_CONTENT)
        ShowNoticeContent();
}

void CVQWnd_StrategyDesk::OnTimer(UINT id)
{
    // The id is tested first, so another timer's tick does not touch the flag. A notice tick that
    // comes while an earlier one is still being handled returns here, and the outer call clears
    // the flag at its end.
    if (id != kNoticeTimer || std::exchange(m_inTimer, true))
        return;
    StrategyMgr& strategies = m_desk.strategies;
    const bool linkUp = strategies.GetLinkState() == LINK_UP;
    const auto notice =
        IsWindowVisible() ? m_notices.Next(Clock::Ticks(), linkUp) : m_notices.Resume(Clock::Ticks(), linkUp);
    if (notice) {
        // The notice is marked when its content is asked for, before the text has come or the user
        // has confirmed it.
        strategies.MarkNoticesShown(std::span(&*notice, 1));
        strategies.LoadStrategyContent(*notice, true);
    }
    m_inTimer = false;
}

namespace {

/// "免责声明": a notification's text, which the user confirms; neither Escape nor the close box ends it.
class CVQDialog_ShowNotifyInfo : public CVQDialog {
public:
    explicit CVQDialog_ShowNotifyInfo(std::string text) : CVQDialog("免责声明"), m_text(std::move(text))
    {
        SetButtons("确定", {});
    }

protected:
    void OnInitDialog(Form& form) override { form.Row().TextBox(&m_text, {420, 260}).ReadOnly(); }
    bool OnCancel() override { return false; }

private:
    // The text box holds a pointer to this member, so the text must live as long as the dialog.
    std::string m_text;
};

}  // namespace

void CVQWnd_StrategyDesk::ShowNoticeContent()
{
    // Held by value: the modal box runs a message loop in which other content may arrive, and the
    // record must name the notice whose text was shown.
    const StrategyMgr::Notice notice = m_desk.strategies.GetNotice();
    // The content event also follows a double click in the message list; an id that Arrived does
    // not accept opens no disclaimer here.
    if (notice.id.id.empty() || !m_notices.Arrived(notice.id))
        return;
    CVQDialog_ShowNotifyInfo disclaimer(notice.text);
    if (disclaimer.DoModal(this) == IDOK) {
        // Built after the box has closed, so the stamp is the time of the confirmation. Without it
        // nothing is uploaded.
        const strategyfetch::Rqt_sps_used_info record = UsageRecord(notice.id, m_desk.accounts);
        m_desk.strategies.UploadUsedInfo(std::span(&record, 1));
    }
}

// --- Extension pane ---

void StrategyDetailTabs::CreateCtrl()
{
    for (CVQWnd* pane : std::initializer_list<CVQWnd*>{&m_status, &m_detail, &m_self})
        pane->Create({}, this);
    // The detail page is handed the accounts that the ticket on the third tab follows, so both
    // work with the same ones.
    m_detail.UseChaseAccounts(m_self.Accounts());
    m_status.showOrders = [this] { ShowOrderDetail(); };
    m_tabBar.AddTabItem({.text = "    策略状态    ", .id = TAB_STATUS});
    m_tabBar.AddTabItem({.text = " 策略委托明细 ", .id = TAB_DETAIL});
    m_tabBar.AddTabItem({.text = " 账户自助交易 ", .id = TAB_SELF});
    ShowPage(TAB_STATUS);
    // Registered last, because the notification handler switches to a page and resets it, which
    // needs the pages to exist.
    m_desk.positions.RegObserver(GetSafeHwnd());
}

void StrategyDetailTabs::ResetCtrlPos(const CRect& area)
{
    // Hidden pages are placed as well, so switching tabs needs no new layout.
    CRect pages = area;
    pages.CutTop(kTabBarHeight);
    m_status.MoveWindow(pages);
    m_detail.MoveWindow(pages);
    m_self.MoveWindow(pages);
}

// Each page compares its own id with the argument, so exactly one is visible for the three ids of
// ExtendTab; another number would hide them all.
void StrategyDetailTabs::ShowPage(int page)
{
    m_tab = page;
    m_tabBar.SetCurSelTo(page);
    m_status.Show(page == TAB_STATUS);
    m_detail.Show(page == TAB_DETAIL);
    // The ticket learns of logins by itself, perhaps after the engine: it is told the account again when shown.
    if (page == TAB_SELF)
        FollowEngineAccount();
    m_self.Show(page == TAB_SELF);
    Invalidate();
}

// Reached from the closing pane, the status page and the engine's events. The reset also takes
// place when the detail tab is already the one shown.
void StrategyDetailTabs::ShowOrderDetail()
{
    ShowPage(TAB_DETAIL);
    m_detail.Reset();
}

void StrategyDetailTabs::OnTradeNotify(WPARAM event, LPARAM)
{
    if (event == STRATEGY_EVENT_TL_OPENED || event == STRATEGY_EVENT_TL_CLOSING)
        ShowOrderDetail();
}

// --- Messages and the link ---

std::string MessageAgePrefix(int date, int time, int today)
{
    // The seconds are dropped: 93005 gives 9 and 30, shown as [09:30] for a message of today.
    const int hour = time / 10000, minute = time % 10000 / 100;
    if (date > today)
        return Format("[%d %02d:%02d]", date, hour, minute);
    if (date == today)
        return Format("[%02d:%02d]", hour, minute);
    // Dates are YYYYMMDD numbers and cannot be subtracted: from 20240301 to 20240229 is one day,
    // yet the numbers differ by 72. The loop therefore steps back through the calendar.
    for (int days = 1; days <= kRecentDays; ++days)
        if (AddDays(today, -days) == date)
            return Format("[%d天前]", days);
    // Everything older ends here too, so the ten means ten days or more.
    return Format("[%d天前]", kRecentDays);
}

// Breaks a message into lines of at most `columns` bytes without splitting a character, and marks
// text left over with dots. The text ends at its first NUL or at the end of the view.
std::vector<std::string> MessageCellLines(std::string_view text, int columns, int most)
{
    std::vector<std::string> lines;
    std::size_t position = 0;
    const auto textEnds = [&] { return position >= text.size() || text[position] == '\0'; };
    // Runs to one line beyond `most`, which is how the code below learns that text was left over:
    // with most 4 a fifth line is begun and then dropped.
    while (!textEnds() && std::cmp_less_equal(lines.size(), most)) {
        std::string& line = lines.emplace_back();
        for (int column = 0; !textEnds() && text[position] != '\r' && text[position] != '\n';) {
            const std::size_t length = CharLength(text, position);
            const bool tab = text[position] == '\t';
            // A tab fills up to the next multiple of four: at column 5 it is 3 spaces wide. Other
            // characters count their bytes, so a two-byte character takes two columns.
            const int width = tab ? kTabColumns - column % kTabColumns : static_cast<int>(length);
            // The first character of a line is taken even when wider than the line; otherwise the
            // position would never advance. With 5 columns, two two-byte characters fill 4 and the
            // third starts the next line.
            if (column > 0 && column + width > columns)
                break;
            line +=
                tab ? std::string(static_cast<std::size_t>(width), ' ') : std::string(text.substr(position, length));
            column += width;
            position += length;
        }
        // A line end closes its line and is not shown; CR LF is one end.
        if (!textEnds() && text[position] == '\r')
            ++position;
        if (!textEnds() && text[position] == '\n')
            ++position;
    }
    if (std::cmp_greater(lines.size(), most)) {
        // `most` can be zero or negative for a very low cell; the clamp keeps the cast from
        // wrapping to a huge size, and no line is returned.
        lines.resize(static_cast<std::size_t>(std::max(most, 0)));
        if (!lines.empty()) {
            // The dots take the last three bytes, or four where three would cut a character in half.
            std::string& last = lines.back();
            // Five two-byte characters make 10 bytes: the limit of 7 falls inside the fourth, so 6
            // bytes are kept and four dots bring the line back to 10. A line of under three bytes
            // becomes three dots.
            const std::size_t kept = CutText(last, last.size() >= 3 ? last.size() - 3 : 0).size();
            last = last.substr(0, kept) + std::string(std::max<std::size_t>(last.size() - kept, 3), '.');
        }
    }
    return lines;
}

int CList_ShowMsg::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    const std::vector<ListColumn<STRATEGYHEAD>> columns = {
        {"资讯信息", kMessageColumnWidth, [](const STRATEGYHEAD& head) { return head.text.view(); }},
    };
    SetHeadDef(columns);
    // Refill sets the order, newest first, and the user may not change it.
    EnableSort(false);
    SetListStyle(0);
    SetMinLineHeight(kMessageLineHeight);
    SetScroll(ScrollMode::Auto, ScrollMode::Never);
    SetListColor(Color::White, Color::White);
    // The cursor's colours equal the background, so no selection shows; the cursor line still
    // tells ShowNoticeContent which notice was chosen.
    SetCursorColor(Color::White, Color::White);
    m_desk.strategies.RegObserver(GetSafeHwnd());
    Refill();
    return 0;
}

void CList_ShowMsg::Refill()
{
    StrategyMgr& strategies = m_desk.strategies;
    // Messages are put in before notifications, and the stable sort keeps that order where their
    // keys are equal.
    std::vector<STRATEGYHEAD> rows = strategies.GetMessages();
    std::ranges::move(strategies.GetNotifications(), std::back_inserter(rows));
    // The engine's key leads with the sort number and then the date and time, so the newest come first.
    std::ranges::stable_sort(rows, std::greater{}, [](const STRATEGYHEAD& head) { return head.sortKey.view(); });
    SetListData(std::move(rows));
    m_today = Clock::Today();
}

void CList_ShowMsg::OnTradeNotify(WPARAM event, LPARAM)
{
    if (event == STRATEGY_EVENT_MESSAGES || event == STRATEGY_EVENT_NOTIFICATIONS)
        Refill();
    else if (event == STRATEGY_EVENT_NOTICE_CONTENT)
        ShowNoticeContent();
}

void CList_ShowMsg::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int, ListCell& cell)
{
    if (head.id != kLineNumberId)
        cell.draw = CellDraw::Owner;
}

void CList_ShowMsg::OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell)
{
    const STRATEGYHEAD* message = GetItemData<STRATEGYHEAD>(cell.line);
    if (!message)
        return;
    // Columns count bytes: a four-byte sample gives the width of four of them.
    const int unit = std::max(dc.TextWidth("宋体"), 1), lineHeight = dc.TextHeight(), pitch = lineHeight + 2;
    // Only full groups of four columns count, less one column to spare: a cell 288 wide with a
    // sample 24 wide gives 286 / 24 = 11 groups, hence 43 columns.
    const int columns = rect.Width() > 0 ? (rect.Width() - 2) / unit * 4 - 1 : 999;
    // A row 60 high with text 12 high has a pitch of 14, and 58 / 14 gives the full four lines;
    // larger text gets fewer.
    const int most = std::min(kMessageLines, (rect.Height() - 2) / pitch);
    const std::string text = MessageAgePrefix(message->updateDate, message->updateTime, m_today) + message->text.str();

    // The strips left white at the right and below set the cards apart.
    const CRect card{rect.left, rect.top, rect.right - 15, rect.bottom - 12};
    dc.FillSolidRect(rect, Color::White);
    dc.FillSolidRect(card, kMessageCard);
    int band = 0;
    for (const std::string& line : MessageCellLines(text, columns, most)) {
        const CRect clip{rect.left + 1, rect.top + 1 + band * pitch, rect.right - 1, rect.top + 1 + (band + 1) * pitch};
        dc.Clipped(clip).TextOut(rect.left + 2, rect.top + 2 + band * pitch, line);
        ++band;
    }
    // Drawn last, so that the text cannot cover the frame.
    dc.FrameRect(card, kMessageCardFrame);
}

void CList_ShowMsg::OnLButtonDblClkOnListRecord(int line)
{
    const STRATEGYHEAD* message = GetItemData<STRATEGYHEAD>(line);
    if (!message)
        return;
    // A message carries its whole text in the row and is shown at once; a notification's content
    // has to be fetched first.
    if (message->kind == STRATEGY_KIND_MESSAGE) {
        const STRATEGYHEAD shown = *message;  // the list may refill while the box is open
        VQMessageBox(this, shown.text.view(), MessageCaption("资讯信息-%s %d %02d:%02d:%02d", shown));
        return;
    }
    m_desk.strategies.LoadStrategyContent({message->id, message->secondId}, true);
    // Remembers that the user asked, so that ShowNoticeContent opens a box when the content event
    // comes and ignores events that the desk's own requests cause.
    m_showContent = true;
}

void CList_ShowMsg::ShowNoticeContent()
{
    // Cleared before the checks below, so one double click opens at most one box.
    if (!std::exchange(m_showContent, false))
        return;
    // The cursor may have moved since the double click; the ids compared below then differ and
    // nothing is shown.
    const STRATEGYHEAD* message = GetItemData<STRATEGYHEAD>(GetCursorLine());
    if (!message)
        return;
    const STRATEGYHEAD chosen = *message;
    const StrategyMgr::Notice notice = m_desk.strategies.GetNotice();
    // Another notice's content, such as one that the desk asked for, is not this line's.
    if (notice.text.empty() || notice.id.id.view() != chosen.id.view() ||
        notice.id.secondId.view() != chosen.secondId.view())
        return;
    VQMessageBox(this, notice.text, MessageCaption("资讯信息-%s %d %02d:%02d:%02d", chosen), 0);
}

void CList_ShowMsg::OnMouseMove(UINT flags, CPoint point)
{
    CVQList_Base::OnMouseMove(flags, point);
    const int line = GetRecordFromPoint(point);
    // The tip gives the whole text, of which the cell may show only the first lines. A point
    // without a message sets no tip.
    if (const STRATEGYHEAD* message = GetItemData<STRATEGYHEAD>(line))
        SetToolTipInfo(
            GetItemRect(line),
            Format("#Title#%s#Title#%s", MessageCaption("%s %d %02d:%02d:%02d", *message), message->text.view()),
            kMessageTipDelay);
}

void CVQWnd_MessageInfo::CreateCtrl()
{
    m_group.AddLabel("资讯信息").SetFont({13, 1});
    m_messages.Create({}, this);
    m_messages.Show();
}

void CVQWnd_MessageInfo::ResetCtrlPos(const CRect& area)
{
    // The top margin of 30 keeps the list clear of the caption band, which ends 21 pixels down.
    m_messages.MoveWindow({area.left + 10, area.top + 30, area.right - 8, area.bottom - 10});
}

void CVQWnd_MessageInfo::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, trading::TradeColor::Background);
    DrawCaptionBand(dc, client);
    dc.TextOut(client.left + 6, client.top + 4, "资讯信息", 0);
    m_group.OnDraw(dc);
    dc.FrameRect(client, trading::TradeColor::Frame);
}

// Returns true only when a new address was handed to the accounts; cancelling leaves the server
// setting as it was.
bool RunServerAddressDialog(CWnd* owner, StrategyAccounts& accounts)
{
    // It opens on the server in use, so that a user who changes only the port need not know the address.
    std::string host, port;
    if (const auto inUse = accounts.GetStrategyServerAddr(); inUse && !inUse->strategyHost.empty()) {
        host = inUse->strategyHost.str();
        port = std::to_string(inUse->strategyPort);
    }
    CVQDialog dialog("连接设置", [&](Form& form) {
        form.Row().Label("自设策略服务器连接");
        form.Row("IP地址").Edit(&host, 64);
        form.Row("端口").Edit(&port, 5);
    });
    bool changed = false;
    dialog.onValidate = [&] {
        const auto number = ParseInt(Trim(port));
        // The port is dereferenced only once it is known to be a number. Blank hosts and ports
        // such as 0, 65536 or abc are refused, and returning false keeps the dialog open for
        // correction.
        if (Trim(host).empty() || !number || *number <= 0 || *number > 65535) {
            VQMessageBox(&dialog, "IP地址或者端口没输入，请重新输入！", "错误", MB_ICONERROR);
            return false;
        }
        accounts.SetStrategyServerAddr(Trim(host), static_cast<int>(*number));
        changed = true;
        return true;
    };
    dialog.DoModal(owner);
    return changed;
}

}  // namespace tt::strategy::desk
