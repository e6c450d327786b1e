// The names of the base-data items, and their values as text.
#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/quoteengine/BaseDataStore.h"
#include "platform/quoteengine/State.h"

namespace tt {
namespace {

// Ids from here up to those of kReportItems name a number inside one of a summary's reports: 1000,
// plus 100 times the period, plus the number's place in ReportSummary. So 1203 is place 3 of
// period 2. An eleventh period would begin at 2000 and run into the reports' ids.
constexpr int kFirstPeriodItem = 1000;
constexpr int kIdsPerPeriod = 100;
constexpr const char* kMoney = "万元";
constexpr const char* kShares = "万股";
constexpr const char* kYuan = "元";
constexpr const char* kPercent = "%";
constexpr const char* kTimes = "次";

/// Items with consecutive ids that share a group, a unit and a format.
struct ItemRun {
    // Names take ids upwards from this one in the order written, separated by one space. A name
    // therefore cannot hold a space, one put in the middle shifts the ids after it, and a gap in
    // the ids needs a new run.
    int firstId;
    // Place in kReportGrades or kSummaryGrades; in kPeriodItems it is relative, and AddRuns() adds
    // the period's grade.
    int grade;
    const char* unit;
    char format;  ///< decimals, 'c' text or 'd' date
    const char* names;
};

// A name's place here is the grade number that the runs refer to and that
// GetVQBaseDataGradeDefine() hands out, so reordering the names regroups the items.
constexpr const char* kReportGrades[] = {"主要指标", "股本结构", "资产负债", "利润分配", "现金流量", "财务比率"};
// Runs must ascend by id without overlapping, here and in the two tables below: the catalogue is
// joined from them unsorted and then searched by halving.
constexpr ItemRun kReportItems[] = {
    {2002, 0, "", 'd', "报告期 公告日期"},
    {2004, 0, kYuan, 3, "每股收益 每股净资产"},
    {2006, 0, kPercent, 2, "净资产收益率"},
    {2007, 0, kYuan, 3,
     "扣除后每股收益 每股资本公积 每股未分配利润 每股盈余公积 每股经营现金流 每股现金净流量 每股主营收入"},
    {2014, 1, kShares, 0,
     "国有股 法人股 境外法人股 国家股 国有法人股 境内法人股 募集法人股 职工股 高管股 转配股 优先股 国家持股 "
     "发起人法人股 外资法人股 社会法人股 内部职工股 限售A股 流通A股 流通B股 H股"},
    {2034, 1, "户", 0, "股东户数"},
    {2035, 1, "股", 0, "户均持股"},
    {2036, 1, kShares, 0, "流通股合计 非流通股合计 总股本"},
    {2042, 1, kShares, 0, "其他股份"},
    {2044, 2, kMoney, 0,
     "应收股利 应收利息 应收补贴款 货币资金 短期投资 应收票据 应收账款 其他应收款 存货 预付账款 待摊费用 流动资产 "
     "长期股权投资 长期债权投资 长期投资 固定资产 无形资产 其他资产 总资产 短期借款 应付票据 应付账款 预收账款 "
     "应付工资 应交税金 其他应付款 一年内到期负债 流动负债 长期负债 少数股东权益 股本 资本公积 盈余公积 未分配利润 股东权益"},
    {2080, 3, kMoney, 0,
     "主营收入 主营成本 主营税金 主营利润 其他利润 营业费用 管理费用 财务费用 资产减值损失 期间费用"},
    {2090, 3, kPercent, 2, "期间费用率 营业费用率 管理费用率 财务费用率"},
    {2094, 3, kMoney, 0,
     "营业利润 投资收益 补贴收入 营业外收支 营业外收入 营业外支出 利润总额 所得税 少数股东损益 净利润 "
     "年初未分配利润 一季度收入 二季度收入 三季度收入 四季度收入"},
    {2110, 4, kMoney, 0,
     "销售收到现金 税费返还 其他经营收现 经营现金流入 购买支付现金 支付职工现金 支付税费 其他经营付现 经营现金流出 "
     "经营现金流量 收回投资 投资收益收现 处置资产收现 其他投资收现 投资现金流入 购建资产付现 投资支付现金 其他投资付现 "
     "投资现金流出 投资现金流量 吸收投资收现 借款收到现金 其他筹资收现 筹资现金流入 偿还债务 分配股利利息 其他筹资付现 "
     "筹资现金流出 筹资现金流量 现金净增加额"},
    {2140, 5, kPercent, 2, "资产负债率"},
    {2141, 5, "", 2, "流动比率 速动比率 现金比率"},
    {2144, 5, kPercent, 2, "固定资产比率 长期负债比率"},
    {2146, 5, kTimes, 2, "应收账款周转率 存货周转率 流动资产周转率 固定资产周转率 总资产周转率 股东权益周转率"},
    {2152, 5, kPercent, 2,
     "主营利润率 营业利润率 净利润率 总资产收益率 主营成本率 总资产增长率 净资产增长率 主营收入增长率"},
    {2161, 5, kPercent, 2, "主营利润增长率 利润总额比率 期间费用增长率 营业利润增长率"},
    {2166, 5, kPercent, 2, "利润总额增长率 净利润增长率"},
};

constexpr const char* kSummaryGrades[] = {"基本资料", "股本结构", "最新财务", "最新一期", "前一期",
                                          "前二期",   "前三期",   "前四期",   "前五期"};
// Period 0 has grade 3 and period 5 has grade 8, the last name above; a seventh report in
// BaseData_HZ would need another name.
constexpr int kFirstPeriodGrade = 3;
// Heads a run of five text items, 554 to 558, whose values SummaryItem() takes from the summary's
// strings rather than from a number.
constexpr int kIndustryItem = 554;
constexpr int kRegionItem = 555;
constexpr ItemRun kSummaryItems[] = {
    {503, 0, "", 'c', "公司名称"},
    {507, 0, kShares, 0, "发行数量"},
    {508, 0, kYuan, 2, "发行价"},
    {510, 0, "倍", 2, "发行市盈率"},
    {511, 0, "", 'c', "类型"},
    {512, 0, "", 'd', "上市日期 到期日"},
    {514, 0, "", 'c', "主营业务"},
    {515, 1, kShares, 0, "发行量 自由流通股 流通股"},
    {518, 0, kYuan, 2, "上市价"},
    {519, 1, kShares, 0, "国有股 法人股 境外法人股 准流通A股 流通A股 流通B股 H股 总股本"},
    {527, 2, kMoney, 0, "净资产 总资产 总市值"},
    {531, 2, "倍", 3, "市净率 市现率"},
    {533, 2, kYuan, 3, "年度每股收益"},
    {534, 2, kPercent, 2, "净资产收益率"},
    {535, 2, kYuan, 3, "每股净资产 年度每股现金流"},
    {537, 2, kPercent, 2, "资产负债率"},
    {538, 1, kPercent, 2, "国有股比例 法人股比例 境外法人股比例 准流通A股比例 流通A股比例 流通B股比例 H股比例"},
    {545, 2, kMoney, 0, "流通市值 发行市值"},
    {547, 1, "股", 0, "户均持股"},
    {548, 1, kYuan, 0, "户均持股市值"},
    {550, 2, "", 'd', "最新报告期 年度报告期"},
    {552, 2, kYuan, 3, "最新每股收益"},
    {kIndustryItem, 0, "", 'c', "行业 地区 公司代码 衍生品种 关联品种"},
    {560, 2, kMoney, 0, "净利润 主营收入"},
    {562, 1, "户", 0, "股东户数"},
};

/// The numbers of each ReportSummary, from the first period's id.
constexpr ItemRun kPeriodItems[] = {
    {1000, 0, kShares, 0, "总股本"},
    {1001, 0, kYuan, 3, "每股收益 每股净资产 每股经营现金流"},
    {1004, 0, kMoney, 0, "总资产 股东权益 经营现金流量 主营收入 主营利润 营业利润 净利润 利润总额"},
    {1015, 0, kPercent, 2, "净资产收益率"},
    {1016, 0, kYuan, 3, "每股资本公积 每股未分配利润"},
    {1018, 0, kPercent, 2, "资产负债率"},
    {1019, 0, "", 2, "流动比率 速动比率"},
    {1021, 0, "户", 0, "股东户数"},
    {1022, 0, kPercent, 2, "总资产收益率 主营收入增长率 主营利润增长率 主营成本率"},
    {1027, 0, kPercent, 2, "营业利润增长率 营业利润率 利润总额增长率 实际税率"},
    {1033, 0, kPercent, 2, "净利润增长率 净利润率"},
};

// Appends one field for each name of each run. For period 2 the offsets are 200 and 5, so the run
// at 1001 gives the ids 1201, 1202 and 1203 in grade 5.
void AddRuns(std::vector<BaseDataFieldDefine>& fields, std::span<const ItemRun> runs, int idOffset = 0,
             int gradeOffset = 0)
{
    for (const ItemRun& run : runs) {
        const int grade = run.grade + gradeOffset;
        // The id is set once per run and steps with each name. Formats from 'c' up are their own
        // type letter; a smaller one is a count of decimals, and its type is 'N'.
        for (int id = run.firstId + idOffset; const std::string_view name : Split(run.names, " "))
            fields.push_back({static_cast<std::uint8_t>(grade), run.format >= 'c' ? run.format : 'N', 10, run.format,
                              grade, id++, name, run.unit});
    }
}

/// The summary's items, then the reports', by id.
const std::vector<BaseDataFieldDefine>& Catalogue()
{
    // Built once, on the first call, which the language makes safe between threads. It does not
    // change afterwards, so it is read without a lock, and iterators from separate calls belong to
    // the same vector.
    static const auto catalogue = [] {
        std::vector<BaseDataFieldDefine> fields;
        AddRuns(fields, kSummaryItems);
        // The empty summary is made only to learn how many reports one holds. Stepping through the
        // periods in turn keeps the ids ascending.
        for (int period = 0; period < std::ssize(BaseData_HZ().reports); ++period)
            AddRuns(fields, kPeriodItems, period * kIdsPerPeriod, kFirstPeriodGrade + period);
        AddRuns(fields, kReportItems);
        return fields;
    }();
    return catalogue;
}

/// A stored date, or nothing when the number is not one.
std::string StoredDateText(double value)
{
    // Casting a double beyond the range of int is undefined, so the number goes through Saturated
    // before it is checked as a date.
    const int date = engine::Saturated<std::int32_t>(value);
    return IsValidDate(date) ? DateText(date, '-') : "";
}

std::string NumberText(double value, int item)
{
    // Finds the first field whose id is not below the item. Ids have gaps, so the id is compared
    // as well: 509 lands on 510 and must not take its format. Unknown items get two decimals.
    const auto field = std::ranges::lower_bound(Catalogue(), item, {}, &BaseDataFieldDefine::id);
    const int format = field != Catalogue().end() && field->id == item ? field->format : 2;
    // The inner call makes the pattern and the outer one applies it: format 3 gives "%.3f", so
    // 0.25 becomes "0.250". A number under a text item's id is written with two decimals.
    return format == 'd' ? StoredDateText(value) : Format(Format("%%.%df", format < 'c' ? format : 2), value);
}

// Expects an item of at least kFirstPeriodItem, which SummaryItem() checks. A period or a place
// beyond the end gives 0.
double PeriodItem(const BaseData_HZ& summary, int item)
{
    using Numbers = std::array<double, sizeof(ReportSummary) / sizeof(double)>;
    const std::size_t period = (item - kFirstPeriodItem) / kIdsPerPeriod;
    const std::size_t number = item % kIdsPerPeriod;
    // Reads the report as a row of doubles, so the ids in kPeriodItems follow the order of
    // ReportSummary's members. Moving a member there changes what an id means, and a member of
    // another type would be read as the bits of a double.
    return period < summary.reports.size() && number < Numbers().size()
               ? std::bit_cast<Numbers>(summary.reports[period])[number]
               : 0;
}

// Shared by the quote's and the summary's items. The callers pass the value they hold for the
// item; it is used only for numbers below kFirstPeriodItem, as period numbers are taken from the
// summary's reports.
std::string SummaryItem(const BaseData_HZ& summary, int item, double value)
{
    switch (item) {
    case Field::TypeText: return summary.typeText.str();
    case Field::MainBusiness: return summary.mainBusiness.str();
    case kIndustryItem: return summary.industry.str();
    case kRegionItem: return summary.region.str();
    // 556, the third name of the run that begins at kIndustryItem.
    case kRegionItem + 1:
    case Field::CompanyName: return summary.companyCode.str();
    case Field::DerivedSecurities: return summary.derivedCodes.str();
    case Field::RelatedSecurities: return summary.relatedCodes.str();
    default: return NumberText(item >= kFirstPeriodItem ? PeriodItem(summary, item) : value, item);
    }
}

}  // namespace

// The summary and report libraries are cut from the fixed catalogue, while the quote library is
// whatever was last set. Any other library has no fields.
std::vector<BaseDataFieldDefine> BaseDataStore::GetVQBaseDataFieldDefine(int library) const
{
    // One search splits the catalogue: what lies before this point is the summary's, the rest the
    // reports'.
    const auto reports = std::ranges::lower_bound(Catalogue(), kFirstReportItem, {}, &BaseDataFieldDefine::id);
    if (library == BaseLibrary::Summary)
        return {Catalogue().begin(), reports};
    if (library == BaseLibrary::Report)
        return {reports, Catalogue().end()};
    // The copy that is returned is made before the lock ends, so a later
    // SetVQBaseDataFieldDefine() does not touch it.
    const std::scoped_lock lock(m_mutex);
    return library == BaseLibrary::Quote ? m_quoteFields : decltype(m_quoteFields)();
}

std::vector<BaseDataGradeDefine> BaseDataStore::GetVQBaseDataGradeDefine(int library) const
{
    if (library == BaseLibrary::Quote) {
        const std::scoped_lock lock(m_mutex);
        return m_quoteGrades;
    }
    std::vector<BaseDataGradeDefine> grades;
    using Names = std::span<const char* const>;
    // An unknown library goes through an empty list. The size before each addition is the grade's
    // number, so the first name is grade 0.
    for (const char* name : library == BaseLibrary::Report    ? Names(kReportGrades)
                            : library == BaseLibrary::Summary ? Names(kSummaryGrades)
                                                              : Names())
        grades.push_back({static_cast<std::uint8_t>(grades.size()), name, static_cast<std::int32_t>(grades.size())});
    return grades;
}

void BaseDataStore::SetVQBaseDataFieldDefine(std::vector<BaseDataFieldDefine> fields,
                                             std::vector<BaseDataGradeDefine> grades)
{
    const std::scoped_lock lock(m_mutex);
    m_quoteFields = std::move(fields);
    m_quoteGrades = std::move(grades);
}

// The quote's own texts come first, then the base items from its summary, then its prices and
// counts. An item of the summary is empty text when the quote has none.
std::string GetVQBaseDataItem(const stock_hq& quote, int item)
{
    switch (item) {
    case Field::Code: return quote.code.str();
    case Field::Name:
    case Field::CompanyName: return quote.name.str();
    case Field::RowNumber: return std::to_string(quote.rowNumber);
    case Field::Date: return StoredDateText(quote.date);
    }
    if (item >= kFirstBaseField)
        return quote.finance ? SummaryItem(*quote.finance, item, quote.price(item)) : "";
    // Relies on the ids from PreviousClose to Change being prices without exception. These take
    // the security's own decimals: with 3, a price of 1.5 is written "1.500".
    const bool isPrice = item >= Field::PreviousClose && item <= Field::Change;
    return Format(Format("%%.%df", isPrice                                          ? quote.decimals
                                   : item == Field::Volume || item == Field::Trades ? 0
                                                                                    : 2),
                  quote.price(item));
}

std::string GetVQBaseDataItem(const BaseData_HZ& summary, int item)
{
    return SummaryItem(summary, item, summary[item]);
}

std::string GetVQBaseDataItem(const BaseData_BB& report, int item, bool shortForm)
{
    // An item below kFirstReportItem wraps round to a huge index, so the one comparison with the
    // size below refuses items on either side of the range.
    const auto index = static_cast<std::size_t>(item - kFirstReportItem);
    // The date has a member of its own and is answered before the numbers are looked at. For
    // 20240331 the short form is "2024-03".
    if (index == ReportItem::Date)
        return shortForm ? Format("%d-%02d", YearOf(report.date), MonthOf(report.date)) : StoredDateText(report.date);
    return index < report.items.size() ? NumberText(report.items[index], item) : "";
}

}  // namespace tt
