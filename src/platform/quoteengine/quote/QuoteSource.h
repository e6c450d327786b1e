// The fields of a quote. Snapshots and the sort keys of lists are made by the same functions.
#pragma once

#include "platform/quoteengine/State.h"

namespace tt::engine {

/// What a quote's fields are worked out from: a live security, or a record put together for a past day.
struct QuoteSource {
    State& state;
    const MarketData& market;
    const KrvDynamicData_Packet& record;
    const HistoryStatistics& history;
    const PeriodStatistics& periods;
    const MinuteOptions& options;
    /// Null for a past day.
    const SecurityExtras* extras = nullptr;
    /// A past day's company figures; a live security's are read only when a field asks for them, as most that a list
    /// asks for do not.
    const BaseData_HZ* pastFinance = nullptr;
    const VQHQHistory_Packet* pastPeriod = nullptr;
    /// Worked out at the first field that asks, as most fields of a whole quote do.
    mutable std::optional<Units> units;
    /// The part of the trading day passed, which several fields ask for: worked out at the first.
    mutable std::optional<double> elapsedPart;
    /// The last price and what the change is measured against, which most fields ask for: each a division, made once.
    double lastPrice = PriceValue(record.last);
    double referencePrice = ReferenceOf(record);

    static QuoteSource Live(State& state, Security security, const MinuteOptions& options)
    {
        return {state,   *security.market,  security.Record(), security.History(), security.Periods(),
                options, &security.Extras()};
    }
    static QuoteSource Past(State& state, const MarketData& market, const KrvDynamicData_Packet& record,
                            const BaseData_HZ* finance, const VQHQHistory_Packet* period)
    {
        static constexpr MinuteOptions kNoMinutes{.enabled = {}};
        return {state, market, record, record.history, record.periods, kNoMinutes, nullptr, finance, period};
    }

    int Date() const { return extras ? market.head.date : record.date; }
    const exchange_time& Sessions() const
    {
        return record.sessions.count > 0 ? record.sessions : market.settings.sessions;
    }
    double Last() const { return lastPrice; }
    /// What the day's change is measured against: for a contract the previous settlement price.
    double Reference() const { return referencePrice; }
    static double ReferenceOf(const KrvDynamicData_Packet& r)
    {
        const bool settled = IsContract(r.type) && r.extension[Extension::PreviousSettlement] > 0;
        return PriceValue(settled ? r.extension[Extension::PreviousSettlement] : r.previousClose);
    }
    double Current() const { return record.last > 0 ? Last() : Reference(); }
    /// The last price against another, in percent; 0 while either is unknown.
    double ChangeFrom(double base) const { return record.last > 0 && base > 0 ? Percent(Last() - base, base) : 0; }
    const Units& Scale() const { return units ? *units : units.emplace(record); }
    double Lots() const { return Scale().Lots(record.volume); }
    const BaseData_HZ* Finance() const { return extras ? extras->finance : pastFinance; }
    double Summary(int field) const
    {
        const BaseData_HZ* finance = Finance();
        return finance ? (*finance)[field] : 0;
    }
};

/// The prices and volumes that every quote list shows, worked out where they are asked: a list asks for them cell by
/// cell, and a call of FieldValue() costs as much as most of them. False for any other field.
inline bool ListFieldValue(const QuoteSource& q, int field, double& value)
{
    const KrvDynamicData_Packet& r = q.record;
    switch (field) {
    case Field::PreviousClose: value = q.Reference(); return true;
    case Field::Open: value = PriceValue(r.open); return true;
    case Field::High: value = PriceValue(r.high); return true;
    case Field::Low: value = PriceValue(r.low); return true;
    case Field::Last: value = q.Last(); return true;
    case Field::Change: value = r.last > 0 ? q.Last() - q.Reference() : 0; return true;
    case Field::ChangePercent: value = q.ChangeFrom(q.Reference()); return true;
    case Field::Volume: value = q.Lots(); return true;
    case Field::Amount: value = q.Scale().TenThousands(r.amount); return true;
    default: return false;
    }
}

/// The value of a field id below kFirstClassField.
double FieldValue(const QuoteSource& source, int field);
/// The values of all field ids below kQuoteFieldCount, each as FieldValue() gives it, at a fraction of their cost.
void FillFieldValues(std::span<double, kQuoteFieldCount> values, const QuoteSource& source);
/// Fills all but the names of a quote.
void FillQuote(stock_hq& quote, const QuoteSource& source);
/// Only what a quote holds beside its values, movers, queues, contract and sessions: its times, counts, state and book.
void FillQuoteState(stock_hq& quote, const QuoteSource& source);
/// Writes the fields that only bonds, funds, futures, options and warrants have.
void FillInstrumentFields(std::span<double, kQuoteFieldCount> values, const QuoteSource& source);
/// Whether FillInstrumentFields writes anything for the security. Asked for each cell of a list: in place.
inline bool HasInstrumentFields(const KrvDynamicData_Packet& record, const MarketData& market)
{
    switch (ClassOf(record.type)) {
    case SecurityClass::Bond:
    case SecurityClass::Fund:
    case SecurityClass::Future:
    case SecurityClass::Option:
    case SecurityClass::Warrant: return true;
    default: return IsContract(record.type) || market.number == Market::HK;
    }
}
inline bool HasInstrumentFields(const QuoteSource& source)
{
    return HasInstrumentFields(source.record, source.market);
}
/// The named fields as a whole quote's `price()` gives them; Field::RowNumber is 0.
void FillFields(std::span<const int> fields, std::span<double> values, const QuoteSource& source);
/// Writes the fields of one holding of an investment list.
void FillHoldingFields(std::span<double, kQuoteFieldCount> values, State& state, const winInformation& list, int row);

/// A past day's record of a security: with its names only, or with the figures of a list record.
KrvDynamicData_Packet PastRecord(const VQStockCode_Packet& code, const VQHQHistory_Packet* period = nullptr);
/// A security's record in a past-day table; null when it has none.
const VQHQHistory_Packet* FindPastPeriod(const VQPriceListDateTable* table, const VQStockCode_Packet& code);

/// Moves a past day's record on by one tick.
void AdvanceRecord(KrvDynamicData_Packet& record, const VQTickData_Packet& tick);

/// Up to eight characters as the value of a text field.
inline double TextValue(std::string_view text)
{
    return std::bit_cast<double>(FixedText<sizeof(double)>(text));
}

}  // namespace tt::engine
