// The guide view's menu, drawn and walked like a keyboard terminal's.

#include "charts/analysis/wizard/GuideMenu.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

constexpr COLORREF kTitleColor = 0xFFFF00, kStockColor = 0x00FFFF, kHighlightBack = 0x600000;
constexpr std::string_view kMenuFace = "楷体_GB2312";
constexpr int kNoRowsHeight = 45;
constexpr int kSmallestNameFont = 12;

/// The actions that open a view or a service of their own.
enum Action { kNewsView = 100, kAnalysisView, kViewA, kViewB, kMessaging };

constexpr KeyRow kKeys[] = {
    {VK_UP, Modifier::None, CVQWndABCMenu::Up, "上一菜单项"},
    {VK_DOWN, Modifier::None, CVQWndABCMenu::Down, "下一菜单项"},
    {VK_RIGHT, Modifier::None, CVQWndABCMenu::Right, "右一菜单项"},
    {VK_LEFT, Modifier::None, CVQWndABCMenu::Left, "左一菜单项"},
    {VK_PRIOR, Modifier::None, CVQWndABCMenu::PageUp, "向上翻一页"},
    {VK_NEXT, Modifier::None, CVQWndABCMenu::PageDown, "向下翻一页"},
    {VK_HOME, Modifier::None, CVQWndABCMenu::Home, "到首页"},
    {VK_END, Modifier::None, CVQWndABCMenu::End, "到未页"},
    {VK_ESCAPE, Modifier::None, CVQWndABCMenu::Back, "返回上级菜单"},
    {VK_RETURN, Modifier::None, CVQWndABCMenu::Choose, "选择当前选择的菜单项"},
};

CFont ItemFont(int height)
{
    return height < 18 ? CFont(height, FontStyle::Regular, "FixedSys") : CFont(height, FontStyle::Regular, kMenuFace);
}

void ActivateViewNamed(std::string_view title)
{
    for (const DockViewInfo& view : GetDockViews())
        if (view.title == title)
            ActiveVQView(view.id);
}

}  // namespace

// Both pointers are kept, not copied, so what they point to must outlive the window. Either may be
// null: LoadStockTable then leaves the table empty, and ChooseItem skips the copy into the view's
// security.
void CVQWndABCMenu::SetOwners(winInformation* info, stock_hq* quote)
{
    m_info = info;
    m_quote = quote;
}

int CVQWndABCMenu::OnCreate()
{
    RegisterKeyTable(*this, kKeys, TextGroup::HotKeys);
    m_pointerAtCreation = GetCursorPos();
    return 0;
}

GuideMenuHost* CVQWndABCMenu::Host() const
{
    return FindAncestor<GuideMenuHost>();
}

GuideMenuNode* CVQWndABCMenu::Node() const
{
    // The host is asked on each call, since choosing an item or going back can move it to another
    // node.
    GuideMenuHost* host = Host();
    return host ? host->GetCurrentItem() : nullptr;
}

void CVQWndABCMenu::LoadStockTable()
{
    m_table.clear();
    if (!m_info)
        return;
    // The order is set in the owner's own description before the table is read, and it stays set
    // there afterwards.
    m_info->orders[ListKind::Today].mode = ListOrder::ByInstrument;
    m_table = quotes::GetPriceTable(*m_info);
}

int CVQWndABCMenu::ShownCount() const
{
    // The grid counts as a full page of 128 cells even where its last page holds fewer securities,
    // so a key can put the highlight on an empty cell. DrawStockGrid pulls it back to the last
    // security, and ChooseItem checks the index by itself.
    return m_stockGrid ? kPerPage : m_shown;
}

// Painting

void CVQWndABCMenu::OnDraw(CDC& dc)
{
    // Painting also lays the window out: the two drawing methods store the item boxes, the column
    // and row counts and the number of items shown, which Move and the mouse handlers then read.
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, Color::Black);
    GuideMenuNode* node = Node();
    if (!node)
        return;
    const int titleHeight = std::max(22, (client.Height() - 32) / 13);
    CDC title = dc;
    title.SelectObject(CFont(std::max(18, titleHeight * 4 / 5), FontStyle::Regular, kMenuFace));
    title.SetTextAlign(TA_CENTER);
    title.TextOut(client.CenterPoint().x, client.top + 16, node->title, kTitleColor);
    if (m_stockGrid)
        DrawStockGrid(dc, client, titleHeight);
    else
        DrawMenu(dc, client, titleHeight, *node);
}

void CVQWndABCMenu::DrawItem(CDC& dc, int index, CPoint at, std::string_view text, COLORREF color)
{
    // The box covers the text as measured in the dc's current font, so the font must be selected
    // before the call, and m_rects must already be long enough for the index. The mouse handlers
    // hit this box, not the whole cell.
    const CRect box = CRect::At(at, dc.GetTextExtent(text));
    if (index == m_highlight) {
        CDC frame = dc;
        frame.SelectObject(CPen{Color::White});
        frame.SelectObject(CBrush{kHighlightBack});
        frame.Rectangle(box.Deflated(-3, -2, -4, -4));
        color = Color::White;
    }
    dc.TextOut(at.x, at.y, text, color);
    m_rects[index] = box;
}

void CVQWndABCMenu::DrawStockGrid(CDC& dc, const CRect& client, int titleHeight)
{
    // The table is read at each painting, so the number of securities may have changed since the
    // last one. That is why the highlight is clamped further down.
    LoadStockTable();
    const int count = static_cast<int>(m_table.size());
    m_columns = kGridColumns;
    m_rowsPerColumn = kGridRows;
    m_downColumns = false;
    m_shown = kPerPage;
    // Cells that get no security keep an empty box, so the mouse can't hit them on a partly filled
    // page.
    m_rects.assign(kPerPage, {});
    const int width = (client.Width() - 16) / kGridColumns;
    // The height is shared among 18 rows though 16 are drawn, which leaves room for the margin
    // above the grid. In a client 700 high the title height is 51 and a row gets (700 - 51 - 32) /
    // 18 = 34, so the last row ends at 107 + 544 = 651.
    const int rowHeight = std::max(20, (client.Height() - titleHeight - 32) / 18);
    const int fontHeight = std::max(16, rowHeight * 3 / 4);
    dc.SelectObject(ItemFont(fontHeight));
    // With 300 securities, page 2 holds 300 - 256 = 44 of them, so the highlight goes no further
    // than 43. An empty table gives 0, not -1.
    m_highlight = std::clamp(m_highlight, 0, std::max(0, std::min(kPerPage, count - m_page * kPerPage) - 1));
    const int step = std::max(width, dc.TextWidth("深发展Ａ") + 6);
    const int top = client.top + 16 + titleHeight + 40;
    for (int index = 0; index < kPerPage && m_page * kPerPage + index < count; ++index) {
        const auto quote = quotes::GetQuoteByIndex(m_table[m_page * kPerPage + index].position);
        const std::string_view name = quote ? quote->name.view() : "";
        const CPoint at{12 + index % kGridColumns * step, top + index / kGridColumns * rowHeight};
        // A long name, as options have, gets a smaller font rather than running into its neighbour.
        CDC cell = dc;
        // With a step of 100, a name 138 wide at font height 24 has 92 to fit in and gets 24 * 92
        // / 138 = 16.
        if (const int wide = dc.TextWidth(name); wide > step - 8)
            cell.SelectObject(ItemFont(std::max(kSmallestNameFont, fontHeight * (step - 8) / wide)));
        DrawItem(cell, index, at, name, kStockColor);
    }
}

void CVQWndABCMenu::DrawMenu(CDC& dc, const CRect& client, int titleHeight, GuideMenuNode& node)
{
    // Both are raised to at least 1, as they serve as divisors below and a node's rowsPerColumn is
    // 0 by default.
    m_columns = std::max(1, node.columns);
    m_rowsPerColumn = std::max(1, node.rowsPerColumn);
    m_downColumns = node.downColumns;
    m_shown = static_cast<int>(node.items.size());
    m_rects.assign(std::max<std::size_t>(kPerPage, node.items.size()), {});
    const int width = (client.Width() - 32) / m_columns;
    // The items start below the title and its margins, and the last row keeps a margin under it.
    constexpr int kAboveItems = 56, kBelowItems = 16;
    const int rowHeight = std::max(
        20, node.rows > 0 ? (client.Height() - titleHeight - kAboveItems - kBelowItems) / node.rows : kNoRowsHeight);
    dc.SelectObject(ItemFont(std::max(16, rowHeight * 4 / 5)));
    m_highlight = std::clamp(m_highlight, 0, std::max(0, m_shown - 1));

    // Numbers are written right-aligned and end at the x where the text starts, so they need this
    // room on the left. It is measured for two digits.
    const int numberWidth = node.numbered ? dc.TextWidth("12.") : 0;
    int textWidth = 0;
    for (const GuideMenuItem& item : node.items)
        textWidth = std::max(textWidth, dc.TextWidth(item.text) + numberWidth);
    // One or two columns are placed by the widest text, around the client's middle or, for the
    // first of two columns, a quarter of the way across. In a client 800 wide, a single column
    // with text 240 wide and 38 high starts at 400 + 38 - 120 = 318. The lower bound keeps the
    // numbers from being cut off on the left.
    const int middle = (client.left + client.right) / (m_columns == 2 ? 4 : 2);
    const int firstX = m_columns >= 3 ? 48 : std::max(numberWidth + 6, middle + dc.TextHeight() - textWidth / 2);
    const int step = std::max(width, textWidth + 6), top = client.top + titleHeight + kAboveItems;

    CPoint at{firstX, top};
    for (int index = 0; index < m_shown; ++index) {
        const GuideMenuItem& item = node.items[index];
        if (node.numbered) {
            CDC number = dc;
            number.SetTextAlign(TA_RIGHT);
            number.TextOut(at.x, at.y, Format("%d.", index + 1), index == m_highlight ? Color::White : item.color);
        }
        DrawItem(dc, index, at, item.text, item.color);
        const bool columnEnds = m_downColumns ? (index + 1) % m_rowsPerColumn == 0 : (index + 1) % m_columns == 0;
        if (m_downColumns && columnEnds)
            at = {at.x + std::max(step, textWidth + 96), top};
        else if (m_downColumns)
            at.y += rowHeight;
        else if (columnEnds)
            at = {firstX, at.y + rowHeight};
        else
            at.x += step;
    }
}

// Keys and mouse

void CVQWndABCMenu::Move(UINT command)
{
    const int count = ShownCount(), columns = m_columns, rows = m_rowsPerColumn, before = m_highlight;
    if (count <= 0)
        return;
    const int instruments = static_cast<int>(m_table.size());
    switch (command) {
    case Up:
        if (m_downColumns)
            m_highlight = m_highlight > 0 ? m_highlight - 1 : count - 1;
        else if (m_highlight - columns >= 0)
            m_highlight -= columns;
        break;
    case Down:
        if (m_downColumns)
            m_highlight = m_highlight + 1 < count ? m_highlight + 1 : 0;
        else if (m_highlight + columns < count)
            m_highlight += columns;
        break;
    case Left:
        // Sideways means a whole column when the items run down. Otherwise it means one item,
        // which carries over from a row's start to the end of the row above.
        if (m_downColumns ? m_highlight >= rows : m_highlight > 0)
            m_highlight -= m_downColumns ? rows : 1;
        break;
    case Right:
        if (m_downColumns) {
            if (m_highlight < rows * columns && m_highlight + rows < count)
                m_highlight += rows;
        } else if (m_highlight + 1 < count) {
            ++m_highlight;
        }
        break;
    case PageUp:
        if (m_stockGrid && m_page > 0)
            --m_page;
        break;
    case PageDown:
        // The second test matters when the last page is full: with 256 securities on page 1, 256 /
        // 128 would allow page 2, but 128 * 2 < 256 fails, so no empty page is shown.
        if (m_stockGrid && m_page < instruments / count && kPerPage * (m_page + 1) < instruments)
            ++m_page;
        break;
    case Home:
        if (m_stockGrid)
            m_page = 0;
        break;
    case End:
        if (m_stockGrid)
            m_page = std::max(0, (instruments - 1) / count);
        break;
    }
    if (m_highlight != before || m_stockGrid)
        Invalidate();
}

void CVQWndABCMenu::ChooseItem()
{
    GuideMenuHost* host = Host();
    GuideMenuNode* node = Node();
    if (!host || !node)
        return;
    if (m_stockGrid) {
        const int index = m_page * kPerPage + m_highlight;
        if (index >= std::ssize(m_table))
            return;
        if (const auto quote = quotes::GetQuoteByIndex(m_table[index].position)) {
            if (m_quote)
                *m_quote = *quote;
            host->SetStockHQ(*quote);
        }
        return;
    }
    if (m_highlight >= std::ssize(node->items))
        return;
    // This is a copy, because RefreshTree builds the tree anew and the item is still needed after
    // it. For the same reason the current node is fetched again below instead of using the pointer
    // from above.
    const GuideMenuItem item = node->items[m_highlight];
    switch (item.action) {
    case kNewsView: ActivateViewNamed("新闻资讯"); return;
    case kAnalysisView: ActivateViewNamed("基本分析"); return;
    case kViewA: ActiveVQView(4075); return;
    case kViewB: ActiveVQView(3001); return;
    case kMessaging:
        // An outside service; without it nothing happens.
        if (GetResourceClass("VQKrvTvx"))
            GetResourceData("VQKrvTvx", 0x30003036);
        return;
    }
    if (item.text == "自选股")
        host->RefreshTree();
    // The line is noted before the host acts, as the host may move to another node. GoBack puts
    // the highlight back on it.
    if (GuideMenuNode* current = host->GetCurrentItem())
        current->current = m_highlight;
    const GuideMenuHost::Outcome outcome = host->OnItemSelected(item);
    if (outcome == GuideMenuHost::Outcome::Nothing)
        return;
    if (outcome == GuideMenuHost::Outcome::ShowStocks) {
        m_stockGrid = true;
        m_page = 0;
    }
    if (GuideMenuNode* current = host->GetCurrentItem())
        m_highlight = m_stockGrid ? 0 : current->current;
    Invalidate();
}

void CVQWndABCMenu::GoBack()
{
    m_highlight = 0;
    // The grid belongs to the node that opened it, so closing it needs no step in the tree.
    // Otherwise the host moves to the parent, and at the root nothing is left to show.
    if (m_stockGrid) {
        m_stockGrid = false;
    } else if (GuideMenuHost* host = Host(); !host || !host->GoToParentItem()) {
        return;
    }
    if (GuideMenuNode* node = Node())
        m_highlight = node->current;
    Invalidate();
}

bool CVQWndABCMenu::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case Up:
    case Down:
    case Left:
    case Right:
    case PageUp:
    case PageDown:
    case Home:
    case End: Move(command); return true;
    case Choose: ChooseItem(); return true;
    case Back: GoBack(); return true;
    }
    return CVQWnd::OnVQProcessor(command, argument);
}

void CVQWndABCMenu::OnMouseMove(UINT, CPoint point)
{
    // The stored position is dropped by the first move, whatever that reports, so at most one move
    // is ignored.
    if (std::exchange(m_pointerAtCreation, std::nullopt) == ClientToScreen(point))
        return;
    for (int index = 0; index < std::min<int>(m_rects.size(), ShownCount()); ++index) {
        if (m_rects[index].PtInRect(point) && index != m_highlight) {
            m_highlight = index;
            Invalidate();
        }
    }
}

void CVQWndABCMenu::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    // A click chooses the item under it, also before any move has highlighted it.
    for (int index = 0; index < std::min<int>(m_rects.size(), ShownCount()); ++index)
        if (m_rects[index].PtInRect(point))
            m_highlight = index;
    if (const GuideMenuNode* node = Node(); node && !node->items.empty())
        ChooseItem();
}

void CVQWndABCMenu::OnRButtonDown(UINT, CPoint)
{
    GoBack();
}

}  // namespace tt::charts
