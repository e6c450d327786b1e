/*
 * Lets the user pick an underlying and an expiry, and shows one option's prices with the values
 * computed from them. In the title bar a change runs down a chain: an underlying brings its
 * contracts and expiries, an expiry its strikes, and the last step has the parent window rebuild,
 * so whatever the parent reads must be set by then. A timer polls the store and enters that chain
 * when the store reports a change. The panel runs on its own timer, which moves the latest prices
 * to the previous ones, recomputes the figures and repaints from those stored results.
 */
#include "trading/arbitrage/optionlab/BoardParts.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/arbitrage/optionlab/Chain.h"
#include "trading/arbitrage/optionlab/DataStore.h"
#include "trading/arbitrage/optionlab/Look.h"
#include "trading/arbitrage/optionlab/PanelChart.h"
#include "trading/arbitrage/optionlab/api/Pricing.h"
#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"
#include "trading/core/api/TradeValues.h"

#include <cmath>

namespace tt::optionlab {
namespace {

constexpr UINT kTitleTimer = 1000;
constexpr int kTitlePeriod = 2000;
// The same number as the title's timer does not clash, since timer ids belong to the window that
// sets them.
constexpr UINT kPanelTimer = 1000;
constexpr int kPanelPeriod = 500;
// Longer lists are cut to their first entries, 100 expiries and 200 strikes.
constexpr int kMostExpiries = 100, kMostStrikes = 200;
/// The expiry box holds a whole date (yyyymmdd) beside its arrow; its label sits left of it.
constexpr int kExpiryBoxLeft = 103, kExpiryLabelLeft = 136;

void Text(CDC& dc, int left, int right, int top, std::string_view text, COLORREF color)
{
    dc.DrawText(text, {left, top, right, top + 19}, DT_CELL_LEFT, color);
}

/// "150.5%" keeps fewer decimals as the premium grows.
std::string PremiumText(double percent)
{
    // The tier goes by size without sign: 12.5 gives "12.50%", -150.46 gives "-150.5%" and 1234.6
    // gives "1235%".
    const char* format = std::abs(percent) < 100 ? "%.2f%%" : std::abs(percent) < 1000 ? "%.1f%%" : "%.0f%%";
    return Format(format, percent);
}

}  // namespace

CVQWnd_TOPTitle::~CVQWnd_TOPTitle() = default;

int CVQWnd_TOPTitle::OnCreate()
{
    m_group.SetFont({14, 0, 0, "宋体"});
    // Each selector is bound to the address of its index member, so the handlers take no argument:
    // they read the choice from m_underlying or m_expiry.
    m_underlyingBox = &m_group.AddCombo({}, &m_underlying).OnChange([this] { LoadEndDates(); });
    m_expiryBox = &m_group.AddCombo({}, &m_expiry).OnChange([this] { LoadStrikes(); });
    // Called by hand because OnSize does nothing until the selectors exist; both must be there by
    // now, as it places the two together.
    OnSize(GetClientRect().Size());
    SetTimer(kTitleTimer, kTitlePeriod);
    // Comes last, as it may fill the selectors and ask the parent for a rebuild.
    LoadUnderlyings();
    return 0;
}

void CVQWnd_TOPTitle::OnSize(CSize size)
{
    if (!m_underlyingBox)
        return;
    m_underlyingBox->Place({39, 4, 119, 23});
    m_expiryBox->Place({size.cx - kExpiryBoxLeft, 4, size.cx - 7, 23});
    Invalidate();
}

void CVQWnd_TOPTitle::ShowChoices()
{
    // The lists can be loaded before the window is created; the choice then stays in the members
    // alone.
    if (!m_underlyingBox)
        return;
    std::vector<std::string> names;
    for (const UnderlyingEntry& underlying : m_underlyings)
        names.push_back(underlying.name.empty() ? underlying.code : underlying.name);
    m_underlyingBox->Control<CComboBox>().SetItems(names);
    std::vector<std::string> dates;
    for (const int expiry : m_expiries)
        dates.push_back(Format("%d", expiry));
    m_expiryBox->Control<CComboBox>().SetItems(dates);
    // Follows both SetItems calls, because the indices it shows are positions in those new lists.
    m_group.UpdateData(false);
}

const UnderlyingEntry* CVQWnd_TOPTitle::Underlying() const
{
    // The index is -1 until something is chosen, which gives null. The pointer leads into
    // m_underlyings and must not be kept once that list is replaced.
    return m_underlying >= 0 && m_underlying < std::ssize(m_underlyings) ? &m_underlyings[m_underlying] : nullptr;
}

int CVQWnd_TOPTitle::Expiry() const
{
    // 0 stands for no expiry at all. Otherwise the index is forced into the list, so with three
    // expiries an index of 5 reads the third.
    return m_expiries.empty() ? 0 : m_expiries[std::clamp(m_expiry, 0, static_cast<int>(m_expiries.size()) - 1)];
}

void CVQWnd_TOPTitle::LoadUnderlyings()
{
    // The timer comes through here every two seconds; stopping at None spares the parent a rebuild
    // on each tick.
    if (m_store.TakeUnderlyings(m_underlyings, m_underlying) != OptionDataStore::ChainChange::None)
        LoadEndDates();
}

// The result is remembered together with the underlying and the date and close of its newest day
// bar, and the costly calculation runs again only when one of these differs. Reading the newest
// bar is the price of finding that out.
void CVQWnd_TOPTitle::RefreshVolatility()
{
    const UnderlyingEntry* chosen = Underlying();
    if (!chosen) {
        // With nothing chosen the memo is emptied, so the next underlying is sure to be computed;
        // the counter carries on.
        m_volatility = {.computations = m_volatility.computations};
        return;
    }
    const std::vector<analysisdata> newest = quotes::ReadAdjustedDayBars(chosen->code, chosen->market, 1);
    // No bars count as date -1 and close 0. A volatility of 0 stored under that key is replaced
    // once bars arrive, because the date then differs. The close is part of the key since a bar
    // can change while its date stays the same.
    const int date = newest.empty() ? -1 : newest.back().date;
    const double close = newest.empty() ? 0 : newest.back().close;
    VolatilityMemo& memo = m_volatility;
    if (memo.code == chosen->code && memo.market == chosen->market && memo.newestDate == date &&
        memo.newestClose == close)
        return;
    memo = {.code = chosen->code,
            .market = chosen->market,
            .newestDate = date,
            .newestClose = close,
            .value = HistoricalVolatility(chosen->code, chosen->market).value_or(0),
            .computations = memo.computations + 1};
}

void CVQWnd_TOPTitle::LoadEndDates()
{
    // The constness is dropped to store the contracts in the entry itself; the entry is an element
    // of the non-const m_underlyings, so writing to it is allowed.
    UnderlyingEntry* chosen = const_cast<UnderlyingEntry*>(Underlying());
    if (!chosen)
        return;
    // Must precede LoadStrikes, which ends in the parent's rebuild: the parent could otherwise
    // read the former underlying's volatility.
    RefreshVolatility();
    // The contracts stay in the entry because the expiries and strikes are derived from them and
    // OnDraw looks up the remaining days there.
    chosen->contracts = m_store.GetContracts(chosen->code, chosen->market);
    m_expiries = chosen->Expiries();
    if (std::ssize(m_expiries) > kMostExpiries)
        m_expiries.resize(kMostExpiries);
    // The position is kept, not the date: position 2 stays 2 in a list of four, and falls back to
    // 0 in a list of two.
    if (m_expiry >= std::ssize(m_expiries))
        m_expiry = 0;
    LoadStrikes();
}

void CVQWnd_TOPTitle::LoadStrikes()
{
    // Comes before the strikes are read, so the selectors already show the new choice when the
    // parent rebuilds. This is also the path of a change made in the expiry selector itself.
    ShowChoices();
    const UnderlyingEntry* chosen = Underlying();
    m_strikes = chosen ? chosen->Strikes(Expiry()) : std::vector<int>{};
    if (std::ssize(m_strikes) > kMostStrikes)
        m_strikes.resize(kMostStrikes);
    Rebuild();
}

void CVQWnd_TOPTitle::Rebuild()
{
    // SendMessage returns only after the parent has handled the message, so the parent reads this
    // bar's members during the call and they must all be up to date. Without a parent only the bar
    // is repainted.
    if (CWnd* board = GetParent())
        board->SendMessage(WM_VQPROCESSOR, TOP_NOTIFY_REBUILD, 0);
    Invalidate();
}

// Moves the choice and loads its contracts and expiries, but neither the strikes nor the parent's
// view: the caller must finish with LoadStrikes. The list must not be empty, as its size is the
// divisor.
void CVQWnd_TOPTitle::StepUnderlying(int step)
{
    const int count = static_cast<int>(m_underlyings.size());
    // Adding the count keeps the sum from going negative and wraps at both ends: of five
    // underlyings, 0 stepped by -1 gives 4, and 4 stepped by 1 gives 0.
    m_underlying = (m_underlying + step + count) % count;
    UnderlyingEntry& chosen = m_underlyings[m_underlying];
    chosen.contracts = m_store.GetContracts(chosen.code, chosen.market);
    m_expiries = chosen.Expiries();
    // The expiry keeps its place when the new list is that long.
    if (m_expiry >= std::ssize(m_expiries))
        m_expiry = 0;
    RefreshVolatility();
}

void CVQWnd_TOPTitle::StepExpiry(int step)
{
    if (m_underlyings.empty() || m_expiries.empty())
        return;
    m_expiry += step;
    if (m_expiry < 0) {
        // Taken before StepUnderlying replaces m_expiries. The position of the old list's last
        // expiry is carried over and cut to the new list's end: from four expiries, a list of
        // three lands on position 2 and a list of six on position 3.
        const int last = static_cast<int>(m_expiries.size()) - 1;
        StepUnderlying(-1);
        m_expiry = std::min(last, static_cast<int>(m_expiries.size()) - 1);
    } else if (m_expiry >= std::ssize(m_expiries)) {
        // Reset before the step, because StepUnderlying keeps any position that fits: coming from
        // four expiries, position 4 would survive in a list of six instead of the first expiry
        // being shown.
        m_expiry = 0;
        StepUnderlying(1);
    }
    LoadStrikes();
}

void CVQWnd_TOPTitle::OnPageKey(UINT key, bool control)
{
    if ((key != VK_PRIOR && key != VK_NEXT) || m_underlyings.empty() || m_expiries.empty())
        return;
    const int step = key == VK_PRIOR ? -1 : 1;
    if (control) {
        StepUnderlying(step);
        LoadStrikes();
    } else {
        StepExpiry(step);
    }
}

// Does nothing when both are already chosen. When the underlying is listed but the expiry is not,
// the result is false although the bar has moved to that underlying.
bool CVQWnd_TOPTitle::Select(std::string_view code, std::string_view market, int expiry)
{
    for (int n = 0; n < std::ssize(m_underlyings); ++n) {
        if (m_underlyings[n].code != code || m_underlyings[n].market != market)
            continue;
        if (n != m_underlying) {
            m_underlying = n;
            // Loads the new underlying's expiries first, since the search below must run over its
            // list and not the former one. If the expiry then differs too, the parent rebuilds
            // twice.
            LoadEndDates();
        }
        const auto at = std::ranges::find(m_expiries, expiry);
        if (at == m_expiries.end())
            return false;
        if (at - m_expiries.begin() != m_expiry) {
            m_expiry = static_cast<int>(at - m_expiries.begin());
            LoadStrikes();
        }
        return true;
    }
    return false;
}

void CVQWnd_TOPTitle::OnTimer(UINT id)
{
    // The flag keeps a timer message handled during a reload or rebuild from starting a second
    // pass inside the first.
    if (id == kTitleTimer && IsWindowVisible() && !m_busy) {
        m_busy = true;
        if (!m_store.Ready())
            m_store.Reload();
        LoadUnderlyings();
        // The bars may have been downloaded or a day added since.
        RefreshVolatility();
        Invalidate();
        m_busy = false;
    }
    CVQWnd::OnTimer(id);
}

// Takes the paging keys before they are dispatched, so they step the choice even while a selector
// has the focus. Returning true ends the handling of the message.
bool CVQWnd_TOPTitle::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN && (message.wParam == VK_PRIOR || message.wParam == VK_NEXT)) {
        OnPageKey(static_cast<UINT>(message.wParam), IsCtrlDown());
        return true;
    }
    // Other messages keep their usual course.
    return CVQWnd::PreTranslateMessage(message);
}

void CVQWnd_TOPTitle::OnLButtonDown(UINT flags, CPoint point)
{
    // A click on the bar gives it the keys, so that Page Up and Page Down step from there.
    SetFocus();
    CVQWnd::OnLButtonDown(flags, point);
}

void CVQWnd_TOPTitle::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, 0);
    Text(dc, 6, 39, 5, "标的", look::kText);
    Text(dc, client.right - kExpiryLabelLeft, client.right - kExpiryBoxLeft, 5, "到期", look::kText);
    m_group.OnDraw(dc);
    const UnderlyingEntry* chosen = Underlying();
    if (!chosen)
        return;
    const auto quote = quotes::GetQuoteByCode(chosen->code, chosen->market);
    if (!quote)
        return;
    const double change = (*quote)[Field::ChangePercent];
    const COLORREF color = look::BySign(change, 0);
    Text(dc, 131, 166, 5, "现价:", look::kText);
    // An ETF is quoted to the tenth of a fen: two decimals would hide its last step.
    Text(dc, 166, 219, 5, Format("%.*f", quote->decimals, (*quote)[Field::Last]), color);
    Text(dc, 219, 272, 5, Format("%.2f%%", change), color);
    Text(dc, 278, 326, 5, "波动率:", look::kText);
    Text(dc, 326, 379, 5, Format("%.2f", m_volatility.value), look::kCodeText);
    // The days are taken from the first contract of the chosen expiry; -1 is shown when there is
    // none.
    int days = -1;
    for (const ContractEntry& contract : chosen->contracts)
        if (contract.expiry == Expiry()) {
            days = contract.days;
            break;
        }
    Text(dc, 385, 470, 5, Format("剩余%d天", days), look::kText);
}

// The chart object exists from here on, but its window only after OnCreate; hence the handle
// checks before the chart is used.
OptionPanel::OptionPanel() : m_chart(MakeWnd<OptionIntradayChart>()) {}

OptionPanel::~OptionPanel() = default;

int OptionPanel::OnCreate()
{
    SetDockSize(320, -1);
    m_chart->Create("分时图", this, -1);
    m_chart->SetCode({}, {});
    m_chart->ShowWindow(true);
    LayoutItems();
    SetTimer(kPanelTimer, kPanelPeriod);
    return 0;
}

void OptionPanel::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    LayoutItems();
}

void OptionPanel::SetWideLayout(bool wide)
{
    m_wideLayout = wide;
    LayoutItems();
}

void OptionPanel::LayoutItems()
{
    // Narrow, the figures lie over the chart; wide, right of it.
    constexpr int kHeader = 80, kSide = 350, kGap = 10;
    constexpr int kNarrowTop = 24, kWideTop = 34, kRowStep = 20, kItemHeight = 16, kMargin = 5;
    // Label and value columns, from the left edge of the figures.
    static constexpr int kColumns[] = {0, 35, 93, 113, 171, 206, 264, 284, 342};
    const CRect client = GetClientRect();
    const int left = m_wideLayout ? client.right - kSide : client.left + kMargin;
    const int top = m_wideLayout ? kWideTop : kNarrowTop;
    // The rectangles are set even before the chart has a window, as painting relies on them alone.
    m_places.title = {left, 4, client.right, 4 + kItemHeight};
    // Nine edges bound eight columns, labels at even and values at odd positions. In the narrow
    // layout with the client at 0, row 1 column 2 runs from 5 + 93 = 98 to 118 and from 24 + 20 =
    // 44 to 60. The third row ends at 80, where the chart begins.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 8; ++column)
            m_places.rows[row][column] = {left + kColumns[column], top + kRowStep * row, left + kColumns[column + 1],
                                          top + kRowStep * row + kItemHeight};
    if (!m_chart->GetSafeHwnd())
        return;
    // A client 1000 wide leaves the chart 640. At 300 the difference would be -60, and the lower
    // bound makes the width zero rather than negative.
    if (m_wideLayout)
        m_chart->MoveWindow(
            {client.left, client.top, std::max(client.left, client.right - kSide - kGap), client.bottom});
    else
        m_chart->MoveWindow(
            {client.left, client.top + kHeader, client.right, std::max(client.top + kHeader, client.bottom)});
}

void OptionPanel::SetOptionCode(std::string_view code, std::string_view market)
{
    m_code = code;
    m_market = market;
    // An empty option code hands the chart the underlying instead.
    if (m_chart->GetSafeHwnd())
        m_chart->SetCode(m_code.empty() ? m_underlyingCode : m_code, m_code.empty() ? m_underlyingMarket : m_market);
    // A newly chosen option shows no change marks.
    TrackPrices(true);
    // Recomputed at once so the figures need not wait for the next timer tick.
    UpdateQuoteValues();
    Invalidate();
}

void OptionPanel::SetUnderlying(std::string_view code, std::string_view market)
{
    // Compared before the members are overwritten, so that repeating the same underlying does not
    // set the chart again. The figures are not recomputed here.
    const bool changed = m_underlyingCode != code || m_underlyingMarket != market;
    m_underlyingCode = code;
    m_underlyingMarket = market;
    // Without an option the chart shows the underlying.
    if (changed && m_code.empty() && m_chart->GetSafeHwnd())
        m_chart->SetCode(code, market);
}

bool OptionPanel::TrackPrices(bool reset)
{
    const auto option = quotes::GetQuoteByCode(m_code, m_market);
    if (!option)
        return false;
    const MarketQuote figures = FiguresOf(*option);
    const TrackedPrices fresh{figures.last, figures.ask, figures.bid};
    // Each call moves the window of comparison by one reading: if the last price goes from 0.0500
    // to 0.0512 it is marked, and a next reading of 0.0512 clears the mark.
    m_previous = reset ? fresh : m_latest;
    m_latest = fresh;
    return true;
}

// Both quotes are needed; if either is missing the result is false and the stored figures stay as
// they were.
bool OptionPanel::UpdateQuoteValues()
{
    const auto underlying = quotes::GetQuoteByCode(m_underlyingCode, m_underlyingMarket);
    const auto option = quotes::GetQuoteByCode(m_code, m_market);
    if (!underlying || !option)
        return false;
    const double S = underlying->currentPrice(), r = RISK_FREE_RATE;
    // The historical volatility, 0 if there is none, feeds the Greeks and is also handed to each
    // implied volatility calculation.
    const double sigma = HistoricalVolatility(underlying->code.view(), underlying->market.view()).value_or(0);
    // A quote without contract terms is treated as a call with default terms.
    const OPTION_CONTRACT_INFO terms = option->contract.value_or(OPTION_CONTRACT_INFO{.callOrPut = 'C'});
    const double K = trading::PriceFromInt(terms.strike);
    const double T = YearsToExpiry(DaysToExpiry(Clock::Today(), terms.expiryDate));
    const char type = terms.callOrPut;
    // Without a result all Greeks are 0, and so is the leverage derived from delta.
    const Greeks greeks = CalcGreeks(K, S, r, sigma, T, type).value_or(Greeks{});
    const MarketQuote figures = FiguresOf(*option);
    const double price = figures.Price();

    m_figures = {.title = Format("%s %s", option->code.view(), option->name.view()),
                 .last = figures.last,
                 .ask = figures.ask,
                 .bid = figures.bid,
                 .lastVolatility = ImpliedVolatility(K, S, r, sigma, T, figures.last, type),
                 .askVolatility = ImpliedVolatility(K, S, r, sigma, T, figures.ask, type),
                 .bidVolatility = ImpliedVolatility(K, S, r, sigma, T, figures.bid, type),
                 .change = figures.change,
                 .premiumRate = 100 * PremiumRate(type, K, S, figures.last),
                 .leverage = price > kEpsilon ? std::abs(greeks.delta) * S / price : 0,
                 .delta = greeks.delta,
                 .gamma = greeks.gamma,
                 .theta = greeks.theta,
                 .previousClose = figures.previousClose};
    return true;
}

void OptionPanel::OnTimer(UINT id)
{
    if (id == kPanelTimer && IsWindowVisible() && !m_busy) {
        m_busy = true;
        // Runs before the repaint is asked for, so the change marks belong to the new reading.
        TrackPrices(false);
        if (UpdateQuoteValues())
            Invalidate();
        if (m_chart->GetSafeHwnd())
            m_chart->TimerReflash();
        m_busy = false;
    }
    CVQWnd::OnTimer(id);
}

void OptionPanel::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), 0);
    const Figures& f = m_figures;
    const auto place = [&](const CRect& rect, std::string_view text, COLORREF color) {
        Text(dc, rect.left, rect.right, rect.top, text, color);
    };
    place(m_places.title, f.title, look::kTitleText);
    // Prices are coloured by their distance from the previous close, not by the last tick; ticks
    // show only as a marked background.
    const auto priceColor = [&](double price) { return look::BySign(price - f.previousClose, 0); };
    // The tolerance lies well below the fourth decimal shown, so rounding noise marks nothing.
    const auto changed = [](double latest, double previous) { return std::abs(latest - previous) > 1e-6; };
    struct Cell {
        std::string_view label;
        std::string value;
        COLORREF color;
        bool marked;
    };
    const Cell rows[3][4] = {
        {{"现价:", Format("%.4f", f.last), priceColor(f.last), changed(m_latest.last, m_previous.last)},
         {"IV:", Format("%.2f", f.lastVolatility), look::kText, false},
         {"涨幅:", Format("%.2f%%", f.change), look::BySign(f.change, 0), false},
         {"△:", Format("%.2f", f.delta), look::kText, false}},
        {{"卖价:", Format("%.4f", f.ask), priceColor(f.ask), changed(m_latest.ask, m_previous.ask)},
         {"IV:", Format("%.2f", f.askVolatility), look::kText, false},
         {"溢价:", PremiumText(f.premiumRate), look::BySign(f.premiumRate, 0), false},
         {"「:", Format("%.2f", f.gamma), look::kText, false}},
        {{"买价:", Format("%.4f", f.bid), priceColor(f.bid), changed(m_latest.bid, m_previous.bid)},
         {"IV:", Format("%.2f", f.bidVolatility), look::kText, false},
         {"杠杆:", Format("%.2f", f.leverage), look::kText, false},
         {"θ:", Format("%.2f", f.theta), look::kText, false}},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const Cell& cell = rows[row][column];
            const CRect& label = m_places.rows[row][2 * column];
            const CRect& value = m_places.rows[row][2 * column + 1];
            // The background goes first, or it would cover the value.
            if (cell.marked)
                dc.FillSolidRect(value, look::kChangedBack);
            place(label, cell.label, look::kText);
            place(value, cell.value, cell.color);
        }
    }
}

}  // namespace tt::optionlab
