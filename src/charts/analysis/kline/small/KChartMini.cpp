// The settings of the small K-line window, and how it comes by its bars.

#include "charts/analysis/api/KChartMini.h"

#include "base/Format.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {

using namespace chartkernel;

namespace {

constexpr int kCapacity = 3072;
constexpr int kFallbackShowItems = 30;

void Repair(MiniKChartSettings& set)
{
    VQPRICE_KCHARTPARAMSET& params = set.paramSet;
    params.chartLineCount = std::clamp(params.chartLineCount, 1, 2);
    if (params.period < Period::Tick || params.period > Period::NMonths)
        params.period = Period::Day;
    if (params.nMinutes < 1)
        params.nMinutes = 120;
    for (std::int16_t* multiple : {&params.nDays, &params.nWeeks, &params.nMonths})
        if (*multiple < 2)
            *multiple = 3;
    if (float& split = params.proportions[2][0]; !(split > 0 && split < 1))
        split = 0.6f;
    if (set.status.showItems < 1 || set.status.showItems > kCapacity)
        set.status.showItems = kFallbackShowItems;
    if (set.status.rightBlank < 0 || set.status.rightBlank > VQPRICE_KCHARTSTATUS::kMaxRightBlank)
        set.status.rightBlank = VQPRICE_KCHARTSTATUS::kDefaultRightBlank;
}

}  // namespace

void InitMAParamSet(VQPRICE_KCHARTSTATUS& status, VQPRICE_KCHARTPARAMSET& paramSet)
{
    status = {};
    paramSet = {};
    paramSet.proportions = VQPRICE_KCHARTPARAMSET::Defaults().proportions;
}

VQPRICE_KCHARTCOLOR InitKChartColorSet()
{
    VQPRICE_KCHARTCOLOR colors;
    colors.candles3D = {0x0000FF, 0x54FFFF, 0x006000, 0x40FF40, 0x606000, 0xFFFF00};
    return colors;
}

MiniKChartSettings::MiniKChartSettings() : colors(InitKChartColorSet())
{
    InitMAParamSet(status, paramSet);
    for (ChartFont* font : fonts.All())
        *font = {};
    colors.titleText = 0xFFFF00;
    colors.text = colors.axisText = 0x666666;
    colors.frame = colors.horizontalGrid.color = colors.timeGrid.color = 0xC0C0C0;
    colors.candles = {0x5454FF, 0x5454FF, 0x91FD62, 0x91FD62, 0xC0C000, 0xC0C000};
    Repair(*this);
}

CVQWndKChart_Mini::CVQWndKChart_Mini()
{
    m_data.status = &m_set.status;
    m_data.paramSet = &m_set.paramSet;
    m_data.quote = &m_quote;
}

void CVQWndKChart_Mini::SetStockHQ(const stock_hq& quote)
{
    m_quote = quote;
    TimerReflash();
}

void CVQWndKChart_Mini::SetKChartSet(int period, const MiniKChartSettings& settings)
{
    MiniKChartSettings own = settings;
    own.paramSet.period = static_cast<std::int16_t>(period);
    own.paramSet.dataRectInside = 0;
    SetKChartSet2(own);
}

void CVQWndKChart_Mini::SetKChartSet2(const MiniKChartSettings& settings)
{
    m_set = settings;
    Repair(m_set);
    ShowLatest();
    Invalidate();
}

CVQWndKChart_Mini::LoadKey CVQWndKChart_Mini::CurrentKey() const
{
    const VQPRICE_KCHARTPARAMSET& set = m_set.paramSet;
    return {Format("%s%s", m_quote.market.view(), m_quote.code.view()),
            {set.period, set.Multiple(), set.barSpacing, set.tradingDays, set.exRights, set.cleanPrice},
            m_quote.tickCount};
}

void CVQWndKChart_Mini::TimerReflash()
{
    if (m_quote.code.empty() || !IsWindowVisible())
        return;
    if (const auto quote = quotes::GetQuoteByCode(m_quote.code.view(), m_quote.market.view()))
        m_quote = *quote;
    const LoadKey key = CurrentKey();
    if (key == m_loaded)
        return;
    const bool onlyNewTicks = m_loaded && m_loaded->security == key.security && m_loaded->settings == key.settings;
    m_loaded = key;
    if (onlyNewTicks) {
        LoadKData(true);
        return;
    }
    SendBehind(false);
    RequestData(quotes::KDataRequestMode::First);
}

void CVQWndKChart_Mini::LoadKData(bool keepView)
{
    // The files are the worker's until its answer comes; then they are in the system's cache.
    if (IsReadingBehind()) {
        m_rereadAfterAnswer = true;
        return;
    }
    // Today's bars are made from its ticks or trades, which may lie on disk: the worker reads them in the window's
    // place, which shows the bars it showed until they come.
    if (quotes::TodaysBarsOnDisk(m_quote, m_set.paramSet.period, false)) {
        SendBehind(keepView);
        return;
    }
    m_data.capacity = kCapacity;
    m_data.bars.resize(kCapacity);
    const int before = m_data.count;
    Mb1900KDataPacket packet = m_data.Packet();
    m_data.count = m_data.realCount = std::clamp(quotes::ReadKData(quotes::KDataRead::Whole, packet), 0, kCapacity);
    PlaceRead(before, keepView);
}

// Another security's or another period's file may wait for a busy disk: the window shows no bars until the worker
// has read them (the bars it showed, when it reads the same ones again), and then as if they had been read at once.
void CVQWndKChart_Mini::SendBehind(bool keepShown)
{
    auto answer = std::make_shared<Answer>();
    answer->number = ++m_readsSent;
    answer->keepView = keepShown;
    answer->quote = m_quote;
    answer->bars.resize(kCapacity);
    answer->packet = m_data.Packet();
    answer->packet.quote = &answer->quote;
    answer->packet.bars = answer->bars;
    m_rereadAfterAnswer = false;
    m_data.capacity = kCapacity;
    m_data.bars.resize(kCapacity);
    if (!keepShown) {
        m_data.count = m_data.realCount = 0;
        ShowLatest();
    }
    if (!m_behind)
        m_behind = std::make_unique<ReadBehind>();
    m_behind->Run([answer, window = GetSafeHwnd(), chart = this] {
        answer->packet.count = quotes::ReadKData(quotes::KDataRead::Whole, answer->packet);
        // The chart lives as long as its window.
        PostToUiThread([answer, window, chart] {
            if (IsWindow(window))
                chart->TakeAnswer(*answer);
        });
    });
}

void CVQWndKChart_Mini::TakeAnswer(Answer& answer)
{
    // Another security, or other settings, asked for since: that read's answer is the one that counts.
    if (answer.number != m_readsSent)
        return;
    m_readsTaken = answer.number;
    const int count = std::clamp(answer.packet.count, 0, kCapacity);
    const int before = m_data.count;
    std::copy_n(answer.bars.begin(), count, m_data.bars.begin());
    m_data.count = m_data.realCount = count;
    PlaceRead(before, answer.keepView);
    if (std::exchange(m_rereadAfterAnswer, false))
        LoadKData(true);
}

// A view that showed the newest bars follows them; one that the user moved stays where it was.
void CVQWndKChart_Mini::PlaceRead(int countBefore, bool keepView)
{
    const bool showedLatest = m_set.status.endItem >= countBefore;
    if (!keepView || m_followLatest || (showedLatest && m_data.count != countBefore))
        ShowLatest();
    Invalidate();
}

void CVQWndKChart_Mini::ShowLatest()
{
    VQPRICE_KCHARTSTATUS& status = m_set.status;
    status.cursorItem = m_data.LastItem();
    MoveView(m_data.count + status.rightBlank - status.showItems, status.showItems);
}

void CVQWndKChart_Mini::MoveView(int firstItem, int showItems)
{
    VQPRICE_KCHARTSTATUS& status = m_set.status;
    status.firstItem = m_data.ClampItem(firstItem);
    status.showItems = showItems;
    status.endItem = status.firstItem + showItems;
    Invalidate();
}

void CVQWndKChart_Mini::RequestData(quotes::KDataRequestMode mode)
{
    m_barsRequest = quotes::RequestKDataUpdate(GetSafeHwnd(), m_barsRequest, m_data.Packet(), mode).request;
    if (mode != quotes::KDataRequestMode::First)
        return;
    const quotes::TodayRequest& request = quotes::GetDataLevel(m_quote.market.view()) <= 0 ? quotes::RequestTodayTicks
                                          : m_set.paramSet.period == Period::Tick          ? quotes::RequestTodayMatches
                                                                                           : quotes::RequestDynData;
    m_ticksRequest = request(GetSafeHwnd(), m_ticksRequest, quotes::CodeOfQuote(m_quote), false);
}

void CVQWndKChart_Mini::OnAnswer(const quotes::AnswerNotice* notice)
{
    if (!notice || !m_loaded || notice->code.view() != m_quote.code.view() ||
        notice->market.view() != m_quote.market.view())
        return;
    LoadKData(true);
    // Periods under half an hour are built from two histories, which are fetched one after the other.
    const VQPRICE_KCHARTPARAMSET& set = m_set.paramSet;
    const bool fine = set.period < Period::Minute30 || (set.period == Period::NMinutes && set.nMinutes % 30 != 0);
    if (fine && !notice->complete && notice->request == m_barsRequest)
        RequestData(quotes::KDataRequestMode::FollowUp);
}

void CVQWndKChart_Mini::ReleaseDataRequests()
{
    quotes::ReleaseRequest(m_barsRequest);
    quotes::ReleaseRequest(m_ticksRequest);
}

void CVQWndKChart_Mini::OnShowWindow(bool shown)
{
    if (!shown) {
        ReleaseDataRequests();
        m_loaded.reset();
    }
    TimerReflash();
}

void CVQWndKChart_Mini::SettingsChanged()
{
    Repair(m_set);
    TimerReflash();
    Invalidate();
    if (m_grid && m_grid->changed)
        m_grid->changed(m_set);
}

}  // namespace tt::charts
