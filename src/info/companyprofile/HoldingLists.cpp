/*
 * Two lists of holdings, one of a holder's shares in companies and one of the funds' rankings, on
 * a common base. The base turns a line into a security through SecurityOf, which the two lists
 * implement, and builds double click, dragging, the context menu and its commands on that. An
 * empty code means that the line stands for no security, and these actions then leave it out. A
 * right click stores the security in m_clicked before the menu is built, as both the captions and
 * the later commands read it. The columns are tables of caption, width, field and format, chosen
 * for the fund list by the kind of ranking.
 */
#include "info/companyprofile/HoldingLists.h"

#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/ui/Menu.h"
#include "info/companyprofile/CompanyProfile.h"
#include "info/companyprofile/Sections.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassMenus.h"

namespace tt::profile {

namespace {

// These go with the column order in FundRankColumns: four columns take in date, code, name and
// amount, two take in date and industry code. Moving a column there changes what stays locked.
constexpr int kFundListLockedColumns = 4, kIndustryLockedColumns = 2;
/// Below this a circulating ratio is no figure but a blank.
constexpr float kSmallestRatio = 5e-8f;
/// A ratio that could not be worked out yet, such as one of a security whose day bars are not here.
constexpr std::string_view kNotKnown = "--";

// The value is already in per cent and is not scaled: 5.25 gives " 5.250%", padded to six places
// before the sign.
std::string PerCentText(float value, std::string_view format = "%6.3f%%")
{
    return Format(format, value);
}

/// A ratio of a class of shares that the holding is not of stays blank.
auto ClassRatio(float Shareholding::*ratio)
{
    // The member pointer is captured by value, so one function serves the A, B and H columns. It
    // replaces just the cell's text; the column keeps its numeric field.
    return [ratio](const Shareholding& holding, ListCell& cell) {
        const float value = holding.*ratio;
        cell.text = value > kSmallestRatio ? PerCentText(value) : " ";
    };
}

quotes::VQLPARAM_STOCKCODE MakeSecurity(std::string_view market, std::string_view code, std::string_view name)
{
    quotes::VQLPARAM_STOCKCODE security;
    security.market = market;
    security.code = code;
    security.name = name;
    return security;
}

constexpr std::pair<int, std::string_view> kRankingNames[] = {
    {FundHoldingStatistics, "基金持股统计"}, {HeaviestHoldings, "基金重仓排行"}, {FundsBuying, "基金买入排行"},
    {FundsSelling, "基金卖出排行"},          {IndustryHoldings, "持仓行业统计"},
};

}  // namespace

std::string_view RankingName(int kind)
{
    // The result is empty for a kind that is not in the table.
    const auto* found = std::ranges::find(kRankingNames, kind, &std::pair<int, std::string_view>::first);
    return found != std::end(kRankingNames) ? found->second : std::string_view();
}

std::vector<ListColumn<Shareholding>> ShareholdingColumns()
{
    using S = Shareholding;
    return {
        {"日期", 70, &S::date, {.format = ListFormat::Date}},
        {"代码", 60, &S::code},
        {"名称", 80, &S::name},
        {"持股数量", 80, &S::shares},
        {"比例",
         80,
         &S::ratio,
         {.decimals = 3},
         [](const S& holding, ListCell& cell) { cell.text = PerCentText(holding.ratio); }},
        {"占流通A股比例", 80, &S::circulatingA, {.decimals = 3}, ClassRatio(&S::circulatingA)},
        {"占流通B股比例", 80, &S::circulatingB, {.decimals = 3}, ClassRatio(&S::circulatingB)},
        {"占流通H股比例", 80, &S::circulatingH, {.decimals = 3}, ClassRatio(&S::circulatingH)},
        {"冻结数量", 60, &S::frozenShares},
        {"股东名", 180, &S::holder},
        {"名次", 40, &S::rank, {.align = ListAlign::Left}},
        {"备注", 80, &S::remark},
    };
}

// The same record fields carry different meanings by kind, so the captions change with it: `value`
// is an amount bought, an amount sold or a market value. An industry list has its own columns,
// without the ratio to the circulating value.
std::vector<ListColumn<FundRankRecord>> FundRankColumns(int kind)
{
    using F = FundRankRecord;
    const auto changeRatio = [](const F& record, ListCell& cell) {
        cell.text = PerCentText(record.changeRatio, "%.4f%%");
    };
    if (kind == IndustryHoldings)
        return {
            {"日期", 80, &F::date, {.format = ListFormat::Date}},
            {"行业代码", 80, &F::code},
            // A code of two characters is a part of the industry of its first.
            {"行业名称", 140,
             [](const F& record) { return record.code.size() > 1 ? "  " + record.name.str() : record.name.str(); }},
            {"持仓市值", 120, &F::value, {.decimals = 2}},
            {"市值增减", 120, &F::valueChange, {.decimals = 2}},
            {"增减比例", 80, &F::changeRatio, {.decimals = 3}, changeRatio},
            {"基金家数", 80, &F::funds},
            {"份额总计", 120, &F::quantity, {.decimals = 2}},
        };
    const bool trade = kind == FundsBuying || kind == FundsSelling;
    return {
        {"日期", 80, &F::date, {.format = ListFormat::Date}},
        {"证券代码", 80, &F::code},
        {"证券名称", 80, &F::name},
        {kind == FundsBuying    ? "买入金额"
         : kind == FundsSelling ? "卖出金额"
                                : "持仓市值",
         120,
         &F::value,
         {.decimals = 2}},
        {"数  量", 120, &F::quantity, {.decimals = 2}},
        {"占流通市值比例",
         100,
         &F::circulatingRatio,
         {.decimals = 3},
         [](const F& record, ListCell& cell) {
             // A ranking comes with no ratios: they are worked out here, from the local day bars and reports.
             cell.text = record.circulatingRatio > kSmallestRatio ? PerCentText(record.circulatingRatio, "%.4f%%")
                                                                  : std::string(kNotKnown);
         }},
        {"基金家数", 80, &F::funds},
        {trade ? " 增减 " : "市值增减", 120, &F::valueChange, {.decimals = 2}},
        {"增减比例", 80, &F::changeRatio, {.decimals = 3}, changeRatio},
    };
}

// The captions come from m_clicked, which must be set before. With several lines selected the
// first caption names no security, as its command then works on the selection, while the one for
// the holders still concerns the clicked line.
void HoldingList::AddSecurityItems(CMenu& menu)
{
    const bool one = GetSelectedRecords().size() <= 1;
    CMenu& self = menu.AddPopup(one ? Format("将[%s]加入自选股", m_clicked.name.view()) : std::string("加入自选股"));
    quotes::BuildSelfMenu(self, quotes::SelfMenu::AddTo);
    menu.Add(HoldingCmd::ShowHolders, Format("查看[%s]相关股东资料", m_clicked.name.view()));
}

std::vector<quotes::VQLPARAM_STOCKCODE> HoldingList::SelectedSecurities(bool once) const
{
    std::vector<quotes::VQLPARAM_STOCKCODE> securities;
    for (const int record : GetSelectedRecords()) {
        const quotes::VQLPARAM_STOCKCODE security = SecurityOf(record);
        // Code and market are compared together, since the same code can occur in two markets.
        const bool taken = std::ranges::any_of(securities, [&](const quotes::VQLPARAM_STOCKCODE& each) {
            return each.code == security.code && each.market == security.market;
        });
        // Lines without a security are dropped in either case. If one security is selected at
        // three report dates, `once` gives it one time, otherwise three times.
        if (!security.code.empty() && !(once && taken))
            securities.push_back(security);
    }
    return securities;
}

void HoldingList::OnLButtonDblClkOnListRecord(int line)
{
    // A line on the screen is not a record number: sorting can put any record there, so it is
    // translated before SecurityOf is asked.
    const quotes::VQLPARAM_STOCKCODE security = SecurityOf(GetDataBufferRecord(line));
    if (!security.code.empty())
        charts::ChangeChartTo(security.code.view(), security.market.view(), 0);
}

void HoldingList::OnDrag(CPoint pressPoint)
{
    // A line's security goes wherever securities are dropped: a chart, a quote list, a self-selected list.
    if (!GetListRect().PtInRect(pressPoint) || GetRecordCount() == 0)
        return;
    const quotes::VQLPARAM_STOCKCODE security = SecurityOf(GetDataBufferRecord(GetCursorLine()));
    if (!security.code.empty())
        DragDropEnter(quotes::kDragStock, Format("%s %s", security.code.view(), security.name.view()), security);
}

void HoldingList::OnRButtonUp(UINT flags, CPoint point)
{
    // The heading has its own menu in the base class and stands for no security.
    if (GetHeadRect().PtInRect(point)) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    const int line = GetRecordFromPoint(point);
    // The cursor moves to the clicked line unless several are selected, so that a right click
    // keeps a multiple selection for the commands of the menu.
    if (line >= 0 && GetSelectedRecords().size() <= 1)
        SetCursorLine(line);
    const int record = GetDataBufferRecord(line);
    // Kept in a member and not in a local, because the chosen command arrives separately in
    // OnVQProcessor.
    m_clicked = SecurityOf(record);
    CMenu menu;
    // BuildMenu gets -1 when the click hit no security, and leaves out the items that need one.
    BuildMenu(menu, m_clicked.code.empty() ? -1 : record);
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool HoldingList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case HoldingCmd::Copy:
        // An empty list copies nothing, but the command still counts as handled.
        if (GetRecordCount() > 0)
            CopyDataToClipboard();
        return true;
    case HoldingCmd::ShowHolders:
        if (!m_clicked.code.empty())
            OpenProfile(SectionNo::TopHolders, m_clicked.market.view(), m_clicked.code.view());
        return true;
    default: break;
    }
    if (quotes::IsClassMenuCommand(command)) {
        // A selection of several securities is used as a whole. With one or none left, also after
        // repeats were dropped, the command goes to the line that was clicked.
        std::vector<quotes::VQLPARAM_STOCKCODE> securities = SelectedSecurities(TakesEachSecurityOnce());
        if (securities.size() <= 1)
            securities = {m_clicked};
        return quotes::RunClassMenuCommand(command, securities).handled;
    }
    return CVQSelectList::OnVQProcessor(command, argument);
}

int CVQSeleList_10Holder::OnCreate()
{
    SetHeadDef(ShareholdingColumns());
    SetListItemOrder(true, 36);
    EnableSort(true);
    EnableMultiSelect(true);
    SetListTitle("股东持仓");
    return HoldingList::OnCreate();
}

quotes::VQLPARAM_STOCKCODE CVQSeleList_10Holder::SecurityOf(int record) const
{
    // No record at this number gives a null pointer and so an empty security, which the callers
    // recognise by its empty code.
    const Shareholding* holding = GetRecordData<Shareholding>(record);
    return holding ? MakeSecurity(holding->market, holding->code, holding->name) : quotes::VQLPARAM_STOCKCODE{};
}

void CVQSeleList_10Holder::BuildMenu(CMenu& menu, int clicked)
{
    // The separators are added along with the items above them, so an empty list with nothing
    // clicked shows the properties item alone.
    if (clicked >= 0) {
        AddSecurityItems(menu);
        menu.AddSeparator();
    }
    if (GetRecordCount() > 0) {
        menu.Add(HoldingCmd::Copy, "复制到剪贴板(&C)");
        menu.AddSeparator();
    }
    menu.Add(HoldingCmd::Properties, "属性(&R)");
}

int CVQSeleList_FundHold::OnCreate()
{
    SetListItemOrder(true, 36);
    EnableSort(true);
    EnableMultiSelect(true);
    SetListTitle("基金持股");
    // A kind chosen before the window existed is kept in m_kind and applied here, through the same
    // path as a later change.
    SetReportKind(m_kind);
    return HoldingList::OnCreate();
}

void CVQSeleList_FundHold::SetReportKind(int kind)
{
    // Kinds outside the rankings are pulled to the nearest end. The menu's loop and its command
    // numbers count through the same range, so m_kind always has an item there.
    m_kind = std::clamp(kind, static_cast<int>(HeaviestHoldings), static_cast<int>(IndustryHoldings));
    SetHeadDef(FundRankColumns(m_kind));
    SetLockCols(m_kind == IndustryHoldings ? kIndustryLockedColumns : kFundListLockedColumns);
    // The old lines belong to another kind and must go: an industry line left in a list of
    // securities would have its industry code taken for a security's. The caller has to supply the
    // new data afterwards.
    ClearListData();
}

quotes::VQLPARAM_STOCKCODE CVQSeleList_FundHold::SecurityOf(int record) const
{
    const FundRankRecord* line = GetRecordData<FundRankRecord>(record);
    // An industry's code is no security code. Returning nothing here turns off chart, dragging and
    // the security items for such a list.
    if (!line || m_kind == IndustryHoldings)
        return {};
    return MakeSecurity(line->market.view(), line->code.view(), line->name.view());
}

void CVQSeleList_FundHold::BuildMenu(CMenu& menu, int clicked)
{
    // The host's state is fetched once, so the whole menu is built from one picture of it. Without
    // a host the defaults apply.
    const Host shown = host ? host() : Host{};
    // The command number is FirstKind plus the distance from HeaviestHoldings, and the radio mark
    // below uses the same sum. While ratios are being computed the kinds can't be changed from
    // here.
    for (int kind = HeaviestHoldings; kind <= IndustryHoldings; ++kind)
        menu.Add(HoldingCmd::FirstKind + static_cast<UINT>(kind - HeaviestHoldings), RankingName(kind)).enabled =
            !shown.computing;
    menu.CheckMenuRadioItem(HoldingCmd::FirstKind + static_cast<UINT>(m_kind - HeaviestHoldings));
    menu.AddSeparator();
    if (clicked >= 0)
        AddSecurityItems(menu);
    if (HasRatios(m_kind)) {
        menu.AddSeparator();
        // One command both starts and stops the computation; the caption tells which it will do.
        menu.Add(HoldingCmd::ComputeRatios, shown.computing ? "停止计算" : "计算占流通市值比例");
    }
    menu.AddSeparator();
    CMenu& dates = menu.AddPopup("报表日期");
    for (UINT n = 0; const int date : shown.dates) {
        // The dates have a fixed range of command numbers, and those beyond it are left out so
        // that they don't run into other commands.
        if (HoldingCmd::FirstDate + n > HoldingCmd::LastDate)
            break;
        // The offset from FirstDate is the date's place in the host's list. A date of 20240331 is
        // split into 2024, 3 and 31 and shown as 2024/03/31.
        dates.Add(HoldingCmd::FirstDate + n++, Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100));
    }
    menu.Add(HoldingCmd::PreviousPeriod, "上期资料").checked = shown.previousShown;
    menu.Add(HoldingCmd::Copy, "复制到剪贴板(&C)");
    menu.AddSeparator();
    menu.Add(HoldingCmd::Properties, "属性(&R)");
}

}  // namespace tt::profile
