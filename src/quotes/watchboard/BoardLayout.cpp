#include "quotes/watchboard/BoardLayout.h"

#include <algorithm>

namespace tt::quotes::watchboard {
namespace {

constexpr int kTitleHeight = 20;
constexpr int kFigureRows = 10;
constexpr int kQueueLines = 15;
/// The queues never come closer to the title than this, whatever the room.
constexpr int kAboveQueues = 27;
constexpr int kMargin = 2;

}  // namespace

BoardLayout PlaceBoardAreas(const CRect& client, int lineHeight, int depth, bool withFigures)
{
    BoardLayout layout;
    const int line = std::max(1, lineHeight);
    layout.title = {client.left, client.top, client.right, client.top + kTitleHeight};
    const int bookRoom = std::max(0, client.bottom - layout.title.bottom - 2 * kMargin);
    const int rowsThatFit = bookRoom / line;
    // With ten levels each side has one more row for what lies beyond them; those go first when the board is low.
    layout.beyondRows = depth == 10 && rowsThatFit >= 22;
    layout.levels = std::min(depth, rowsThatFit / 2);
    const int bookRows = 2 * layout.levels + (layout.beyondRows ? 2 : 0);
    layout.book = {client.left, client.bottom - bookRows * line - 2 * kMargin, client.right, client.bottom};
    const int queueTop = std::max(layout.title.bottom + kAboveQueues, layout.book.top - kQueueLines * line);
    layout.queues = {client.left, std::min(queueTop, layout.book.top), client.right, layout.book.top};
    int top = layout.title.bottom;
    if (withFigures) {
        const int figuresBottom = std::min(top + kFigureRows * line + kMargin, layout.queues.top);
        layout.figures = {client.left, top, client.right, std::max(top, figuresBottom)};
        top = layout.figures.bottom;
    }
    layout.trades = {client.left, top, client.right, std::max(top, layout.queues.top)};
    return layout;
}

}  // namespace tt::quotes::watchboard
