/*
 * Shows the draft's members in a grid and edits them through two floating boxes, one for codes and
 * one for numbers. `EditCell` places a box and records its line and column; `TakeCode` and
 * `TakeNumber` rely on that record, write to the draft and open the next cell. Edits go to the
 * draft and not to the list's own copy: `Changed` rebuilds the list from the draft and then tells
 * the owner. Clicks, keys and the code box's command all lead into these methods.
 */
#include "trading/baskets/basketstore/editor/MemberList.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::baskets {
namespace {

using Column = ListColumn<VQCOMBDETAIL>;
constexpr COLORREF kReadOnlyBack = 0xF2F2F2, kEditableBack = 0xFFFFFF;
constexpr int kMostNumberLength = 20, kMostNumberDecimals = 3;
// Amounts closer to zero than this leave their cell blank.
constexpr double kTiny = 0.00005;

std::vector<Column> MemberColumns()
{
    using List = CVQList_CreateComb;
    // Last price and value depend on live quotes and the buttons on icons, so
    // `OnGetRecordItemInfo` fills these cells when they are drawn.
    const auto blank = [](const VQCOMBDETAIL&) { return std::string(); };
    return {
        {"品种代码", 88, &VQCOMBDETAIL::code, {.id = List::kCode}},
        {"品种名称", 88, &VQCOMBDETAIL::name, {.id = List::kName}},
        {"样本数量", 72, &VQCOMBDETAIL::quantity, {.id = List::kQuantity}},
        {"样本权重", 64, &VQCOMBDETAIL::weight, {.id = List::kWeight, .decimals = 2}},
        {"指定价格", 64, &VQCOMBDETAIL::price, {.id = List::kPrice, .decimals = 3}},
        {"现价", 56, blank, {.id = List::kLast, .align = ListAlign::Right}},
        {"市值", 80, blank, {.id = List::kValue, .align = ListAlign::Right}},
        {"删除", 29, blank, {.id = List::kDelete, .align = ListAlign::Center}},
        {"上移", 28, blank, {.id = List::kUp, .align = ListAlign::Center}},
        {"下移", 28, blank, {.id = List::kDown, .align = ListAlign::Center}},
    };
}

const CBitmap& ButtonIcon(int column)
{
    // Static because the cell keeps a pointer to the icon after this function has returned.
    static const CBitmap remove(StockIcon::Delete), up(StockIcon::Up), down(StockIcon::Down);
    return column == CVQList_CreateComb::kDelete ? remove : column == CVQList_CreateComb::kUp ? up : down;
}

std::optional<stock_hq> QuoteOf(const VQCOMBDETAIL& row)
{
    return quotes::GetQuoteByCode(row.code.view(), row.market.view());
}

}  // namespace

CVQList_CreateComb::CVQList_CreateComb(CombDraft& draft, SecurityLookup lookup)
    : m_draft(draft), m_lookup(std::move(lookup))
{
}

int CVQList_CreateComb::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    SetListItemOrder(true, 32);
    SetHeadDef(MemberColumns());
    // A line number is used directly as the draft's row index, so the grid must show the rows in
    // the draft's order.
    EnableSort(false);
    EnableCheck(false);
    SetCursorColor(trading::TradeColor::Background, trading::TradeColor::Background);
    m_codeBox.Create(*this);
    m_numberBox->Create({}, this);
    // What is typed stays a number: a quantity, a weight or a price to the tenth of a fen.
    m_numberBox->SetLimits(kMostNumberLength, kMostNumberDecimals);
    m_numberBox->onEntered = [this] { TakeNumber(); };
    HideBoxes();
    Reload();
    return 0;
}

void CVQList_CreateComb::Reload()
{
    auto rows = m_draft.Rows();
    rows.emplace_back();  // the entry line
    const int cursor = GetCursorLine();
    SetListData(std::move(rows));
    SetCursorLine(std::clamp(cursor, 0, static_cast<int>(m_draft.Rows().size())), false);
    Invalidate();
}

void CVQList_CreateComb::Changed()
{
    // Reloaded first, so that the owner's callback finds a grid that already matches the draft.
    Reload();
    if (changed)
        changed();
}

CVQList_CreateComb::Column CVQList_CreateComb::AmountColumn() const
{
    // The amount that is asked for right after the code. A quantity-and-price basket counts as
    // quantity here; its price is handled separately in `EditCell` and `TakeNumber`.
    return m_draft.Kind() == COMB_KIND_WEIGHT ? kWeight : kQuantity;
}

// Turns a point into a column id. The line-number column, when shown, shifts the rest by one: grid
// column 3 becomes position 2, and the head order maps that position to its head. A hit outside
// the heads gives `Column{}`, which is 0 and matches no id because the ids start at 1.
CVQList_CreateComb::Column CVQList_CreateComb::ColumnAt(CPoint point)
{
    const int column = GetColumnFromPoint(point) - (GetListItemOrderWidth() > 0 ? 1 : 0);
    const auto& order = GetHeadOrder();
    if (column < 0 || column >= static_cast<int>(order.size()))
        return Column{};
    return static_cast<Column>(GetHeads()[static_cast<std::size_t>(order[static_cast<std::size_t>(column)])].id);
}

void CVQList_CreateComb::HideBoxes()
{
    m_codeBox.Window().ShowWindow(false);
    m_numberBox->ShowWindow(false);
    // `Column{}` and line -1 together mean that no cell is open; the key handling and both take
    // methods test for them.
    m_editing = Column{};
    m_editLine = -1;
}

void CVQList_CreateComb::EditCell(int line, Column column)
{
    HideBoxes();
    const std::size_t count = m_draft.Rows().size();
    if (line < 0 || static_cast<std::size_t>(line) > count)
        return;
    const bool member = static_cast<std::size_t>(line) < count;
    const bool editable =
        column == kCode ||
        (member && (column == AmountColumn() || (column == kPrice && m_draft.Kind() == COMB_KIND_QUANTITY_PRICE)));
    if (!editable)
        return;
    SetCursorLine(line, false);
    // The reverse of `ColumnAt`: finds where the column stands in the present head order, as the
    // box must lie over the cell as shown.
    const int shownColumn = [&] {
        const auto& order = GetHeadOrder();
        for (std::size_t n = 0; n < order.size(); ++n)
            if (GetHeads()[static_cast<std::size_t>(order[n])].id == column)
                return static_cast<int>(n) + (GetListItemOrderWidth() > 0 ? 1 : 0);
        return -1;
    }();
    const CRect cell = GetItemRect(line, shownColumn);
    if (cell.IsRectEmpty())
        return;
    // Recorded only once the cell has a rectangle, so the edit state does not claim a box that was
    // never placed.
    m_editLine = line;
    m_editing = column;
    if (column == kCode) {
        const VQCOMBDETAIL* row = member ? &m_draft.Rows()[static_cast<std::size_t>(line)] : nullptr;
        // Stays empty for the entry line, so the code box opens blank there.
        SecurityKey security;
        if (row) {
            security.code = row->code.view();
            security.market = row->market.view();
        }
        m_codeBox.SetSecurity(security);
        m_codeBox.Window().MoveWindow(cell);
        m_codeBox.Window().ShowWindow(true);
        m_codeBox.Window().SetFocus();
        return;
    }
    // Within range, since amount columns passed the test above only for a member line.
    const VQCOMBDETAIL& row = m_draft.Rows()[static_cast<std::size_t>(line)];
    // A zero amount opens an empty box, so there is no 0 to delete first. A weight is offered with
    // three decimals although its cell shows two: 12.346 reads "12.35" in the grid and "12.346" in
    // the box.
    std::string text;
    if (column == kQuantity && row.quantity > 0)
        text = Format("%d", row.quantity);
    else if (column == kWeight && row.weight > 0.001)
        text = Format("%0.3f", row.weight);
    else if (column == kPrice && row.price > 0.001)
        text = Format("%0.3f", row.price);
    m_numberBox->ShowAt(cell, text);
}

// A refused code returns before any box is closed, so the user can correct it in place. The
// duplicate test comes first because it has a message of its own; `SetSecurity` would only answer
// false.
bool CVQList_CreateComb::TakeCode(std::string_view code, std::string_view market)
{
    const int line = m_editLine;
    if (code.empty() || line < 0)
        return false;
    if (m_draft.HoldsElsewhere(code, static_cast<std::size_t>(line))) {
        VQMessageBox(this, kDuplicateCodeText, "提示", MB_OK | MB_ICONERROR);
        return false;
    }
    if (!m_draft.SetSecurity(static_cast<std::size_t>(line), code, market, m_lookup))
        return false;
    Changed();
    EditCell(line, AmountColumn());
    return true;
}

void CVQList_CreateComb::TakeNumber()
{
    // Line and column are copied before anything changes, because `EditCell` resets both fields
    // through `HideBoxes`.
    const int line = m_editLine;
    const Column column = m_editing;
    if (line < 0 || static_cast<std::size_t>(line) >= m_draft.Rows().size())
        return;
    // Kept in a local string because `text` is a view into it.
    const std::string typed = m_numberBox->GetText();
    const std::string_view text = Trim(typed);
    // Empty or unreadable text counts as 0, so clearing the box clears the amount.
    const double value = ParseDouble(text).value_or(0);
    const auto row = static_cast<std::size_t>(line);
    if (column == kQuantity)
        m_draft.SetQuantity(row, static_cast<int>(value));
    else if (column == kWeight)
        m_draft.SetWeight(row, value);
    else if (column == kPrice)
        m_draft.SetPrice(row, value);
    Changed();
    // A quantity-and-price basket takes its price before the next line.
    if (column == kQuantity && m_draft.Kind() == COMB_KIND_QUANTITY_PRICE)
        return EditCell(line, kPrice);
    // After the last member this is the entry line, so typing can go on from one new member to the
    // next without the mouse.
    EditCell(line + 1, kCode);
}

// The entry line has no buttons. Up on the first member and down on the last return without
// calling `Changed`, so the owner is not told of a change that did not happen.
void CVQList_CreateComb::Press(int line, Column column)
{
    const std::size_t count = m_draft.Rows().size();
    if (line < 0 || static_cast<std::size_t>(line) >= count)
        return;
    const auto row = static_cast<std::size_t>(line);
    if (column == kDelete) {
        m_draft.Delete(row);
    } else if (column == kUp && row > 0) {
        // The cursor moves along with the row, and must do so before `Changed`, since `Reload`
        // reads the cursor line and restores it.
        m_draft.Swap(row, row - 1);
        SetCursorLine(line - 1, false);
    } else if (column == kDown && row + 1 < count) {
        m_draft.Swap(row, row + 1);
        SetCursorLine(line + 1, false);
    } else {
        return;
    }
    Changed();
}

void CVQList_CreateComb::OnLButtonDown(UINT flags, CPoint point)
{
    CVQList_Base::OnLButtonDown(flags, point);
    const int line = GetRecordFromPoint(point);
    const Column column = ColumnAt(point);
    if (line < 0)
        return HideBoxes();
    if (column == kDelete || column == kUp || column == kDown) {
        // Closed before the rows move, or the open box would refer to a line that now holds
        // another member.
        HideBoxes();
        return Press(line, column);
    }
    EditCell(line, column);
}

void CVQList_CreateComb::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const VQCOMBDETAIL* row = GetRecordData<VQCOMBDETAIL>(record);
    if (!row)
        return;
    // The entry line is known by its empty code; it gets no quote and no buttons.
    const bool member = !row->code.view().empty();
    // Grey is the default, and the cases below set white for the cells that the present kind lets
    // the user edit, on the cursor line too.
    if (!cell.isCursor)
        cell.SetBack(kReadOnlyBack);
    const int kind = m_draft.Kind();
    switch (head.id) {
    case kCode: cell.SetBack(kEditableBack); break;
    case kQuantity:
        cell.text = row->quantity != 0 ? Format("%d", row->quantity) : std::string();
        if (kind != COMB_KIND_WEIGHT)
            cell.SetBack(kEditableBack);
        break;
    case kWeight:
        cell.text = std::abs(row->weight) >= kTiny ? Format("%0.2f", row->weight) : std::string();
        if (kind == COMB_KIND_WEIGHT)
            cell.SetBack(kEditableBack);
        break;
    case kPrice:
        cell.text = row->price >= kTiny ? Format("%0.3f", row->price) : std::string();
        if (kind == COMB_KIND_QUANTITY_PRICE)
            cell.SetBack(kEditableBack);
        break;
    case kLast:
    case kValue: {
        const auto quote = member ? QuoteOf(*row) : std::optional<stock_hq>();
        // Without a quote this stays 0, and the `kTiny` test below then also keeps
        // `quote->decimals` from being read. The value cell tests the quote itself: 200 at 10.5
        // shows "2100.00".
        const double last = quote ? (*quote)[Field::Last] : 0;
        if (head.id == kLast)
            cell.text = std::abs(last) >= kTiny ? Format("%0.*f", quote->decimals, last) : std::string();
        else
            cell.text = row->quantity > 0 && quote ? Format("%0.2f", row->quantity * last) : " ";
        break;
    }
    case kDelete:
    case kUp:
    case kDown:
        if (member)
            cell.icon = &ButtonIcon(head.id);
        break;
    default: break;
    }
}

void CVQList_CreateComb::TakeTypedCode()
{
    // Held in a local, as is `known`, because `TakeCode` receives views into them. Without a
    // lookup result the market from the code box is used.
    const SecurityKey security = m_codeBox.Security();
    const auto known = m_lookup ? m_lookup(security.code.view(), security.market.view()) : std::nullopt;
    TakeCode(security.code.view(), known ? std::string_view(known->market) : security.market.view());
}

bool CVQList_CreateComb::PreTranslateMessage(MSG& message)
{
    // With a box open, Enter, the arrows and Escape are consumed here even when nothing comes of
    // them; with no box open they go to the list as usual.
    if (message.IsKeyDown(VK_RETURN) && m_editing != Column{}) {
        if (m_editing == kCode) {
            TakeTypedCode();
        } else {
            TakeNumber();
        }
        return true;
    }
    // Moves without taking what was typed, since `EditCell` closes the box unread. From a price
    // the move goes to the neighbour's quantity, and at the first line Up leaves the box where it
    // is.
    if ((message.IsKeyDown(VK_UP) || message.IsKeyDown(VK_DOWN)) && m_editing != Column{}) {
        const int line = m_editLine + (message.IsKeyDown(VK_UP) ? -1 : 1);
        const Column column = m_editing;
        if (line >= 0 && static_cast<std::size_t>(line) <= m_draft.Rows().size())
            EditCell(line, column == kCode ? kCode : AmountColumn());
        return true;
    }
    if (message.IsKeyDown(VK_ESCAPE) && m_editing != Column{}) {
        HideBoxes();
        return true;
    }
    return CVQList_Base::PreTranslateMessage(message);
}

bool CVQList_CreateComb::OnVQProcessor(UINT command, CommandValue argument)
{
    // The code box's own command takes the same path as Enter, but only while a code cell is open.
    if (command == charts::CODE_EDIT_TAKEN && m_editing == kCode) {
        TakeTypedCode();
        return true;
    }
    return CVQList_Base::OnVQProcessor(command, argument);
}

}  // namespace tt::baskets
