/*
 * Builds the table of words known to the formula language and finds rows in it by word. The
 * constructor collects rows from the keyword list and from the lists of data fields, periods and
 * items, sorts them by id and only then indexes them, because the index points into the rows.
 * FindFunctionKey gives out single rows and BuildExpressionKeyTable all of them; both use one
 * static table, which does not change after construction.
 */
#include "formula/language/compiler/FunctionTable.h"

#include "base/Format.h"
#include "formula/language/compiler/Keywords.h"
#include "formula/language/functions/DataItems.h"

#include <algorithm>
#include <unordered_map>

namespace tt::formula {
namespace {

constexpr std::size_t kTableRoom = 680;

// A group that a keyword belongs to needs an entry here, because SetFunctionKey uses the entry it
// finds directly.
constexpr std::pair<Group, const char*> kGroupNames[] = {
    {Group::Quote, "行情函数"},
    {Group::DynaInfo, "动态行情"},
    {Group::Finance, "财务数据"},
    {Group::FinTab, "财务报表"},
    {Group::Time, "时间函数"},
    {Group::Reference, "引用函数"},
    {Group::Logic, "逻辑函数"},
    {Group::Math, "数学函数"},
    {Group::Statistics, "统计函数"},
    {Group::Indicator, "指标函数"},
    {Group::Constant, "常数函数"},
    {Group::String, "字符串函数"},
    {Group::Covariance, "协方差函数"},
    {Group::Drawing, "绘图函数"},
    {Group::Explain, "解盘函数"},
    {Group::Other, "其它函数"},
    {Group::SysParam, "系统参数"},
    {Group::Color, "颜色"},
    {Group::Control, "控制函数"},
    {Group::Class, "品种类别"},
    {Group::UserData, "扩展数据"},
    {Group::Level2Orders, "Level-2委托"},
    {Group::Level2Trades, "Level-2还原成交"},
};

// In the order of the period codes.
constexpr std::pair<const char*, const char*> kPeriods[] = {
    {"K_TICK", "分笔"},    {"K_MIN1", "1分钟"},   {"K_MIN5", "5分钟"},   {"K_MIN15", "15分钟"},
    {"K_MIN30", "30分钟"}, {"K_MIN60", "60分钟"}, {"K_DAY", "日线"},     {"K_WEEK", "周线"},
    {"K_MONTH", "月线"},   {"K_MINS", "多分钟"},  {"K_SEASON", "季线"},  {"K_HALFYEAR", "半年线"},
    {"K_YEAR", "年线"},    {"K_DAYS", "多日线"},  {"K_WEEKS", "多周线"}, {"K_MONTHS", "多月线"},
};

constexpr const char* kSystemParameters[] = {"光标位置",       "可见的第一根",   "可见的最后一根",
                                             "可见区域最高价", "可见区域最低价", "保留"};

// Bit n of the result is set when n arguments are accepted. "X,N;X" sets bits 2 and 1 and gives 6.
// "A,B,..." counts as three names and sets the bits from 2 up, so the dots may stand for no
// argument at all. A form must have fewer than 64 names to fit the mask.
std::uint64_t ArgumentCounts(std::string_view forms)
{
    std::uint64_t counts = 0;
    // With <= an empty string still runs once, as a form without arguments that sets bit 0.
    for (std::size_t start = 0; start <= forms.size();) {
        const auto form = forms.substr(start, forms.find(';', start) - start);
        const auto names = form.empty() ? 0 : std::ranges::count(form, ',') + 1;
        counts |= form.ends_with("...") ? ~std::uint64_t{0} << (names - 1) : std::uint64_t{1} << names;
        start += form.size() + 1;
    }
    return counts;
}

void SetFunctionKey(VQExpressionsKey& row, const Keyword& word)
{
    row.groupName = std::ranges::find(kGroupNames, GroupOf(word.id), [](auto& name) { return name.first; })->second;
    row.id = static_cast<std::uint32_t>(word.id);
    row.kind = word.kind;
    row.argumentCounts = ArgumentCounts(word.arguments);
    row.argumentNames = word.arguments;
    row.summary = Format("%s:%s", row.groupName, word.displayName);
    row.keyword = word.keyword;
    row.displayName = word.displayName;
    row.alias = word.alias;
    row.helpText = word.help;
}

class FunctionTable {
public:
    FunctionTable()
    {
        m_rows.reserve(kTableRoom);
        for (const Keyword& word : Keywords())
            Add(word);
        AddDataFields();
        AddPeriods();
        AddItems();
        std::ranges::stable_sort(m_rows, {}, &VQExpressionsKey::id);

        for (const VQExpressionsKey& row : m_rows) {
            // emplace keeps the first entry, so a word that occurs twice leads to the row with the
            // lower id or, for equal ids, to the one added first.
            m_byWord.emplace(row.keyword, &row);
            if (!row.alias.empty())
                m_byWord.emplace(row.alias, &row);
        }
    }

    std::span<const VQExpressionsKey> Rows() const { return m_rows; }

    const VQExpressionsKey* Find(std::string_view word) const
    {
        const auto found = m_byWord.find(word);
        return found == m_byWord.end() ? nullptr : found->second;
    }

private:
    void Add(const Keyword& word) { SetFunctionKey(m_rows.emplace_back(), word); }

    void AddItem(Fn id, const std::string& call, std::string_view label)
    {
        Add({id, WordKind::Item, call, "", label, Format("取得%s", label)});
    }

    void AddDataFields()
    {
        for (int reading = 0; reading < kDataReadings; ++reading) {
            for (const DataField& field : kDataFields) {
                const std::string keyword = Format("DATA%d.%s", reading + 2, field.keyword);
                // Each reading has its own band of ids: reading 0 is DATA2 and starts at
                // FirstDataField, reading 1 is DATA3 and starts kDataFieldBand later. Field
                // numbers must stay below the band's width, or ids would overlap.
                Add({Fn::FirstDataField + (reading * kDataFieldBand + field.number), WordKind::Series, keyword, "",
                     keyword, Format("DATA%d.READ所读数据的%s", reading + 2, field.keyword)});
            }
        }
    }

    void AddPeriods()
    {
        // The code is the position in kPeriods, so K_DAY gets 6, and an entry inserted in the
        // middle would renumber those after it.
        for (int code = 0; const auto& [keyword, name] : kPeriods)
            Add({Fn::FirstPeriod + code++, WordKind::Constant, keyword, "", name, "周期代码"});
    }

    void AddItems()
    {
        for (int n = kFirstDynaInfoItem; const char* label : kDynaInfoLabels) {
            // The first label gets DynaInfo + 1, whatever number its call shows, so that no item
            // shares the id of the function itself.
            AddItem(Fn::DynaInfo + (n - kFirstDynaInfoItem + 1), Format("DYNAINFO(%d)", n), label);
            ++n;
        }
        for (int n = 0; const FinanceItem& item : kFinanceItems) {
            AddItem(Fn::Finance + (n + 1), Format("FINANCE(%d)", n), item.label);
            ++n;
        }
        for (const FinTabItems& items : kFinTabItems) {
            // Both ends of the range count, and the item number itself is the offset from FinTab.
            for (int m = items.first; m <= items.last; ++m)
                AddItem(Fn::FinTab + m, Format("FINTAB(0,0,%d)", m), Format("报表第%d项", m));
        }
        for (int n = 1; const char* label : kSystemParameters) {
            AddItem(Fn::SysParam + n, Format("SYSPARAM(%d)", n), label);
            ++n;
        }
    }

    std::vector<VQExpressionsKey> m_rows;
    std::unordered_map<std::string_view, const VQExpressionsKey*> m_byWord;
};

const FunctionTable& Table()
{
    // Built on the first call, and only once even if several threads arrive together.
    static const FunctionTable table;
    return table;
}

}  // namespace

std::span<const VQExpressionsKey> BuildExpressionKeyTable()
{
    return Table().Rows();
}

// Null for an unknown word; a row that is found stays valid as long as the static table lives.
const VQExpressionsKey* FindFunctionKey(std::string_view word)
{
    return Table().Find(word);
}

}  // namespace tt::formula
