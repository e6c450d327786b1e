#include "quotes/watchboard/QuoteBoard.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/watchboard/Resource.h"

namespace tt::quotes::watchboard {
namespace {

constexpr int kQuotePeriod = 500;
constexpr int kMinutePeriod = 60'000;
/// A board whose answers stopped this long ago asks for its data again.
constexpr std::int64_t kStaleAfter = 30'000;
/// The strip at the top in which the code box shows, and from which the security can be dragged.
constexpr CRect kCodeStrip{0, 0, 200, 20};
constexpr int kDragStrip = 30;
constexpr CSize kCodeBoxSize{50, 16};

}  // namespace

CVQWnd_MiniMap::CVQWnd_MiniMap() = default;

CVQWnd_MiniMap::~CVQWnd_MiniMap()
{
    CloseChannels();
}

int CVQWnd_MiniMap::OnCreate()
{
    m_codeBoxWindow = CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(charts::kStockCodeEditTemplate), *this);
    m_codeBox = dynamic_cast<charts::StockCodeEdit*>(m_codeBoxWindow.get());
    return 0;
}

void CVQWnd_MiniMap::OnDestroy()
{
    CloseChannels();
    m_codeBoxWindow.reset();
    m_codeBox = nullptr;
}

void CVQWnd_MiniMap::SetSecurity(std::string_view code, std::string_view market)
{
    if (code.empty()) {
        m_security = {};
        m_quote = {};
        m_position = kNoPosition;
        m_trades.Clear();
        CloseChannels();
        KillTimer(kQuoteTimer);
        KillTimer(kMinuteTimer);
        KillTimer(kStaleTimer);
        Invalidate();
        return;
    }
    if (m_security.code.view() != code || m_security.market.view() != market) {
        m_security = {.market = market, .code = code};
        m_quote = {};
        m_position = kNoPosition;
        m_paintedTime = -1;
        m_paintedTrades = -1;
        m_lastNotice = 0;
        m_trades.Clear();
        CloseChannels();
        Refresh();
        SetTimer(kQuoteTimer, kQuotePeriod);
        SetTimer(kMinuteTimer, kMinutePeriod);
        SetTimer(kStaleTimer, kMinutePeriod);
    }
    m_modeIndex = SettleBookMode(BookModeIndex(m_modeCommand), TenLevelData());
    Invalidate();
}

void CVQWnd_MiniMap::SetBookMode(UINT command)
{
    const int index = BookModeIndex(command);
    if (index < 0)
        return;
    m_modeCommand = command;
    m_modeIndex = SettleBookMode(index, TenLevelData());
    Invalidate();
}

// Only the Shanghai and Shenzhen markets send ten levels, and only at Level 2.
bool CVQWnd_MiniMap::TenLevelData() const
{
    const std::string_view market = m_security.market.view();
    if ((market != "SH" && market != "SZ") || !HasQuoteData())
        return false;
    return GetMarketKind(GetMarketByFlag(market)) > 9;
}

bool CVQWnd_MiniMap::Refresh()
{
    if (m_security.code.empty() || !HasQuoteData())
        return false;
    m_position = FillQuoteByCode(m_security.code.view(), m_security.market.view(), &m_quote);
    if (m_position == kNoPosition)
        return false;
    // A board restored at the start is given its security before the feed is connected: it asks for the security's
    // data once it can, or its trades and queues would stay as they were left while the book moves on.
    if (!m_channelsOpen)
        OpenChannels();
    m_trades.Follow(m_position, std::max(m_quote.matchCount, m_quote.tickCount));
    const int trades = static_cast<int>(m_trades.Trades().size());
    const bool moved = m_quote[Field::Time] != m_paintedTime || trades != m_paintedTrades;
    m_paintedTime = m_quote[Field::Time];
    m_paintedTrades = trades;
    return moved;
}

void CVQWnd_MiniMap::OpenChannels()
{
    if (m_position == kNoPosition || !HasQuoteData())
        return;
    const VQStockCode_Packet code = CodeOfQuote(m_quote);
    m_dynRequest = RequestDynData(GetSafeHwnd(), m_dynRequest, code, false);
    m_tradeRequest = RequestTodayMatches(GetSafeHwnd(), m_tradeRequest, code, false);
    // Before the feed is connected nothing is asked; the next refresh tries again.
    m_channelsOpen = m_dynRequest != kNoRequest || m_tradeRequest != kNoRequest;
}

void CVQWnd_MiniMap::CloseChannels()
{
    ReleaseRequest(m_dynRequest);
    ReleaseRequest(m_tradeRequest);
    m_channelsOpen = false;
}

void CVQWnd_MiniMap::OnTimer(UINT id)
{
    if (!IsWindowVisible())
        return;
    switch (id) {
    case kQuoteTimer:
        if (Refresh())
            Invalidate();
        break;
    case kMinuteTimer: Invalidate(); break;
    case kStaleTimer:
        // The service answers each change; a board that heard nothing for a while asks again.
        if (m_lastNotice != 0 && Clock::Ticks() - m_lastNotice >= kStaleAfter) {
            m_lastNotice = Clock::Ticks();
            m_quote = {};
            m_trades.Clear();
            m_position = FillQuoteByCode(m_security.code.view(), m_security.market.view(), &m_quote);
            OpenChannels();
            Invalidate();
        }
        break;
    default: break;
    }
}

bool CVQWnd_MiniMap::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (const int index = BookModeIndex(command); index >= 0) {
        SetBookMode(command);
        if (CVQView* view = GetParentView(); view && view->GetVQDocument())
            view->GetVQDocument()->SetModifiedFlag();
        return true;
    }
    if (IsClassMenuCommand(command)) {
        AddToSelfList(command);
        return true;
    }
    switch (command) {
    case kShowIntraday:
    case kShowKLine: AskView(static_cast<BoardRequest>(command)); return true;
    case charts::CODE_EDIT_TAKEN: TakeTypedCode(); return true;
    case charts::CODE_EDIT_CANCELLED: ShowCodeBox(false); return true;
    case FEED_NOTICE_PARTIAL:
    case FEED_NOTICE_DONE:
        m_lastNotice = Clock::Ticks();
        if (Refresh())
            Invalidate();
        return true;
    case FEED_NOTICE_TODAY_STREAMS:
        if (NoticeIsOf(argument, m_quote) && Refresh())
            Invalidate();
        return true;
    case DATA_NOTIFY_RELOAD: OpenChannels(); return true;
    case FEED_NOTICE_CLOSED:
        // The connection's ids are void: nothing is to be released.
        m_dynRequest = m_tradeRequest = kNoRequest;
        return true;
    default: return CVQWnd::OnVQProcessor(command, argument);
    }
}

void CVQWnd_MiniMap::TakeTypedCode()
{
    if (!m_codeBox)
        return;
    // An empty entry keeps the security; a text that names none says so and stays to be mended.
    if (Trim(m_codeBox->GetWindowText()).empty()) {
        ShowCodeBox(false);
        return;
    }
    const std::optional<SecurityKey> chosen = m_codeBox->GetCurrentStockCode();
    if (!chosen) {
        m_unknownCode = true;
        m_codeBox->GetEdit().SelectAll();
        InvalidateRect(kCodeStrip);
        return;
    }
    ShowCodeBox(false);
    SetSecurity(chosen->code.view(), chosen->market.view());
}

bool CVQWnd_MiniMap::PreTranslateMessage(MSG& message)
{
    // The keys that the box's drop-down, when it is open, has not taken already.
    if (!m_codeBoxWindow || !m_codeBoxWindow->IsWindowVisible())
        return false;
    if (message.IsKeyDown(VK_RETURN))
        TakeTypedCode();
    else if (message.IsKeyDown(VK_ESCAPE))
        ShowCodeBox(false);
    else
        return false;
    return true;
}

void CVQWnd_MiniMap::ShowCodeBox(bool show)
{
    if (!m_codeBoxWindow || m_codeBoxWindow->IsWindowVisible() == show)
        return;
    if (show) {
        const CRect client = GetClientRect();
        m_codeBoxWindow->MoveWindow(CRect::At({client.right - kCodeBoxSize.cx - 2, 3}, kCodeBoxSize));
    }
    m_codeBoxWindow->ShowWindow(show);
    m_unknownCode = false;
    InvalidateRect(kCodeStrip);
}

void CVQWnd_MiniMap::OnMouseMove(UINT, CPoint point)
{
    // The box stays while it has the keyboard, so that a code can be typed with the pointer elsewhere.
    if (kCodeStrip.PtInRect(point))
        ShowCodeBox(true);
}

void CVQWnd_MiniMap::OnLButtonDblClk(UINT, CPoint)
{
    AskView(kShowIntraday);
}

void CVQWnd_MiniMap::AskView(BoardRequest request)
{
    if (m_position == kNoPosition)
        return;
    if (CVQView* view = GetParentView())
        view->OnVQProcessor(request, &m_quote);
}

void CVQWnd_MiniMap::AddToSelfList(UINT command)
{
    RunClassMenuCommand(command, std::span(&m_menuStock, 1));
}

void CVQWnd_MiniMap::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    if (!m_security.code.empty() && HasQuoteData()) {
        m_menuStock = GetCodeInfo(m_security.code.view(), m_security.market.view());
        BuildSelfMenu(menu.AddPopup(Format("%s 加入到自选", m_security.code)), SelfMenu::AddTo);
        menu.Add(kShowIntraday, "转到分时图");
        menu.Add(kShowKLine, "转到K线图");
        menu.AddSeparator();
    }
    const bool tenLevels = TenLevelData();
    for (const BookMode& mode : kBookModes) {
        if (mode.depth == 5 || tenLevels)
            menu.Add(mode.command, mode.text).Radio(mode.command == kBookModes[m_modeIndex].command);
    }
    menu.TrackPopupMenu(screenPoint, *this);
}

void CVQWnd_MiniMap::OnDrag(CPoint pressPoint)
{
    if (pressPoint.y >= kDragStrip || m_security.code.empty())
        return;
    DragDropEnter(kDragStock, Format("%s %s", m_security.code, m_quote.name),
                  GetCodeInfo(m_security.code.view(), m_security.market.view()));
}

DropEffect CVQWnd_MiniMap::OnDragDropOver(const DragData& data, CPoint)
{
    const bool fromHere = FromHandle(data.source) == this;
    return !fromHere && data.As<VQLPARAM_STOCKCODE>(kDragStock) ? DropEffect::Accept : DropEffect::None;
}

void CVQWnd_MiniMap::OnDragDrop(const DragData& data, CPoint)
{
    if (FromHandle(data.source) == this)
        return;
    if (const auto* security = data.As<VQLPARAM_STOCKCODE>(kDragStock))
        SetSecurity(security->code.view(), security->market.view());
}

}  // namespace tt::quotes::watchboard
