/*
 * Shows option strategies in one list and the legs of one strategy in another, with live figures.
 * A background thread recalculates the strategy list: it copies the rows under m_rowsLock, works
 * on the copy without the lock and writes it back. Whoever replaces the rows first parks that
 * thread through m_state, so that figures of old rows cannot land on new ones. The slider above
 * the list sets the expected price, which the thread picks up at its next pass. The leg list keeps
 * its own copy of a strategy and recalculates it on the window's side when told to. Both lists
 * talk to their parent through WM_VQPROCESSOR messages.
 */
#include "trading/arbitrage/optionlab/AnalysisLists.h"

#include "base/Format.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/arbitrage/optionlab/Chain.h"
#include "trading/arbitrage/optionlab/Look.h"
#include "trading/arbitrage/optionlab/Strategies.h"
#include "trading/arbitrage/optionlab/api/Pricing.h"
#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"
#include "trading/core/api/LockedCopy.h"

#include <charconv>
#include <cmath>
#include <map>
#include <unordered_set>

namespace tt::optionlab {
namespace {

using namespace std::chrono_literals;

constexpr auto kRefreshPeriod = 500ms;
constexpr UINT kShownTimer = 1;
// Milliseconds between two looks at the window's visibility, the answer to which the refresh
// thread reads from m_shown.
constexpr int kShownPeriod = 250;
constexpr int kBandHeight = 28, kLegBandHeight = 24;
// A COLORREF has blue in its high byte and red in its low one: 0x0091F2 is red 0xF2, green 0x91
// and no blue.
constexpr COLORREF kKindText = 0x0091F2, kNameText = 0xF6D068, kCodeText = 0xE2FF33;
constexpr COLORREF kLegBand = 0x333333, kLegLabel = 0xB4B4B4, kLegName = 0xF6D068;
constexpr COLORREF kSliderTrack = 0x9C7A5E, kSliderThumb = 0x6B4A30;
const FontSetting kListFont{12, 0, 0, "宋体"};

/// The buttons of the leg list.
enum LegButton : UINT { kReverseButton = 1, kSendButton = 2 };

/// What the option arbitrage takes: a strategy, by address, which it copies.
constexpr std::uint32_t OPTIONARB_ADD_STRATEGY = 1000;
constexpr std::string_view kArbitrageResource = "OptionArbitrage";

/// The columns that the lists colour or write themselves.
enum StrategyColumn : int { kKind = 1, kName };
// These ids and the strategy columns' both start at 1; they do not clash, as each list looks only
// at its own columns.
enum LegColumn : int { kLegCode = 1, kDirection, kCallPut, kStrike };

/// A figure coloured by its sign.
template <class Row>
auto BySign(double Row::*field)
{
    // The member pointer is captured by value, so the returned function outlives this call and can
    // stay in the column table.
    return [field](const Row& row, ListCell& cell) { cell.textColor = look::BySign(ReadMember(row, field)); };
}

/// A price coloured by where it stands against the previous close.
template <class Row>
auto ByPreviousClose(double Row::*field, double Row::*previousClose)
{
    return [field, previousClose](const Row& row, ListCell& cell) {
        // Only the sign of the difference counts: 0.0512 against a close of 0.0500 gives +0.0012
        // and the colour of a rise.
        cell.textColor = look::BySign(ReadMember(row, field) - ReadMember(row, previousClose));
    };
}

/// "Delta" to "Rho", each coloured by its sign: the strategies and their legs show them alike.
template <class Row>
std::vector<ListColumn<Row>> GreekColumns()
{
    // Row has to offer these five members as doubles under these names; otherwise the template
    // does not compile.
    return {
        {"Delta", 56, &Row::delta, {.decimals = 3}, BySign(&Row::delta)},
        {"Gamma", 56, &Row::gamma, {.decimals = 3}, BySign(&Row::gamma)},
        {"Theta", 56, &Row::theta, {.decimals = 3}, BySign(&Row::theta)},
        {"Vega", 56, &Row::vega, {.decimals = 3}, BySign(&Row::vega)},
        {"Rho", 56, &Row::rho, {.decimals = 3}, BySign(&Row::rho)},
    };
}

/// The columns of `parts`, one after another.
template <class Row>
std::vector<ListColumn<Row>> Joined(std::initializer_list<std::vector<ListColumn<Row>>> parts)
{
    // The elements of an initializer list are const, so the columns are copied out of the parts
    // and not moved.
    std::vector<ListColumn<Row>> columns;
    for (const auto& part : parts)
        columns.insert(columns.end(), part.begin(), part.end());
    return columns;
}

std::vector<ListColumn<OptionStrategy>> StrategyColumns()
{
    using S = OptionStrategy;
    // The last, posting and counterparty totals are all measured against the same previous close
    // total, so their colours can be compared across a row.
    const auto total = [](double S::*field) { return ByPreviousClose(field, &S::previousCloseTotal); };
    return Joined<S>({
        {
            {"策略", 64, &S::kind, {.id = kKind}},
            {"名称", 200, &S::description, {.id = kName}},
            {"现价", 64, &S::lastTotal, {.decimals = 4}, total(&S::lastTotal)},
            {"挂单价", 56, &S::postingTotal, {.decimals = 4}, total(&S::postingTotal)},
            {"对手价", 56, &S::counterpartyTotal, {.decimals = 4}, total(&S::counterpartyTotal)},
            {"成交量", 56, &S::volume},
            {"持仓量", 56, &S::openInterest},
            {"期权金", 72, &S::premium, {.decimals = 2}, BySign(&S::premium)},
            {"保证金", 72, &S::margin, {.decimals = 2}},
        },
        GreekColumns<S>(),
        {
            {"预期收益", 72, &S::expectedProfit, {.decimals = 2}, BySign(&S::expectedProfit)},
            {"收益率%", 56, &S::returnPercent, {.decimals = 2}, BySign(&S::returnPercent)},
        },
    });
}

std::vector<ListColumn<StrategyLeg>> LegColumns()
{
    using L = StrategyLeg;
    // Makes a one-letter text of a char member. For direction and call or put, OnGetRecordItemInfo
    // later puts the word in its place.
    const auto letter = [](char L::*field) { return [field](const L& leg) { return std::string(1, leg.*field); }; };
    const auto price = [](double L::*field) { return ByPreviousClose(field, &L::previousClose); };
    return Joined<L>({
        {
            {"品种代码", 72, &L::code, {.id = kLegCode}},
            {"方向", 32, letter(&L::direction), {.id = kDirection}},
            {"数量", 32, &L::quantity32},
            {"权", 24, letter(&L::callOrPut), {.id = kCallPut}},
            {"行权价", 56, &L::strikeYuan, {.id = kStrike, .decimals = 3}},
            {"现价", 64, &L::price, {.decimals = 4}, price(&L::price)},
            {"买一价", 64, &L::bid, {.decimals = 4}, price(&L::bid)},
            {"卖一价", 64, &L::ask, {.decimals = 4}, price(&L::ask)},
            {"涨幅", 64, &L::change, {.decimals = 3}, BySign(&L::change)},
            {"成交量", 56, &L::volume},
            {"持仓量", 56, &L::openInterest},
            {"溢价率(%)", 72, &L::premiumRate, {.decimals = 3}, BySign(&L::premiumRate)},
            {"隐波IV", 64, &L::impliedVolatility, {.decimals = 3}},
            {"杠杆", 64, &L::leverage, {.decimals = 3}},
        },
        GreekColumns<L>(),
        {
            {"期权金", 56, &L::premium, {.decimals = 2}, BySign(&L::premium)},
            {"保证金", 56, &L::margin, {.decimals = 2}},
            {"到期日", 64, &L::expiry},
            {"合约单位", 64, &L::unit},
        },
    });
}

// The colours are the caller's, because the leg list changes its title colours first; fonts and
// the remaining settings come from the current look.
void ApplyLook(CVQSelectList& list, const VQLISTSET_COLOR& colors)
{
    const OptionLook& look = CurrentLook();
    list.SetListSet(look.listFonts, colors, look.listSet);
    list.EnableSort(true);
}

/// The underlying's price and change text, "%.*f %.2f", coloured by the change.
std::pair<std::string, COLORREF> PriceAndChange(const stock_hq& quote)
{
    const double change = quote[Field::ChangePercent];
    // With three decimals, a last price of 2.5 and a change of 1.2 the text is "2.500 1.20".
    return {Format("%.*f %.2f", quote.decimals, quote[Field::Last], change), look::BySign(change)};
}

}  // namespace

// ---- the expected price

double SliderBasePrice(const stock_hq& underlying)
{
    // Takes the last price, then the previous close, then 1.0. The result is therefore above zero
    // in every case, which ExpectedRise needs because it divides by it.
    const double last = static_cast<float>(underlying[Field::Last]);
    if (last >= 0.000005)
        return last;
    const double close = static_cast<float>(underlying[Field::PreviousClose]);
    return close >= 0.00005 ? close : 1.0;
}

void ExpectedPriceSlider::SetRange(double P)
{
    // The slider counts in thousandths of the price and spans 60% of it. For P = 2.5 it runs from
    // 0 to 1500 and starts in the middle, at 750.
    minimum = 0;
    maximum = static_cast<float>(P * 1000) * 0.6;
    value = minimum + (maximum - minimum) * 0.5;
}

double ExpectedPriceSlider::ExpectedPrice(double P) const
{
    const double e = static_cast<float>(P * 1000);
    // Shifts the slider up by 70% of the base price. For P = 2.5 the middle gives (750 + 1750) /
    // 1000 = 2.5, the price itself, and the ends give 1.75 and 3.25.
    return (value + 0.7 * e) / 1000;
}

double ExpectedPriceSlider::ExpectedRise(double P) const
{
    const double e = static_cast<float>(P * 1000);
    // The same position as a percentage of the base price: for P = 2.5 the middle is (750 - 750) *
    // 100 / 2500 = 0, and the ends are -30 and +30. P must not be zero.
    return (value - 0.3 * e) * 100 / e;
}

// ---- the strategy list

CVQList_OptionLab::CVQList_OptionLab() = default;

CVQList_OptionLab::~CVQList_OptionLab()
{
    // Assigning an empty jthread asks the running one to stop and joins it. Here it covers a
    // window that goes without OnDestroy: the thread must be gone before the rows and locks it
    // uses are destroyed.
    m_refresh = {};
}

int CVQList_OptionLab::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    SetHeadDef(StrategyColumns());
    SetListItemOrder(true, 32);
    ApplyLook(*this, DarkListColors());
    m_group.SetFont(kListFont);
    m_title = &m_group.AddLabel("     期权组合策略分析").SetTextColor(0);
    m_calculator = &m_group.AddLabel("到期收益试算: 预期标的到期价格").SetTextColor(0).AlignRight();
    m_priceText = &m_group.AddLabel("      ").SetTextColor(0);
    m_riseLabel = &m_group.AddLabel("预期涨幅:").SetTextColor(0).AlignRight();
    m_riseText = &m_group.AddLabel("      ").SetTextColor(0);
    // The list works on m_rows itself, which is why painting and the thread's write-back share
    // m_rowsLock.
    SetListDataPointer(m_rows);
    SetTimer(kShownTimer, kShownPeriod);
    // Started last, when the base window, the labels and the rows are in place; a failed base
    // creation returns before there is a thread to stop.
    m_refresh = std::jthread([this](std::stop_token stop) { RunRefresh(stop); });
    return 0;
}

void CVQList_OptionLab::OnDestroy()
{
    // The thread reads the window's rows: it ends before the window does.
    m_refresh = {};
    CVQSelectList::OnDestroy();
}

void CVQList_OptionLab::OnDraw(CDC& dc)
{
    // Keeps the refresh thread from writing rows in the middle of a paint. The thread calculates
    // without this lock, so painting waits for a copy at most and not for a whole pass.
    std::lock_guard rows(m_rowsLock);
    CVQSelectList::OnDraw(dc);
}

void CVQList_OptionLab::OnTimer(UINT id)
{
    // Visibility is looked up here, on the window's side, and left in m_shown, so that the thread
    // can skip its work for a hidden list without touching the window.
    if (id == kShownTimer)
        m_shown = IsWindowVisible();
    CVQSelectList::OnTimer(id);
}

void CVQList_OptionLab::SetUnderlying(std::string_view code, std::string_view market)
{
    m_underlying = quotes::GetQuoteByCode(code, market);
    m_title->SetText(Format("%s-期权组合策略分析", m_underlying ? m_underlying->name.view() : code));
    // Without a quote the title shows the bare code and the slider gets the range of a price of
    // 1.0.
    m_slider.SetRange(m_underlying ? SliderBasePrice(*m_underlying) : 1.0);
    UpdateExpectedPrice();
}

void CVQList_OptionLab::SetSliderValue(double value)
{
    // Positions beyond the ends are pulled back, so the expected price stays within 30% of the
    // base price.
    m_slider.value = std::clamp(value, m_slider.minimum, m_slider.maximum);
    UpdateExpectedPrice();
}

void CVQList_OptionLab::UpdateExpectedPrice()
{
    // Texts are rewritten only when the slider has moved since they were last set; without an
    // underlying there is no price to work from and they stay.
    if (m_slider.value != m_slider.shown && m_underlying) {
        m_slider.shown = m_slider.value;
        const double P = SliderBasePrice(*m_underlying);
        const double X = m_slider.ExpectedPrice(P), rise = m_slider.ExpectedRise(P);
        // The rows are not recalculated here: the refresh thread reads this value at the start of
        // its next pass.
        m_expected = X;
        m_priceText->SetText(Format("%.*f", m_underlying->decimals, X))
            .SetTextColor(X >= (*m_underlying)[Field::PreviousClose] ? look::Rise() : look::Fall());
        m_riseText->SetText(Format("%.2f%%", rise)).SetTextColor(look::BySign(rise, 0));
    }
    Invalidate();
}

void CVQList_OptionLab::LayoutBand(const CRect& band)
{
    // The title hangs on the left edge and everything else is measured leftwards from the right
    // one. With band.right at 1000 the rise text takes 940 to 990, its label 880 to 940, the
    // slider 704 to 864, the price 608 to 688 and the caption 420 to 600.
    const int top = band.top + 4, bottom = top + 22;
    m_title->Place({band.left + 6, top, band.left + 206, bottom});
    const int riseRight = band.right - 10, riseLeft = riseRight - 50;
    m_riseText->Place({riseLeft, top, riseRight, bottom});
    m_riseLabel->Place({riseLeft - 60, top, riseLeft, bottom});
    const int sliderRight = riseLeft - 60 - 16, sliderLeft = sliderRight - 160;
    m_sliderRect = {sliderLeft, top - 2, sliderRight, bottom - 2};
    const int priceRight = sliderLeft - 16;
    m_priceText->Place({priceRight - 80, top, priceRight, bottom});
    m_calculator->Place({priceRight - 80 - 8 - 180, top, priceRight - 80 - 8, bottom});
}

void CVQList_OptionLab::DrawSlider(CDC& dc) const
{
    const int middle = m_sliderRect.CenterPoint().y;
    dc.FillSolidRect({m_sliderRect.left, middle - 2, m_sliderRect.right, middle + 2}, kSliderTrack);
    const double span = m_slider.maximum - m_slider.minimum;
    // An empty range puts the thumb in the middle and avoids a division by zero.
    const double share = span > 0 ? (m_slider.value - m_slider.minimum) / span : 0.5;
    // The thumb is 8 wide, so its left edge travels the width less 8: on a slider of 160, a share
    // of 0.5 puts it 76 from the left.
    const int x = m_sliderRect.left + static_cast<int>(share * (m_sliderRect.Width() - 8));
    dc.FillSolidRect({x, m_sliderRect.top + 2, x + 8, m_sliderRect.bottom - 2}, kSliderThumb);
}

bool CVQList_OptionLab::SlideTo(CPoint point)
{
    // Before the first layout, or in a rectangle no wider than the thumb, there is no way to
    // travel; leaving here also keeps the divisor below positive.
    if (m_sliderRect.Width() <= 8)
        return false;
    // Reverses DrawSlider's reckoning. The 4 is half the thumb, so its centre comes under the
    // pointer: 80 into a slider of 160 gives 76 / 152 = 0.5. A pointer beyond either end counts as
    // that end.
    const double share = std::clamp((point.x - m_sliderRect.left - 4.0) / (m_sliderRect.Width() - 8), 0.0, 1.0);
    SetSliderValue(m_slider.minimum + share * (m_slider.maximum - m_slider.minimum));
    return true;
}

void CVQList_OptionLab::OnGetListRectPos(CDC& dc, CRect& rect)
{
    const CRect band{rect.left, rect.top, rect.right, rect.top + kBandHeight};
    const OptionLook& look = CurrentLook();
    CVQDraw::draw_GradientFillNS(dc, band, look.bandTop, look.bandBottom);
    // Has to precede DrawSlider, which draws into the m_sliderRect that is set here; the mouse
    // handlers test against the same rectangle.
    LayoutBand(band);
    m_group.OnDraw(dc);
    DrawSlider(dc);
    // What is cut off the top belongs to the band; the list lays its own content into the rest.
    rect.top += kBandHeight;
}

void CVQList_OptionLab::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_sliderRect.PtInRect(point)) {
        m_sliding = SlideTo(point);
        // With the capture the drag goes on when the pointer leaves the window. The list itself
        // does not get this press, so moving the slider does not change the selection.
        SetCapture();
        return;
    }
    m_group.OnLButtonDown(point);
    UpdateExpectedPrice();
    CVQSelectList::OnLButtonDown(flags, point);
}

void CVQList_OptionLab::OnMouseMove(UINT flags, CPoint point)
{
    if (m_sliding)
        SlideTo(point);
    CVQSelectList::OnMouseMove(flags, point);
}

void CVQList_OptionLab::OnLButtonUp(UINT flags, CPoint point)
{
    // The release that ends a drag is kept from the list just as its press was; the flag is
    // cleared in the same step.
    if (std::exchange(m_sliding, false)) {
        ReleaseCapture();
        return;
    }
    CVQSelectList::OnLButtonUp(flags, point);
}

bool CVQList_OptionLab::PreTranslateMessage(MSG& message)
{
    return m_group.PreTranslateMessage(message) || CVQSelectList::PreTranslateMessage(message);
}

bool CVQList_OptionLab::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == TOP_NOTIFY_EXPECTED_PRICE) {
        UpdateExpectedPrice();
        return true;
    }
    return CVQSelectList::OnVQProcessor(command, argument);
}

void CVQList_OptionLab::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    // The record number is sent and not the line, as the two differ once the list is sorted. The
    // message is posted, so the view acts on it after this handler has returned.
    if (CWnd* view = GetParent())
        view->PostMessage(WM_VQPROCESSOR, TOP_NOTIFY_SELECT, GetDataBufferRecord(line));
}

void CVQList_OptionLab::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const OptionStrategy* row = GetRecordData<OptionStrategy>(record);
    if (!row)
        return;
    switch (head.id) {
    case kKind:
        // A kind without a name keeps the text that the column made from the member.
        if (const std::string_view name = StrategyKindNameOf(row->kind); !name.empty())
            cell.text = name;
        cell.textColor = kKindText;
        break;
    case kName: cell.textColor = kNameText; break;
    default: break;
    }
}

void CVQList_OptionLab::ReplaceRows(std::vector<OptionStrategy> rows)
{
    // Parks the thread first. Otherwise a pass begun on the old rows could end after the swap and,
    // with an equal number of rows, write old strategies over the new ones. The caller must not
    // hold m_rowsLock, which the thread may need before it can park, and must not be the refresh
    // thread itself.
    PauseRefresh();
    {
        std::lock_guard lock(m_rowsLock);
        m_rows = std::move(rows);
        // Set again under the lock because the move gives m_rows other storage; a paint in between
        // would read through the old pointer.
        SetListDataPointer(m_rows);
    }
    ResumeRefresh();
    Invalidate();
}

std::vector<OptionStrategy> CVQList_OptionLab::RowsNow() const
{
    return trading::CopyUnder(m_rowsLock, m_rows);
}

void CVQList_OptionLab::PauseRefresh()
{
    std::unique_lock lock(m_stateLock);
    if (!m_refresh.joinable())
        return;
    // The state goes from Run to PauseAsked here, to Paused by the thread and back to Run in
    // ResumeRefresh. The wait gives up the lock meanwhile, so that the thread can answer. Each
    // pause needs its resume, or the thread stays parked until it is stopped.
    m_state = RefreshState::PauseAsked;
    m_stateChanged.notify_all();
    m_stateChanged.wait(lock, [&] { return m_state == RefreshState::Paused; });
}

void CVQList_OptionLab::ResumeRefresh()
{
    std::lock_guard lock(m_stateLock);
    m_state = RefreshState::Run;
    m_stateChanged.notify_all();
}

bool CVQList_OptionLab::PauseAsked()
{
    std::lock_guard lock(m_stateLock);
    return m_state == RefreshState::PauseAsked;
}

void CVQList_OptionLab::RunRefresh(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(m_stateLock);
            // Sleeps for one period, but wakes at once for a pause or a stop, so neither has to
            // wait out the 500 ms.
            m_stateChanged.wait_for(lock, stop, kRefreshPeriod, [&] { return m_state == RefreshState::PauseAsked; });
            if (m_state == RefreshState::PauseAsked) {
                m_state = RefreshState::Paused;
                m_stateChanged.notify_all();
                m_stateChanged.wait(lock, stop, [&] { return m_state == RefreshState::Run; });
                // Goes back to the sleep and does not calculate at once, so new rows get their
                // first pass one period after the resume, unless another pause comes first.
                continue;
            }
        }
        if (stop.stop_requested() || !m_shown)
            continue;
        std::vector<OptionStrategy> rows = RowsNow();
        // A pass that was broken off leaves the copy partly calculated; it is dropped and the
        // shown rows keep their former figures.
        if (rows.empty() || !Recalculate(rows, stop))
            continue;
        {
            std::lock_guard lock(m_rowsLock);
            // Rows are written back by position, so a copy of another length no longer fits and is
            // discarded.
            if (rows.size() == m_rows.size())
                std::ranges::copy(rows, m_rows.begin());
        }
        ++m_passes;
        // Handed over through Post, so that the repaint is not asked for directly from this
        // thread.
        Post([this] { Invalidate(); });
    }
}

bool CVQList_OptionLab::Recalculate(std::vector<OptionStrategy>& rows, const std::stop_token& stop)
{
    // One snapshot per underlying: its volatility once and each option's quote once, however many rows hold it.
    struct Legs {
        std::vector<ContractEntry> contracts;
        std::unordered_set<StockPosition> seen;
    };
    std::map<std::pair<std::string, std::string>, Legs> legs;
    for (const OptionStrategy& row : rows) {
        // The key is code and market together; the first row of an underlying creates its entry.
        Legs& of = legs[{row.underlyingCode.str(), row.market.str()}];
        // A stock position goes into the set just once, so a contract held by three rows is listed
        // and read a single time.
        for (int n = 0; n < row.UsedLegs(); ++n)
            if (of.seen.insert(+row.legs[n].contract.stockIndex).second)
                of.contracts.push_back(row.legs[n].contract);
    }
    std::map<std::pair<std::string, std::string>, ChainSnapshot> chains;
    for (const auto& [key, of] : legs)
        chains.emplace(key, ReadChain(key.first, key.second, of.contracts));
    // Rows on the same underlying share one cache, so they all calculate from the same snapshot.
    std::map<std::pair<std::string, std::string>, LegCache> legCaches;
    for (const auto& [key, chain] : chains)
        legCaches.try_emplace(key, chain, false);
    // Read once for the whole pass: if the slider moves meanwhile, all rows still use one price
    // and can be compared.
    const double expected = m_expected;
    for (OptionStrategy& row : rows) {
        // Asked before each row, so that PauseRefresh on the window's side waits for one row and
        // not for the rest of a long list.
        if (stop.stop_requested() || PauseAsked())
            return false;
        // The lookup cannot miss, because the chains and caches were built from the keys of these
        // very rows.
        Recalc(row, legCaches.at({row.underlyingCode.str(), row.market.str()}), expected);
    }
    return true;
}

// ---- the leg list

CVQList_OPDetail::CVQList_OPDetail() = default;

int CVQList_OPDetail::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    SetHeadDef(LegColumns());
    VQLISTSET_COLOR colors = DarkListColors();
    colors.title = {kLegLabel, 0x646464, 0x646464};
    ApplyLook(*this, colors);
    m_group.SetFont(kListFont);
    m_label = &m_group.AddLabel("").SetTextColor(kLegLabel);
    m_name = &m_group.AddLabel("").SetTextColor(kLegName);
    m_price = &m_group.AddLabel("").SetTextColor(kLegLabel);
    m_volatility = &m_group.AddLabel("").SetTextColor(kLegLabel);
    m_reverse = &m_group.AddButton("反向", kReverseButton);
    m_send = &m_group.AddButton("加入套利", kSendButton);
    SetListDataPointer(m_legs);
    return 0;
}

void CVQList_OPDetail::SetUnderlying(std::string_view code, std::string_view market)
{
    // The same underlying again costs neither a quote nor a volatility lookup. When the last
    // lookup found no quote, m_underlying is empty and the next call tries once more.
    if (m_underlying && m_underlying->code == code && m_underlying->market == market)
        return;
    m_underlying = quotes::GetQuoteByCode(code, market);
    m_name->SetText(m_underlying ? m_underlying->name.view() : code);
    // A missing volatility is shown as "BDL: 0.00".
    m_volatility->SetText(Format("BDL: %.2f", HistoricalVolatility(code, market).value_or(0)));
    Invalidate();
}

void CVQList_OPDetail::ShowStrategy(const OptionStrategy& strategy)
{
    // A copy, so that reversing and recalculating here leaves the caller's strategy alone.
    m_strategy = strategy;
    m_label->SetText(strategy.UsedLegs() > 0
                         ? Format("%s: %s", StrategyKindNameOf(strategy.kind), strategy.description.view())
                         : "");
    RefreshLegs();
}

void CVQList_OPDetail::RefreshLegs()
{
    if (m_underlying) {
        // If the quote cannot be read this time, the previous one stays and the band goes on
        // showing it.
        m_underlying =
            quotes::GetQuoteByCode(m_underlying->code.view(), m_underlying->market.view()).value_or(*m_underlying);
        m_name->SetText(m_underlying->name.view());
        const auto [text, color] = PriceAndChange(*m_underlying);
        m_price->SetText(text).SetTextColor(color);
    }
    const int legs = m_strategy.UsedLegs();
    if (legs > 0) {
        std::vector<ContractEntry> contracts;
        for (int n = 0; n < legs; ++n)
            contracts.push_back(m_strategy.legs[n].contract);
        // Only the contracts of this strategy's own legs are read, which keeps the snapshot small.
        const ChainSnapshot chain = ReadChain(m_strategy.underlyingCode.view(), m_strategy.market.view(), contracts);
        Recalc(m_strategy, chain, 0, true);
    }
    // Without legs this empties the list. The pointer is set anew afterwards because assign may
    // have moved the vector's storage.
    m_legs.assign(m_strategy.legs, m_strategy.legs + legs);
    SetListDataPointer(m_legs);
    Invalidate();
}

void CVQList_OPDetail::ReverseLegs()
{
    for (int n = 0; n < m_strategy.UsedLegs(); ++n) {
        char& direction = m_strategy.legs[n].direction;
        // Only the legs in use are turned; a bought leg becomes a sold one and the other way
        // round, so pressing twice restores the strategy.
        direction = direction == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
    }
    if (CWnd* view = GetParent())
        view->SendMessage(WM_VQPROCESSOR, TOP_NOTIFY_SHOW_STRATEGY, reinterpret_cast<LPARAM>(&m_strategy));
    RefreshLegs();
}

void CVQList_OPDetail::SendToArbitrage()
{
    if (m_strategy.legCount < 1)
        return;
    // The arbitrage desk is a plug-in of its own that may not be loaded, so it is looked up at
    // each press and its absence is told to the user.
    CVQResource* arbitrage = GetResourceClass(kArbitrageResource);
    if (!arbitrage) {
        VQMessageBox(this, "策略模块未加载,请确认是否有权限.", "错误", MB_OK | MB_ICONERROR);
        return;
    }
    // The arbitrage copies the record during the call.
    const OptionStrategy strategy = m_strategy;
    arbitrage->ResourceData({.id = OPTIONARB_ADD_STRATEGY, .wParam = 0, .lParam = 0, .buffer = &strategy, .length = 0});
}

LRESULT CVQList_OPDetail::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both buttons arrive here with their id in wParam. The message ends here for other ids too,
    // and the base class does not see it.
    if (message == WM_CTRLGROUP_COMMAND) {
        if (wParam == kReverseButton)
            ReverseLegs();
        else if (wParam == kSendButton)
            SendToArbitrage();
        return 1;
    }
    return CVQSelectList::OnMessage(message, wParam, lParam);
}

void CVQList_OPDetail::LayoutBands(const CRect& client)
{
    const int top = client.top + 4, bottom = top + 22;
    m_label->Place({client.left + 6, top, client.left + 296, bottom});
    // Stands at a fixed place just right of the label, which ends at client.left + 296, while the
    // name, price and volatility follow the right edge.
    m_reverse->Place({300, client.top + 4, 334, client.top + 20});
    m_name->Place({client.right - 250, top, client.right - 180, bottom});
    m_price->Place({client.right - 190, top, client.right - 110, bottom});
    m_volatility->Place({client.right - 100, top, client.right - 20, bottom});
    m_send->Place({client.right - 150, client.bottom - 20, client.right - 77, client.bottom - 4});
}

void CVQList_OPDetail::OnGetListRectPos(CDC& dc, CRect& rect)
{
    const CRect top{rect.left, rect.top, rect.right, rect.top + kLegBandHeight};
    const CRect bottom{rect.left, rect.bottom - kLegBandHeight, rect.right, rect.bottom};
    dc.FillSolidRect(top, kLegBand);
    dc.FillSolidRect(bottom, kLegBand);
    // Needs the rectangle before it is cut below, as the send button is placed from its bottom
    // edge.
    LayoutBands(rect);
    m_group.OnDraw(dc);
    // Both bands come off the list's area: a height of 300 leaves 252 for the title and the legs.
    rect.top += kLegBandHeight;
    rect.bottom -= kLegBandHeight;
}

void CVQList_OPDetail::OnLButtonDown(UINT flags, CPoint point)
{
    // The buttons see the press first, and the list gets it as well.
    m_group.OnLButtonDown(point);
    CVQSelectList::OnLButtonDown(flags, point);
}

void CVQList_OPDetail::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const StrategyLeg* leg = GetRecordData<StrategyLeg>(record);
    if (!leg)
        return;
    switch (head.id) {
    case kLegCode:
    case kStrike: cell.textColor = kCodeText; break;
    case kDirection:
        // Replaces the letter that the column made from the member; bought legs take the colour of
        // a rise and sold ones that of a fall.
        cell.text = leg->Bought() ? "买" : "卖";
        cell.textColor = leg->Bought() ? look::Rise() : look::Fall();
        break;
    case kCallPut:
        // Only 'C' counts as a call; any other letter is shown as a put.
        cell.text = leg->callOrPut == 'C' ? "购" : "沽";
        cell.textColor = leg->callOrPut == 'C' ? look::Rise() : look::Fall();
        break;
    default: break;
    }
}

}  // namespace tt::optionlab
