/*
 * Wraps two painters as windows: CVQWndPricePan passes its quote, input and drawing to a board
 * painter, and CVQWndPriceTick does the same with a tick painter. OnCreate builds the painter in
 * place, so a window must be created before it is given a quote, input or a draw. The tick window
 * also holds a tick type and a stream. A feed notice leads to TimerReflash, which follows the
 * quote and hands the stream's ticks to the painter, and the next OnDraw shows them.
 */
#include "charts/analysis/api/BoardWindows.h"

#include "chartkernel/api/ChartCommands.h"

namespace tt::charts {
namespace {

constexpr int kUserSettingsBlock = 10, kFirstUserListBlock = 30;

}  // namespace

int CVQWndPricePan::OnCreate()
{
    m_board.emplace(*this);
    // The saved user boards belong to one window id; other windows neither register nor read them.
    // The blocks are registered before the read that fills them.
    if (GetVQWndID() == kUserBoardId) {
        m_userBoards.InitilizeHBD();
        m_userBoards.Register(*this, kUserSettingsBlock, kFirstUserListBlock);
        ReadRegistSaveDataFromFrame();
    }
    return 0;
}

void CVQWndPricePan::SetStockHQ(stock_hq* quote)
{
    m_quote = quote;
    m_board->SetStockHQ(quote);
    Invalidate();
}

void CVQWndPricePan::OnDraw(CDC& dc)
{
    m_board->SetDrawRect(GetClientRect());
    m_board->OnDraw(dc);
}

void CVQWndPricePan::OnSetVQWndDockSize()
{
    // The width comes from the board in each case. The height is the board's own for the
    // fixed-height id and -1 for other windows.
    const CSize size = m_board->CalcPanSize();
    SetDockSize(size.cx, GetVQWndID() == kFixedHeightId ? size.cy : -1);
}

CommandValue CVQWndPricePan::SetVQData(std::string_view command, CommandValue code, CommandValue market)
{
    // A command that comes before OnCreate is dropped. The result tells whether the board exists,
    // not whether it knew the command.
    if (m_board)
        m_board->SetVQData(command, code, market);
    return m_board.has_value();
}

void CVQWndPricePan::OnLButtonDblClk(UINT, CPoint point)
{
    // The second click of a double click on the mark counts as one more press, so quick clicking
    // there does not open the quote list.
    if (m_board->IsOnAttentionMark(point))
        m_board->OnLButtonDown(point);
    else
        ShowQuoteList(0);
}

void CVQWndPricePan::OnRButtonUp(UINT flags, CPoint point)
{
    // The base class opens the host's menu, so it runs when the board has declined the click.
    if (!m_board->OnRButtonUp(point))
        SecurityWnd::OnRButtonUp(flags, point);
}

DropEffect CVQWndPricePan::OnDragDropOver(const DragData& data, CPoint point)
{
    const DropEffect effect = m_board->OnDragDropOver(data, point);
    return effect != DropEffect::None ? effect : SecurityWnd::OnDragDropOver(data, point);
}

void CVQWndPricePan::OnDragDrop(const DragData& data, CPoint point)
{
    // Both get the drop, whoever accepted the drag, so each has to ignore data that is not its
    // own; the base class does so by testing for a security.
    m_board->OnDragDrop(data, point);
    SecurityWnd::OnDragDrop(data, point);
}

int CVQWndPriceTick::OnCreate()
{
    m_painter.emplace(*this, CVQDrawPriceTick::Style::Plain);
    m_painter->SetTickType(m_type);
    RegisterScrollKeys();
    EnableHitTestToolTipInfo();
    return 0;
}

void CVQWndPriceTick::Prefer(TickType type)
{
    constexpr std::array kRanking{TickType::PriceTable, TickType::PriceMap, TickType::Trades, TickType::Detail};
    // Keeps whichever type stands earlier in the ranking: with PriceMap current, a call with
    // Trades changes nothing, while PriceTable takes over. A type not in the ranking yields the
    // end position and loses to a listed one, so at least one of the two must be listed.
    m_type = *std::min(std::ranges::find(kRanking, type), std::ranges::find(kRanking, m_type));
    m_painter->SetTickType(m_type);
    Invalidate();
}

void CVQWndPriceTick::SetStockHQ(stock_hq* quote)
{
    m_quote = quote;
    // The empty span takes the former security's ticks away even when m_history keeps TimerReflash
    // from fetching new ones.
    m_painter->SetStockHQ(quote, {});
    TimerReflash();
}

void CVQWndPriceTick::SetStockTick(std::span<const VQTickData_Packet> ticks)
{
    m_painter->SetStockHQ(m_quote, ticks);
    Invalidate();
}

void CVQWndPriceTick::TimerReflash()
{
    // With m_history set the stream is left alone, and ticks arrive through SetStockTick instead.
    if (m_quote && !m_history) {
        m_stream.Follow(GetSafeHwnd(), *m_quote, TickStream::Kind::Ticks);
        m_painter->SetStockHQ(m_quote, m_stream.Ticks());
    }
    Invalidate();
}

void CVQWndPriceTick::OnDraw(CDC& dc)
{
    m_painter->SetDrawRect(GetClientRect());
    m_painter->OnDraw(dc);
}

CommandValue CVQWndPriceTick::SetVQData(std::string_view command, CommandValue code, CommandValue market)
{
    m_painter->SetVQData(command, code, market);
    return 1;
}

bool CVQWndPriceTick::OnVQProcessor(UINT command, CommandValue argument)
{
    // This notice counts as handled even when the stream does not claim it; the claim just decides
    // on the refresh. Other commands go to the stream first and then to the painter.
    if (command == quotes::FEED_NOTICE_TODAY_STREAMS) {
        if (m_stream.OnNotice(command, quotes::AnswerNotice::From(argument)))
            TimerReflash();
        return true;
    }
    return m_stream.OnNotice(command, quotes::AnswerNotice::From(argument)) || m_painter->OnVQProcessor(command);
}

bool CVQWndPriceTick::OnMouseWheel(UINT, int delta, CPoint)
{
    // The sign of delta alone counts, so a turn of several notches is still one step.
    return m_painter->OnVQProcessor(delta > 0 ? chartkernel::ChartCmd::WheelUp : chartkernel::ChartCmd::WheelDown);
}

bool CVQWndPriceTick::OnDrawToolTipInfo(CDC&, CSize&, std::string& text)
{
    text = m_painter->ToolTipText();
    return false;
}

}  // namespace tt::charts
