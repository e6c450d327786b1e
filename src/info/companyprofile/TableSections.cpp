// The view's tables: the lines of the history and cross-section tables, and the tables of the user's own.

#include "info/companyprofile/ProfileView.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/companyprofile/Sections.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::profile {

namespace {

/// Where an item of a table's column comes from.
constexpr int kFirstSummaryItem = 500, kFirstReportItem = 2000;

constexpr int kReportDateItem = kFirstReportItem + ReportItem::Date;

}  // namespace

void CVQView_BaseView::AddTable(bool history)
{
    if (m_userTables.size() >= kMostUserTables) {
        VQMessageBox(this, history ? "数量太多，请先删除某一历史数据报表..." : "数量太多，请先删除某一横向对比报表...",
                     "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // Every number of the kind's range is taken.
    StoredTable table{.id = FirstFreeId(m_userTables, history)};
    if (table.id == 0) {
        VQMessageBox(this, "数量太多，请先删除某一报表...", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    if (EditTableDialog(this, table, history, history ? "新增历史数据报表" : "新增横向对比报表"))
        KeepTable(table);
}

void CVQView_BaseView::EditTable(int id)
{
    const auto found = std::ranges::find(m_userTables, id, &StoredTable::id);
    if (found == m_userTables.end())
        return;
    StoredTable table = *found;
    const bool history = Find(id) && Find(id)->kind == SectionKind::History;
    if (EditTableDialog(this, table, history, history ? "修改历史数据报表" : "修改横向对比报表"))
        KeepTable(table);
}

void CVQView_BaseView::ConfirmDeleteTable(int id)
{
    const profile::Section* section = Find(id);
    if (section && IsUserTable(id) && AskYesNo(this, Format("报表:%s\n是否删除此报表,请确认?", section->name), "提示"))
        DeleteTable(id);
}

void CVQView_BaseView::KeepTable(const StoredTable& table)
{
    if (const auto found = std::ranges::find(m_userTables, table.id, &StoredTable::id); found != m_userTables.end())
        *found = table;
    else
        m_userTables.push_back(table);
    RebuildSections();
    SaveRegistSaveData();
    SetDocumentModify();
    ShowSection(table.id);
}

void CVQView_BaseView::DeleteTable(int id)
{
    const profile::Section* section = Find(id);
    const int group =
        section && section->kind == SectionKind::History ? SectionNo::FirstHistory : SectionNo::FirstCrossSection;
    std::erase_if(m_userTables, [id](const StoredTable& table) { return table.id == id; });
    RebuildSections();
    SaveRegistSaveData();
    SetDocumentModify();
    if (m_section == id)
        ShowSection(group + 1);
}

std::vector<ReportLine> CVQView_BaseView::HistoryLines(const std::vector<ReportColumn>& columns) const
{
    std::vector<ReportLine> lines;
    const int month = kPeriodMonths[std::clamp<std::size_t>(m_choices.reportPeriod, 0, std::size(kPeriodMonths) - 1)];
    for (const BaseData_BB& report : m_figures.reports | std::views::reverse) {
        if (month != 0 && report.date / 100 % 100 != month)
            continue;
        ReportLine& line = lines.emplace_back();
        line.date = quotes::GetBaseItem(&report, kReportDateItem, true);
        for (const ReportColumn& column : columns)
            line.texts.push_back(quotes::GetBaseItem(&report, column.item, true));
    }
    return lines;
}

std::vector<ReportLine> CVQView_BaseView::CrossSectionLines(const std::vector<ReportColumn>& columns) const
{
    // The members of the chosen class, else every security of the same kind in the shown one's market.
    std::vector<ShownSecurity> securities;
    if (m_stockClass) {
        for (const StockPosition member : quotes::GetClassKeys(*m_stockClass))
            if (const std::optional<stock_hq> quote = quotes::GetQuoteByIndex(member))
                securities.push_back({quote->market.str(), quote->code.str(), quote->name.str()});
    } else {
        const quotes::VQLPARAM_STOCKCODE shown = quotes::GetCodeInfo(m_security.code, m_security.market);
        const int kind = quotes::GetStockType(m_security.code, m_security.market);
        for (const VQStockCode_Packet& code : quotes::GetDynCodes(shown.marketNumber))
            if (quotes::GetStockType(code.code.view(), m_security.market) == kind)
                securities.push_back({m_security.market, code.code.str(), code.name.str()});
    }
    std::vector<ReportLine> lines;
    for (const ShownSecurity& security : securities) {
        const auto quote = quotes::GetQuoteByCode(security.code, security.market);
        const auto data = quotes::GetStockInterface(security.code, security.market);
        if (!quote)
            continue;
        ReportLine& line =
            lines.emplace_back(ReportLine{.market = security.market, .code = security.code, .name = security.name});
        for (const ReportColumn& column : columns) {
            // The quote works out its valuations from its summary by the last price.
            if (column.item < kFirstSummaryItem)
                line.texts.push_back(quotes::GetBaseItem(&*quote, CatalogueItem(column.item), true));
            else if (column.item < kFirstReportItem && data && data->summary)
                line.texts.push_back(quotes::GetBaseItem(data->summary, column.item, true));
            else
                line.texts.emplace_back();
        }
    }
    return lines;
}

}  // namespace tt::profile
