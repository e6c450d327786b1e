/*
 * Runs one order ticket from code entry to the broker's answer. A code entered in the box, picked
 * by key or copied from the partner ticket loads a quote into m_quote, which then feeds the price
 * type, the book and the question of how much may be ordered. Boxes and member variables are
 * separate copies: UpdateData(true) reads the boxes into the variables and UpdateData(false)
 * writes them back, so methods read before they compute and write after. A timer keeps a followed
 * price current, and answers and account notices come in through OnTradeNotify. Orders pass
 * through Dispatch, which captures them, sends captured ones or asks the user first.
 */
#include "trading/tickets/dual/Tickets.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/QuantityInput.h"
#include "trading/tickets/dual/Desk.h"
#include "trading/tickets/dual/Pages.h"
#include "trading/tickets/dual/Settings.h"

#include <numeric>

namespace tt::trading::dual {
namespace {

constexpr UINT kPriceTimer = 4098;
constexpr int kPriceInterval = 300;
/// Two characters of the control group's font.
constexpr int kRowGap = 5, kBookLeft = 210, kCaptionMargin = 2;
constexpr COLORREF kTitleBand = 0xFFF2EA, kActiveFrame = 0x071EE9, kModeColor = 0x516466;

// One price type: its texts and where its price comes from. SetPriceType takes field for a buy
// ticket and sellField for a sell ticket. The two are equal where the type names a side of the
// book (PT_STK_ASK1) and opposite where it depends on the direction (PT_OPT_FOLLOW).
struct PriceTypeRow {
    int id;
    std::string_view menu;     ///< empty: not in a menu
    std::string_view caption;  ///< on the price-type button
    int field;                 ///< the followed level for a buy; 0 for a limit, -1 for market
    int sellField;
    std::string_view marketText = {};
};

// Must stay negative and differ from -1: SetPriceType reads positive values as quote fields and -1
// as an order without a price of its own.
constexpr int kAuto = -2;
constexpr PriceTypeRow kPriceTypes[] = {
    {PT_OPT_LIMIT, "限价", "限价", 0, 0},
    {PT_OPT_LIMIT_FOK, "限价FOK", "限价\nFOK", 0, 0},
    {PT_OPT_FOLLOW, "跟价(跟盘价格)", "跟价", Field::AskPrice1, Field::BidPrice1},
    {PT_OPT_FOLLOW_FOK, "跟价FOK(跟盘价格)", "跟价\nFOK", Field::AskPrice1, Field::BidPrice1},
    {PT_OPT_MARKET_IOC, "市价IOC(剩余撤销)", "市价\nIOC", -1, -1, "剩余撤销"},
    {PT_OPT_MARKET_GTC, "市价GTC(剩余转限价)", "市价\nGTC", -1, -1, "剩余转限价"},
    {PT_OPT_MARKET_FOK, "市价FOK(全成或撤销)", "市价\nFOK", -1, -1, "全成或撤销"},
    {PT_STK_FIXED, "定价", "定价", 0, 0},
    {PT_STK_AUTO, "跟盘：自动盘口", "自动", kAuto, kAuto},
    {PT_STK_ASK1, "跟盘：卖一", "卖一", Field::AskPrice1, Field::AskPrice1},
    {PT_STK_BID1, "跟盘：买一", "买一", Field::BidPrice1, Field::BidPrice1},
    {PT_STK_LAST, "跟盘：最新", "最新", Field::Last, Field::Last},
    {PT_CRD_LIMIT, {}, "限价", 0, 0},
    {PT_CRD_COUNTER, {}, "对方", Field::AskPrice1, Field::BidPrice1},
    {PT_CRD_LAST, {}, "最新", Field::Last, Field::Last},
    {PT_CRD_OWN, {}, "本方", Field::BidPrice1, Field::AskPrice1},
    {PT_CRD_AUTO, {}, "自动", kAuto, kAuto},
    {PT_CRD_BEYOND1, {}, "超一", Field::AskPrice1 + 1, Field::BidPrice1 + 1},
    {PT_CRD_BEYOND3, {}, "超三", Field::AskPrice1 + 3, Field::BidPrice1 + 3},
};

// Null for an id without a row, such as PT_NONE. Callers that use the result unchecked pass only
// menu ids or market types, which all have rows; a new menu id needs one too.
const PriceTypeRow* FindPriceType(int id)
{
    const auto found = std::ranges::find(kPriceTypes, id, &PriceTypeRow::id);
    return found == std::end(kPriceTypes) ? nullptr : &*found;
}

/// The menus of the price-type button, with separators where a row is null.
constexpr std::array<int, 6> kStockMenu = {PT_STK_FIXED, 0, PT_STK_AUTO, PT_STK_ASK1, PT_STK_BID1, PT_STK_LAST};
// 0 marks a separator, so no price type shown in a menu may have the id 0.
constexpr std::array<int, 9> kOptionMenu = {PT_OPT_LIMIT,      PT_OPT_LIMIT_FOK,  0,
                                            PT_OPT_FOLLOW,     PT_OPT_FOLLOW_FOK, 0,
                                            PT_OPT_MARKET_IOC, PT_OPT_MARKET_GTC, PT_OPT_MARKET_FOK};

// Tells a click on a price in the book from a click on another value. It tests two blocks of ten
// consecutive field numbers, so it depends on how the Field values are ordered.
bool IsPriceField(int field)
{
    return field == Field::Last || (field >= Field::BidPrice1 && field < Field::BidPrice1 + 10) ||
           field == Field::UpperLimit || field == Field::LowerLimit ||
           (field >= Field::BidPrice6 && field < Field::BidPrice6 + 10);
}

void LogOrder(std::uint32_t level, std::string_view text)
{
    LogPanelLine(level, text);
}

}  // namespace

bool IsMarketPriceType(int type)
{
    return type == PT_OPT_MARKET_IOC || type == PT_OPT_MARKET_GTC || type == PT_OPT_MARKET_FOK;
}

// Works by exclusion: whatever is not a limit type follows, market types and PT_NONE included. For
// market types the timer therefore calls SetPriceType as well, which writes no price for them. A
// new limit type has to be added here, or the timer would overwrite what the user typed.
bool IsFollowPriceType(int type)
{
    return type != PT_OPT_LIMIT && type != PT_OPT_LIMIT_FOK && type != PT_STK_FIXED && type != PT_CRD_LIMIT;
}

// The type a ticket falls back to once the user sets a price himself. An option ticket that
// followed with PT_OPT_FOLLOW_FOK becomes PT_OPT_LIMIT_FOK, so that the fill-or-kill condition
// outlives the change.
int GetDefaultPriceType(int accountType, int current)
{
    switch (static_cast<AcctType>(accountType)) {
    case ACCT_TYPE_STOCK: return PT_STK_FIXED;
    case ACCT_TYPE_CREDIT: return PT_CRD_LIMIT;
    case ACCT_TYPE_OPTION: return current == PT_OPT_FOLLOW_FOK ? PT_OPT_LIMIT_FOK : PT_OPT_LIMIT;
    case ACCT_TYPE_FUTURES: break;
    }
    return PT_NONE;
}

// The next type for Ctrl+P. The steps by type + 1 need consecutive ids within each group; the
// cases written out jump between groups and close the circle. For a stock: fixed, auto, the
// following ids up to PT_STK_LAST, then fixed again.
int NextPriceType(int accountType, int type)
{
    if (accountType == ACCT_TYPE_STOCK || accountType == ACCT_TYPE_CREDIT) {
        // A credit ticket starts on its own limit type; Ctrl+P takes it into the stock menu's cycle.
        if (type == PT_STK_LAST || type == PT_CRD_LIMIT)
            return PT_STK_FIXED;
        return type == PT_STK_FIXED ? PT_STK_AUTO : type + 1;
    }
    if (accountType == ACCT_TYPE_OPTION) {
        switch (type) {
        case PT_OPT_MARKET_FOK: return PT_OPT_LIMIT;
        case PT_OPT_LIMIT_FOK: return PT_OPT_FOLLOW;
        case PT_OPT_FOLLOW_FOK: return PT_OPT_MARKET_IOC;
        default: return type + 1;
        }
    }
    return type;
}

// The price at which the other side of the book would fill the whole quantity, as an integer
// price. For a buy of 500 with 300 offered at 10.00 and 400 at 10.01, the sum reaches 300, then
// 700, so the result is 10.01. If five levels do not suffice, the fifth level's price is used. An
// unknown kind gives 0.
int CalcAutoBookPrice(const stock_hq& quote, char kind, int quantity)
{
    const bool buys = kind == SIDE_BUY || kind == SIDE_FINANCING_BUY || kind == SIDE_BUY_TO_RETURN;
    const bool sells = kind == SIDE_SELL || kind == SIDE_SELL_TO_REPAY;
    double price = 0;
    // A lending sale takes the first ask whatever the quantity, instead of going down the bids
    // like other sales.
    if (kind == SIDE_LENDING_SELL) {
        price = quote[Field::AskPrice1];
    } else if (buys || sells) {
        constexpr int kLevels = 5;
        double volume = 0;
        for (int level = 0; level < kLevels; ++level) {
            const double levelPrice = quote[buys ? AskPriceField(level) : BidPriceField(level)];
            if (levelPrice <= 0) {
                // An empty first level: the last price; an empty later one: no price for the quantity.
                price = level == 0 ? quote[Field::Last] : 0;
                break;
            }
            volume += quote[buys ? AskVolumeField(level) : BidVolumeField(level)];
            price = levelPrice;
            if (quantity <= volume)
                break;
        }
    }
    int result = PriceToInt(price);
    // No price was found. Returning here keeps the lower limit from turning 0 into a real price.
    if (result <= 0)
        return result;
    // Limits of 0 count as not given, so they do not cap the price.
    if (const int upper = PriceToInt(quote[Field::UpperLimit]); upper > 0 && result > upper)
        result = upper;
    if (const int lower = PriceToInt(quote[Field::LowerLimit]); lower > 0 && result < lower)
        result = lower;
    return result;
}

CVQWnd_BaseTrade::CVQWnd_BaseTrade(const DeskServices& services, VQWnd_ZazorovEravi& desk, TicketAccount& account,
                                   int side, TicketLayout layout)
    : m_services(services), m_desk(desk), m_account(account), m_side(side), m_layout(std::move(layout)),
      m_priceType(GetDefaultPriceType(account.Type()))
{
    // From here on the control group calls back into this object; the destructor takes the
    // registration back before the members are destroyed.
    m_group.SetObserver(this);
}

CVQWnd_BaseTrade::~CVQWnd_BaseTrade()
{
    m_group.SetObserver(nullptr);
}

// Builds the boxes, binds them to the member variables and starts the timer. The window must exist
// already, since its handle is registered for notices. The focus order and the first SetPriceType
// come last because they use the items made above them.
void CVQWnd_BaseTrade::CreateCtrl()
{
    const FontSetting entryFont{18, 0, 0, "Ms Sans Serif"};
    m_book.Create("报价", this);
    m_book.SetShowMode(MiniBookMode::Stock);
    m_book.Show();

    constexpr std::array kLabels = {"方式", "代码", "数量", "价格"};
    for (std::size_t index = 0; index < kLabels.size(); ++index)
        m_labels[index] = &m_group.AddLabel(kLabels[index]);
    m_modeItem = &m_group.AddCombo({"自动开平仓", "开仓", "平仓", "备兑平仓"}, &m_mode).SetTextColor(kModeColor);
    // Another way can mean another direction, so the price is worked out anew before the permitted
    // quantity is asked for.
    m_modeItem->OnChange([this] {
        LoadSecurity(true);
        OnQueryQty();
    });
    m_codeItem = &m_group.AddEditWindow(m_code.Create(*this, CodeKinds()));
    m_nameItem = &m_group.AddLabel({}).SetTextColor(Color::Black);
    m_priceItem = &m_group.AddNumber(&m_price, {0, kLargestEntry, 2, 0.01}).SetFont(entryFont);
    m_marketItem = &m_group.AddLabel({}).Enable(false);
    m_priceTypeItem = &m_group.AddButton("价格", IDC_PRICE_TYPE);
    m_quantityItem = &m_group.AddNumber(&m_quantity, {0, kLargestEntry, 0, 1}).SetFont(entryFont);
    m_sendItem = &m_group.AddButton("买入开仓", IDC_ORDER_SEND).SetFont({27, 0, 0, "微软雅黑"});
    // The index ties a caption to its value, and TicketLayout::positionPairs refers to the same
    // index: 0 for the holding, 1 and 2 for the other two.
    for (const auto& [index, caption, id] :
         {std::tuple{0, "持仓:", IDC_POS_HOLD}, {1, "持卖:", IDC_POS_SHORT}, {2, "可开:", IDC_POS_OPENABLE}}) {
        m_positionCaptions[index] = &m_group.AddLabel(caption);
        m_positionValues[index] = &m_group.AddLink("0", id);
    }
    // The box's own buttons and wheel step as the ticket's keys do.
    m_quantityItem->Control<CNumberEdit>().onStep = [this](double before) {
        // Only the direction is taken from the box's own step. AdjustQty starts again from the
        // quantity before it and applies the ticket's step, so wheel and keys give the same
        // result.
        m_typedQuantity = before;
        AdjustQty(m_quantity > before);
    };
    m_account.Registry().RegObserver(GetSafeHwnd());
    // These two registrations match the position branches of OnTradeNotify: stock and credit
    // positions under sub 1, option positions under SUB_POSITIONS.
    m_account.Registry().RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, 1, GetSafeHwnd());
    m_account.Registry().RegObj4Mgr(FUN_OPT_FUNDS_AND_POSITIONS, SUB_POSITIONS, GetSafeHwnd());
    SetFocusOrder();
    SetPriceType(m_priceType, true);
    SetTimer(kPriceTimer, kPriceInterval);
}

// Code always stands first and the send button last. Other code relies on this: element 1 is the
// box that gets the focus for the next order, and the element before the button is where Enter may
// send.
void CVQWnd_BaseTrade::SetFocusOrder()
{
    m_focusOrder = m_services.Settings().quantityAfterPrice
                       ? std::vector{m_codeItem, m_priceItem, m_quantityItem, m_sendItem}
                       : std::vector{m_codeItem, m_quantityItem, m_priceItem, m_sendItem};
    m_focusSwitch.SetItems(m_group, m_focusOrder);
}

void CVQWnd_BaseTrade::ReLayout()
{
    ResetCtrlPos(GetClientRect().Deflated(1, 1));
    SetFocusOrder();
    Invalidate();
}

// Places the controls from top to bottom, each row measured from the one above it. It also runs
// when the order of price and quantity changes, so it sets each position afresh and moves nothing
// relative to its present place.
void CVQWnd_BaseTrade::ResetCtrlPos(const CRect& area)
{
    const int l = area.left, t = area.top;
    // A rectangle 20 high under another one, with the same left and right edges. The mode row ends
    // at t + 55, so with a gap of 8 the code row runs from t + 63 to t + 83.
    const auto below = [](const CRect& above, int gap) {
        return CRect{above.left, above.bottom + gap, above.right, above.bottom + gap + 20};
    };
    const CRect mode{l + 10, t + 35, l + 50, t + 55};
    m_labels[0]->Place(mode);
    const CRect box{mode.right + 5, mode.top - 1, mode.right + 125, mode.bottom + 1};
    m_modeItem->Place(box);
    const CRect code = below(mode, 8);
    m_labels[1]->Place(code);
    m_codeItem->Place({box.left, code.top + 1, box.right, code.bottom + 1});
    const CRect quantity = below(code, 8);
    m_labels[2]->Place(quantity);
    CRect quantityBox{box.left, quantity.top + 1, box.right, quantity.bottom + 1};
    CRect price{mode.left, quantityBox.bottom + 8, mode.right, quantityBox.bottom + 28};
    CRect priceButton{price.left, price.top, price.right - 10, price.top + 27};
    CRect priceBox{box.left, price.top, box.right, price.bottom};
    if (m_services.Settings().quantityAfterPrice) {
        // Swaps the two rows by their distance. The quantity box starts at t + 92 and the price
        // box at t + 120, so d is 28: the price goes up to t + 92 and the quantity down to t +
        // 120.
        const int d = priceBox.top - quantityBox.top;
        price = price.Moved(0, -d), priceButton = priceButton.Moved(0, -d), priceBox = priceBox.Moved(0, -d);
        quantityBox = quantityBox.Moved(0, d);
        m_labels[2]->Place(quantity.Moved(0, d));
    }
    // Hidden because the price-type button stands in its place.
    m_labels[3]->Place(price).Show(false);
    m_quantityItem->Place(quantityBox);
    m_priceTypeItem->Place(priceButton);
    m_priceItem->Place(priceBox);
    // Lies exactly over the price box; ShowMarketText shows one of the two at a time.
    m_marketItem->Place(priceBox);
    // The lower of the two boxes, whichever it is, so the button and the position row stay put
    // when the order is swapped.
    const int priceBottom = std::max(priceBox.bottom, quantityBox.bottom);
    m_sendItem->Place({10, priceBottom + 13, l + 200, priceBottom + 53});
    const CRect book{l + kBookLeft, t + 21, area.right - 1, t + 21 + 203};
    m_positionRow = {mode.left, priceBottom + 63, book.left - kRowGap, priceBottom + 83};
    PlacePositionRow();
    if (m_layout.nameBesideCode) {
        const CRect codeBox = m_codeItem->GetRect();
        m_codeItem->Place({codeBox.left, codeBox.top, codeBox.left + 66, codeBox.bottom});
        m_nameItem->Place({codeBox.left + 68, codeBox.top, l + 205, codeBox.bottom});
    } else {
        m_nameItem->Place({l + (area.Width()) / 2 + 20, t + 1, area.right, t + 21});
    }
    m_book.MoveWindow(book);
    // Settles again which of the two overlapping controls shows. A market type always has a row,
    // so the pointer is not null here.
    ShowMarketText(IsMarketPriceType(m_priceType) ? FindPriceType(m_priceType)->marketText : std::string_view());
}

void CVQWnd_BaseTrade::ReadBoxes()
{
    m_group.UpdateData(true);
    // The combo box can leave an index outside its list, as when nothing is chosen; the first way
    // is used then.
    if (m_mode < 0 || m_mode >= m_modeItem->Control<CComboBox>().GetCount())
        m_mode = 0;
}

/// Each caption and value as wide as its text, within the row before the book.
void CVQWnd_BaseTrade::PlacePositionRow()
{
    const std::vector<int>& pairs = m_layout.positionPairs;
    // Two pairs have three gaps of 5, which is 15, and margins of 8. With text widths of 140 in
    // all, 163 is used. The row is 195 wide, so 32 is left and each value gets 16 more.
    int used = (2 * static_cast<int>(pairs.size()) - 1) * kRowGap;
    for (const int pair : pairs)
        used += m_positionCaptions[pair]->TextWidth() + m_positionValues[pair]->TextWidth() + 2 * kCaptionMargin;
    // What is left goes to the values alike, so that they stand still while they change a little.
    const int spare = std::max(m_positionRow.Width() - used, 0) / std::max<int>(pairs.size(), 1);
    for (int pair = 0; pair < std::ssize(m_positionCaptions); ++pair) {
        const bool shown = std::ranges::find(pairs, pair) != pairs.end();
        m_positionCaptions[pair]->Show(shown);
        m_positionValues[pair]->Show(shown);
    }
    // Starts with its right edge one gap before the row, because each step below adds the gap
    // first. The pairs follow the order of the layout: {1, 0} puts pair 1 on the left.
    CRect row{m_positionRow.left, m_positionRow.top, m_positionRow.left - kRowGap, m_positionRow.bottom};
    for (const int pair : pairs) {
        row.left = row.right + kRowGap, row.right = row.left + m_positionCaptions[pair]->TextWidth() + kCaptionMargin;
        m_positionCaptions[pair]->Place(row);
        row.left = row.right + kRowGap,
        row.right = row.left + m_positionValues[pair]->TextWidth() + kCaptionMargin + spare;
        m_positionValues[pair]->Place(row);
    }
}

// A new number may be wider or narrower, so the row is laid out after every change.
void CVQWnd_BaseTrade::ShowPosition(int pair, std::int64_t value)
{
    m_positionValues[pair]->SetText(Format("%lld", static_cast<long long>(value)));
    PlacePositionRow();
}

void CVQWnd_BaseTrade::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, TradeColor::Background);
    CRect band{client.left + 2, client.top + 1, client.right - 2, 21};
    dc.FillSolidRect(band, kTitleBand);
    dc.DrawText(Title(), band.Deflated(10, 0, 0, 0), DT_CELL_LEFT,
                GetDirection() == SIDE_BUY ? TradeColor::Red : TradeColor::Green);
    const CRect price = m_priceTypeItem->GetRect();
    // Worked out while drawing and used by OnLButtonDown to recognise a click on the arrow, so it
    // follows the button after a new layout.
    m_arrow = {price.right, price.top + 2, price.right + 6, price.top + 18};
    dc.DrawText("▼", m_arrow, DT_CELL_LEFT, Color::Black);
    dc.FrameRect({client.left + 1, client.top + 1, client.right - 2, client.bottom - 3}, TradeColor::Frame);
    if (m_active)
        for (int inset = 0; inset < 2; ++inset)
            dc.FrameRect(CRect{client.left, client.top, client.right - 2, client.bottom - 2}.Deflated(inset, inset),
                         kActiveFrame);
    // Drawn last, over the background and the frames.
    m_group.OnDraw(dc);
}

void CVQWnd_BaseTrade::SetActive(bool active)
{
    m_active = active;
    Invalidate();
}

void CVQWnd_BaseTrade::FocusCode()
{
    SetFocus();
    m_group.SetFocusItem(m_codeItem);
}

// Posted, not called: the caller gets control back before the order and its message boxes run.
void CVQWnd_BaseTrade::PostOrderCommand()
{
    PostMessage(WM_CTRLGROUP_COMMAND, IDC_ORDER_SEND, 0);
}

// Works once for each saved item: the pointer is cleared as it is used, and a second call returns
// false.
bool CVQWnd_BaseTrade::RestoreFocus()
{
    if (!m_savedFocus)
        return false;
    m_group.SetFocusItem(std::exchange(m_savedFocus, nullptr));
    return true;
}

// Reads the boxes first because the automatic price depends on m_quantity. The quote belongs to
// the code now in the box, which need not be the security loaded last.
TicketState CVQWnd_BaseTrade::GetTicketState()
{
    m_group.UpdateData(true);
    const stock_hq quote = GetEditCodeQuote();
    return {.code = m_code.Text(),
            .quantity = m_quantityItem->GetText(),
            .price = m_priceItem->GetText(),
            .priceTyped = m_priceItem->IsUsable(),
            .autoPrice = PriceFromInt(CalcAutoBookPrice(quote, GetDirection(), static_cast<int>(m_quantity)))};
}

// Falls back to the loaded quote when the box holds no security or no quote is found for it.
stock_hq CVQWnd_BaseTrade::GetEditCodeQuote() const
{
    const SecurityKey security = m_code.Security();
    if (security.code.empty())
        return m_quote;
    return quotes::GetQuoteByCode(security.code, security.market).value_or(m_quote);
}

void CVQWnd_BaseTrade::ClearTicket()
{
    // Needed although most values are cleared: the write-back at the end covers the whole group,
    // and a quantity to be kept or a chosen way would otherwise go back to an older value.
    m_group.UpdateData(true);
    m_code.SetSecurity({});
    m_quote = {};
    m_nameItem->SetText({});
    m_price = 0;
    if (!m_services.flags.keepQuantity)
        m_quantity = 0;
    m_holding = m_short = m_openable = 0;
    for (VQCtrlGroup_Item* value : m_positionValues)
        value->SetText("0");
    // An empty code detaches the book from its security.
    m_book.SetStockCode({}, {}, GetSafeHwnd(), WM_MINIQUOTE_PRICE);
    m_group.UpdateData(false);
    Invalidate();
}

// --- Prices ---

double CVQWnd_BaseTrade::FollowPrice(int field) const
{
    // A side of the book can be empty, for instance no asks at the upper limit; the last price
    // stands in for it.
    const double price = m_quote[field];
    return price > 0 ? price : m_quote[Field::Last];
}

// The price a limit type fills in. Unlike FollowPrice it may return 0 when that side of the book
// is empty, and a pending default then waits for a later quote.
double CVQWnd_BaseTrade::DefaultLimitPrice() const
{
    const bool buys = GetDirection() == SIDE_BUY;
    switch (m_services.Settings().defaultPrice) {
    case DefaultPrice::Counter: return m_quote[buys ? Field::AskPrice1 : Field::BidPrice1];
    case DefaultPrice::Own: return m_quote[buys ? Field::BidPrice1 : Field::AskPrice1];
    // Also covers values outside the enum, such as the 0 that remains when the settings file lacks
    // this field.
    default: return m_quote[Field::Last];
    }
}

// Empty text means the order has a price: the price box shows and can be used. Otherwise the text
// takes its place and the box is disabled, which OnPriceClicked recognises through IsUsable.
void CVQWnd_BaseTrade::ShowMarketText(std::string_view text)
{
    const bool market = !text.empty();
    m_marketItem->SetText(text).Show(market);
    m_priceItem->Show(!market).Enable(!market);
}

// Makes id the current type, refreshes caption and boxes, and may write the type's price into the
// box. Pass apply as false to keep the price that stands there, as after typing or a click in the
// book. While a default is pending, apply is not consulted.
void CVQWnd_BaseTrade::SetPriceType(int id, bool apply)
{
    m_priceType = id;
    const PriceTypeRow* row = FindPriceType(id);
    // Stays as it is for a market type or an id without a row, since no case below matches them.
    double candidate = m_price;
    if (row) {
        const int field = GetDirection() == SIDE_BUY ? row->field : row->sellField;
        ShowMarketText(row->marketText);
        if (field == 0)
            candidate = DefaultLimitPrice();
        else if (field == kAuto)
            candidate = PriceFromInt(CalcAutoBookPrice(m_quote, GetDirection(), static_cast<int>(m_quantity)));
        else if (field > 0)
            candidate = FollowPrice(field);
        // With automatic filling switched off, a limit type leaves the user's price alone even
        // when the caller wants it applied.
        if (field == 0 && !m_services.Settings().fillDefaultPrice)
            apply = false;
    }
    m_priceTypeItem->SetText(row ? row->caption : "价格");
    // A pending default waits for a real price. If a new code has no ask yet, the candidate is 0
    // and nothing happens; the timer calls again, and once the ask is 10.02 the flag is cleared
    // and 10.02 is written, provided that filling is switched on. Without the zero test the flag
    // would be spent on an empty price.
    const bool apply_ = [&] {
        if (!m_pendingDefault)
            return apply;
        if (candidate == 0)
            return false;
        m_pendingDefault = false;
        return m_services.Settings().fillDefaultPrice != 0;
    }();
    if (apply_ && !IsMarketPriceType(id)) {
        m_price = candidate;
        m_group.UpdateData(false);
    }
    Invalidate();
}

void CVQWnd_BaseTrade::OpenPriceTypeMenu()
{
    // The rows follow the account type now chosen in the panels; other types than option, stock
    // and credit get no rows.
    const int type = m_desk.Panels().CurUserType();
    const std::span<const int> rows = type == ACCT_TYPE_OPTION ? std::span<const int>(kOptionMenu)
                                      : (type == ACCT_TYPE_STOCK || type == ACCT_TYPE_CREDIT)
                                          ? std::span<const int>(kStockMenu)
                                          : std::span<const int>();
    CMenu menu;
    for (const int id : rows) {
        if (id == 0)
            menu.AddSeparator();
        else
            menu.Add(static_cast<UINT>(id), FindPriceType(id)->menu);
    }
    menu.CheckMenuRadioItem(static_cast<UINT>(m_priceType));
    const CRect button = m_priceTypeItem->GetRect();
    // 0 means that nothing was chosen, and the type stays.
    if (const UINT chosen = menu.Choose(ClientToScreen({button.right, button.bottom}), *this))
        SetPriceType(static_cast<int>(chosen), true);
}

void CVQWnd_BaseTrade::OnPriceClicked(const stock_hq& quote, int field)
{
    if (field <= 0)
        return;
    if (IsPriceField(field)) {
        // The clicked quote replaces the ticket's own, so price and quote belong together.
        m_quote = quote;
        if (m_priceItem->IsUsable()) {
            m_price = quote[field];
            m_group.UpdateData(false);
            m_group.SetFocusItem(m_priceItem);
            // Has to be cleared before SetPriceType below, which would otherwise use the pending
            // default to replace the clicked price.
            m_pendingDefault = false;
        }
        MakeActiveArea();
        // Leaves a following type for the limit type, or the timer would soon overwrite the
        // clicked price. Passing false keeps that price.
        SetPriceType(GetDefaultPriceType(m_account.Type(), m_priceType), false);
    }
    Invalidate();
}

void CVQWnd_BaseTrade::AdjustPrice(bool up)
{
    // One unit of the last decimal: 3 decimals give 0.001. A quote without decimals is treated as
    // having 2, which gives 0.01.
    const double step = std::pow(10.0, -(m_quote.decimals > 0 ? m_quote.decimals : 2));
    if (up)
        m_price = std::min(m_price + step, m_quote[Field::UpperLimit]);
    else
        m_price = std::max(m_price - step, m_quote[Field::LowerLimit]);
    m_group.UpdateData(false);
}

// The price sent with the question of how much may be ordered. At market the fill price is
// unknown, so a buy reckons with the highest price of the day and a sell with the lowest.
// Otherwise the entered price counts, then the best price of the other side, then the last price.
double CVQWnd_BaseTrade::GetQueryPrice() const
{
    const bool buys = GetDirection() == SIDE_BUY;
    if (IsMarketPriceType(m_priceType))
        return m_quote[buys ? Field::UpperLimit : Field::LowerLimit];
    if (m_price > 0)
        return m_price;
    const double best = m_quote[buys ? Field::AskPrice1 : Field::BidPrice1];
    return best > 0 ? best : m_quote[Field::Last];
}

// Refreshes followed prices and retries a default that had no quote yet. A limit price with no
// pending default is not touched, and a hidden ticket does no work.
void CVQWnd_BaseTrade::OnTimer(UINT id)
{
    if (id != kPriceTimer || !IsWindowVisible())
        return;
    if (IsFollowPriceType(m_priceType))
        SetPriceType(m_priceType, true);
    else if (m_pendingDefault)
        SetPriceType(m_priceType, true);
}

// --- Security entry ---

void CVQWnd_BaseTrade::OnDestroy()
{
    quotes::ReleaseRequest(m_quoteRequest);
}

// Puts in a code from outside the box, such as a quick code or the partner's. A code shorter than
// the full length is shown but loads nothing. The old text must be read before it is replaced, or
// a change could not be recognised.
void CVQWnd_BaseTrade::SetCode(std::string_view code)
{
    const std::string old = m_code.Text();
    m_code.SetSecurity({{}, code});
    if (code.size() >= CodeBox::kCodeLength) {
        const bool changed = old != code;
        LoadSecurity(changed);
        BindBook();
        // Comes after LoadSecurity, so the price is taken from the new quote. For the same code
        // under a limit type, the entered price stays.
        SetPriceType(m_priceType, IsFollowPriceType(m_priceType) || changed);
        OnQueryQty();
    }
}

// Fetches the quote for the code in the box and fits the price box to it. Pass notify as false to
// refresh the quote without asking for a new price, as after an order is sent.
void CVQWnd_BaseTrade::LoadSecurity(bool notify)
{
    const SecurityKey security = m_code.Security();
    if (security.code.empty())
        return;
    if (FollowSecurity(GetSafeHwnd(), m_quoteRequest, security, m_quote)) {
        // Decimals differ between securities: with 3, the box shows three places and steps by
        // 0.001.
        m_priceItem->Control<CNumberEdit>().SetFormat(
            {0, kLargestEntry, m_quote.decimals, std::pow(10.0, -m_quote.decimals)});
        if (notify)
            SetPriceType(m_priceType, true);
    }
    m_nameItem->SetText(m_quote.name);
    m_group.UpdateData(false);
    Invalidate();
}

void CVQWnd_BaseTrade::BindBook()
{
    // Clicks in the book come back to this window as WM_MINIQUOTE_PRICE, and OnMessage passes them
    // to OnPriceClicked.
    m_book.SetStockCode(m_quote.code, m_quote.market, GetSafeHwnd(), WM_MINIQUOTE_PRICE);
}

// Takes over what was typed into the code box, on Enter or when the box loses the focus. Only the
// ticket of the focus area does so.
void CVQWnd_BaseTrade::LoadSecurityFromEdit()
{
    if (m_desk.GetFocusArea() != m_side)
        return;
    const std::string text = m_code.Text();
    const bool changed = text != m_quote.code.view();
    // Price and quantity belonged to the former security. They are cleared before the length is
    // tested, so a half-typed code clears them too.
    if (changed) {
        m_price = 0;
        if (!m_services.flags.keepQuantity)
            m_quantity = 0;
        m_group.UpdateData(false);
    }
    if (text.size() < CodeBox::kCodeLength) {
        m_nameItem->SetText(text);
        m_book.SetStockCode({}, {}, GetSafeHwnd(), WM_MINIQUOTE_PRICE);
        return;
    }
    // The same full code again needs no loading, and the entered price and quantity stay.
    if (!changed)
        return;
    // Must be set before LoadSecurity, whose call of SetPriceType reads it. If the new quote has
    // no price yet, the flag lives on and the timer fills the price in later.
    m_pendingDefault = IsFollowPriceType(m_priceType) || text != m_lastCode;
    LoadSecurity(m_pendingDefault);
    BindBook();
    OnQueryQty();
    OnCodeApplied(m_quote.code);
}

// Copies the code to the partner ticket when synchronising is switched on. SetCode does not call
// this method, so the copy does not bounce back.
void CVQWnd_BaseTrade::OnCodeApplied(std::string_view code)
{
    if (!m_services.Settings().codeSync || !m_desk.CurrentPanel())
        return;
    CVQWnd_BaseTrade& partner = m_desk.CurrentPanel()->Ticket(PartnerIndex());
    if (&partner != this && partner.m_code.Text() != code)
        partner.SetCode(code);
}

bool CVQWnd_BaseTrade::OnVQProcessor(UINT command, CommandValue argument)
{
    // The code box took Enter to choose from its suggestions; it counts as Enter on the code.
    if (command == charts::CODE_EDIT_TAKEN)
        return OnEnter();
    // Feed notices only refresh the quote here; a followed price changes at the next timer tick.
    if (command != quotes::FEED_NOTICE_PARTIAL && command != quotes::FEED_NOTICE_DONE)
        return CVQWnd_Base::OnVQProcessor(command, argument);
    ReadQuoteAgain(m_quote);
    Invalidate();
    return true;
}

// --- Queries ---

bool CVQWnd_BaseTrade::NewQuery(const QueryKey& query)
{
    // Drops a question equal to the last one. Leaving the price box without changing it runs
    // OnQueryQty again, but function, code, market, way and price are the same, so nothing is
    // sent. m_forceQuery lets one repeat through after an order or an account change, when the
    // same question can have a new answer.
    if (!m_forceQuery && query == m_lastQuery)
        return false;
    m_lastQuery = query;
    m_forceQuery = false;
    return true;
}

// Sends the question unless NewQuery finds it a repeat, and logs only questions really sent. An
// empty logged text, as for options, means no log line.
void CVQWnd_BaseTrade::AskMaxQty(QueryId query, char way, int price, const DATAPARAM& asked, std::string_view logged)
{
    if (!NewQuery({query.function, m_quote.code.str(), m_quote.market.str(), way, price}))
        return;
    m_account.Ask(query, asked, this);
    if (!logged.empty())
        LogOrder(0, Format("%s(代码：%s, 价格：%.2f),请求已发送!", logged, m_quote.code, GetQueryPrice()));
}

// False means that there is no account or no security to ask about. True does not promise a new
// request, since a repeated question is dropped.
bool CVQWnd_BaseTrade::QueryStockMaxQty(char side, int sub)
{
    if (!m_account.Current() || m_quote.code.empty())
        return false;
    // Called directly to show the holding of the current security from the rows at hand, without
    // waiting for the answer.
    OnTradeNotify(FUN_FUNDS_AND_POSITIONS, 1);
    const int price = PriceToInt(GetQueryPrice());
    AskMaxQty({FUN_STOCK_MAX_QTY, sub}, side, price, StockMaxQtyParam{m_quote.code, m_quote.market, side, price},
              "股票账户查询");
    return true;
}

bool CVQWnd_BaseTrade::QueryCreditMaxQty(char kind, int sub)
{
    if (!m_account.Current() || m_quote.code.empty())
        return false;
    const int price = PriceToInt(GetQueryPrice());
    // The credit kind takes the place of the side in the comparison, so two ways with the same
    // price still count as different questions.
    AskMaxQty({FUN_CREDIT_MAX_QTY, sub}, kind, price, CreditMaxQtyParam{m_quote.code, m_quote.market, price, kind},
              "信用账户融资融券查询");
    return true;
}

bool CVQWnd_BaseTrade::QueryOptionMaxQty()
{
    if (m_account.Type() != ACCT_TYPE_OPTION || !m_account.Current() || m_quote.code.empty())
        return false;
    // Ticket one asks sub 0 (buy open) or 3 (covered close), ticket two sub 1 (sell open) or 2 (covered open).
    const bool covered = m_mode == 3;
    // The ticket decides the direction and mode 3 makes the order covered. A covered buy closes
    // and every other case opens; a plain close is not asked about here.
    const OptionOrderKind kind{.cDirection = m_side ? SIDE_SELL : SIDE_BUY,
                               .cOpenClose = covered && !m_side ? OFFSET_CLOSE : OFFSET_OPEN,
                               .cCovered = covered ? '1' : '0',
                               .cCallPut = m_quote.contract ? m_quote.contract->callOrPut : '\0',
                               .cPriceType = '0'};
    const int sub = m_side ? (covered ? 2 : 1) : (covered ? 3 : 0);
    const int price = PriceToInt(GetQueryPrice());
    AskMaxQty({FUN_OPT_MAX_QTY, sub}, kind.cCovered, price,
              OptionMaxQtyParam{kind, m_quote.code, m_quote.market, price});
    return true;
}

void CVQWnd_BaseTrade::RefreshOptionPositions()
{
    // Reset first, so that a side without a position row shows 0 and not the number of the former
    // code.
    m_holding = m_short = 0;
    const std::string code = m_code.Text();
    if (code.size() >= CodeBox::kCodeLength) {
        for (const auto& position : m_account.Rows<tagAns_Fun1335_1>(SUB_POSITIONS)) {
            if (position.szCode != code)
                continue;
            (position.cDirection == SIDE_BUY ? m_holding : m_short) = position.nHoldQty;
        }
    }
    ShowPosition(0, m_holding);
    ShowPosition(1, m_short);
    Invalidate();
}

// Takes position updates directly and answers a change of account with a new quantity question.
// Other notices are ignored here; derived tickets handle theirs before calling this.
void CVQWnd_BaseTrade::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == FUN_OPT_FUNDS_AND_POSITIONS && lParam == SUB_POSITIONS) {
        RefreshOptionPositions();
    } else if (wParam == FUN_FUNDS_AND_POSITIONS && lParam == 1) {
        const auto positions = m_account.Rows<tagAns_Fun1023_1>(1);
        const auto found =
            std::ranges::find_if(positions, [this](const auto& row) { return row.szCode == m_quote.code; });
        // No row for the security means that none is held.
        m_holding = found == positions.end() ? 0 : found->nHoldQty;
        ShowPosition(0, m_holding);
    } else if (TicketAccount::ChangesAccount(wParam)) {
        // The question may read exactly as before although the account behind it has changed, so
        // the comparison in NewQuery has to be bypassed once.
        m_forceQuery = true;
        OnQueryQty();
    }
}

// --- Orders ---

bool CVQWnd_BaseTrade::ValidateOrder()
{
    // A limit order at no price would be refused by the broker at best; only an order at market carries none.
    if (!IsMarketPriceType(m_priceType) && m_price <= 0) {
        VQMessageBox(this, "委托价格错误！", "下单失败", MB_ICONINFORMATION);
        return false;
    }
    if (!CheckQuantityBox(*this, m_group, *m_quantityItem, "委托数量"))
        return false;
    if (m_quantity <= 0 || m_quantity > kLargestEntry) {
        VQMessageBox(this, "委托数量错误！", "下单失败", MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// The common gate before an order is built. It reads the boxes first, so the checks and the order
// use what the user sees. The large-quantity question comes first; declining it ends the attempt.
bool CVQWnd_BaseTrade::ReadyToSend()
{
    m_group.UpdateData(true);
    if (m_services.Settings().sharePrompt &&
        !ConfirmLargeQty(static_cast<std::int64_t>(m_quantity), m_services.Settings().shareLimit))
        return false;
    return m_account.Current() && ValidateOrder();
}

std::optional<std::string> CVQWnd_BaseTrade::AccountRefusalNow() const
{
    const ACCTINFO* account = m_account.LoggedIn();
    // No logged-in account gives no refusal here; ReadyToSend tests for a current account on its
    // own.
    return account ? AccountRefusal(*account, m_quote.code.view(), m_quote.market.view()) : std::nullopt;
}

std::string CVQWnd_BaseTrade::AccountLine() const
{
    const ACCTINFO* account = m_account.Current();
    return account ? Format("账号：%s", account->szAcctNo) : std::string();
}

// Checks the captured orders before they are sent and returns the first reason against one, with
// action and code in front. Nothing comes back when all pass or none were captured.
std::optional<std::string> CVQWnd_BaseTrade::DraftRefusal() const
{
    if (const auto refusal = m_drafts.empty() ? std::nullopt : AccountRefusalNow())
        return Format("%s：%s", m_quote.code, *refusal);
    for (const TRADEPARAM& draft : m_drafts) {
        std::optional<LegOrder> leg;
        std::string_view action;
        if (const auto* stock = std::get_if<StockOrderParam>(&draft)) {
            const bool sells = stock->cDirection == SIDE_SELL;
            action = sells ? "卖出" : "买入";
            leg.emplace(LegOrder{.quote = m_quote,
                                 .price = PriceFromInt(stock->nPrice),
                                 .quantity = static_cast<double>(stock->nQty),
                                 .reduces = sells});
        } else if (const auto* credit = std::get_if<CreditOrderParam>(&draft)) {
            action = GetBusinessTypeText(credit->cDirection, credit->cCreditKind);
            // Of the credit orders only the sale that repays counts as reducing, and a lending
            // sale is marked as such for the check.
            leg.emplace(LegOrder{.quote = m_quote,
                                 .price = PriceFromInt(credit->nPrice),
                                 .quantity = static_cast<double>(credit->llQty),
                                 .reduces = credit->cCreditKind == CREDIT_SELL_TO_REPAY,
                                 .lendingSale = credit->cCreditKind == CREDIT_LENDING_SELL});
        } else if (const auto* option = std::get_if<OptionOrderParam>(&draft)) {
            // A limit, also one filled whole or cancelled, keeps its price; the others trade at the market.
            action = option->kind.cDirection == SIDE_SELL ? "卖出" : "买入";
            leg.emplace(LegOrder{.quote = m_quote,
                                 .price = PriceFromInt(option->nPrice),
                                 .atMarket = option->kind.cPriceType != PRICE_TYPE_LIMIT &&
                                             option->kind.cPriceType != OPTION_PRICE_LIMIT_FOK,
                                 .quantity = static_cast<double>(option->nQty),
                                 .reduces = option->kind.cOpenClose == OFFSET_CLOSE});
        }
        // A draft of a type not handled above leaves leg empty and is passed over.
        if (leg)
            if (const auto refusal = LegRefusal(*leg))
                return Format("%s %s：%s", action, m_quote.code, *refusal);
    }
    return std::nullopt;
}

// Asks only above the threshold: with 1000 set, an order of 1000 passes silently and one of 1001
// asks.
bool CVQWnd_BaseTrade::ConfirmLargeQty(std::int64_t quantity, std::int64_t threshold)
{
    return quantity <= threshold || VQMessageBox(this, Format("委托数量超过%d，是否继续交易？", threshold), "提示",
                                                 MB_YESNO | MB_ICONWARNING) == IDYES;
}

// The one way out for orders, in three modes. Capturing stores the order and returns false,
// although nothing failed. Sending stored orders takes the next draft in place of the one passed
// in. Otherwise the account is checked and, unless confirmation is switched off, the user is
// asked.
bool CVQWnd_BaseTrade::Dispatch(unsigned function, TRADEPARAM order, const std::string& question)
{
    if (m_capture) {
        m_drafts.push_back(order);
        return false;
    }
    if (m_sendStored) {
        // Sent as the user confirmed it, whatever the ticket shows now; nothing when it was not captured.
        if (m_nextDraft >= m_drafts.size())
            return false;
        // Moves on with each call, so several orders leave in the order in which they were
        // captured.
        order = m_drafts[m_nextDraft++];
    } else if (const auto refusal = AccountRefusalNow()) {
        VQMessageBox(this, *refusal, "下单失败", MB_ICONINFORMATION);
        return false;
    } else if (!m_services.flags.noConfirm) {
        VQCtrlGroup_Item* focused = m_group.GetFocusItem();
        const std::string account = AccountLine();
        if (VQMessageBox(this, account.empty() ? question : account + "\n" + question, "下单确认",
                         MB_YESNO | MB_ICONINFORMATION) != IDYES) {
            m_group.SetFocusItem(focused);
            // Besides keeping the focus, a non-null value tells DispatchLogged that the user
            // declined.
            m_restoreFocus = focused;
            return false;
        }
    }
    const int link = m_account.Link();
    const bool sent = m_account.Send(link, function, order, *this);
    // Runs also when sending failed, so the quantity is cleared in either case unless it is to be
    // kept.
    AfterOrderSent();
    return sent;
}

bool CVQWnd_BaseTrade::DispatchLogged(unsigned function, const TRADEPARAM& order, const std::string& question,
                                      const OrderLogText& logText)
{
    const bool wasCapturing = m_capture;
    const bool sent = Dispatch(function, order, question);
    // Nothing was tried while capturing or after the user declined, so nothing is logged.
    if (wasCapturing || (!sent && !m_sendStored && !m_services.flags.noConfirm && m_restoreFocus))
        return sent;
    // The ticket may have changed since the capture; the log line has to describe the stored order
    // that went out.
    const TRADEPARAM& went = HasDraft() && m_sendStored ? m_drafts.front() : order;
    LogOrder(sent ? logbook::LOG_LEVEL_INFO : logbook::LOG_LEVEL_ERROR, logText(went, sent));
    return sent;
}

bool CVQWnd_BaseTrade::SendStockOrder(char side)
{
    if (!ReadyToSend())
        return false;
    // The quantity loses any fraction and the price becomes an integer here. The question below
    // turns that integer back, so the user confirms the price that is sent.
    const StockOrderParam order{m_quote.code, m_quote.market, "009", static_cast<int>(m_quantity), PriceToInt(m_price),
                                side};
    const bool buys = side == SIDE_BUY;
    const std::string question = Format(buys ? "买入品种：%s %s\n买入数量：%0.0f\n买入价格：%0.3f"
                                             : "卖出品种：%s %s\n卖出数量：%0.0f\n卖出价格：%0.3f",
                                        m_quote.code, m_quote.name, m_quantity, PriceFromInt(order.nPrice));
    // Gets the order as a parameter and does not capture it, because a stored draft may have gone
    // out in its place.
    return DispatchLogged(FUN_STOCK_ORDER, order, question, [buys](const TRADEPARAM& kept, bool sent) {
        const auto& went = std::get<StockOrderParam>(kept);
        return Format(buys ? "买入股票委托(代码：%s, 价格：%.3f, 数量：%d),%s"
                           : "卖出股票委托(代码：%s, 价格：%.3f, 数量：%d),%s",
                      went.szCode, PriceFromInt(went.nPrice), went.nQty, sent ? "请求已发送!" : "请求发送失败!");
    });
}

bool CVQWnd_BaseTrade::SendCreditOrder(char side, char kind, int)
{
    if (!ReadyToSend())
        return false;
    // Unlike the stock order, this one carries a 64-bit quantity and the credit kind.
    const CreditOrderParam order{m_quote.code,        m_quote.market, "009", static_cast<std::int64_t>(m_quantity),
                                 PriceToInt(m_price), side,           kind};
    const std::string question = Format("委托品种：%s %s\n委托数量：%0.0f\n委托价格：%0.3f", m_quote.code, m_quote.name,
                                        m_quantity, PriceFromInt(order.nPrice));
    return DispatchLogged(FUN_CREDIT_ORDER, order, question, [](const TRADEPARAM& kept, bool sent) {
        const auto& went = std::get<CreditOrderParam>(kept);
        return Format(sent ? "信用账户买卖委托(代码：%s, 价格：%.3f, 数量：%d),请求已发送!"
                           : "信用账户买卖委托(代码：%s, 价格：%.2f, 数量：%d),请求发送失败!",
                      went.szCode, PriceFromInt(went.nPrice), static_cast<int>(went.llQty));
    });
}

void CVQWnd_BaseTrade::AfterOrderSent()
{
    // While orders are captured or the reset is put off, the boxes must keep their values for what
    // still follows.
    if (m_capture || m_deferReset)
        return;
    if (!m_services.flags.keepQuantity) {
        m_quantity = 0;
        m_group.UpdateData(false);
    }
    Invalidate();
}

// Reports the broker's answer and prepares the next order. switchOnRefusal lets a refused order
// also move on to the partner ticket; without it a refusal keeps the user here to correct the
// entry.
void CVQWnd_BaseTrade::ShowOrderAnswer(const TRADEANSINFO& answer, bool switchOnRefusal)
{
    const bool accepted = Succeeded(answer.head);
    if (accepted) {
        if (!m_services.Settings().noSuccessMessage)
            VQMessageBox(this, "买卖委托发送成功！", "成功", MB_ICONINFORMATION);
        // An accepted order can change what may still be opened. The question goes through
        // NewQuery, so it is sent only if it differs from the last one or a repeat is forced.
        if (m_account.Type() == ACCT_TYPE_OPTION)
            QueryOptionMaxQty();
    } else {
        LogOrder(logbook::LOG_LEVEL_ERROR, "委托失败！" + answer.head.szMessage.str());
        VQMessageBox(this, answer.head.szMessage, "失败",
                     m_account.Type() == ACCT_TYPE_OPTION ? MB_ICONERROR : MB_ICONINFORMATION);
    }
    if ((accepted || switchOnRefusal) && m_services.Settings().switchAfterSending) {
        m_desk.SetFocusArea(PartnerIndex());
        return;
    }
    // The message boxes above handle other messages while they are open, so the window may be gone
    // by now.
    if (!GetSafeHwnd())
        return;
    SetFocus();
    // The box after the code, price or quantity by the setting: the next order often keeps the
    // security.
    m_group.SetFocusItem(m_focusOrder[1]);
}

void CVQWnd_BaseTrade::OnCtrlGroupCommand(UINT id)
{
    switch (id) {
    case IDC_ORDER_SEND:
        // OnOrderCommand returns false while capturing, so the refresh runs only after an order
        // was really sent.
        if (OnOrderCommand() && m_desk.CurrentPanel()) {
            m_forceQuery = true;
            OnQueryQty();
            // Both tickets reload their quotes, since they may show the same security. Passing
            // false leaves the entered prices alone.
            for (int ticket = 0; ticket < 2; ++ticket)
                m_desk.CurrentPanel()->Ticket(ticket).LoadSecurity(false);
        }
        break;
    case IDC_PRICE_TYPE: OpenPriceTypeMenu(); break;
    case IDC_POS_HOLD:
    case IDC_POS_SHORT:
    case IDC_POS_OPENABLE:
        m_quantity = static_cast<double>(id == IDC_POS_HOLD ? m_holding : id == IDC_POS_SHORT ? m_short : m_openable);
        m_group.UpdateData(false);
        break;
    default: break;
    }
    Invalidate();
}

}  // namespace tt::trading::dual
