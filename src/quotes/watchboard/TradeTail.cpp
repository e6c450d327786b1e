#include "quotes/watchboard/TradeTail.h"

#include "quotes/hub/api/History.h"

namespace tt::quotes::watchboard {

// Where the pages lie on disk, nothing is read: they are read in behind the window, which follows once told.
TradeTail::TradeTail()
    : m_read([](StockPosition position, int first, int count) {
          return TodayStreamOnDisk(position, StreamKind::Matches, first)
                     ? std::vector<VQTickData_Packet>()
                     : GetTodayMatchesWindow(position, first, count);
      })
{
}

void TradeTail::Clear()
{
    m_position = kNoPosition;
    m_trades.clear();
}

void TradeTail::Follow(StockPosition position, int count)
{
    if (position != m_position || count < static_cast<int>(m_trades.size())) {
        m_trades.clear();
        m_position = position;
    }
    const int held = static_cast<int>(m_trades.size());
    if (position == kNoPosition || count <= held)
        return;
    const std::vector<VQTickData_Packet> added = m_read(position, held, count - held);
    m_trades.insert(m_trades.end(), added.begin(), added.end());
}

}  // namespace tt::quotes::watchboard
