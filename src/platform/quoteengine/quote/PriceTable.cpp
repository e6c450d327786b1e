// The system classes, and the sorted rows of a quote list.
#include "base/Calendar.h"
#include "platform/quoteengine/quote/QuoteSource.h"
#include "quotes/marketrules/api/TradeDataSet.h"

#include <map>

namespace tt {
using namespace engine;
using marketrules::CVQTradeDataSet;

namespace {

/// The codes of the statistic classes. Those below NoTrade need no quote.
enum class Rule : std::uint8_t {
    SpecialTreatment = 10,
    DelistingRisk = 11,
    FullyFloating = 12,
    NotFullyFloating = 13,
    // Has no case of its own: NameRuleHolds handles it in its default branch, as it does any other
    // code below NoTrade that is not listed there.
    StatusBits = 17,
    NoTrade = 100,
    // RuleHolds casts a table's code straight to this type, so the numbers must match the class
    // tables. The names without a value count on from the one above, LimitDown being 104; one
    // inserted between them would shift those that follow.
    LimitUp = 102,
    TouchedLimitUp,
    LimitDown,
    TouchedLimitDown,
    AtLimit,
    TouchedLimit,
    AllTimeHigh = 109,
    AllTimeLow,
    AllTimeVolume,
    NewlyListed,
    SmallIssue,
    LargeIssue,
    RecentlyStrong,
    RecentlyWeak,
    YearHigh,
    YearLow,
};

constexpr int kNewListingMonths = 18;
// Both limits are in the company summary's own unit for issued shares, with which RuleHolds
// compares them directly.
constexpr double kSmallIssueShares = 15'000;
constexpr double kLargeIssueShares = 100'000;
/// Strong and weak stocks have moved by so many percent over the third N-day period, 20 days.
constexpr double kRecentMove = 15;
// Periods are indexed from zero, so 2 is the third. The last one serves as the year.
constexpr int kRecentPeriod = 2;
constexpr int kYearPeriod = kDayPeriodCount - 1;
/// A class whose number its group has used before gets the next one from here, since trees tell classes by number.
constexpr std::uint8_t kFirstSpareNumber = 200;

bool IsStatistic(const VQTradeData_SystemClassTable& table)
{
    // Codes 0 and 1 mark classes that are chosen by security type; anything higher is a rule to be
    // tested on the name or quote.
    return table.code > 1;
}

bool HasSelectedType(const VQTradeData_SystemClassTable& table, std::uint32_t type)
{
    // The selector is a list of types that ends at its first zero. If it starts with zero, the
    // list is empty and every type is accepted.
    const auto types = std::span(table.selector.begin(), std::ranges::find(table.selector, 0));
    return types.empty() || std::ranges::find(types, TypeOf(type)) != types.end();
}

bool NameRuleHolds(const VQTradeData_SystemClassTable& table, const KrvDynamicData_Packet& record)
{
    const std::string_view name = record.name;
    // Searched for anywhere in the name, so that "S*ST" is found as well as "*ST".
    const bool atRisk = ContainsText(name, "*ST");
    const bool special = atRisk || name.starts_with("ST") || name.starts_with("SST");
    // A leading S counts unless it belongs to a plain ST: "SST" and "S*ST" are unreformed, "ST" is
    // not. Such a name can therefore be in this class and in one of the two risk classes.
    const bool unreformed = name.starts_with('S') && !name.starts_with("ST");
    switch (static_cast<Rule>(table.code)) {
    case Rule::SpecialTreatment: return special && !atRisk;
    case Rule::DelistingRisk: return atRisk;
    case Rule::FullyFloating: return !unreformed;
    case Rule::NotFullyFloating: return unreformed;
    default: {
        const bool leaving = name.starts_with("退市") || EndsWithNoCase(name, "退");
        // Flags read from the name are added to those the record already has. The status bits are
        // matched against the top byte of the result, and one common bit is enough.
        const std::uint32_t flags =
            record.type | (special ? +SecurityType::RiskWarningFlag : 0) | (leaving ? +SecurityType::DelistingFlag : 0);
        return flags >> 24 & table.statusBits;
    }
    }
}

bool RuleHolds(const VQTradeData_SystemClassTable& table, const QuoteSource& q)
{
    const KrvDynamicData_Packet& r = q.record;
    const bool stock = ClassOf(r.type) == SecurityClass::Stock;
    // Name rules are for stocks alone. The rules after this point also admit funds, except where a
    // case asks for a stock.
    if (static_cast<Rule>(table.code) < Rule::NoTrade)
        return stock && NameRuleHolds(table, r);
    if (!stock && ClassOf(r.type) != SecurityClass::Fund)
        return false;

    const auto up = [&](std::int32_t price) { return r.upperLimit > 0 && price >= r.upperLimit; };
    // The price must be above zero, or a security that has not traded would count as being at its
    // lower limit.
    const auto down = [&](std::int32_t price) { return price > 0 && price <= r.lowerLimit; };
    // A mark of zero means that none is known. The comparison is strict, so merely equalling the
    // old high does not count.
    const auto above = [&](std::int32_t mark) { return mark > 0 && r.high > mark; };
    const auto below = [&](std::int32_t mark) { return r.low > 0 && r.low < mark; };
    const bool aShare = stock && TypeOf(r.type) != SecurityType::BShare;
    // Funds and B shares get 0, which fails both issue-size rules: the small one asks for more
    // than zero shares.
    const double shares = aShare ? q.Summary(Field::IssuedShares) : 0;
    switch (static_cast<Rule>(table.code)) {
    case Rule::NoTrade: return r.volume == 0;
    case Rule::LimitUp: return up(r.last);
    case Rule::TouchedLimitUp: return up(r.high);
    case Rule::LimitDown: return down(r.last);
    case Rule::TouchedLimitDown: return down(r.low);
    case Rule::AtLimit: return up(r.last) || down(r.last);
    case Rule::TouchedLimit: return up(r.high) || down(r.low);
    case Rule::AllTimeHigh: return above(q.history.allTimeHigh);
    case Rule::AllTimeLow: return below(q.history.allTimeLow);
    case Rule::AllTimeVolume: return q.history.allTimeVolume > 0 && q.Lots() > q.history.allTimeVolume;
    case Rule::NewlyListed:
        // Counts back from the quote's own date: on 15 June 2024 the earliest listing date
        // accepted is 15 December 2022. An unknown listing date of 0 fails the test.
        return aShare && IsValidDate(q.Date()) &&
               q.Summary(Field::ListingDate) >= AddMonths(q.Date(), -kNewListingMonths);
    case Rule::SmallIssue: return shares > 0 && shares < kSmallIssueShares;
    case Rule::LargeIssue: return shares > kLargeIssueShares;
    // The period is an offset into the run of fields that starts at DaysChange. A move of exactly
    // 15 percent qualifies here, as -15 does in the next case.
    case Rule::RecentlyStrong: return stock && FieldValue(q, Field::DaysChange + kRecentPeriod) >= kRecentMove;
    case Rule::RecentlyWeak: return stock && FieldValue(q, Field::DaysChange + kRecentPeriod) <= -kRecentMove;
    case Rule::YearHigh: return above(q.history.high[kYearPeriod]);
    case Rule::YearLow: return below(q.history.low[kYearPeriod]);
    default: return false;
    }
}

/// Whether a system class type names its whole group rather than one class of it.
bool NamesGroup(const VQTradeData_StockClassType& type)
{
    return type.position == VQTradeData_StockClassType::kWholeDocument || type.position == 0;
}

std::optional<VQTradeData_SystemClassTable> ClassAt(std::span<const VQTradeData_SystemClassTable> classes,
                                                    std::int32_t position)
{
    // Looks for the class number, not the index in the list, and takes the first match.
    // GetStockSystemClassTable keeps numbers distinct for this reason.
    const auto found = std::ranges::find(
        classes, position, [](const VQTradeData_SystemClassTable& table) { return SystemClassPosition(table.number); });
    return found != classes.end() ? std::optional(*found) : std::nullopt;
}

/// Collects and orders the rows of one list.
class TableBuilder {
public:
    TableBuilder(State& state, const BaseDataStore& baseData, const winInformation& list)
        : m_state(state), m_baseData(baseData), m_list(list), m_order(list.order()),
          m_today(list.listKind == ListKind::Today)
    {
        // Row number and the class fields have no key to sort by, so such a list stays in the
        // order in which its rows were added, like one in instrument order.
        m_sorted = m_order.mode != ListOrder::ByInstrument && m_order.field > 0 && m_order.field != Field::RowNumber &&
                   (m_order.field < kFirstClassField || m_order.field >= kFirstCalculatedField);
    }

    void AddSystemClass(const VQTradeData_SystemClassTable& table)
    {
        // Kept as a pointer for Add and NeedsQuotes, so the table must outlive the builder's work.
        m_class = &table;
        for (MarketData& market : m_state.markets) {
            if (!(table.markets & MarketBit(market.number)) || !IsSelected(market.number))
                continue;
            m_rows.reserve(m_rows.size() + Codes(market).View().size());
            for (const VQStockCode_Packet& code : Codes(market).View()) {
                // A class by type is decided here from the code. For a statistic class every code
                // goes on to Add, which tests the rule on the quote. The member number is the
                // count of rows so far, so ties later keep table order.
                if (IsStatistic(table) || HasSelectedType(table, code.type))
                    Add(market, code, static_cast<int>(m_rows.size()));
            }
        }
    }

    void AddMembers()
    {
        const VQTradeData_RecordTable& table = m_list.classTable;
        // Index 0 holds today's positions and index 1 those of history; m_today picks the same
        // side here as it does in Codes.
        std::vector<StockPosition> members = table.members[!m_today];
        // Investments take the place of the plain members, so that a member number is also the row
        // that FillHoldingFields expects.
        if (!table.investments.empty()) {
            members.clear();
            for (const InvestmentRow& holding : table.investments)
                members.push_back(holding.positions[!m_today]);
        }
        // Counts skipped members too. Numbering just the listed rows would make a holding's key
        // come from another holding.
        for (int member = 0; member < std::ssize(members); ++member) {
            MarketData* market = m_state.Market(MarketOf(members[member]));
            if (const VQStockCode_Packet* code =
                    market && IsSelected(market->number) ? Codes(*market).At(members[member]) : nullptr)
                Add(*market, *code, member);
        }
    }

    std::span<const sort_Table> Finish()
    {
        if (m_sorted) {
            // A negative direction means ascending.
            const bool ascending = m_order.direction < 0;
            if (m_order.field == Field::Code || m_order.field == Field::Name)
                RankTexts();
            // Rows without a value go last in either direction. They have to be taken out before
            // the sort as well, because a NaN compares false with everything and std::sort
            // requires a consistent order.
            const auto blank =
                std::ranges::stable_partition(m_rows, [](const sort_Table& row) { return !std::isnan(row.key); });
            // Equal keys fall back to the member number, ascending in both directions, so the
            // unstable sort still gives the same order each time.
            std::sort(m_rows.begin(), blank.begin(), [ascending](const sort_Table& a, const sort_Table& b) {
                return a.key != b.key ? (a.key < b.key) == ascending : a.member < b.member;
            });
            for (sort_Table& row : blank)
                row.key = 0;
        }
        // The span points into m_rows and is valid while the builder lives and adds no more rows.
        return m_rows;
    }

private:
    bool IsSelected(int market) const
    {
        const std::uint32_t selected = m_list.classType.selectedMarkets;
        return selected == 0 || selected & MarketBit(market);
    }

    const CodeTable& Codes(const MarketData& market) const { return m_today ? market.today : market.history; }

    /// Whether a row's quote decides if it is listed, or where. Else its code does, which is much quicker to build.
    bool NeedsQuotes() const
    {
        // Rules and the warrant test of stockFlag both look at a quote, and so does a sort key.
        return m_sorted || m_list.tradedOnly || (m_class && (IsStatistic(*m_class) || m_class->stockFlag));
    }

    void Add(MarketData& market, const VQStockCode_Packet& code, int member)
    {
        if (code.type & SecurityType::DeletedFlag)
            return;
        if (!NeedsQuotes()) {
            m_rows.push_back({0, code.position, member});
            return;
        }
        // Without a past day to show, a list of history positions goes by today's quotes.
        const Security live = m_today            ? market.At(IndexOf(code.position))
                              : m_list.dateTable ? Security{}
                                                 : market.Find(code.code);
        if (live)
            return Add(QuoteSource::Live(m_state, live, m_list.minuteOptions), code, member);
        // Reached when a past day is asked for or when no live security was found. The record is a
        // local built for this one row and has to last until the nested Add returns.
        const VQHQHistory_Packet* period = FindPastPeriod(m_list.dateTable, code);
        const KrvDynamicData_Packet record = PastRecord(code, period);
        Add(QuoteSource::Past(m_state, market, record, m_baseData.GetBaseData_HZ(code.code, code.market), period), code,
            member);
    }

    void Add(const QuoteSource& q, const VQStockCode_Packet& code, int member)
    {
        if (m_list.tradedOnly && q.record.last <= 0)
            return;
        if (m_class && IsStatistic(*m_class) && !RuleHolds(*m_class, q))
            return;
        // Passes on either sign of linked securities: the flag in the code, or a non-empty list in
        // the extras. Past quotes without extras depend on the flag.
        if (m_class && m_class->stockFlag && !(code.type & SecurityType::HasWarrantsFlag) &&
            (!q.extras || q.extras->linked.empty()))
            return;
        m_rows.push_back({m_sorted ? KeyOf(q, code.position, member) : 0, code.position, member});
    }

    /// Not a number for a security that has no such value.
    double KeyOf(const QuoteSource& q, StockPosition position, int member) const
    {
        const int field = m_order.field;
        if (field >= kFirstCalculatedField) {
            // Calculated values are kept by market and by row in the code table. A vector too
            // short for the row means that no value was worked out, and the row sorts as blank.
            const std::vector<double>& values = m_list.calculatedValues[MarketOf(position)];
            return RowOf(position) < std::ssize(values) ? values[RowOf(position)] : NAN;
        }
        const bool ofHolding = field >= Field::Holding && field <= Field::ProfitRate;
        const bool plain = ClassOf(q.record.type) <= SecurityClass::Stock && q.market.number != Market::HK;
        // Plain securities, and fields beyond the fixed array, can be read one at a time. The rest
        // need a whole group filled in to get one value.
        const double key = field >= kQuoteFieldCount || (plain && !ofHolding) ? FieldValue(q, field)
                                                                              : SpecialKey(q, member, ofHolding);
        // Zero without a last price means no data and sorts as blank; zero with a price is a real
        // value, such as an unchanged quote.
        return key == 0 && q.record.last <= 0 ? NAN : key;
    }

    /// The fields that are only worked out together.
    double SpecialKey(const QuoteSource& q, int member, bool ofHolding) const
    {
        std::array<double, kQuoteFieldCount> values{};
        // Seeds the sort field with its ordinary value, which remains if the fill does not write
        // it. The other three are the inputs of FillHoldingFields.
        for (const int field : {m_order.field, +Field::Last, +Field::PreviousClose, +Field::Change})
            values[field] = FieldValue(q, field);
        // Either fill is repeated for every row sorted, and the holdings one walks all investments
        // each time.
        if (ofHolding)
            FillHoldingFields(values, m_state, m_list, member);
        else if (m_order.field > Field::Average)
            FillInstrumentFields(values, q);
        return values[m_order.field];
    }

    /// Gives each row its place in the order of codes or names as its key.
    void RankTexts()
    {
        std::ranges::stable_sort(m_rows, {}, [&](const sort_Table& row) {
            // The pointer can be followed unchecked because each row's position came from this
            // same table.
            const VQStockCode_Packet& code = *Codes(m_state.markets[MarketOf(row.position)]).At(row.position);
            return m_order.field == Field::Code ? code.code.view() : code.name.view();
        });
        // Ranks start at 1 and are all different, so equal names keep their order from the stable
        // sort when ascending. Finish applies the direction.
        for (double rank = 0; sort_Table & row : m_rows)
            row.key = ++rank;
    }

    State& m_state;
    const BaseDataStore& m_baseData;
    const winInformation& m_list;
    const ListOrder& m_order;
    const VQTradeData_SystemClassTable* m_class = nullptr;
    bool m_today;
    bool m_sorted;
    std::vector<sort_Table> m_rows;
};

}  // namespace

std::optional<VQTradeData_SystemClassTable> CVQTradeData::GetSystemClassGroup(int group) const
{
    VQTradeData_SystemClassTable table;
    // Groups count from 1 here and from 0 in the data set.
    if (group < 1 || !CVQTradeDataSet::GetSystemClassGroupTable(group - 1, table) || !table.inUse)
        return std::nullopt;
    table.id = SystemClassId(group);
    return table;
}

std::vector<VQTradeData_SystemClassTable> CVQTradeData::GetStockSystemClassTable(int group) const
{
    std::vector<VQTradeData_SystemClassTable> classes;
    const auto lock = Lock();
    std::uint8_t spareNumber = kFirstSpareNumber;
    VQTradeData_SystemClassTable table;
    // The group ends at the first class that has no name or cannot be read. The test sees the
    // built-in table, before any replacement, so a replacement without a name does not cut the
    // list short.
    for (int position = 0;
         group >= 1 && CVQTradeDataSet::GetSystemClassTable(group - 1, position, table) && !table.name.empty();
         ++position) {
        if (const auto own = m_state->replacedClasses.find({group, position}); own != m_state->replacedClasses.end())
            table = own->second;
        // The first class with a number keeps it, and later ones with the same number get 200, 201
        // and so on. The check runs after the replacement, so a number brought in by that is
        // covered too.
        if (std::ranges::count(classes, table.number, &VQTradeData_SystemClassTable::number) > 0)
            table.number = spareNumber++;
        table.id = SystemClassId(group);
        classes.push_back(table);
    }
    return classes;
}

bool CVQTradeData::SetStockSystemClassTable(int group, int place, const VQTradeData_SystemClassTable& table)
{
    const auto lock = Lock();
    // GetStockSystemClassTable takes the lock again while it is held here, so Lock must let the
    // same thread enter twice. The place is an index from zero, not a class number, and must name
    // an existing class.
    if (place < 0 || place >= std::ssize(GetStockSystemClassTable(group)))
        return false;
    m_state->replacedClasses[{group, place}] = table;
    return true;
}

std::optional<VQTradeData_SystemClassTable>
CVQTradeData::FindSystemClassTable(const VQTradeData_StockClassType& type) const
{
    // Rebuilds the identifier from its first part and compares the whole, which tells system
    // classes from other kinds before that part is used as a group number.
    if (type.id != SystemClassId(type.id.Data1))
        return std::nullopt;
    const int group = static_cast<int>(type.id.Data1);
    if (NamesGroup(type))
        return GetSystemClassGroup(group);
    return ClassAt(GetStockSystemClassTable(group), type.position);
}

int CVQTradeData::GetPriceTable(std::span<sort_Table> rows, const winInformation& list) const
{
    if (list.classType.position == VQTradeData_StockClassType::kNothing)
        return 0;
    auto systemClass = FindSystemClassTable(list.classType);
    // A list with no class, members or investments asks for everything: a default table with all
    // market bits set stands in, and AddSystemClass then walks all markets.
    if (list.classType.id == GUID{} && list.classTable.members[list.listKind != ListKind::Today].empty() &&
        list.classTable.investments.empty())
        systemClass = {.markets = ~0u};

    const auto lock = Lock();
    // Built under the lock, since it reads the shared state throughout, and after systemClass, to
    // which it keeps a pointer.
    TableBuilder builder(*m_state, *this, list);
    if (systemClass)
        builder.AddSystemClass(*systemClass);
    else
        builder.AddMembers();
    const auto all = builder.Finish();
    // The result is cut to the caller's space, and the return value is the number of rows written,
    // not the number found.
    const std::size_t count = std::min(all.size(), rows.size());
    std::copy_n(all.begin(), count, rows.begin());
    return static_cast<int>(count);
}

std::vector<std::optional<std::vector<StockPosition>>>
CVQTradeData::ListSystemClassMembers(std::span<const VQTradeData_StockClassType> types, int listKind) const
{
    /// A class that the codes alone decide, and the markets that it takes them from.
    struct ByCode {
        VQTradeData_SystemClassTable table;
        std::uint32_t markets;
        // Refers to an entry of lists, which is sized once and never grows, so the reference stays
        // good.
        std::vector<StockPosition>& members;
    };
    // An entry left empty tells the caller that codes alone cannot decide the class; an empty
    // vector is a definite answer of no members.
    std::vector<std::optional<std::vector<StockPosition>>> lists(types.size());
    std::vector<ByCode> classes;
    // Each group's classes are read once, however many of them are asked for.
    std::map<std::uint32_t, std::vector<VQTradeData_SystemClassTable>> groups;
    const auto find = [&](const VQTradeData_StockClassType& type) {
        if (type.id != SystemClassId(type.id.Data1) || NamesGroup(type))
            return FindSystemClassTable(type);
        auto [group, added] = groups.try_emplace(+type.id.Data1);
        if (added)
            group->second = GetStockSystemClassTable(static_cast<int>(type.id.Data1));
        return ClassAt(group->second, type.position);
    };
    for (std::size_t n = 0; n < types.size(); ++n) {
        const VQTradeData_StockClassType& type = types[n];
        if (type.position == VQTradeData_StockClassType::kNothing) {
            lists[n].emplace();
            continue;
        }
        const auto table = find(type);
        // These classes depend on quotes or linked securities, so their entry stays unset.
        if (!table || IsStatistic(*table) || table->stockFlag)
            continue;
        const std::uint32_t selected = type.selectedMarkets ? type.selectedMarkets : ~0u;
        classes.push_back({*table, table->markets & selected, lists[n].emplace()});
    }

    const auto lock = Lock();
    // One pass over the codes serves all the classes asked for. Members come out by market and
    // then in code table order, without the sorting of GetPriceTable.
    for (const MarketData& market : m_state->markets) {
        const CodeTable& codes = listKind == ListKind::Today ? market.today : market.history;
        for (const VQStockCode_Packet& code : codes.View()) {
            if (code.type & SecurityType::DeletedFlag)
                continue;
            for (ByCode& byCode : classes) {
                if (byCode.markets & MarketBit(market.number) && HasSelectedType(byCode.table, code.type))
                    byCode.members.push_back(code.position);
            }
        }
    }
    return lists;
}

}  // namespace tt
