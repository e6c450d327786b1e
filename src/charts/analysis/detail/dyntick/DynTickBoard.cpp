/*
 * Draws a price board to the left of the tick list with the state at the cursor's row and, if
 * wanted, leaves room for an order queue window and a splitter between board and list.
 * OnGetListRectPos does this while the list's area is worked out, cutting the space it uses from
 * rect. The queue's place goes into m_queueArea, which PlaceQueueWindow, SplitterRect and the
 * mouse handlers read; an empty area means no queue. Dragging the splitter changes
 * detailQueueWidth, which the next draw turns into a new area.
 */
#include "base/Calendar.h"
#include "base/Format.h"
#include "charts/analysis/api/DynTickList.h"
#include "frameworkapi/ui/DC.h"

#include <utility>

namespace tt::charts {
namespace {

constexpr int kNarrowestQueue = 36, kSplitterWidth = 4;

}  // namespace

void CVQWndDynTickList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    if (!m_board) {
        if (!m_look) {
            m_ownLook = std::make_unique<OwnBoardData>();
            m_look = m_ownLook->Look();
        }
        m_board = std::make_unique<CVQDrawPricePan>(*this);
        m_board->SetToMMPPan(5);
        m_board->SetSetInfo(m_look);
        // Handed over once by address: later draws only assign to m_snapshot, so it has to stay a
        // member.
        m_board->SetStockHQ(&m_snapshot);
    }
    VQPRICE_PANSET& set = *m_look.set;
    // The board beside the list has a style of its own.
    const auto kept = std::pair(set.bookStyle, set.hongKongBoard);
    set.bookStyle = set.detailBookStyle;
    set.hongKongBoard = 0;

    // Without a row under the cursor, the count of rows is passed as the position.
    const int position = GetDataBufferRecord(GetCursorLine());
    m_snapshot = m_quote ? BuildBoardSnapshot(*m_quote, m_rows.Rows(),
                                              position < 0 ? m_rows.Rows().size() : static_cast<std::size_t>(position),
                                              ShowsLevel2Board())
                         : stock_hq{};
    CSize size = m_board->CalcPanSize();
    if (m_quote && m_quote->market == "HK" && (m_quote->type & 0xF0) == 0)
        size.cx += 2 * m_listFont.digits.Font().Height();
    const int left = rect.left;
    rect.left += size.cx + 2;
    dc.SelectObject(m_listFont.text.Font());
    const int timeHeight = dc.TextHeight();
    const CRect band{left, rect.top, rect.left - 1, rect.bottom};
    dc.FillSolidRect(band, m_listColor.row.back1);
    dc.TextOut(left + 3, rect.top + 3, SecondsText(m_snapshot.time), m_listColor.row.text);
    m_board->SetDrawRect({left, rect.top + timeHeight + 6, rect.left - 1, rect.top + timeHeight + 8 + size.cy});
    m_board->OnDraw(dc);
    // A lower window would cut the board's last rows: the dock is asked for the height, once it is known or changes.
    if (const int height = timeHeight + 8 + size.cy; std::exchange(m_boardHeight, height) != height)
        PostMessage(WM_VQPROCESSOR, kFitDock, 0);
    // Has to come after the board is drawn and before the return below, or the board's style would
    // stay in the set.
    std::tie(set.bookStyle, set.hongKongBoard) = kept;

    if (ShowsLevel2Board() && ShowsQueue()) {
        // The upper bound may not fall below the lower, or std::clamp is undefined: a rect 20 wide
        // gives the queue 36.
        const int width = std::clamp(set.detailQueueWidth, kNarrowestQueue, std::max(rect.Width(), kNarrowestQueue));
        m_queueArea = {rect.left, rect.top, rect.left + width, rect.bottom};
        rect.left = m_queueArea.right + kSplitterWidth;
        m_queueBlock = position >= 0 ? QueuesAt(m_queues, m_snapshot.time) : KrvDynamicData_AB200data{};
        PostMessage(WM_VQPROCESSOR, kPlaceQueue, 0);
        return;
    }
    m_queueArea = {};
    if (m_queueWindow && m_queueWindow->IsWindowVisible())
        m_queueWindow->ShowWindow(false);
    quotes::ReleaseRequest(m_queueRequest);
}

void CVQWndDynTickList::PlaceQueueWindow()
{
    // A later draw may have emptied the area while the message was on its way.
    if (m_queueArea.IsRectEmpty())
        return;
    if (!m_queueWindow) {
        m_queueWindow = MakeWnd<CVQWndAB50>();
        m_queueWindow->SetEmbedded();
        m_queueWindow->Create("AB50", this, -1, m_queueArea);
    }
    if (m_queueWindow->GetRectInParent() != m_queueArea) {
        m_queueWindow->MoveWindow(m_queueArea);
        m_queueWindow->BringWindowToTop();
    }
    if (!m_queueWindow->IsWindowVisible())
        m_queueWindow->ShowWindow();
    if (m_queueSet && m_queueFont && m_queueColor && m_look.fieldColors)
        m_queueWindow->SetAB50Set(m_queueSet, m_queueFont, m_queueColor, m_look.fieldColors);
    m_queueWindow->SetStockHQ(&m_snapshot, &m_queueBlock);
}

CRect CVQWndDynTickList::SplitterRect() const
{
    if (m_queueArea.IsRectEmpty())
        return {};
    return {m_queueArea.right, m_queueArea.top, m_queueArea.right + kSplitterWidth, m_queueArea.bottom};
}

void CVQWndDynTickList::OnLButtonDown(UINT flags, CPoint point)
{
    if (SplitterRect().PtInRect(point)) {
        SetCapture();
        m_dragging = true;
        SetVQCursor(Cursor::SplitColumns);
        return;
    }
    CVQSelectList::OnLButtonDown(flags, point);
}

void CVQWndDynTickList::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragging && (flags & MK_LBUTTON) && m_look.set) {
        // The width counts from m_queueArea.left: with 202 there, a mouse at 300 gives 98, and one
        // at 210 gives 8, raised to 36.
        const int right = std::min(point.x, GetClientRect().right);
        m_look.set->detailQueueWidth = std::max(right - m_queueArea.left, kNarrowestQueue);
        Invalidate();
        return;
    }
    // The button came up unseen by OnLButtonUp, or the set is gone.
    if (m_dragging) {
        ReleaseCapture();
        m_dragging = false;
    }
    if (!SplitterRect().IsRectEmpty())
        SetVQCursor(SplitterRect().PtInRect(point) ? Cursor::SplitColumns : Cursor::Arrow);
    CVQSelectList::OnMouseMove(flags, point);
}

void CVQWndDynTickList::OnLButtonUp(UINT flags, CPoint point)
{
    // The list never saw the press, so it is not told of the release either.
    if (m_dragging) {
        ReleaseCapture();
        m_dragging = false;
        return;
    }
    CVQSelectList::OnLButtonUp(flags, point);
}

}  // namespace tt::charts
