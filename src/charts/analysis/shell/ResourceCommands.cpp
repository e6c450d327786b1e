// What the chart module does for other plug-ins.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartResource.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/api/FieldText.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/SettingsFile.h"
#include "charts/analysis/shell/ToolBoxes.h"
#include "charts/analysis/shell/documents/DocumentMenus.h"
#include "charts/analysis/shell/documents/MonitorDocument.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/wizard/KeyCommandView.h"
#include "frameworkapi/framework/Document.h"
#include "quotes/hub/api/QuoteFieldNames.h"

namespace tt::charts {
namespace {

using chartkernel::CVQPLXBaseChart;
using chartkernel::VQEZPROGRAM_LIST;

constexpr std::string_view kAlarmDocuments = "动态报警";
constexpr int kMonitorMenuIds = 41800, kAlarmMenuIds = 41700, kInvestmentIdOffset = 1300;

CommandHandler FlagSetter(std::uint32_t mask)
{
    // A wParam other than 0 sets the mask's bits and 0 clears them, leaving the rest alone: flags
    // 5 with mask 4 and wParam 0 become 1. The mask is copied, as the handler outlives this call.
    return [mask](const ResourceCommand& command) {
        std::uint32_t& flags = ModuleState().flags;
        flags = command.wParam ? flags | mask : flags & ~mask;
        return 0;
    };
}

// Brings a security into a chart view with the given command, and does nothing if the security is
// unknown or no view can be had.
void ChangeVQPLXChartTo(UINT command, std::string_view code, std::string_view market, int date = 0)
{
    quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo(code, market);
    // The security is tested first, so an unknown code does not open a chart document.
    ChartScreen* view = stock.position == kNoPosition || stock.code.empty() ? nullptr : FindActiveChart(true);
    if (!view)
        return;
    // For this command the position field carries the date. It may be overwritten only here, after
    // the test for kNoPosition above.
    if (command == ViewCmd::ShowStockOnDate)
        stock.position = date;
    // The intraday command takes no security, so the view is given the security first and switched
    // afterwards. The other commands carry it themselves.
    if (command == Screen::Intraday)
        view->OnVQProcessor(ViewCmd::ShowStock, &stock);
    view->OnVQProcessor(command, command == Screen::Intraday ? CommandValue() : &stock);
    // ShowQuietly changes the chart but leaves the present view active.
    if (command != ViewCmd::ShowQuietly)
        ActiveVQView(*view);
}

auto ShowWith(UINT command)
{
    // A wrapper with two parameters, since a default argument is lost when a function is bound as
    // an object; the date is thus 0. ShowStockOnDate is bound directly and gets its date from the
    // caller.
    return [command](std::string_view code, std::string_view market) { ChangeVQPLXChartTo(command, code, market); };
}

auto DocumentSetter(std::string_view type, int idOffset = 0)
{
    // Captures just a view of the type, so the text must outlive the handler; the types passed in
    // this file are literals or constants.
    return [=](int id, std::string_view name) { return SetResource(type, id, idOffset, name); };
}

// Sends an indicator to the active chart, opening one if there is none.
void ShowIndicator(const VQEZPROGRAM_LIST& entry)
{
    ChartScreen* view = FindActiveChart(true);
    if (!view)
        return;
    const UINT screen = view->GetScreenState().screen;
    // Screens other than K-line and intraday are switched to K-line first, so that the main window
    // fetched below is the one of the new screen.
    if (screen != Screen::KLine && screen != Screen::Intraday)
        view->OnVQProcessor(Screen::KLine, {});
    if (CVQWnd* chart = view->GetMainVQWnd())
        chart->OnVQProcessor(chartkernel::EntryCmd::ShowIndicator, &entry);
}

std::vector<VQEZPROGRAM_LIST> LineClassEntries(int lineClass, bool groupedOnly)
{
    const chartkernel::LineClassList list = CVQPLXBaseChart::Instance().GetLineClassList(lineClass);
    std::vector<VQEZPROGRAM_LIST> entries;
    std::ranges::copy_if(list.entries, std::back_inserter(entries), [&](const VQEZPROGRAM_LIST& entry) {
        // With groupedOnly, an entry needs a group name and must also be held by the list; without
        // it the entries are copied unfiltered.
        return !groupedOnly || (!entry.group.empty() && list.Holds(entry));
    });
    return entries;
}

// Translates the field table of a list kind into the plain descriptions that other plug-ins
// receive, in the table's order; the unit stays empty.
std::vector<BaseDataFieldDefine> DescribeFields(int listKind)
{
    std::vector<BaseDataFieldDefine> fields;
    for (const VQPRICEFIELD_ITEM& field : GetPriceFieldTable(listKind)) {
        fields.push_back({.width = static_cast<std::uint8_t>(field.width),
                          .format = static_cast<std::int8_t>(field.format),
                          .group = static_cast<std::int32_t>(field.group),
                          .id = field.id,
                          .name = field.name,
                          .unit = {}});
    }
    return fields;
}

std::vector<BaseDataGradeDefine> DescribeGroups(int listKind)
{
    std::vector<BaseDataGradeDefine> groups;
    for (const VQPRICEFIELD_GROUP& group : GetFieldGroupTable(listKind)) {
        // Groups without a name are left out, so a place in the result need not equal the group's
        // number, which is therefore passed along.
        if (!group.name.empty())
            groups.push_back({static_cast<std::uint8_t>(group.group), group.name, static_cast<int>(group.group)});
    }
    return groups;
}

std::optional<std::string> TextOfField(int field, const stock_hq& quote)
{
    // An unknown field gives no value, which a caller can tell from a known field whose text is
    // empty.
    if (!FindField(field))
        return std::nullopt;
    return FormatPriceField(field, quote, quote.market == "HK" ? UnitMode::Abbreviated : UnitMode::Plain).text;
}

CommandValue NotifyChartViews(const ResourceCommand&)
{
    SendMessageToAllVQDocumentView(kChartDocuments, ViewCmd::MarketsReady);
    return 0;
}

CommandValue RepaintMonitors(const ResourceCommand&)
{
    // The cast is unchecked: it relies on documents of the type kMonitorDocuments being of this
    // class.
    for (CVQDocument* document : GetVQDocuments(kMonitorDocuments))
        static_cast<CPimDataMonitorStatus*>(document)->Resubscribe();
    return 0;
}

CommandValue TakeUpCodeTables(const ResourceCommand&)
{
    // The marks' positions point into the code tables, so they are looked up again once those have
    // changed; otherwise a level could show at another security.
    ModuleState().attention.LocaleStockEyeRecord();
    ReadStockSaveDataFlag();
    return 0;
}

}  // namespace

void CVQPLXChart::ServeCommands()
{
    // Maps command numbers to handlers, and ResourceData looks them up here. The first entries
    // work on the raw command, while Serve pairs a typed command with a function that takes its
    // arguments. The constructor calls this, so handlers may capture this: they sit in a map that
    // belongs to the same object.
    m_handlers = {
        {CHART_SET_FLAG_MASK, FlagSetter(ChartModuleState::kCompactMenus)},
        {CHART_SET_FLAG_1, FlagSetter(1)},
        {CHART_SET_FLAG_2, FlagSetter(2)},
        {CHART_SET_FLAG_4, FlagSetter(4)},
        {CHART_REPAINT_MONITORS, RepaintMonitors},
        {CHART_NOTIFY_CHART_VIEWS, NotifyChartViews},
        {CHART_LOCALE_STOCK_EYE, TakeUpCodeTables},
        {chartkernel::BASECHART_SELECT_KCHARTLINE,
         [](const ResourceCommand& command) { return CVQPLXBaseChart::Instance().ResourceData(command); }},

        // The screens
        KeyChar.Serve(StartKeyboardWizard),
        ClearKeyTip.Serve([] { ModuleState().keyTables.ClearKeyTip(); }),
        ChangeChartTo.Serve(std::bind_front(ChangeVQPLXChartTo, ViewCmd::ShowStockOnDate)),
        ShowIntradayChart.Serve(ShowWith(Screen::Intraday)),
        ShowInList.Serve(ShowWith(ViewCmd::ShowInList)),
        ShowInChart.Serve(ShowWith(ViewCmd::ShowInChart)),
        ShowQuietly.Serve(ShowWith(ViewCmd::ShowQuietly)),
        SendToActiveChart.Serve(ShowIndicator),
        CreateKChart.Serve(
            [](int id, CVQMiniDockCtrl& dock) { return chartkernel::CVQWndPLXBaseChart::CreateKChart(id, dock); }),
        ParkQuote.Serve([this](const stock_hq* quote, HWND owner) {
            // Keeps a copy, so the caller's quote may go away. Null or a quote without a code
            // empties the place.
            m_parkedQuote = quote && !quote->code.empty() ? std::optional(*quote) : std::nullopt;
            m_parkedOwner = owner;
        }),
        GetParkedQuote.Serve([this] {
            // Points into m_parkedQuote, so the pointer holds only until the next ParkQuote or
            // until the user's document closes. With nothing parked, the owner is not passed on
            // either.
            return m_parkedQuote ? ParkedQuote{&*m_parkedQuote, m_parkedOwner} : ParkedQuote{};
        }),

        // Fields and indicators
        FormatFieldText.Serve(TextOfField),
        quotes::GetPriceFieldTable.Serve(DescribeFields),
        quotes::GetFieldGroupTable.Serve(DescribeGroups),
        GetIndexCodeMap.Serve(IndexCodeMap),
        FillFieldTree.Serve(
            [](CTreeCtrl& tree, int field, bool limited) { FillFieldTreeItems(tree, ~0u, field, limited); }),
        FillFieldTreeSelect.Serve([](CTreeCtrl& tree, std::uint32_t groups) { FillFieldTreeItems(tree, groups); }),
        FillLineTree.Serve(
            [](CTreeCtrl& tree, int classes) { CVQPLXBaseChart::Instance().FillLineClassTree(tree, true, classes); }),
        GetLineClass.Serve(LineClassEntries),
        RefreshFieldTree.Serve(RefillFieldToolBoxes),
        LineChanged.Serve([] { CVQPLXBaseChart::Instance().OnLineListImported(); }),
        LinesImported.Serve([] {
            // The line list is brought up to date before the tool boxes are refilled; LineChanged
            // does the first step alone.
            CVQPLXBaseChart::Instance().OnLineListImported();
            RefillFieldToolBoxes();
        }),

        // Attention marks and the user's documents
        quotes::GetPriceTableSet.Serve([](winInformation&, int) { ModuleState().attention.Subscribe(); }),
        CreateStockEyeMenu.Serve(std::bind_front(&AttentionMarks::CreateStockEyeMenu, &ModuleState().attention)),
        CreateAddSelfCodeMenu.Serve(AppendSelfCodeLists),
        AddStocksToSelfCode.Serve(AddToSelfCodeList),
        SetSelfCode.Serve(EditSelfCodeList),
        CreateMonitorMenu.Serve(
            [](CMenu& menu) { return CreateResourceSetMenu(menu, kMonitorDocuments, kMonitorMenuIds); }),
        CreateAlarmMenu.Serve([](CMenu& menu) { return CreateResourceSetMenu(menu, kAlarmDocuments, kAlarmMenuIds); }),
        SetInvestment.Serve(DocumentSetter("投资品种", kInvestmentIdOffset)),
        SetMonitor.Serve(DocumentSetter(kMonitorDocuments)),
        SetAlarm.Serve(DocumentSetter(kAlarmDocuments)),
        SetOwnIndex.Serve(DocumentSetter("自定义指数")),
    };
}

}  // namespace tt::charts
