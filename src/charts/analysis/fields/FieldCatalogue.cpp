/*
 * Holds two tables of quote fields with their groups, one for today's quotes and one for past
 * days, and answers lookups by field id. The first lookup fills both through InitPriceFieldTables:
 * the built-in items are copied, their names translated and an index from id to place built, after
 * which today's minute fields are named by the configured periods. Spans and pointers handed out
 * point into these tables and hold only until they are filled again. The functions at the end,
 * which map security types to class numbers and names, use none of this.
 */
#include "charts/analysis/api/FieldCatalogue.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/fields/BuiltInFields.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

using enum FieldGroup;

// The entries written {} stay in the table that GetFieldGroupTable returns, so a group's place
// counts them too.
const std::vector<VQPRICEFIELD_GROUP> kTodayGroups = {{"动态行情", Quotes},
                                                      {"基金", Funds},
                                                      {"债券", Bonds},
                                                      {"权证", Warrants},
                                                      {"板块、指数", Indexes},
                                                      {"期货", Futures},
                                                      {},
                                                      {"委买委卖", Book},
                                                      {"波动统计", Swings},
                                                      {"分钟统计", Minutes},
                                                      {"静态统计", PastDays},
                                                      {},
                                                      {"基本资料", Company},
                                                      {"股本结构", Shares},
                                                      {"所属板块", Blocks},
                                                      {"入选说明", Remarks},
                                                      {},
                                                      {"关联图表", Views},
                                                      {},
                                                      {"自我理财", Investments}};

const std::vector<VQPRICEFIELD_GROUP> kPastDayGroups = {{"历史行情", Quotes},
                                                        {"基金", Funds},
                                                        {"债券", Bonds},
                                                        {"权证", Warrants},
                                                        {"板块、指数", Indexes},
                                                        {"期货", Futures},
                                                        {},
                                                        {"基本资料", Company},
                                                        {"所属板块", Blocks},
                                                        {"入选说明", Remarks},
                                                        {},
                                                        {"自我理财", Investments}};

// One table with its index. Fill has to come first: until then the index holds zeros, which would
// pass for the first field.
class Catalogue {
public:
    // Replaces fields, groups and index together. Ids must lie from 0 to below kFirstClassField,
    // for they subscript the index directly.
    void Fill(const std::vector<VQPRICEFIELD_ITEM>& builtIn, std::vector<VQPRICEFIELD_GROUP> builtInGroups)
    {
        fields.assign(builtIn.begin(), builtIn.end());
        groups = std::move(builtInGroups);
        m_indexes.fill(-1);
        // Runs from the back so that the first of several items with one id wins: with the same id
        // at 90 and 3, the index ends up at 3.
        for (int index = static_cast<int>(fields.size()) - 1; index >= 0; --index) {
            m_indexes[fields[index].id] = index;
            fields[index].name = Tr(fields[index].name, TextGroup::QuoteFields);
        }
        for (VQPRICEFIELD_GROUP& group : groups)
            group.name = Tr(group.name, TextGroup::QuoteFields);
    }

    // Gives -1 both for ids outside the table's range and for ids that no item has.
    int IndexOf(int id) const { return id >= 0 && id < kFirstClassField ? m_indexes[id] : -1; }

    // Writes the length of each minute period into nine field names and hides the fields of
    // periods that are off. With 15 minutes in slot 3, the field TickVolume + 3 becomes "前15量" and
    // TickTurnover + 3 "15换手". The pattern is translated before the number goes in, so one
    // translation serves all periods. Each id must be in the table, as the result of IndexOf is
    // used untested.
    void NameMinuteFields(const MinuteOptions& options)
    {
        for (int slot = 1; slot <= std::ssize(kMinuteAmountFields); ++slot) {
            // Slots count from 1 in the options and field ids, while the amount and amplitude
            // arrays start at 0.
            const std::pair<int, std::string_view> names[] = {
                {Field::PreviousTickPrice + slot, "前%02d价"}, {Field::TickVolume + slot, "前%02d量"},
                {kMinuteAmountFields[slot - 1], "前%02d额"},   {kMinuteAmplitudeFields[slot - 1], "%02d振幅"},
                {Field::TickVolumeRatio + slot, "%02d量比"},   {Field::TickTurnover + slot, "%02d换手"},
                {Field::TickChange + slot, "%02d涨幅"},        {Field::TickTrades + slot, "%02d笔数"},
                {Field::TickStrength + slot, "%02d力度"},
            };
            for (const auto& [id, name] : names) {
                fields[IndexOf(id)].name = Format(Tr(name, TextGroup::QuoteFields), options.minutes[slot]);
                fields[IndexOf(id)].hidden = !options.enabled[slot];
            }
        }
    }

    std::vector<VQPRICEFIELD_ITEM> fields;
    std::vector<VQPRICEFIELD_GROUP> groups;

private:
    std::array<int, kFirstClassField> m_indexes{};
};

Catalogue today;
Catalogue pastDay;

// Testing today's fields is enough, as both tables are filled in one go. A list kind other than
// Today gets the past-day table.
const Catalogue& CatalogueOf(int listKind)
{
    if (today.fields.empty())
        InitPriceFieldTables();
    return listKind == ListKind::Today ? today : pastDay;
}

}  // namespace

// May be called again to take up changed minute options, since names are rebuilt from the built-in
// ones; earlier spans and FindField pointers are void afterwards.
void InitPriceFieldTables()
{
    today.Fill(BuiltInTodayFields(), kTodayGroups);
    today.NameMinuteFields(quotes::GetMinuteOptions());
    pastDay.Fill(BuiltInPastDayFields(), kPastDayGroups);
}

std::span<const VQPRICEFIELD_ITEM> GetPriceFieldTable(int listKind)
{
    return CatalogueOf(listKind).fields;
}

std::span<const VQPRICEFIELD_GROUP> GetFieldGroupTable(int listKind)
{
    return CatalogueOf(listKind).groups;
}

int FindDataItemIndex(int id, int listKind)
{
    return CatalogueOf(listKind).IndexOf(id);
}

// Null for an unknown id, including those from kFirstClassField on.
const VQPRICEFIELD_ITEM* FindField(int id, int listKind)
{
    const int index = FindDataItemIndex(id, listKind);
    return index < 0 ? nullptr : &GetPriceFieldTable(listKind)[index];
}

// Bull and bear contracts are told by their type, so they are tested before the lookup by class.
// Classes not listed give 0, which GetSecurityClassName calls "股票".
int GetSecurityClassOfType(std::uint32_t type)
{
    if (TypeOf(type) == SecurityType::BullContract || TypeOf(type) == SecurityType::BearContract)
        return 9;
    static const std::map<SecurityClass, int> classes = {
        {SecurityClass::Fund, 1},  {SecurityClass::Bond, 2},   {SecurityClass::Repo, 4},  {SecurityClass::Warrant, 5},
        {SecurityClass::Index, 6}, {SecurityClass::Future, 7}, {SecurityClass::Forex, 8}, {SecurityClass::Option, 12},
    };
    const auto found = classes.find(ClassOf(type));
    return found == classes.end() ? 0 : found->second;
}

// Takes more numbers than GetSecurityClassOfType gives: 3, 11 and 16 to 19 have names here only. A
// number without a name, such as 10, gives "未知".
std::string GetSecurityClassName(int securityClass)
{
    static const std::map<int, std::string_view> names = {
        {0, "股票"},  {1, "基金"},     {2, "债券"},     {3, "可转债"},   {4, "回购"},
        {5, "权证"},  {6, "板块指数"}, {7, "商品期货"}, {8, "外汇"},     {11, "指数期货"},
        {12, "期权"}, {16, "自定义①"}, {17, "自定义②"}, {18, "自定义③"}, {19, "自定义④"},
    };
    const auto found = names.find(securityClass);
    return Tr(found == names.end() ? "未知" : found->second);
}

}  // namespace tt::charts
