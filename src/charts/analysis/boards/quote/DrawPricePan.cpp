// Which board is shown, and how large it is.

#include "charts/analysis/Language.h"
#include "charts/analysis/boards/BoardPainting.h"
#include "charts/analysis/boards/quote/BoardKinds.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

constexpr CSize kSizeWithoutFonts{210, 640};
constexpr int kIndicatorHeight = 14;

/// Fills in a cell's format and colours. One without a caption stays so.
void SetPanDefParament(VQPRICELIST_FIELDSET& cell)
{
    // Labels, the breadth row and the sums of a book keep what their board gave them.
    if (cell.id <= 0 || cell.id == Field::BookSummary)
        return;
    const int id = cell.id;
    const auto caption = cell.caption;
    // The id is swapped for the length of the lookup, so that the MACD slots get the format and
    // colours of Rsi10. It must be put back, because the value is read from the quote by id.
    if (id == kMacdFastField || id == kMacdSlowField)
        cell.id = Field::Rsi10;
    GetSvrFieldName(cell);
    cell.id = id;
    cell.caption = caption;
}

int PublishedLevels()
{
    // Without a positive answer the board falls back to five levels.
    const int levels = quotes::GetMarketKind(Market::SZ);
    return levels > 0 ? levels : 5;
}

}  // namespace

CVQDrawPricePan::CVQDrawPricePan(CWnd& host) : m_host(host), m_scroller(host) {}

CVQDrawPricePan::~CVQDrawPricePan()
{
    Subscribe({});
}

// The mode is not part of the key, and neither are the arrangement, the levels or the custom
// cells. Setters that change these must come through here, even when the mode stays the same. An
// empty key never equals the one Board() makes, so the next call rebuilds.
void CVQDrawPricePan::SetMode(Mode mode)
{
    m_mode = mode;
    m_boardKey.clear();
}

void CVQDrawPricePan::SetToPricePan(VQPRICE_PANSET::Arrangement arrangement)
{
    m_arrangement = arrangement;
    SetMode(Mode::Fields);
}

void CVQDrawPricePan::SetToMMPPan(int levels)
{
    m_levels = levels > 0 ? levels : 5;
    SetMode(Mode::Book);
}

void CVQDrawPricePan::SetToMMPMap()
{
    SetMode(Mode::Map);
}

void CVQDrawPricePan::SetToIndexTJ()
{
    SetMode(Mode::Statistics);
}

void CVQDrawPricePan::SetToHKPricePan()
{
    // This fills slot 0 and empties the others, so BuildBoard falls back to this board for
    // securities of every class.
    m_customBoards = {HongKongBoard()};
    SetMode(Mode::Custom);
}

void CVQDrawPricePan::SetPanDef(std::span<const VQPRICELIST_FIELDSET> cells, int slot, int columns)
{
    // Bad arguments change nothing, not even the mode. The column count is not checked here, as
    // Board() replaces one outside 1 to 3 with 1.
    if (cells.empty() || slot < 0 || slot >= kBoardSlots)
        return;
    m_customBoards[slot] = {{cells.begin(), cells.end()}, columns};
    SetMode(Mode::Custom);
}

int CVQDrawPricePan::Slot() const
{
    return m_quote ? std::clamp(GetSecurityClassOfType(m_quote->type), 0, kBoardSlots - 1) : 0;
}

bool CVQDrawPricePan::IsLevel2() const
{
    return m_mode == Mode::Book && m_quote && HasLevel2Book(*m_quote) && !IsOnHongKongFeed(*m_quote);
}

// Reads the look without a check, so callers must first make sure that there is one, as OnDraw and
// CalcPanSize do.
bool CVQDrawPricePan::ShowsBrokerBook() const
{
    return m_mode == Mode::Book && m_quote && m_look.set->hongKongBoard && IsHongKongSecurity(*m_quote);
}

BoardDefinition CVQDrawPricePan::BuildBoard() const
{
    // Until a quote is set, the board is laid out as for an A share. It is static because the
    // reference below may refer to it.
    static const stock_hq kNoSecurity{.type = SecurityType::AShare};
    const stock_hq& quote = m_quote ? *m_quote : kNoSecurity;
    switch (m_mode) {
    case Mode::Fields:
        return m_arrangement == VQPRICE_PANSET::Standard ? StandardBoard(quote)
                                                         : ClassicBoard(quote, m_arrangement, PublishedLevels());
    case Mode::Book:
        // The order matters: an index shows its leaders in place of a book, whatever its data
        // level.
        return IsIndex(quote.type) ? LeadersBoard(m_levels)
               : IsLevel2()        ? Level2ListBoard(*m_look.set)
                                   : BookBoard(m_levels);
    case Mode::Custom: return m_customBoards[m_customBoards[Slot()].cells.empty() ? 0 : Slot()];
    case Mode::User: return {m_userBoards->cells[Slot()], m_userBoards->columns[Slot()]};
    // The map and the statistics paint themselves and need no cells.
    default: return {};
    }
}

// The cells are rebuilt when a setting or the quote's type, market or data level changes; going to
// another security of the same kind keeps them. Without a quote the key is shorter, so it cannot
// match one made with a quote.
const BoardDefinition& CVQDrawPricePan::Board()
{
    std::vector<int> key{m_look.set->bookStyle, m_look.set->showBookTotals};
    if (m_quote)
        key.insert(key.end(), {static_cast<int>(m_quote->type), MarketOf(m_quote->position), m_quote->dataLevel});
    if (key == m_boardKey)
        return m_board;

    m_boardKey = std::move(key);
    m_board = BuildBoard();
    // The column count is used as a divisor, and Grid has room for three columns.
    if (m_board.columns < 1 || m_board.columns > 3)
        m_board.columns = 1;
    if (m_mode == Mode::User)
        SetUserDefPricePan();
    else
        std::ranges::for_each(m_board.cells, SetPanDefParament);
    InitilizeScreenFlag();
    return m_board;
}

int CVQDrawPricePan::RowHeight() const
{
    // A book of more than three levels drops the spacing between rows. A negative spacing counts
    // as none.
    const bool dense = m_mode == Mode::Book && m_levels > 3;
    return m_look.font->caption.Font().Height() + 1 + (dense ? 0 : std::max(m_look.set->rowSpacing, 0));
}

int CVQDrawPricePan::RowHeightOf(const VQPRICELIST_FIELDSET& last) const
{
    if (last.extraHeight == VQPRICELIST_FIELDSET::kTitleRow)
        return 2 * HighlightFont().Height() + 2;
    // The extra height may be negative, so a row keeps at least one pixel.
    return std::max(RowHeight() + last.extraHeight, 1);
}

int CVQDrawPricePan::TitleHeight() const
{
    return m_style.title ? m_look.font->title.Font().Height() + (m_style.attentionMark ? 4 : 2) : 0;
}

int CVQDrawPricePan::HeadHeight() const
{
    return m_look ? TitleHeight() + (m_style.indicator ? kIndicatorHeight : 0) : 0;
}

CSize CVQDrawPricePan::CalcPanSize(bool measured)
{
    if (!m_look)
        return kSizeWithoutFonts;
    const CFont caption = m_look.font->caption.Font();
    const CFont value = m_look.font->value.Font();
    const auto& [cells, columns] = Board();

    int height = 2;
    int captionsWidth = 0;
    for (std::size_t first = 0; first < cells.size(); first += columns) {
        // The last row may be short: 7 cells in 2 columns make 4 rows, the last with one cell. The
        // last cell of a row decides its height, as in Draw.
        const auto row = std::span(cells).subspan(first, std::min<std::size_t>(columns, cells.size() - first));
        int width = 0;
        for (const auto& cell : row)
            width += cell.hidden ? 0 : HighlightFont().TextWidth(Tr(cell.caption, TextGroup::QuoteBoard)) + 2;
        captionsWidth = std::max(captionsWidth, width);
        height += RowHeightOf(row.back());
    }
    if (ShowsBrokerBook()) {
        // Follows the rows of DrawMMPPan_HK: the header, the best price, five levels and the sum,
        // then the ratio bar. Of the 22 pixels, 16 are the padding of two for each of the first
        // eight rows; the rest covers the border with a little to spare.
        height = caption.Height() + HighlightFont().Height() + 6 * value.Height() +
                 std::max(caption.Height(), value.Height() + 5) + 22;
    } else if (IsLevel2() && m_look.set->bookStyle == VQPRICE_PANSET::CompactTen) {
        // Twelve rows: the header, ten levels and the sums.
        height = 12 * RowHeight() + 7;
    }
    // With captions 70 wide in total, two columns and a sample number 60 wide, the measured width
    // is 70 + 66 * 2 + 3 = 205.
    const int width =
        measured ? captionsWidth + (value.TextWidth("12345678") + 6) * columns + 3 : UsualBoardWidth(caption, value);
    return {width, HeadHeight() + height};
}

void CVQDrawPricePan::OnDraw(CDC& target)
{
    // Goes first: hits of the last painting would point at old places, and DrawBookCell numbers
    // its cells by the size of this list.
    m_hits.clear();
    if (!m_look || m_rect.IsRectEmpty())
        return HideDraw();
    if (m_quote && m_quote->reread)
        quotes::FillQuoteByCode(m_quote->code.str(), m_quote->market.str(), m_quote);
    // The exchange stores the new position and hands back the old one, so the test is true once
    // per change of security. It follows the refill, which may write to the quote. The time of the
    // last calculation belonged to the other security and is dropped.
    if (m_quote && std::exchange(m_drawnPosition, m_quote->position) != m_quote->position) {
        InitilizeScreenFlag();
        m_calculatedAt.reset();
    }

    CDC dc = target.Clipped(m_rect);
    dc.FillSolidRect(m_rect, m_look.color->valueBack1);
    const CRect area = DrawHead(dc);
    const CRect inside = area.Deflated(1, 1);
    if (m_quote && m_mode == Mode::Map)
        DrawMMPMap(dc, inside);
    else if (m_quote && m_mode == Mode::Statistics)
        DrawStatistic(dc, inside);
    else if (ShowsBrokerBook())
        DrawMMPPan_HK(dc, inside);
    else if (IsLevel2() && m_look.set->bookStyle == VQPRICE_PANSET::CompactTen)
        DrawMMPPan_L2(dc, inside);
    else
        Draw(dc, inside);
    dc.FrameRect(area, m_look.color->border);

    if (m_mode == Mode::Book) {
        // Done last, so that it inverts the finished picture. The hits were filled just now, so
        // the hovered index is looked up among cells that are really shown.
        if (const auto hovered = std::ranges::find(m_hits, m_hovered, &Hit::index); hovered != m_hits.end())
            dc.InvertRect(hovered->rect);
    }
}

void CVQDrawPricePan::HideDraw()
{
    m_hits.clear();
    Subscribe({});
    m_scroller.Hide();
}

void CVQDrawPricePan::SetVQData(std::string_view command, CommandValue code, CommandValue market)
{
    if (command == "初始化" && !m_quote && !m_look) {
        // Runs when neither a quote nor a look was given. The board then points into data that it
        // owns, so m_own must live as long as those pointers are used.
        m_own = std::make_unique<OwnBoardData>();
        SetSetInfo(m_own->Look());
        SetStockHQ(&m_own->quote);
    }
    if (!m_quote)
        return;
    if ((command == "显示买卖盘" || command == "显示报价板") && code && market) {
        // The quote is filled before the mode is set, because the number of levels is read from
        // it.
        quotes::FillQuoteByCode(code.As<const char*>(), market.As<const char*>(), m_quote);
        if (command == "显示买卖盘")
            SetToMMPPan(m_quote->bookLevels);
        else
            SetToPricePan(VQPRICE_PANSET::Standard);
    } else if (command == "更新买卖盘" || command == "更新报价板") {
        // The code and market are passed as copies, since the call writes to the very quote they
        // come from.
        quotes::FillQuoteByCode(m_quote->code.str(), m_quote->market.str(), m_quote);
    }
    m_host.Invalidate();
}

}  // namespace tt::charts
