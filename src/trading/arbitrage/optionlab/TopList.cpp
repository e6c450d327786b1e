/*
 * Shows calls and puts strike by strike, refreshes their quotes on a timer and colours what moved.
 * Each refresh makes one QuotePass, which reads all the options in one request, fills the rows'
 * figures and hands back the previous closes that the price colours need. The figures of the paint
 * before are kept beside the new ones, so MarkRowsShown has to run before FillTPriceQuotes on a
 * tick. Keys and clicks switch the active side, and the board hears of it through posted messages,
 * then asks CurrentSide for the option.
 */
#include "trading/arbitrage/optionlab/TopList.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/arbitrage/optionlab/Chain.h"
#include "trading/arbitrage/optionlab/Look.h"
#include "trading/arbitrage/optionlab/api/CodeTable.h"
#include "trading/arbitrage/optionlab/api/Pricing.h"
#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace tt::optionlab {
namespace {

constexpr UINT kRepaintTimer = 1000;
constexpr int kRepaintPeriod = 500;

/// The column ids; the put's mirror the call's from 11.
enum Column : int {
    kPremium = 1,
    kVolume = 2,
    kLast = 3,
    kBidVolume = 4,
    kAskVolume = 5,
    kBid = 6,
    kAsk = 7,
    kStrike = 10,
    kPutOffset = 10,
};

bool IsPutColumn(int id)
{
    // The strike's own id, 10, belongs to neither side, hence the strict comparison.
    return id > kStrike;
}

int SideColumn(int id)
{
    // Brings both sides to one set of ids, so that a cell is handled once for call and put: 16
    // becomes 6, the bid, and 6 stays 6.
    return IsPutColumn(id) ? id - kPutOffset : id;
}

/// One pass over the rows: the options' quotes are read together, and each underlying's once.
class QuotePass {
public:
    /// Reads the quotes of both sides of every row.
    explicit QuotePass(std::span<const TPriceCombRow> rows)
    {
        // Row n owns places 2n and 2n + 1, the call first: row 3 has 6 and 7. An empty side keeps
        // its place too, otherwise all later quotes would shift to the wrong option.
        std::vector<SecurityKey> keys(2 * rows.size());
        for (std::size_t n = 0; n < rows.size(); ++n) {
            keys[2 * n] = {rows[n].call.market, rows[n].call.code};
            keys[2 * n + 1] = {rows[n].put.market, rows[n].put.code};
        }
        m_quotes = quotes::GetQuotesByCode(keys);
    }

    /// The previous closes of the options of row `n`, where their quotes could be read; fills the sides' figures.
    std::pair<std::optional<double>, std::optional<double>> Fill(TPriceCombRow& row, std::size_t n)
    {
        // A braced list is evaluated from left to right, so the call is read before the put.
        // FirstUnderlyingPrice depends on that order.
        return {Fill(row.call, 2 * n), Fill(row.put, 2 * n + 1)};
    }
    /// The underlying's price for the first option read, 0 when it had no contract.
    double FirstUnderlyingPrice() const { return m_firstUnderlying.value_or(0); }

    /// The underlying price for an option: its last price, or the previous close before the first trade.
    double UnderlyingPriceOf(const stock_hq& option)
    {
        if (!option.contract)
            return 0;
        const std::string code = option.contract->underlyingCode.str();
        const auto known = m_underlyings.find(code);
        // Options of one underlying share its price within a pass, so the strikes of a board are
        // all measured against the same figure.
        if (known != m_underlyings.end())
            return known->second;
        const auto underlying = quotes::GetQuoteByCode(code, kOptionMarket);
        // A failed read is stored as 0 as well, so the same underlying is not asked for again in
        // this pass.
        return m_underlyings[code] = underlying ? underlying->currentPrice() : 0;
    }

private:
    std::optional<double> Fill(TPriceCombSide& side, std::size_t place)
    {
        // When there is no quote the side's figures are left untouched. The missing result tells
        // OnGetRecordItemInfo to blank the cells, so the old figures do not show.
        if (side.Empty() || place >= m_quotes.size() || !m_quotes[place])
            return std::nullopt;
        const stock_hq& quote = *m_quotes[place];
        const MarketQuote figures = FiguresOf(quote);
        side.figures = {.premiumRate = PremiumRateOf(quote, figures),
                        .volume = static_cast<std::int64_t>(figures.volume),
                        .last = figures.last,
                        .bidVolume = figures.bidVolume,
                        .bid = figures.bid,
                        .ask = figures.ask,
                        .askVolume = figures.askVolume};
        // Set by the first option that could be read and never changed afterwards in this pass,
        // even if the price found was 0.
        if (!m_firstUnderlying)
            m_firstUnderlying = UnderlyingPriceOf(quote);
        return figures.previousClose;
    }

    double PremiumRateOf(const stock_hq& option, const MarketQuote& figures)
    {
        if (!option.contract)
            return 0;
        const double S = UnderlyingPriceOf(option);
        // The rate comes as a fraction and the column shows per cent, hence the factor of 100.
        return 100 * PremiumRate(option.contract->callOrPut, trading::PriceFromInt(option.contract->strike), S,
                                 figures.Price());
    }

    std::vector<std::optional<stock_hq>> m_quotes;  ///< the call and the put of each row
    // The code alone is enough as a key, because underlyings are all read from kOptionMarket. The
    // map lives for one pass, so no price outlasts a refresh.
    std::map<std::string, double, std::less<>> m_underlyings;
    // Optional, so that "not read yet" differs from a price of 0.
    std::optional<double> m_firstUnderlying;
};

/// A figure of one side, shown for the call and for the put.
struct SideFigure {
    // The call's id; the put's column adds kPutOffset to it.
    int id;
    std::string_view name;
    int width;
    int decimals;
    // A plain function pointer, which lambdas without captures convert to, so the table can be
    // constexpr. Volumes are cast to double to fit the one signature.
    double (*value)(const TPriceFigures& figures);
};

/// The figures of a side, in the order of the call's columns: from the board's left edge in to the strike.
constexpr std::array kSideFigures{
    SideFigure{kPremium, "溢价率(%)", 80, 2, [](const TPriceFigures& figures) { return figures.premiumRate; }},
    SideFigure{kVolume, "成交量", 64, 0,
               [](const TPriceFigures& figures) { return static_cast<double>(figures.volume); }},
    SideFigure{kLast, "现价", 64, 4, [](const TPriceFigures& figures) { return figures.last; }},
    SideFigure{kBidVolume, "买量", 64, 0,
               [](const TPriceFigures& figures) { return static_cast<double>(figures.bidVolume); }},
    SideFigure{kBid, "买价", 64, 4, [](const TPriceFigures& figures) { return figures.bid; }},
    SideFigure{kAsk, "卖价", 64, 4, [](const TPriceFigures& figures) { return figures.ask; }},
    SideFigure{kAskVolume, "卖量", 64, 0,
               [](const TPriceFigures& figures) { return static_cast<double>(figures.askVolume); }},
};
/// The put's, from the strike out to the right edge: its quote first.
constexpr std::array kPutOrder{kBidVolume, kBid, kAsk, kAskVolume, kLast, kVolume, kPremium};

std::vector<ListColumn<TPriceCombRow>> Columns(const std::string& days)
{
    using Row = TPriceCombRow;
    std::vector<ListColumn<Row>> columns;
    const auto add = [&](bool call, const SideFigure& figure) {
        // The getter captures the side and the function pointer by value, since it is called long
        // after this function and its locals are gone. The title has two lines, such as "认购(12天)"
        // above "现价".
        columns.emplace_back(
            Format("%s%s\n%s", call ? "认购" : "认沽", days, figure.name), figure.width,
            [call, value = figure.value](const Row& row) { return value((call ? row.call : row.put).figures); },
            ListColumnOptions{.id = call ? figure.id : figure.id + kPutOffset, .decimals = figure.decimals});
    };
    for (const SideFigure& figure : kSideFigures)
        add(true, figure);
    // Seven call columns come before this one, which makes it the eighth. OnLButtonDown counts on
    // that position when it tells the sides apart.
    columns.emplace_back(
        "行权价", 64, [](const Row& row) { return trading::PriceFromInt(row.strike); },
        ListColumnOptions{.id = kStrike, .decimals = 4, .align = ListAlign::Center});
    // The result of find is dereferenced unchecked: each id in kPutOrder must have its entry in
    // kSideFigures. The bid, 6, becomes column 16 here.
    for (const int id : kPutOrder)
        add(false, *std::ranges::find(kSideFigures, id, &SideFigure::id));
    return columns;
}

}  // namespace

// The key is made once per list and names its subscription in each later call, so several lists do
// not share one.
CVQList_TOP::CVQList_TOP() : m_key(UuidCreate()) {}

CVQList_TOP::~CVQList_TOP()
{
    // An empty set of keys under the same key gives up what SubscribeRows asked for; it is skipped
    // when nothing was served.
    if (m_served)
        quotes::SubscribeQuotes({}, m_key, 0);
}

int CVQList_TOP::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    // Rows stay in strike order, as SetRows received them.
    EnableSort(false);
    MakeHeadDef();
    SetTimer(kRepaintTimer, kRepaintPeriod);
    return 0;
}

void CVQList_TOP::MakeHeadDef()
{
    // An empty list gets titles without days, as there is no contract to count from.
    SetHeadDef(Columns(m_rows.empty() ? std::string() : Format("(%d天)", GetRemainDays())));
}

void CVQList_TOP::SetRows(std::vector<TPriceCombRow> rows)
{
    m_rows = std::move(rows);
    // Figures are read before the list gets the rows, so the first paint already has prices.
    // Marking after the read, the reverse of the timer's order, makes old and new figures equal.
    FillTPriceQuotes();
    // A fresh row shows no change marks.
    MarkRowsShown();
    SetListDataPointer(m_rows);
    SubscribeRows();
}

void CVQList_TOP::FillTPriceQuotes()
{
    QuotePass pass(m_rows);
    // Clears the closes of the last refresh first, so that an option whose quote has gone missing
    // shows blank and not coloured by an old close.
    m_closes.assign(m_rows.size(), {});
    for (std::size_t n = 0; n < m_rows.size(); ++n) {
        const auto [call, put] = pass.Fill(m_rows[n], n);
        m_closes[n] = {call, put};
    }
    // The strikes are coloured against the underlying of the first row's call.
    m_underlyingPrice = !m_rows.empty() && m_closes[0].call ? pass.FirstUnderlyingPrice() : 0;
}

void CVQList_TOP::MarkRowsShown()
{
    // Example: a last price of 0.0512 is kept here, the read brings 0.0515, and the cell is marked
    // as changed. If the next read brings 0.0515 again, both figures agree and the mark goes.
    for (TPriceCombRow& row : m_rows) {
        row.call.shown = row.call.figures;
        row.put.shown = row.put.figures;
    }
}

const TPriceCombSide* CVQList_TOP::CurrentSide() const
{
    const TPriceCombRow* row = GetSelectedData<TPriceCombRow>();
    if (!row)
        return nullptr;
    return m_callSide ? &row->call : &row->put;
}

int CVQList_TOP::GetRemainDays() const
{
    if (m_rows.empty())
        return 0;
    const auto quote = quotes::GetQuoteByCode(m_rows[0].call.code.view(), m_rows[0].call.market.view());
    if (!quote || !quote->contract)
        return 0;
    // DaysToExpiry gives -1 once the date is past; the title then shows 0.
    return std::max(DaysToExpiry(Clock::Today(), quote->contract->expiryDate), 0);
}

bool CVQList_TOP::SelectOptionCode(std::string_view code, std::string_view market)
{
    for (int record = 0; record < std::ssize(m_rows); ++record) {
        const TPriceCombRow& row = m_rows[record];
        const bool call = row.call.code == code && row.call.market == market;
        if (call || (row.put.code == code && row.put.market == market)) {
            // The active side follows the option found, so that CurrentSide returns this very
            // option and not its counterpart at the same strike.
            m_callSide = call;
            SetCursorLine(GetListRecord(record), false);
            RedrawWindow();
            return true;
        }
    }
    return false;
}

void CVQList_TOP::SubscribeRows()
{
    if (m_rows.empty())
        return;
    std::vector<SecurityKey> keys;
    // Both sides of each row are subscribed, whichever is active. Codes are cut to 16 characters
    // at most; shorter ones pass whole.
    for (const TPriceCombRow& row : m_rows)
        for (const TPriceCombSide* side : {&row.call, &row.put})
            keys.push_back({.market = side->market.view(), .code = side->code.view().substr(0, 16)});
    m_served = quotes::SubscribeQuotes(keys, m_key, 0);
}

void CVQList_TOP::OnTimer(UINT id)
{
    // A hidden list reads no quotes. The flag turns away a tick that arrives while the reading or
    // redrawing of an earlier one is still running.
    if (id == kRepaintTimer && IsWindowVisible() && !m_busy) {
        m_busy = true;
        // Each row's two quotes are read once a paint; the cells compare with what the paint before showed.
        MarkRowsShown();
        FillTPriceQuotes();
        RedrawWindow();
        m_busy = false;
    }
    CVQSelectList::OnTimer(id);
}

void CVQList_TOP::NotifySide()
{
    // Posted, not sent: the board handles it after the key or click is finished and then reads the
    // side through CurrentSide.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_VQPROCESSOR, TOP_NOTIFY_SELECT, 0);
}

bool CVQList_TOP::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return CVQSelectList::PreTranslateMessage(message);
    // With only two sides, either arrow just switches to the other one, whichever way it points.
    // The key stops here and does not reach the base list.
    if (message.wParam == VK_LEFT || message.wParam == VK_RIGHT) {
        m_callSide = !m_callSide;
        NotifySide();
        RedrawWindow();
        return true;
    }
    const auto* board = dynamic_cast<CVQWnd_TShapePriceReport*>(GetParent());
    // Page keys go to the board, which hands them to the title, only while the list is shown
    // alone. In the other modes, or under a different parent, they keep their usual meaning in the
    // base list.
    if ((message.wParam == VK_PRIOR || message.wParam == VK_NEXT) && board && board->GetShowMode() == SHOW_LIST_ONLY) {
        board->PostMessage(WM_VQPROCESSOR, TOP_NOTIFY_PAGE_KEY, static_cast<LPARAM>(message.wParam));
        return true;
    }
    return CVQSelectList::PreTranslateMessage(message);
}

void CVQList_TOP::OnLButtonDown(UINT flags, CPoint point)
{
    // The strike column is the eighth: left of it is the call side, right of it the put side.
    const auto heads = GetHeads();
    int left = 0;
    // Adds up the seven heads before the strike. With the widths from Columns that is 80 + 6 x 64
    // = 464, so the strike spans 464 to 527 and a click at 500 leaves the active side alone.
    for (std::size_t n = 0; n + 1 < 8 && n < heads.size(); ++n)
        left += heads[n].width;
    // With fewer than eight heads the strike band has no width, and each click falls to one side
    // or the other.
    const int right = heads.size() > 7 ? left + heads[7].width : left;
    if (point.x < left || point.x >= right) {
        m_callSide = point.x < left;
        NotifySide();
    }
    CVQSelectList::OnLButtonDown(flags, point);
}

void CVQList_TOP::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    // The line is sent along, but the board does not use it: it asks for the current side when the
    // message arrives.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_VQPROCESSOR, TOP_NOTIFY_SELECT, static_cast<LPARAM>(line));
}

void CVQList_TOP::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const TPriceCombRow* row = GetRecordData<TPriceCombRow>(record);
    if (!row || head.id == kLineNumberId)
        return;
    const bool put = IsPutColumn(head.id);
    // The strike is active with both sides. For the others, a put column (true) with the call side
    // active (true) compares equal and is not highlighted, while a call column (false) differs and
    // is.
    const bool active = head.id == kStrike || put != m_callSide;
    cell.back1 = cell.back2 = cell.isCursor && active ? look::kActiveSideBack : 0;
    if (head.id == kStrike) {
        // A strike equal to the underlying's price counts as above it: at 2.70, the strikes 2.70
        // and 2.75 take the rise colour and 2.65 the fall colour. While the price is unknown and
        // stands at 0, every strike takes the rise colour.
        cell.textColor = trading::PriceFromInt(row->strike) >= m_underlyingPrice ? look::Rise() : look::Fall();
        if (!cell.isCursor)
            cell.back1 = cell.back2 = look::kStrikeBack;
        return;
    }
    const TPriceCombSide& side = put ? row->put : row->call;
    const std::optional<double> previousClose =
        record < std::ssize(m_closes) ? (put ? m_closes[record].put : m_closes[record].call) : std::nullopt;
    // Without a previous close the quote was not read in the last refresh, so the cell shows
    // nothing, not a stale or zero figure.
    if (!previousClose) {
        cell.text.clear();
        return;
    }
    const auto changed = [&](double now, double before) {
        // The tolerance lies well below the 0.0001 that the columns show, so rounding noise is not
        // taken for a change. The mark replaces the cursor's background set above.
        if (std::abs(now - before) > 1e-6)
            cell.back1 = cell.back2 = look::kChangedBack;
    };
    switch (SideColumn(head.id)) {
    case kPremium: cell.textColor = look::BySign(side.figures.premiumRate, 0); break;
    case kLast:
        changed(side.figures.last, side.shown.last);
        // Two comparisons meet in one cell: the background tells of a move since the last paint,
        // the text of the stand against the previous close. At 0.0515 after a close of 0.0500 the
        // difference is +0.0015, whichever way the latest tick went.
        cell.textColor = look::BySign(side.figures.last - *previousClose, 0);
        break;
    case kBid:
        changed(side.figures.bid, side.shown.bid);
        cell.textColor = look::BySign(side.figures.bid - *previousClose, 0);
        break;
    case kAsk:
        changed(side.figures.ask, side.shown.ask);
        cell.textColor = look::BySign(side.figures.ask - *previousClose, 0);
        break;
    case kVolume:
        // Volumes are whole numbers and compare exactly. They show a change by text colour, which
        // prices need for their sign, and leave the background alone.
        cell.textColor = side.figures.volume != side.shown.volume ? look::kVolumeChanged : look::kVolume;
        break;
    case kBidVolume:
        cell.textColor = side.figures.bidVolume != side.shown.bidVolume ? look::kVolumeChanged : look::kVolume;
        break;
    case kAskVolume:
        cell.textColor = side.figures.askVolume != side.shown.askVolume ? look::kVolumeChanged : look::kVolume;
        break;
    default: break;
    }
}

}  // namespace tt::optionlab
