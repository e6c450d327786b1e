// Carries the commands of the main menus to the active analysis view.

#include "base/Paths.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/SystemClasses.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/shell/menus/MainMenus.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/shell/menus/MenuParts.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/landingpage/api/StartPage.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

using Record = APPMENUCOMMAND_HQ;

constexpr std::string_view kStyleFilter = "分析画面风格(*.aim)|*.aim";
/// Where the ranges of the menus' commands begin.
constexpr UINT kFirstQuoteCommand = 0x200000, kFirstKLineCommand = 0x2007D0, kEndOfFieldCommands = 0x202AF8;

// Gives the class of securities that a ranking command lists, or nothing if the command is no
// ranking. The arrays are in the order of the commands, so the place in an array is the distance
// from the first command of its block.
std::optional<VQTradeData_StockClassType> RankedClassOf(UINT command)
{
    using namespace SystemClass;
    constexpr int kOfOneExchange[] = {AShares, BShares, GovernmentBonds, Funds};
    constexpr int kOfBoth[] = {OpenFunds, All,     AShares,         BShares,        Shares,
                               Funds,     Indexes, GovernmentBonds, CorporateBonds, Convertibles};
    // The subtraction is unsigned: a command below the first wraps round to a huge number, so this
    // one comparison checks both ends of the block. `RankShenzhenFirst` + 1 gives place 1, the B
    // shares of Shenzhen, whereas `RankOpenFunds` + 2 further down gives the A shares of both
    // exchanges.
    if (const UINT place = command - MenuCmd::RankShenzhenFirst; place < std::size(kOfOneExchange))
        return System(kOfOneExchange[place], kShenzhen);
    if (const UINT place = command - MenuCmd::RankShanghaiFirst; place < std::size(kOfOneExchange))
        return System(kOfOneExchange[place], kShanghai);
    if (const UINT place = command - MenuCmd::RankOpenFunds; place < std::size(kOfBoth))
        return System(kOfBoth[place]);
    return command == MenuCmd::RankSmallBoard ? std::optional(System(SmallBoard)) : std::nullopt;
}

Record TranslateQuoteCommand(UINT command, const ScreenState& state)
{
    switch (command) {
    case MenuCmd::QuoteList: return {true, Screen::QuoteList};
    case MenuCmd::PastDayList: return {true, Screen::PastDayList};
    // The target here is the menu command itself and not a `Screen` value.
    // TranslateRealChartCommand and TranslateKChartCommand do likewise with their `Grid`.
    case MenuCmd::HotLists: return {true, MenuCmd::HotLists};
    case MenuCmd::MultiList: return {true, Screen::MultiList};
    case MenuCmd::StarChart: return {true, Screen::StarChart};
    }
    if (const auto ranked = RankedClassOf(command))
        return {.valid = true, .target = Screen::QuoteList, .classType = ranked, .sortField = Field::ChangePercent};

    // A list that already shows a class stays in place and takes the command itself; from
    // elsewhere the quote list is opened. The range test needs the `Screen` values from
    // `QuoteList` to `PastDayList` to stay together and in order.
    const bool showsClass = (state.screen >= Screen::QuoteList && state.screen <= Screen::PastDayList) ||
                            (state.screen == Screen::Grid && state.gridKind == Record::HotLists);
    const bool choosesMarkets = command >= MenuCmd::FirstMarket && command <= MenuCmd::AllMarkets;
    // Commands that choose no market go out with `valid` false but with a target, and that is
    // enough for DoViewCommand to pass them on.
    return {choosesMarkets, showsClass ? state.screen : UINT{Screen::QuoteList}};
}

// Commands with a fixed view come first, then the indexes of the menu, which carry their security
// along. What remains is a setting for the present screen and is returned with `valid` false.
Record TranslateRealChartCommand(UINT command, const ScreenState& state)
{
    using namespace IntradayMenuCmd;
    switch (command) {
    case Minutes: return {true, Screen::Intraday, Record::Minutes};
    case Ticks: return {true, Screen::Intraday, Record::Ticks};
    case Trades: return {true, Screen::Intraday, Record::Trades};
    case BigTrades: return {true, Screen::Intraday, Record::BigTrades};
    case PriceVolume: return {true, Screen::Intraday, Record::PriceVolume};
    case Grid: return {true, Grid, Record::IntradayCharts};
    }
    if (const auto index = IndexOfCommand(command))
        return {.valid = true, .target = Screen::Intraday, .security = *index};
    // The sizes from `Grid2x2` up to, but not including, `RollOff` go to the grid if it is on
    // screen. Elsewhere the same commands are aimed at the intraday chart.
    const bool sizesGrid = state.screen == Screen::Grid && command >= Grid2x2 && command < RollOff;
    return {false, sizesGrid ? Screen::Grid : Screen::Intraday};
}

Record TranslateKChartCommand(UINT command, const ScreenState& state)
{
    using namespace KLineMenuCmd;
    if (command == Grid)
        return {true, Grid, Record::KLineCharts};
    // These two ranges need a K-line chart to work on, so they lead to that screen from wherever
    // the user is. Other settings, returned below, stay on the grid if it holds K-line charts.
    if (command == Chart || (command >= Board && command <= DataAnalysis) ||
        (command >= DrawingToolBar && command <= LastTool))
        return {true, Screen::KLine};
    const bool onGrid = state.screen == Screen::Grid && state.gridKind == Record::KLineCharts;
    return {false, onGrid ? Screen::Grid : Screen::KLine};
}

void EditMinutePeriods()
{
    if (!quotes::EditMinuteOptions())
        return;
    // FoldMinutePeriods names its folders from this copy, so it has to be renewed after an edit,
    // and before the field tables are rebuilt. If the dialog reports no change, both are left
    // alone.
    ModuleState().minuteOptions = quotes::GetMinuteOptions();
    RebuildFieldTables();
}

// False means that no file was chosen or that the saving failed. LoadScreenStyle relies on this to
// keep the present style in both cases.
bool SaveScreenStyle(ChartScreen& view)
{
    const CVQDocument* document = view.GetVQDocument();
    const auto file =
        ChooseFileToSave(&view, kStyleFilter, PathFromText((document ? document->GetFileName() : "") + ".aim"));
    return file && view.SaveSchemeData(*file);
}

void LoadScreenStyle(ChartScreen& view, const Path& file)
{
    constexpr int kReplace = IDCUSTOM, kSaveFirst = IDCUSTOM + 1;
    const int answer =
        VQMessageBox(&view,
                     "是否确信改变当前分析画面风格?(Y/N)\n\n"
                     "　如果选择“是”，你当前的分析画面风格将改变为所选定的风格，\n"
                     "　　　　　　　　　现在的画面风格将丢失。\n\n"
                     "　如果选择“保存”，就会先将当前画面保存后才改变为所选定的风格",
                     "改变分析画面风格", MB_YESNO | MB_ICONINFORMATION, {"是(&Y)", "保存(&S)", "否(&N)"});
    // The buttons answer in their order: the first gives `IDCUSTOM`, the second `IDCUSTOM` + 1.
    // With the second, the new style is read after a successful save, so cancelling the file
    // dialog also cancels the change.
    if (answer == kReplace || (answer == kSaveFirst && SaveScreenStyle(view)))
        view.ReadSchemeData(file);
}

void DoViewCommand(ChartScreen& view, UINT command)
{
    if (command == MenuCmd::SaveStyle) {
        SaveScreenStyle(view);
    } else if (command == MenuCmd::LoadStyle) {
        if (const auto file = ChooseFileToOpen(&view, kStyleFilter))
            LoadScreenStyle(view, *file);
    } else if (command >= startpage::kFirstScreenStyle && command <= startpage::kLastScreenStyle) {
        // An empty name means that no file is stored for this command, which then does nothing.
        if (const std::string stored = startpage::GetScreenStyleFile(command); !stored.empty())
            LoadScreenStyle(view, DataPath(stored));
    } else if (const Record record = TranslateAppCommand(command, view.GetScreenState()); record.target != 0) {
        // The test of `target` drops commands that TranslateAppCommand does not know, as it
        // returns an empty record for them. `valid` is not looked at here but goes to the view
        // within the record.
        view.SetAppCommand(record, command);
    }
}

}  // namespace

// The order of the tests matters, because the ranges overlap: the K-line commands from 0x2007D0 to
// below 0x201388 also lie within the quote range that begins at 0x200000. Tested first, the quote
// range would swallow them.
APPMENUCOMMAND_HQ TranslateAppCommand(UINT command, const ScreenState& state)
{
    if (command >= IntradayMenuCmd::Minutes && command < kFirstKLineCommand)
        return TranslateRealChartCommand(command, state);
    if (command >= kFirstKLineCommand && command < FieldCmd::Replace)
        return TranslateKChartCommand(command, state);
    // The range ends right after the last field command: `StarX` + `More` is 0x202710 + 999 =
    // 0x202AF7, one below `kEndOfFieldCommands`. A new base in `FieldCmd` beyond that would need a
    // higher end.
    if (quotes::IsClassMenuCommand(command) || (command >= kFirstQuoteCommand && command < kEndOfFieldCommands))
        return TranslateQuoteCommand(command, state);
    return {};
}

// Commands that open a dialog or a view of their own are taken first, as they need no chart.
// `Playback` has to be caught here, since TranslateRealChartCommand has no case for it. The rest
// goes to the active chart, which is brought forward before it gets the command; without a chart
// the command is dropped.
void DoAppStudioCommand(UINT command)
{
    if (command == MenuCmd::MinuteOptions) {
        EditMinutePeriods();
    } else if (command == IntradayMenuCmd::Playback) {
        ActiveVQView(kPlaybackViewId);
    } else if (command == MenuCmd::BlockInformation) {
        ActiveVQView(quotes::kBlockInfoViewId);
    } else if (command == MenuCmd::IndexManager) {
        ActiveVQView(quotes::kIndexManagerViewId);
    } else if (ChartScreen* view = FindActiveChart(true)) {
        ActiveVQView(*view);
        DoViewCommand(*view, command);
    }
}

}  // namespace tt::charts
