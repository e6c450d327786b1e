/*
 * Answers questions about the built-in indicators from one table, built on first use and kept for
 * the life of the process. The key and name lookups go through `LookUp`, which skips the table's
 * first and last rows. `get_KChartLineSysProperty` also links parameters and lines before it hands
 * a row out; the other lookups read the row as it stands. A key without a row yields the first
 * row, -1, an empty answer or an outside definition, depending on the function.
 * `IsFit_CodeAndDateType` uses no table and only tests masks.
 */
#include "formula/api/Catalogue.h"

#include "base/Bytes.h"
#include "formula/catalogue/OutsideDefinitions.h"
#include "formula/catalogue/TableBuilder.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Security.h"

#include <algorithm>
#include <mutex>

namespace tt::formula {
namespace {

std::vector<analysis_LineProperty> InitSystemIndicatorTable()
{
    using namespace catalogue;
    TableBuilder table;
    // The order here is the order of the rows, and a lookup takes the first match, so of two rows
    // with one key or name the earlier wins.
    for (const auto add : {AddChartTypes, AddOverlays, AddOscillators, AddVolumeIndicators, AddVolatilityIndicators,
                           AddTradingStatistics, AddMarketBreadth, AddComparisons})
        add(table);
    return table.Finish();
}

std::span<analysis_LineProperty> SystemIndicatorTable()
{
    // Threads that come first together wait for a single build. The vector is not resized
    // afterwards, so row pointers and spans handed out stay valid.
    static std::vector<analysis_LineProperty> table = InitSystemIndicatorTable();
    return table;
}

template <class Matches>
analysis_LineProperty* LookUp(Matches matches)
{
    const auto rows = SystemIndicators();
    const auto row = std::ranges::find_if(rows, matches);
    if (row == rows.end())
        return nullptr;
    // Any successful lookup clears the mark, even one that only wants a count. The test first
    // keeps later lookups from writing to the row.
    if (row->notLookedUp)
        row->notLookedUp = 0;
    return &*row;
}

analysis_LineProperty* LookUpKey(int key)
{
    return LookUp([key](const analysis_LineProperty& row) { return row.key == key; });
}

// A class without a bit gives 0, which fits only a mask of 0. Forex shares the bit of the indexes.
std::uint32_t InstrumentBit(int securityType)
{
    switch (ClassOf(securityType)) {
    case SecurityClass::Index:
    case SecurityClass::Forex: return instrument_bit::Indexes;
    case SecurityClass::Stock: return instrument_bit::Stocks;
    case SecurityClass::Fund: return instrument_bit::Funds;
    case SecurityClass::Bond: return instrument_bit::Bonds;
    case SecurityClass::Repo: return instrument_bit::Repos;
    case SecurityClass::Warrant: return instrument_bit::Warrants;
    case SecurityClass::Future: return instrument_bit::Futures;
    case SecurityClass::Other: return instrument_bit::Others;
    default: return 0;
    }
}

std::uint8_t PeriodBit(int period)
{
    // The tests run from special to general: periods below `MinuteMap` fit any non-zero mask, and
    // second bars must be caught before the day-or-minute split at the end.
    if (period < Period::MinuteMap)
        return period_bit::All;
    if (period == Period::MinuteMap)
        return period_bit::Intraday;
    if (period == Period::Tick)
        return period_bit::Ticks;
    if (period >= Period::Second5)
        return period_bit::Seconds;
    return IsDayBased(period) ? period_bit::Days : period_bit::Minutes;
}

}  // namespace

analysis_LineProperty* get_KChartLineSysPropertyDefine()
{
    return SystemIndicatorTable().data();
}

std::span<analysis_LineProperty> SystemIndicators()
{
    const auto table = SystemIndicatorTable();
    // Leaves out the first row, which serves as the answer for unknown keys, and the last.
    return table.subspan(1, table.size() - 2);
}

analysis_LineProperty* get_KChartLineSysProperty(int key)
{
    analysis_LineProperty* row = LookUpKey(key);
    if (!row)
        return get_KChartLineSysPropertyDefine();
    // Formulas look rows up on worker threads, so a row that is linked already is left untouched.
    static std::mutex linking;
    const std::scoped_lock lock(linking);
    // Linking first resets every index to -1, so it works on a copy; readers of the row never meet
    // that half-done state.
    analysis_LineProperty linked = *row;
    BuildLinePropertyFormats(linked);
    if (!std::ranges::equal(BytesOf(linked), BytesOf(*row)))
        *row = linked;
    return row;
}

std::optional<tagAnalysisLineInfo> get_KChartLineSysInfo(int key)
{
    const analysis_LineProperty* row = LookUpKey(key);
    if (!row)
        return std::nullopt;
    return tagAnalysisLineInfo{key,       row->title, row->name, row->lineCount, row->parameterCount, row->parameters,
                               row->lines};
}

int get_KChartLineSysID(std::string_view name)
{
    const auto* found =
        LookUp([name](const analysis_LineProperty& row) { return row.name == name || row.title == name; });
    return found ? found->key : -1;
}

int get_KChartLineSysNo(int key, std::string_view parameter)
{
    const analysis_LineProperty* row = LookUpKey(key);
    // Duplicate names give the first position. An unknown key skips the loop and ends at -1 too.
    for (int k = 0; row && k < row->parameterCount; ++k) {
        if (row->parameters[k].name == parameter)
            return k;
    }
    return -1;
}

int get_KChartLineSysCount(int key)
{
    const analysis_LineProperty* row = LookUpKey(key);
    return row ? row->lineCount : -1;
}

analysis_LineProperty get_KChartLineProperty(int key, const GUID& id, int)
{
    if (key == IndicatorKey::Server)
        return ServerDefinition(id);
    const analysis_LineProperty* row = LookUpKey(key);
    return row ? *row : FormulaDefinition(key, id);
}

analysis_LineProperty get_KChartLinePropertySet(int key, const GUID& id, int type)
{
    // Within this range a key without a row gets a copy of the table's first row, not a formula
    // definition as in `get_KChartLineProperty`.
    return key >= 0 && key <= IndicatorKey::UserFormula ? *get_KChartLineSysProperty(key)
                                                        : get_KChartLineProperty(key, id, type);
}

bool IsFit_CodeAndDateType(std::uint32_t instrumentMask, int securityType, std::uint8_t periodMask, int period,
                           std::string* reason)
{
    const bool fitsInstrument = instrumentMask == 0 || (instrumentMask & InstrumentBit(securityType)) != 0;
    const bool fitsPeriod = periodMask == 0 || (periodMask & PeriodBit(period)) != 0;
    if (fitsInstrument && fitsPeriod)
        return true;
    // When both tests fail, the instrument is the reason given.
    if (reason)
        *reason = fitsInstrument ? "不适用于本周期" : "不适用于本品种";
    return false;
}

}  // namespace tt::formula
