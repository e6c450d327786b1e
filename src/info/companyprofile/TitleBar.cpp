// The view's title bar: its buttons and the menus under them, the visits that it goes back and forth through, and
// the securities before and after the shown one.

#include "info/companyprofile/ProfileView.h"

#include "base/Format.h"
#include "frameworkapi/ui/Menu.h"
#include "info/companyprofile/FundFilterDialog.h"
#include "info/companyprofile/FundHolders.h"
#include "info/companyprofile/Holders.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/ViewParts.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::profile {

namespace {

// Works out what the title bar shows for the current section and security, and carries out what
// its buttons, menus and date list choose. TitleBarNow gathers the view's state into a
// TitleBarState and ReportTitleBar::Show copies that to the controls, so the bar holds no
// decisions of its own. Most choices go the other way: they change a field of the view, mark the
// document modified where the choice belongs to m_choices, and call Present. VisitHistory keeps
// the visited pages, and StepSecurities with Neighbour finds the securities on either side.
constexpr std::string_view kPeriodNames[] = {"全部", "年报", "三季报", "中报", "一季报"};

}  // namespace

// m_position counts the visits up to and including the current one, which is m_visits[m_position -
// 1]. A visit equal to the current one changes nothing, so the visits ahead survive it. Any other
// drops those ahead: with A, B, C and the position back at 2, adding D leaves A, B, D and position
// 3.
void VisitHistory::Add(Visit visit)
{
    if (m_position > 0 && m_visits[m_position - 1] == visit)
        return;
    m_visits.resize(m_position);
    // At the limit the oldest visit goes, so the list never grows beyond kMostVisits.
    if (m_visits.size() == kMostVisits)
        m_visits.erase(m_visits.begin());
    m_visits.push_back(std::move(visit));
    m_position = m_visits.size();
}

// The current visit is stepped over and the one before it returned, so going back needs at least
// two visits up to the position.
std::optional<VisitHistory::Visit> VisitHistory::Back()
{
    if (!CanGoBack())
        return std::nullopt;
    --m_position;
    return m_visits[m_position - 1];
}

std::optional<VisitHistory::Visit> VisitHistory::Forward()
{
    if (!CanGoForward())
        return std::nullopt;
    // The position is one past the current visit, so it indexes the next one before it is raised:
    // with A, B, C and position 1 this returns B and leaves 2.
    return m_visits[m_position++];
}

// Must run before Show, which uses the stored pointer; the bar has to outlive this object. The
// date list's handler captures this object, which therefore must stay where it is.
void ReportTitleBar::Create(CVQToolBar& bar, std::function<void(int)> onDate)
{
    m_bar = &bar;
    m_bar->AddButtons({{.id = TitleCmd::Back, .caption = "后退", .tip = "后退到上次操作"},
                       {.id = TitleCmd::Forward, .caption = "前进", .tip = "前进"},
                       {.id = TitleCmd::PreviousSecurity, .caption = "前一股票", .tip = "前一股票/基金"},
                       {.id = TitleCmd::NextSecurity, .caption = "后一股票", .tip = "后一股票/基金"},
                       {},
                       {.id = TitleCmd::AllHolders, .caption = "十大股东", .checkable = true},
                       {.id = TitleCmd::CirculatingHolders, .caption = "十大流通股东", .checkable = true},
                       {.id = TitleCmd::Previous, .caption = "上期资料", .checkable = true},
                       {.id = TitleCmd::History, .caption = "历史持仓", .checkable = true},
                       {.id = TitleCmd::ReportType, .caption = "报表类型:[全部]", .tip = "报表类型"},
                       {.id = TitleCmd::FundType, .caption = "基金类型:[全部品种]", .tip = "基金类型"},
                       {.id = TitleCmd::StockClass, .caption = "分类:[Ａ股]", .tip = "分类"},
                       {.id = TitleCmd::FundClass, .caption = "分类:[基金]", .tip = "分类"},
                       {.id = TitleCmd::MoreData, .caption = "更多资料", .tip = "显示更多资料"}});
    m_bar->InsertControl(TitleCmd::ReportDates, m_dates, "报表日期:", 110);
    m_dates.onChange = [this, onDate = std::move(onDate)] {
        // A negative index means that nothing is selected. The date comes from the entry's data,
        // not from its caption or place.
        if (const int index = m_dates.GetCurSel(); index >= 0)
            onDate(static_cast<int>(m_dates.GetItemData(index)));
    };
}

void ReportTitleBar::Show(const TitleBarState& state)
{
    m_bar->SetToolBarTitle(state.title);
    m_bar->EnableButton(TitleCmd::Back, state.canGoBack);
    m_bar->EnableButton(TitleCmd::Forward, state.canGoForward);
    // Each button is paired with the address of its half of the state, so both directions share
    // one body.
    for (const auto& [button, step] : {std::pair{TitleCmd::PreviousSecurity, &state.previousSecurity},
                                       std::pair{TitleCmd::NextSecurity, &state.nextSecurity}}) {
        m_bar->EnableButton(button, step->enabled);
        m_bar->SetButtonText(button, step->text);
    }
    for (const auto& [button, circulating] :
         {std::pair{TitleCmd::AllHolders, false}, std::pair{TitleCmd::CirculatingHolders, true}}) {
        m_bar->ShowButton(button, state.showsHolderLists);
        // Compared with each button's own value, so exactly one of the two is checked.
        m_bar->SetButtonCheck(button, state.circulatingHolders == circulating);
    }
    m_bar->ShowButton(TitleCmd::Previous, state.showsHoldingSwitches);
    m_bar->ShowButton(TitleCmd::History, state.showsHoldingSwitches);
    m_bar->SetButtonCheck(TitleCmd::Previous, state.previous);
    m_bar->SetButtonCheck(TitleCmd::History, state.history);
    m_bar->ShowButton(TitleCmd::ReportType, state.showsReportType);
    m_bar->SetButtonText(TitleCmd::ReportType, state.reportType);
    m_bar->ShowButton(TitleCmd::ReportDates, state.showsDates);
    m_bar->ShowButton(TitleCmd::FundType, state.showsFundType);
    m_bar->ShowButton(TitleCmd::StockClass, state.showsStockClass);
    m_bar->SetButtonText(TitleCmd::StockClass, state.stockClass);
    m_bar->ShowButton(TitleCmd::FundClass, state.showsFundClass);
    m_bar->SetButtonText(TitleCmd::FundClass, state.fundClass);
    m_bar->ShowButton(TitleCmd::MoreData, state.showsMoreData);
    m_bar->SetButtonText(TitleCmd::FundType, state.fundType);
    m_dates.SetItems({});
    // The first entry is preselected, and stays so when shownDate is not in the list, as with the
    // 0 that ChooseHolderList sets. An empty list selects nothing.
    int chosen = state.dates.empty() ? -1 : 0;
    for (const int date : state.dates) {
        // The date is a number in the form year, month, day: 20240331 gives 2024, then 202403 %
        // 100 = 3, then 31, shown as 2024/03/31. The number itself goes along as the entry's data
        // for the handler set in Create.
        const int index = m_dates.AddString(Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100), date);
        if (date == state.shownDate)
            chosen = index;
    }
    m_dates.SetCurSel(chosen);
}

void CVQView_BaseView::CreateTitleBar()
{
    m_titleBar.Create(LoadToolBar(), [this](int date) { ChooseDate(date); });
}

void CVQView_BaseView::UpdateTitleBar()
{
    m_titleBar.Show(TitleBarNow());
}

// Only reads the view, so it can be called after any change. The section may be unknown, and then
// the caption is empty and the flags that depend on its kind stay off.
TitleBarState CVQView_BaseView::TitleBarNow() const
{
    using namespace SectionNo;
    const profile::Section* section = Find(m_section);
    const std::string caption = section ? SectionName(section->name) : std::string();
    TitleBarState state;
    // A Hong Kong company's sections carry its code and name: the site's pages may name it in English only.
    state.title = m_showsHongKong ? Format("%s  %s  %s", m_security.code, m_security.name, caption) : caption;
    state.canGoBack = m_visits.CanGoBack();
    state.canGoForward = m_visits.CanGoForward();
    const std::string_view kind = m_showsFund ? "基金" : "股票";
    const std::vector<ShownSecurity> securities = StepSecurities();
    for (const auto& [step, direction, word] :
         {std::tuple{&state.previousSecurity, -1, "前一"}, std::tuple{&state.nextSecurity, 1, "后一"}}) {
        // Without a neighbour the button is disabled and keeps its plain caption; otherwise the
        // neighbour's code and name follow a colon.
        const std::optional<ShownSecurity> neighbour = Neighbour(securities, direction);
        *step = {.enabled = neighbour.has_value(),
                 .text = neighbour ? Format("%s%s:%s%s", word, kind, neighbour->code, neighbour->name)
                                   : Format("%s%s", word, kind)};
    }
    const bool holdings = m_section == TopHolders || m_section == HoldingFunds;
    const bool reports = m_section == ShareCapital || (m_section >= Statements && m_section <= CashFlow);
    const bool history = section && section->kind == SectionKind::History;
    state.showsHolderLists = m_section == TopHolders;
    state.circulatingHolders = ChosenHolderList(m_choices) == HolderList::CirculatingShares;
    state.showsHoldingSwitches = holdings;
    state.previous = m_choices.previous != 0;
    state.history = m_choices.history != 0;
    // The saved period is a plain number, so it is clamped to the last name before it indexes the
    // table.
    const std::size_t period = std::clamp<std::size_t>(m_choices.reportPeriod, 0, std::size(kPeriodNames) - 1);
    state.showsReportType =
        history || (m_section >= SpecKind::FirstFundValues && m_section <= SpecKind::LastFundReport);
    state.reportType = Format("报表类型:[%s]", kPeriodNames[period]);
    state.showsDates = reports || SectionPresenter::ListsByDate(m_section);
    const bool fundTables = IsFundTableSection(m_section);
    state.showsFundType = fundTables;
    // The class of a cross section's securities, and of the funds that the tables of every fund list.
    state.showsStockClass = section && section->kind == SectionKind::CrossSection;
    state.stockClass = Format("分类:[%s]", ClassCaption(m_stockClass, "Ａ股"));
    state.showsFundClass = fundTables;
    state.fundClass = Format("分类:[%s]", ClassCaption(m_fundClass, "基金"));
    state.showsMoreData = m_choices.showTree == 0;
    // A system class is tested first, so its name wins over whatever else the filter holds; only
    // then does an empty filter read as every fund.
    state.fundType = m_fundFilter.systemClass ? Format("基金类型:[%s]", *m_fundFilter.systemClass)
                     : m_fundFilter.IsEmpty() ? "基金类型:[全部品种]"
                                              : "基金类型:[自定义分类]";
    // The dates of what the section shows, newest first, the shown one chosen.
    state.dates = m_presenter.ListDates(m_section);
    // The base reports are walked backwards, so the last one stored heads the list and becomes the
    // default that Show selects.
    if (reports)
        for (const BaseData_BB& report : m_figures.reports | std::views::reverse)
            state.dates.push_back(report.date);
    // Report dates and holder dates are separate picks, so choosing one leaves the other as it
    // was.
    state.shownDate = reports ? m_presenter.Picks().reportDate : m_presenter.Picks().holderDate;
    return state;
}

// Takes the result of Back or Forward, whose position has already moved; nothing happens at either
// end of the history. The whole security is shown anew only when market or code differ, otherwise
// just the section changes.
void CVQView_BaseView::Revisit(const std::optional<VisitHistory::Visit>& visit)
{
    if (!visit)
        return;
    // Raised only while the visit is shown, so that this showing can be told from one the user
    // asked for. The title bar is updated after it is lowered.
    m_revisiting = true;
    if (visit->market != m_security.market || visit->code != m_security.code)
        ShowSecurity(visit->market, visit->code, visit->section);
    else
        ShowSection(visit->section);
    m_revisiting = false;
    UpdateTitleBar();
}

std::vector<ShownSecurity> CVQView_BaseView::StepSecurities() const
{
    std::vector<ShownSecurity> securities;
    if (m_showsFund) {
        // The funds in the order of the table of every fund, those that trade under a code.
        for (const FundProfileRecord& fund : m_fundFigures.funds)
            if (const std::string_view code = fund.tradingCode.view(); !code.empty())
                securities.push_back({code.starts_with('5') ? "SH" : "SZ", std::string(code), fund.name.str()});
        return securities;
    }
    const int market = quotes::GetCodeInfo(m_security.code, m_security.market).marketNumber;
    const int kind = quotes::GetStockType(m_security.code, m_security.market);
    // Stepping stays within the shown security's market and its type, in the order in which the
    // quotes list the codes.
    for (const VQStockCode_Packet& code : quotes::GetDynCodes(market))
        if (quotes::GetStockType(code.code.view(), m_security.market) == kind)
            securities.push_back({m_security.market, code.code.str(), code.name.str()});
    return securities;
}

// Wraps round at both ends. Nothing is returned when the shown security is not in the list, or
// when it stands there alone and would be its own neighbour.
std::optional<ShownSecurity> CVQView_BaseView::Neighbour(std::span<const ShownSecurity> securities, int step) const
{
    const auto shown = std::ranges::find_if(securities, [&](const ShownSecurity& each) {
        return each.code == m_security.code && each.market == m_security.market;
    });
    if (shown == securities.end() || securities.size() < 2)
        return std::nullopt;
    const auto count = static_cast<std::ptrdiff_t>(securities.size());
    // Adding the count keeps the sum from going negative: of 5 securities, stepping -1 from place
    // 0 gives (0 - 1 + 5) % 5 = 4, and +1 from place 4 gives 10 % 5 = 0. This holds for steps no
    // further back than the count.
    return securities[static_cast<std::size_t>(((shown - securities.begin()) + step + count) % count)];
}

// Builds the same list as TitleBarNow and searches it the same way, so the button leads to the
// security that its caption names as long as the lists have not changed.
void CVQView_BaseView::StepSecurity(int step)
{
    if (const std::optional<ShownSecurity> neighbour = Neighbour(StepSecurities(), step))
        ShowSecurity(neighbour->market, neighbour->code);
}

void CVQView_BaseView::ShowTree(bool show)
{
    m_choices.showTree = show ? 1 : 0;
    m_tree.Show(show);
    SetDocumentModify();
    // The button for more data is shown only while the tree is hidden, so it has to follow this
    // switch.
    UpdateTitleBar();
}

void CVQView_BaseView::PopupFundTypeMenu()
{
    CMenu menu;
    menu.Add(TitleCmd::AllFunds, "全部品种").checked = m_fundFilter.IsEmpty();
    menu.Add(TitleCmd::SystemFunds, "系统分类").checked = m_fundFilter.systemClass.has_value();
    menu.Add(TitleCmd::ChosenFunds, "自定义分类").checked = !m_fundFilter.IsEmpty() && !m_fundFilter.systemClass;
    TitleBar().PopupVQToolBarMenu(*this, TitleCmd::FundType, menu);
}

// Returns false when the dialog is cancelled, with class and filter untouched. It does not redraw;
// the caller does that on true.
bool CVQView_BaseView::ChooseFundClass()
{
    const std::optional<VQTradeData_StockClassType> chosen =
        quotes::SelectClassTypeDialog(m_fundClass ? &*m_fundClass : nullptr, "选择类型", 0);
    if (!chosen)
        return false;
    TakeFundClass(*chosen);
    return true;
}

// The tables of every fund have a class of their own, apart from that of the cross sections. The
// pointer leads into the member, so it is good only until that class is replaced.
const VQTradeData_StockClassType* CVQView_BaseView::ClassChoice() const
{
    const std::optional<VQTradeData_StockClassType>& chosen =
        IsFundTableSection(m_section) ? m_fundClass : m_stockClass;
    return chosen ? &*chosen : nullptr;
}

// The given fallback also serves for a class that is chosen but whose name can no longer be found.
std::string CVQView_BaseView::ClassCaption(const std::optional<VQTradeData_StockClassType>& chosen,
                                           std::string_view none)
{
    const std::optional<std::string> name = chosen ? quotes::FindClassName(*chosen) : std::nullopt;
    return name ? *name : std::string(none);
}

void CVQView_BaseView::PopupClassMenu(UINT button)
{
    CMenu menu;
    for (const auto& [caption, group] : {std::pair{"基本分类", quotes::ClassMenuGroup::Basic},
                                         std::pair{"系统分类", quotes::ClassMenuGroup::Delivered},
                                         std::pair{"自设分类", quotes::ClassMenuGroup::Own}}) {
        CMenu& classes = menu.AddPopup(caption);
        quotes::BuildClassMenu(classes, ClassChoice(), group);
        // The separator is added only below existing classes, so an empty group shows just the
        // entry for more. That entry has the same command in all three groups.
        if (!classes.items.empty())
            classes.AddSeparator();
        classes.Add(TitleCmd::MoreClasses, "更多的(&M)...");
    }
    TitleBar().PopupVQToolBarMenu(*this, button, menu);
}

// Takes the class for whichever of the two choices the section uses, the same split as in
// ClassChoice, and redraws once at the end.
void CVQView_BaseView::TakeClass(const VQTradeData_StockClassType& chosen)
{
    if (IsFundTableSection(m_section)) {
        TakeFundClass(chosen);
    } else {
        m_stockClass = chosen;
    }
    Present();
}

void CVQView_BaseView::TakeFundClass(const VQTradeData_StockClassType& chosen)
{
    m_fundClass = chosen;
    // The new filter replaces the old one whole, conditions the user set included. The fallback
    // name keeps systemClass filled even for a class without a name, and by that the title and the
    // menu recognise a system class.
    FundFilter filter{.systemClass = quotes::FindClassName(chosen).value_or("系统分类")};
    // The members are written down as codes at this moment; later changes to the class do not
    // reach the filter until it is chosen again. A member without a quote is skipped.
    for (const StockPosition member : quotes::GetClassKeys(chosen))
        if (const std::optional<stock_hq> quote = quotes::GetQuoteByIndex(member))
            filter.members.push_back(quote->code.str());
    m_fundFilter = std::move(filter);
}

void CVQView_BaseView::PopupReportTypeMenu()
{
    CMenu menu;
    // The command is FirstPeriod plus the place in kPeriodNames, so five commands in a row must
    // stay reserved, and the order of the names is the meaning of the saved reportPeriod.
    for (int period = 0; period < std::ssize(kPeriodNames); ++period)
        menu.Add(TitleCmd::FirstPeriod + period, kPeriodNames[period]).checked = period == m_choices.reportPeriod;
    TitleBar().PopupVQToolBarMenu(*this, TitleCmd::ReportType, menu);
}

void CVQView_BaseView::ChooseDate(int date)
{
    using namespace SectionNo;
    if (SectionPresenter::ListsByDate(m_section)) {
        // Choosing the date already shown ends here and spares a redraw.
        if (date == m_presenter.Picks().holderDate)
            return;
        m_presenter.Picks().holderDate = date;
        // The picked holder belongs to the list of the former date, so the pick is dropped with
        // it.
        m_presenter.Picks().holder.clear();
    } else {
        if (date == m_presenter.Picks().reportDate)
            return;
        m_presenter.Picks().reportDate = date;
    }
    Present();
}

void CVQView_BaseView::ChooseHolderList(bool circulating)
{
    m_choices.holderList = circulating ? 1 : 0;
    // The other list has dates of its own, and its own holders.
    m_presenter.Picks().holderDate = 0;
    m_presenter.Picks().holder.clear();
    SetDocumentModify();
    Present();
}

// Any value other than 0 counts as on and becomes 0. The document is marked modified, so the
// reference should be to a choice that is saved with it.
void CVQView_BaseView::ToggleChoice(std::int32_t& choice)
{
    choice = choice == 0 ? 1 : 0;
    SetDocumentModify();
    Present();
}

void CVQView_BaseView::ChoosePeriod(std::int32_t period)
{
    m_choices.reportPeriod = period;
    SetDocumentModify();
    Present();
}

void CVQView_BaseView::ChooseMoreClasses()
{
    if (const auto chosen = quotes::SelectClassTypeDialog(ClassChoice(), "选择类型", 0))
        TakeClass(*chosen);
}

void CVQView_BaseView::RunClassMenuCommand(UINT command)
{
    // The command is run for the shown security. Only when the result carries a chosen class does
    // the view take it and redraw.
    const quotes::VQLPARAM_STOCKCODE security = quotes::GetCodeInfo(m_security.code, m_security.market);
    const quotes::ClassMenuResult result = quotes::RunClassMenuCommand(command, std::vector{security});
    if (result.chosen)
        TakeClass(*result.chosen);
}

void CVQView_BaseView::ShowAllFunds()
{
    m_fundFilter = {};
    Present();
}

void CVQView_BaseView::ChooseSystemFunds()
{
    if (ChooseFundClass())
        Present();
}

void CVQView_BaseView::ChooseFunds()
{
    // The dialog is given the view's own filter, and the page is redrawn only when it reports
    // true.
    if (EditFundFilterDialog(this, m_fundFigures.companies, m_fundFilter))
        Present();
}

}  // namespace tt::profile
