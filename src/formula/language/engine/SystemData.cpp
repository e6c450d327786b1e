#include "formula/language/engine/SystemData.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "formula/api/DataReaders.h"
#include "formula/language/compiler/Attributes.h"
#include "formula/language/engine/BarSeries.h"
#include "formula/language/functions/DataItems.h"

namespace tt::formula {
namespace {

constexpr std::string_view kDefaultIndex = "SH999999";
constexpr std::size_t kMarketLength = 2;
constexpr std::size_t kNameLength = 16;
constexpr int kMostCompanyRecords = 240;

// clang-format off
constexpr std::pair<Fn, DataKind> kBlockWords[] = {
    {Fn::Close, DataKind::Close}, {Fn::Open, DataKind::Open}, {Fn::High, DataKind::High}, {Fn::Low, DataKind::Low},
    {Fn::AvPrice, DataKind::Average}, {Fn::Vol, DataKind::Volume}, {Fn::Amount, DataKind::Amount},
    {Fn::OpenInt, DataKind::OpenInterest}, {Fn::BuyVol, DataKind::BuyVolume}, {Fn::SellVol, DataKind::SellVolume},
    {Fn::AskPrice, DataKind::BuyVolume}, {Fn::AskVol, DataKind::BuyVolume},
    {Fn::BidPrice, DataKind::BuyVolume}, {Fn::BidVol, DataKind::BuyVolume},
    {Fn::Qt, DataKind::TradeCount}, {Fn::Syl, DataKind::PriceEarnings}, {Fn::Sjl, DataKind::PriceBook},
    {Fn::Capital, DataKind::Capital},
};

constexpr std::pair<Fn, DataKind> kIndexWords[] = {
    {Fn::IndexClose, DataKind::Close}, {Fn::IndexOpen, DataKind::Open}, {Fn::IndexHigh, DataKind::High},
    {Fn::IndexLow, DataKind::Low}, {Fn::IndexVol, DataKind::Volume}, {Fn::IndexAmount, DataKind::Amount},
    {Fn::IndexAdv, DataKind::Advancers}, {Fn::IndexDec, DataKind::Decliners}, {Fn::IsBuyOrder, DataKind::Zero},
    {Fn::Advance, DataKind::Advancers}, {Fn::Decline, DataKind::Decliners}, {Fn::KongPan, DataKind::Untraded},
    {Fn::PingPan, DataKind::Unchanged}, {Fn::IndexAvp, DataKind::IndexAverage}, {Fn::IndexSyl, DataKind::PriceEarnings},
};

// A class word holds when the security type has any of these bits; formulas in use rely on that.
constexpr std::pair<Fn, std::uint8_t> kClassBits[] = {
    {Fn::AShare, 0x10}, {Fn::SmeShare, 0x11}, {Fn::BShare, 0x16}, {Fn::Fund, 0x20}, {Fn::OpenFund, 0x21},
    {Fn::Treasury, 0x30}, {Fn::CorporateBond, 0x31}, {Fn::Lof, 0x22}, {Fn::Etf, 0x23}, {Fn::Index, 0x01},
    {Fn::SystemBlockIndex, 0x05}, {Fn::UserBlockIndex, 0x06}, {Fn::Forex, 0x71}, {Fn::Future, 0x10},
};
// clang-format on

bool IsOfClass(const originalData& block, Fn word)
{
    const auto& name = block.securityName;
    const auto nameHas = [&](std::size_t at, std::string_view mark) { return name.view().find(mark, at) == at; };
    const bool stock = ClassOf(block.securityType) == SecurityClass::Stock;
    switch (word) {
    case Fn::StShare: return stock && (nameHas(0, "ST") || nameHas(1, "ST") || nameHas(1, "*ST"));
    case Fn::PtShare: return nameHas(0, "PT");
    case Fn::GShare: return stock && (nameHas(0, "G") || nameHas(2, "G") || nameHas(3, "G"));
    default: return block.securityType & Lookup(kClassBits, word).value_or(0);
    }
}

SharedSeries NoValues()
{
    return SizeSeries(0);
}

}  // namespace

Instrument Instrument::Parse(std::string_view text)
{
    const std::string_view market = text.substr(0, kMarketLength);
    return {ToUpper(market), std::string(text.substr(market.size()))};
}

KDataRequest BarRequest(const CalculationRequest& block, int count)
{
    return {.code = block.code.str(),
            .market = block.market.str(),
            .period = block.period,
            .periodCount = block.periodCount,
            .readOption1 = block.readOption1,
            .readParameter = block.readParameter,
            .readOption2 = block.readOption2,
            .count = count};
}

void EnsureGbBbRecords(originalData& block, bool wantReports)
{
    const bool needsCapital = block.barsGb.size() < block.bars.size();
    const bool needsReports = wantReports && block.barsBb.size() < block.bars.size();
    if (!needsCapital && !needsReports)
        return;
    KData data{std::move(block.bars), std::move(block.barsGb), std::move(block.barsBb)};
    if (needsCapital)
        read_KData_GB(block.code, block.market, data);
    if (needsReports)
        read_KData_BB(block.code, block.market, data);
    block.bars = std::move(data.bars);
    block.barsGb = std::move(data.capital);
    block.barsBb = std::move(data.reports);
    block.barsGb.resize(std::max(block.barsGb.size(), block.bars.size()));
    if (wantReports)
        block.barsBb.resize(std::max(block.barsBb.size(), block.bars.size()));
}

// The side tables are left to EnsureGbBbRecords: few formulas use them.
void SystemData::LoadContextBars(originalData& block) const
{
    KDataRequest request = BarRequest(block, m_maxReadItems);
    request.withDayRecords = true;
    KData data = read_KData(request);
    block.bars = std::move(data.bars);
    block.barsEx = std::move(data.dayRecords);
    block.barCapacity = std::max(block.barCapacity, block.barCount());
    // Bars held back until today's stream is read in are not missing: the formula is worked out again then.
    if (block.bars.empty() && !data.heldBack)
        block.message = Format("%s%s没有K线数据!", block.market, block.code);
}

bool SystemData::LoadBars()
{
    if (m_block.bars.empty() && !std::exchange(m_barsRequested, true))
        LoadContextBars(m_block);
    return !m_block.bars.empty();
}

bool SystemData::RequireBars()
{
    if (!LoadBars())
        Stop();
    return !m_stopped;
}

void SystemData::LoadInstrumentInfo()
{
    if (std::exchange(m_infoLoaded, true))
        return;
    if (const auto record = get_StockInfo(m_block.code, m_block.market)) {
        m_block.securityName = CutText(record->name, kNameLength);
        m_block.securityType = static_cast<std::uint8_t>(TypeOf(record->type));
    }
}

SharedSeries SystemData::GetSystemData(Fn id)
{
    if (const auto kind = Lookup(kBlockWords, id))
        return GetBlockSeries(*kind);
    if (const auto kind = Lookup(kIndexWords, id))
        return GetIndexSeries(*kind);
    if (id == Fn::Price)
        return GetBlockSeries(PriceKind());
    if (id >= Fn::AllAskVol && id <= Fn::AvBidPrice) {
        const auto series = GetExtSeries("L2DynData", Fn::AvBidPrice - Fn::AllAskVol + 1, id - Fn::AllAskVol);
        return series ? series : NoValues();
    }
    return GroupOf(id) == Group::Time ? GetSystemData_DateTime(id) : GetDataField(id);
}

// The first data kinds are the price fields.
DataKind SystemData::PriceKind() const
{
    const bool ofBar = m_block.priceField >= PriceField::Open && m_block.priceField <= PriceField::Average;
    return ofBar ? static_cast<DataKind>(m_block.priceField) : DataKind::Close;
}

std::optional<double analysisdata::*> SystemData::FieldInPlace(Fn id)
{
    const auto kind = id == Fn::Price ? std::optional(PriceKind()) : Lookup(kBlockWords, id);
    const auto field = kind ? FieldOfKind(*kind) : std::nullopt;
    return field && LoadBars() ? field : std::nullopt;
}

SharedSeries SystemData::GetBlockSeries(DataKind kind)
{
    SharedSeries& series = m_systemSeries[static_cast<std::size_t>(kind)];
    if (!series) {
        LoadBars();
        if (kind == DataKind::PriceEarnings || kind == DataKind::PriceBook)
            LoadInstrumentInfo();
        series = FillSeriesFromBars(m_block, kind);
    }
    return series;
}

SharedSeries SystemData::GetContextSeries(int source, DataKind kind)
{
    VQExpressionsContext& context = *m_contexts[static_cast<std::size_t>(source) - 1];
    SharedSeries& series = context.cachedSeries[static_cast<std::size_t>(kind)];
    if (!series) {
        // The valuation ratios depend on the class.
        const bool needsType = kind == DataKind::PriceEarnings || kind == DataKind::PriceBook;
        if (const auto record = needsType ? get_StockInfo(context.code, context.market) : std::nullopt)
            context.securityType = static_cast<std::uint8_t>(TypeOf(record->type));
        series = FillSeriesFromBars(context, kind);
        series->source = source;
    }
    return series;
}

SharedSeries SystemData::GetSystemData_DateTime(Fn id)
{
    if (!RequireBars())
        return NoValues();
    SharedSeries& series = m_dateTimeSeries[id];
    if (!series)
        series = DateTimeSeries(m_block, id);
    return series;
}

SharedSeries SystemData::GetIndexSeries(DataKind kind)
{
    if (!m_indexSource)
        m_indexSource = OpenContext(Instrument::Parse(kDefaultIndex), m_block.period, m_block.periodCount);
    return GetContextSeries(*m_indexSource, kind);
}

SharedSeries SystemData::GetDataField(Fn id)
{
    const int place = id - Fn::FirstDataField;
    if (place < 0 || place >= kDataReadings * kDataFieldBand)
        return NoValues();
    const auto source = m_dataSources[static_cast<std::size_t>(place / kDataFieldBand)];
    const auto field = std::ranges::find(kDataFields, place % kDataFieldBand, &DataField::number);
    return source && field != std::end(kDataFields) && field->kind ? GetContextSeries(*source, *field->kind)
                                                                   : NoValues();
}

double SystemData::GetConstantValue(Fn id)
{
    if (GroupOf(id) == Group::Color)
        return ColorConstant(id);
    if (GroupOf(id) == Group::Class) {
        LoadInstrumentInfo();
        return IsOfClass(m_block, id);
    }
    switch (id) {
    case Fn::CurrentDate: return Clock::Today();
    case Fn::CurrentTime: return Clock::TimeOfDay();
    case Fn::DataCount: LoadBars(); return m_block.barCount();
    default: return id >= Fn::FirstPeriod && id <= Fn::LastPeriod ? id - Fn::FirstPeriod : 0;
    }
}

int SystemData::OpenContext(const Instrument& instrument, int period, int periodCount)
{
    const auto found = std::ranges::find_if(m_contexts, [&](const auto& context) {
        return context->period == period && context->periodCount == periodCount &&
               Instrument::Of(*context) == instrument;
    });
    if (found != m_contexts.end())
        return static_cast<int>(found - m_contexts.begin()) + 1;

    originalData& context = *m_contexts.emplace_back(std::make_unique<VQExpressionsContext>());
    context.market = instrument.market;
    context.code = instrument.code;
    context.period = period;
    context.periodCount = periodCount;
    context.readOption1 = m_block.readOption1;
    context.readOption2 = m_block.readOption2;
    context.readParameter = m_block.readParameter;
    LoadContextBars(context);
    return static_cast<int>(m_contexts.size());
}

void SystemData::VQExpressions_Synch_KData(SharedSeries& series)
{
    if (series->source == kOwnBars)
        return;
    LoadBars();
    series = AlignSeriesToBars(m_block.period, m_block.bars, Context(series->source).bars, series->values);
}

const stock_hq& SystemData::QuoteRecord()
{
    if (!m_quoteRecord) {
        m_quoteRecord = read_PriceData(m_block.code, m_block.market).value_or(stock_hq{});
        if (!m_quoteRecord->code.empty()) {
            m_block.securityName = CutText(m_quoteRecord->name, kNameLength);
            m_block.securityType = static_cast<std::uint8_t>(TypeOf(m_quoteRecord->type));
        }
    }
    return *m_quoteRecord;
}

const std::vector<BaseData_BB>& SystemData::FinancialRecords()
{
    if (!m_financialRecords)
        m_financialRecords = read_BasedataBB(m_block.code, m_block.market, kMostCompanyRecords);
    return *m_financialRecords;
}

const std::vector<SplitPlan>& SystemData::CapitalChanges()
{
    if (!m_capitalChanges) {
        m_capitalChanges.emplace();
        for (const BaseData_FP& record : read_AssignTable(m_block.code, m_block.market, kMostCompanyRecords)) {
            if (auto plan = ParseSplitPlan(record.plan)) {
                plan->exDate = record.date;
                m_capitalChanges->push_back(*plan);
            }
        }
    }
    return *m_capitalChanges;
}

SharedSeries SystemData::GetExtSeries(const std::string& dataSet, int count, int index)
{
    VQExpressionsSeriesGroup& group = m_level2Caches[dataSet];
    if (group.empty() && LoadBars())
        group = ReadExtDataSeries(m_block, dataSet, count);
    return group.empty() ? nullptr : group[static_cast<std::size_t>(index)];
}

}  // namespace tt::formula
