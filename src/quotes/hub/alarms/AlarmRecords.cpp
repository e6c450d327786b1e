/*
 * Writes alarms as text for the user, converts raised alarms to and from their kept form, and
 * looks after the ids, markets and formula parameters of the alarms that users define.
 * FormatAlarmText words a raised alarm by its kind, and FormatStockAlarmConditions words the
 * settings of a stock alarm. The functions keep no state between calls; the translations and the
 * market numbers are looked up anew each time.
 */
#include "quotes/hub/alarms/AlarmRecords.h"

#include "base/Format.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/service/DataService.h"

#include <bit>
#include <cstring>

namespace tt::quotes::alarms {
namespace {

// The Chinese text is itself the key, so editing a literal passed in here also changes what is
// looked up.
std::string Word(std::string_view text)
{
    return GetVFCLanguageString(TextGroup::Alarms, text);
}

/// The label of each built-in kind, and the word that its text begins with.
struct KindText {
    std::string_view label;
    std::string_view word;  ///< empty: the label
};
// Indexed by AlarmKind, from BigVolume at 0 to Turnover at 21: a new kind needs its row at the
// same place, or all later kinds get the wrong words.
constexpr KindText kKindTexts[] = {
    {"成交量", ""},
    {"成交额", ""},
    {"分钟涨幅", ""},
    {"分钟跌幅", ""},
    {"封涨停板", ""},
    {"涨停板", ""},
    {"打开涨停板", ""},
    {"封跌停板", ""},
    {"跌停板", ""},
    {"打开跌停板", ""},
    {"创新高", ""},
    {"创新低", ""},
    {"创天量", ""},
    {"个股上破报警价格", "上破"},
    {"个股下破报警价格", "下破"},
    {"个股成交量报警", "成交量"},
    {"个股成交额报警", "成交额"},
    {"个股分钟涨幅报警", "分钟涨幅"},
    {"个股分钟跌幅报警", "分钟跌幅"},
    {"个股条件报警", ""},
    {"条件报警", ""},
    {"换手率", ""},
};

/// A set price shown with as many decimals as the security's prices have.
std::string TrimmedPrice(double price, int scale)
{
    // Surplus digits are cut off after formatting, not rounded: 12.3456 becomes "12.34" at scale 2
    // and "12.345" at scale 3.
    std::string text = Format("%6.4f", price);
    const std::size_t cut = scale == 0 ? 4 : scale == 2 ? 2 : scale == 3 ? 1 : 0;
    return text.substr(0, text.size() - cut);
}

template <class Alarm>
void GiveMissingIdsFrom(std::vector<Alarm>& alarms, bool (*isOfKind)(std::int32_t), std::int32_t first)
{
    // Each id is stored before the next is sought, so the search sees it: stock alarms with the
    // ids 0, 100 and 0 end up with 101, 100 and 102. Ids already in the range stay as they are.
    for (Alarm& alarm : alarms) {
        if (!isOfKind(alarm.id))
            alarm.id = NextAlarmId(alarms, first);
    }
}

}  // namespace

double FormulaParamBlock::Parameter(int slot) const
{
    double value = 0;
    // Copied bytewise, as a slot is an array of bytes in a packed record and need not be aligned
    // for a double. `at` throws for a slot outside 0 to 15.
    std::memcpy(&value, parameters.at(slot).data(), sizeof value);
    return value;
}

void FormulaParamBlock::SetParameter(int slot, double value)
{
    // Writes the first 8 of the slot's 16 bytes and leaves the rest unchanged.
    std::memcpy(parameters.at(slot).data(), &value, sizeof value);
}

void AlarmConditionRecord::SelectMarkets()
{
    // Cleared first, so a market whose text was removed does not stay selected. Empty texts,
    // markets the engine does not find and numbers from 12 on select nothing, though their texts
    // are kept.
    marketSelected.fill(0);
    for (const FixedText<4>& text : marketTexts) {
        if (const int market = Engine().FindMarket(text.view()); !text.empty() && market >= 0 && market < kMarketSlots)
            marketSelected[market] = 1;
    }
}

AlarmText FormatAlarmText(const VQAlarmData& alarm)
{
    using namespace AlarmKind;
    const int kind = alarm.kind;
    // None and the ids of the users' own alarms, from 100 on, have no row in the table and give an
    // empty text and label.
    if (kind < BigVolume || kind > Turnover)
        return {};
    const KindText& names = kKindTexts[kind];
    AlarmText out;
    out.label = kind == ReachedUpper ? std::string(names.label) : Word(names.label);
    const std::string word = names.word.empty() ? out.label : Word(names.word);
    switch (kind) {
    case BigVolume: {
        // Hong Kong volumes in full thousands are shortened: 5000 reads "5K", while 5500 stays
        // "5500". Zero is left out, as it would otherwise read "0K".
        const auto whole = static_cast<std::int64_t>(alarm.value + 0.00005);
        out.text = alarm.market.view() == "HK" && whole % 1000 == 0 && whole != 0
                       ? Format("%s%1.0fK", word, alarm.value / 1000.0)
                       : Format("%s%1.0f", word, static_cast<double>(alarm.value));
        break;
    }
    case FastRise:
    case FastFall:
    case StockRise:
    case StockFall: {
        const std::string minuteWord = Word(kind == FastRise || kind == StockRise ? "分钟涨幅" : "分钟跌幅");
        // The system kinds carry the minutes in the label too, "5分钟涨幅"; the stock kinds keep the
        // label of the table. The value is the percentage times 10000, so 25000 reads "2.50%".
        if (kind == FastRise || kind == FastFall)
            out.label = Format("%d%s", alarm.minutes, minuteWord);
        out.text = Format("%d%s%4.2f%%", alarm.minutes, minuteWord, alarm.value / 10000.0);
        break;
    }
    case ReachedUpper: out.text = Format("涨停板%1.0f", static_cast<double>(alarm.value)); break;
    case StockAbove:
    // For these two the value is the price itself, unlike the `price` field, which is times 10000.
    case StockBelow: out.text = word + TrimmedPrice(alarm.value, alarm.priceScale); break;
    case StockFormula:
    // Both formula kinds return with a label and an empty text, as the record does not hold the
    // formula's name.
    case Condition: return out;
    case Turnover: out.text = Format("%s%4.2f‰", word, static_cast<double>(alarm.value)); break;
    default: out.text = Format("%s%1.0f", word, static_cast<double>(alarm.value)); break;
    }
    if (!out.text.empty())
        out.text += Format(" %c", alarm.side);
    return out;
}

std::string FormatStockAlarmConditions(const StockAlarmRecord& alarm)
{
    using Settings = StockAlarmSettings;
    const Settings& set = alarm.settings;
    std::string text;
    // A stock alarm may have both parts: the formula's name then comes first and the standard
    // conditions are appended to it.
    if (set.families & Settings::FormulaOn)
        text = alarm.conditionText;
    // The bits of `standard` count only while StandardOn is set; they may remain set when that
    // part is off.
    if (!(set.families & Settings::StandardOn))
        return text;
    // Stored prices are times 10000, so an upPrice of 125000 reads "上破:12.500 |".
    const auto price = [](std::int32_t scaled) { return TruncatedPriceText(scaled, 3); };
    if (set.standard & Settings::Above)
        text += "上破:" + price(set.upPrice) + " |";
    if (set.standard & Settings::Below)
        text += "下破:" + price(set.downPrice) + " |";
    if (set.standard & Settings::Volume)
        text += Format("成交量:%d |", set.volume);
    if (set.standard & Settings::Amount)
        text += Format("成交额:%d", set.amount);
    if (set.standard & Settings::Rise)
        text += Format("%d分钟涨幅%4.2f%%", set.riseMinutes, static_cast<double>(set.risePct));
    if (set.standard & Settings::Fall)
        text += Format("%d分钟跌幅%4.2f%%", set.fallMinutes, static_cast<double>(set.fallPct));
    return text;
}

void GiveMissingIds(std::vector<StockAlarmRecord>& alarms)
{
    GiveMissingIdsFrom(alarms, AlarmKind::IsStockAlarmId, AlarmKind::FirstStockAlarmId);
}

void GiveMissingIds(std::vector<AlarmConditionRecord>& alarms)
{
    GiveMissingIdsFrom(alarms, AlarmKind::IsConditionAlarmId, AlarmKind::FirstConditionAlarmId);
}

SavedAlarmData ToSaved(const VQAlarmData& alarm)
{
    // Filled by position, so the order must be that of SavedAlarmData. Neighbours of the same
    // type, such as value and changePct or side and tick, could be swapped without an error from
    // the compiler. The name, the mark and the count are not kept.
    return {alarm.stamp, alarm.market, alarm.code,       alarm.price,   alarm.value, alarm.changePct,
            alarm.side,  alarm.tick,   alarm.priceScale, alarm.minutes, alarm.kind};
}

VQAlarmData FromSaved(const SavedAlarmData& saved)
{
    // Starts from the defaults, which the fields missing in the kept form retain: an empty name,
    // no mark and a count of 0.
    VQAlarmData alarm;
    alarm.stamp = saved.stamp;
    alarm.market = saved.market;
    alarm.code = saved.code;
    alarm.price = saved.price;
    alarm.value = saved.value;
    alarm.changePct = saved.changePct;
    alarm.side = saved.side;
    alarm.tick = saved.tick;
    alarm.priceScale = saved.priceScale;
    alarm.minutes = saved.minutes;
    alarm.kind = saved.kind;
    return alarm;
}

}  // namespace tt::quotes::alarms
