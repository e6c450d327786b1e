// The chart module's resource, menus and keyboard wizard, against the practice market.

#include "base/Files.h"
#include "base/Paths.h"
#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/ChartDialogs.h"
#include "charts/analysis/api/ChartWinLink.h"
#include "charts/analysis/api/IntradaySettings.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/SystemClasses.h"
#include "charts/analysis/shell/documents/MonitorDocument.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/shell/menus/MainMenus.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/wizard/EditStockCode.h"
#include "charts/analysis/wizard/KeyCommandView.h"
#include "charts/analysis/wizard/KeyCommandWnd.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

/// Notes what the wizard sends.
class Target : public CVQView {
public:
    // The arguments arrive as pointers, so their contents are copied for the test to read after
    // the call. Every command is reported as handled.
    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command == ViewCmd::ShowStock)
            code = argument.As<const quotes::VQLPARAM_STOCKCODE*>()->code;
        else if (command == ViewCmd::SortClass)
            row = *argument.As<const VQKeyTipMatchStruct*>();
        return true;
    }

    std::string code;
    VQKeyTipMatchStruct row;
};

// The resource is asked again at each call, so a changed setting shows in the next menu. The menu
// returned is a temporary: an item found in it has to be read in the same statement, or the menu
// kept in a variable.
CMenu MenuNamed(std::string_view name)
{
    CMenu menu;
    GetResourceClass(kResourceName)->GetResourceAppStudioMenu(name, menu);
    return menu;
}

class Shell : public test::UiTest {
protected:
    void SetUp() override { WaitForQuotes(); }

    // Also needed after a restart, when the quotes have to arrive anew. A failed wait leaves only
    // this function: from SetUp the test body is then skipped, but a test that calls it directly
    // runs on.
    void WaitForQuotes()
    {
        ASSERT_TRUE(
            WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH") && quotes::GetQuoteByCode("000001", "SZ"); }));
    }

    // Compares the code alone, so a security of the same code in another market would count as
    // found.
    static bool Finds(std::string_view typed, std::string_view code, const SearchOptions& options = {})
    {
        return std::ranges::any_of(SearchKeys(typed, options, {}), [&](const auto& line) { return line.key == code; });
    }

    // The chart module is loaded as the terminal's own plugin beside the quote service, so its
    // resource answers by name as it does in the program.
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(Shell, FindsSecuritiesByCodeMarketAndInitials)
{
    // The initials are taken from the quote service, so the test holds whatever name the market
    // gives this security.
    const std::string initials = quotes::SearchHistoryCode("600000", "SH")->initials.str();
    for (const std::string& typed : {std::string("6000"), std::string("sh600000"), initials, ToUpper(initials)})
        EXPECT_TRUE(Finds(typed, "600000")) << typed;
    // The last digits are enough: 001 ends 000001, and 9901 ends 399001.
    EXPECT_TRUE(Finds("001", "000001"));
    EXPECT_TRUE(Finds("9901", "399001"));
    // A market prefix narrows the search, so the right digits behind the wrong market find
    // nothing.
    EXPECT_FALSE(Finds("sz600000", "600000"));
    // A leading dot asks for functions such as rankings, and not for securities.
    EXPECT_FALSE(Finds(".600", "600000"));
    EXPECT_FALSE(Finds("600", "600000", {.hongKongOnly = true}));
    EXPECT_FALSE(Finds("600", "600000", {.excludeTypes = 0x7010}));
    EXPECT_FALSE(Finds("", "600000", {.codePrefixes = "00|30"}));
}

class HongKongShell : public test::UiTest {
protected:
    test::LiveTerminal terminal{
        *this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL, .markets = "SZ2;SH2;HK2;"}};
};

// Rates, metals and depositary shares lie in Hong Kong's financial market, its futures in a market of their own.
TEST_F(HongKongShell, FindsTheDesksLetterCodesByTheirEnglishNames)
{
    // One security from each of the two markets has to be there, because they may fill at
    // different times.
    ASSERT_TRUE(WaitUntil(
        [] { return quotes::GetQuoteByCode("XAUUSD", "KF") && quotes::GetQuoteByCode("00001", "HK"); }, 20000));
    const auto finds = [](std::string_view typed, std::string_view code, const SearchOptions& options) {
        return std::ranges::any_of(SearchKeys(typed, options, {}), [&](const auto& line) { return line.key == code; });
    };
    // The restriction to Hong Kong must not lose these codes, although they lie outside the market
    // of its shares.
    for (const SearchOptions& options : {SearchOptions{}, SearchOptions{.hongKongOnly = true}}) {
        EXPECT_TRUE(finds("XAUUSD", "XAUUSD", options)) << options.hongKongOnly;
        EXPECT_TRUE(finds("eurusd", "EURUSD", options)) << options.hongKongOnly;
        EXPECT_TRUE(finds("HKDC", "HKDCNY", options)) << options.hongKongOnly;
        EXPECT_TRUE(finds("ADR", "ADR001", options)) << options.hongKongOnly;
    }
}

// As the futures ticket's code box asks: contracts of today, of the futures' type, by their products' prefixes.
TEST_F(Shell, FindsShanghaisFuturesByTheLettersOfTheirCodes)
{
    // Which contracts are quoted is up to the market, so the code is looked up and not written
    // here. If several begin with cu, the last one is taken.
    std::string copper;
    ASSERT_TRUE(WaitUntil([&] {
        for (const VQStockCode_Packet& record : quotes::GetDynCodes(Market::SHF))
            if (record.code.view().starts_with("cu"))
                copper = record.code.str();
        return !copper.empty();
    })) << "the practice market quotes no copper";
    const SearchOptions ticket{
        .todayOnly = true, .includeTypes = SecurityType::IndexFuture, .codePrefixes = "IF|IH|IC|if|cu|al|au|rb"};
    // From the two letters in either case, through the letters and one digit, up to the whole
    // code.
    for (const std::string& typed : {std::string("cu"), std::string("CU"), copper.substr(0, 3), copper}) {
        EXPECT_TRUE(Finds(typed, copper, ticket)) << typed;
        EXPECT_TRUE(Finds(typed, copper)) << typed << ", wherever a code is typed";
    }
    // The prefix al is among those the ticket allows, so it is the typed text that keeps copper
    // out.
    EXPECT_FALSE(Finds("al", copper, ticket));
}

TEST_F(Shell, TheWizardSendsItsChoiceToTheViewThatWasTypedIn)
{
    constexpr int kViewId = 7000;
    LoadDockView({kViewId, "目标", RuntimeClassOf<Target>(), DockPlace::Tab});
    auto& target = static_cast<Target&>(*ActiveVQView(kViewId));
    // The first character is typed into the view and opens the wizard. Messages are pumped before
    // the rest is typed, so that the rest goes to the wizard, which has the focus by then. Return
    // sends the choice and must hide the wizard again.
    const auto enter = [&](char first, std::string_view rest) {
        KeyChar(first);
        Pump();
        Type(rest);
        EXPECT_TRUE(FindVQView(kKeyboardViewId)->IsWindowVisible());
        Press(VK_RETURN);
        EXPECT_FALSE(FindVQView(kKeyboardViewId)->IsWindowVisible());
    };

    enter('6', "00000");
    EXPECT_EQ(target.code, "600000");
    // The dot leads to a function instead of a security: key 87 arrives as a class to be sorted,
    // with its field, and not as a code.
    enter('.', "87");
    EXPECT_EQ(target.row.classType, SystemClass::System(SystemClass::Indexes));
    EXPECT_EQ(target.row.order.field, Field::ChangePercent);
}

TEST_F(Shell, TheWizardsKeysAreInItsKeyListAndMoveAndLeaveIt)
{
    constexpr int kViewId = 7000;
    LoadDockView({kViewId, "目标", RuntimeClassOf<Target>(), DockPlace::Tab});
    ActiveVQView(kViewId);
    KeyChar('6');
    Pump();
    Type("00");
    // The wizard is found as the window with the focus, which also proves that typing moved the
    // focus there.
    auto* wizard = dynamic_cast<CVQWndKeyCommand*>(CWnd::GetFocus());
    ASSERT_TRUE(wizard);
    // With a single line, the first and the last would be the same and the keys below would prove
    // nothing.
    ASSERT_GT(wizard->GetLineCount(), 1);
    const auto keys = wizard->GetKeyDescriptions();
    // A command missing from the key list gives an empty text, so the comparison fails instead of
    // reading behind the end.
    const auto textOf = [&](UINT command) {
        const auto key = std::ranges::find(keys, command, &KeyDescription::command);
        return key == keys.end() ? std::string() : key->text;
    };
    EXPECT_EQ(textOf(ListCommand::Home), "到表头");
    EXPECT_EQ(textOf(ListCommand::End), "到表尾");
    EXPECT_EQ(textOf(ListCommand::Enter), "选定");

    Press(VK_END);
    EXPECT_EQ(wizard->GetCursorLine(), wizard->GetLineCount() - 1);
    Press(VK_HOME);
    EXPECT_EQ(wizard->GetCursorLine(), 0);
    Press(VK_ESCAPE);
    EXPECT_FALSE(FindVQView(kKeyboardViewId)->IsWindowVisible());
}

TEST_F(Shell, AWizardKeyTooLongForItsColumnIsWrittenSmallerAndWhole)
{
    constexpr int kViewId = 7000;
    LoadDockView({kViewId, "目标", RuntimeClassOf<Target>(), DockPlace::Tab});
    ActiveVQView(kViewId);
    KeyChar('.');
    Pump();
    // Only the start of the key is typed; the line found must still show the key to its end.
    Type("60fzc");
    const CWnd& wizard = *FindVQView(kKeyboardViewId);
    const auto shown = FindText(wizard, ".60fzcjeph");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, ".60fzcjeph");
    // A gap, or the key reads as the start of its function: ".60fzcjeph60分钟成交额排行".
    const auto function = FindText(wizard, "60分钟成交额排行");
    ASSERT_TRUE(function);
    // The key keeps the margin of its own column and the function that of its column: two and three pixels.
    EXPECT_GE(function->rect.left - shown->rect.right, 2 + 3);
    Press(VK_ESCAPE);
}

TEST_F(Shell, TheCodeBoxTakesTheSuggestion)
{
    const auto box =
        CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(kStockCodeEditTemplate), Host(), 0, {0, 0, 120, 24});
    // The reference is into the window that box owns, so box has to live as long as edit is used.
    // The cast throws if the template creates another class.
    auto& edit = dynamic_cast<CVQEditStockCode&>(*box);
    edit.Show();
    edit.SetFocus();
    // One digit short of a code, so the drop-down has something to complete.
    Type("sh60000");
    ASSERT_TRUE(edit.DropDown().IsWindowVisible());
    Press(VK_RETURN);
    EXPECT_FALSE(edit.DropDown().IsWindowVisible());
    // The market prefix is gone from the text; the market is kept with the current code instead.
    EXPECT_EQ(edit.GetWindowText(), "600000");
    EXPECT_EQ(edit.GetCurrentStockCode()->market, "SH");
}

TEST_F(Shell, MarksAndSettingsSurviveARestart)
{
    CMenu menu;
    ASSERT_TRUE(CreateStockEyeMenu("600000", "SH", menu));
    // The second item of the menu sets mark 2, the value looked for after the restart.
    std::next(menu.items.begin())->action();
    ModuleState().minuteOptions.minutes[1] = 3;

    terminal.Restart();
    WaitForQuotes();
    // The position is looked up again in the restarted terminal and not carried over from before.
    const StockPosition position = quotes::GetQuoteByCode("600000", "SH")->position;
    EXPECT_TRUE(WaitUntil([&] { return ModuleState().attention.GetStockEyeInfo(position, ListKind::Today) == 2; }));
    // Written through the module's state and read back from the quote service, so this also shows
    // that the loaded setting reaches the service.
    EXPECT_EQ(quotes::GetMinuteOptions().minutes[1], 3);
}

TEST_F(Shell, MenusOfferFieldsWithTheirPeriodsAndTranslateCommands)
{
    // A field's sort command is this base plus the field's id. Where a field has several periods,
    // they follow one another: DaysChange + 1 is the change over 10 days.
    constexpr UINT kSort = FieldCmd::Sort;
    CMenu quoteMenu = MenuNamed("报价");
    ASSERT_TRUE(quoteMenu.Find(kSort + Field::PastHigh));
    EXPECT_EQ(quoteMenu.Find(kSort + Field::PastHigh)->text, "前5日最高");
    EXPECT_EQ(quoteMenu.Find(kSort + Field::DaysChange + 1)->text, "10日涨幅");
    // The row number is a column, but nothing to sort by, so it has no entry.
    EXPECT_FALSE(quoteMenu.Find(kSort + Field::RowNumber));
    EXPECT_EQ(MenuNamed("分析").Find(0x2008A3)->text, "直线");
    EXPECT_FALSE(MenuNamed("走势").Find(IntradayMenuCmd::Grid2x2)->enabled);
    // The common indexes: "上证指数" is listed, "深沪综指" is not in this market.
    EXPECT_TRUE(MenuNamed("走势").Find(IntradayMenuCmd::FirstIndex + 6)->enabled);
    EXPECT_FALSE(MenuNamed("走势").Find(IntradayMenuCmd::FirstIndex + 12)->enabled);

    // A ranking asked for from the intraday screen leads to the quote list, while the star chart
    // sorts in place and stays the target.
    const auto ranking = TranslateAppCommand(MenuCmd::RankIndexes, {Screen::Intraday});
    EXPECT_EQ(ranking.target, Screen::QuoteList);
    EXPECT_EQ(ranking.classType, SystemClass::System(SystemClass::Indexes));
    EXPECT_EQ(TranslateAppCommand(MenuCmd::SortByRise, {Screen::StarChart}).target, Screen::StarChart);
    EXPECT_EQ(TranslateAppCommand(0x200466, {}).security.code, "999999");

    KeyTables tables;
    // Both tables are compared by their full size, so a key added or removed has to be counted
    // here as well.
    EXPECT_EQ(tables.GetKeyCommandFunctionList_FirstStep().size(), 76u);
    EXPECT_EQ(tables.GetKeyCommandFunctionList_CompatibleOperate().size(), 61u);
}

TEST_F(Shell, TheRightsMenuIsCalledAsItsEditionSaysAndOffersTheSameChoices)
{
    // The popup is found by a command inside it, since its caption is what changes between
    // editions. Without such a popup the result is an empty text.
    const auto rightsMenu = [] {
        CMenu analysis = MenuNamed("分析");
        const auto popup = std::ranges::find_if(analysis.items, [](MenuItem& item) {
            return item.isPopup && item.popup.Find(chartkernel::ChartCmd::ExRightsNone);
        });
        return popup == analysis.items.end() ? std::string() : popup->text;
    };
    EXPECT_EQ(rightsMenu(), "除权处理");
    SetSettingsValueBehind(kApplicationName, "OEMID", "0300000D");
    EXPECT_EQ(rightsMenu(), "价格还权");
    // Set back so that the other edition does not outlast this test.
    SetSettingsValueBehind(kApplicationName, "OEMID", "0");
}

TEST_F(Shell, AMonitorComesBackWithItsSecurities)
{
    // The answer is set up first, because the call that creates the document does not return until
    // its dialog is closed.
    AnswerModal([](CWnd& wizard) { static_cast<CVQDialog&>(wizard).Accept(); });
    auto* monitor = static_cast<CPimDataMonitorStatus*>(NewProjectVQDocument(kMonitorDocuments, "监视"));
    ASSERT_TRUE(monitor);
    monitor->AddDroppedStock("10000001", "SH");

    terminal.Restart();
    const auto monitors = GetVQDocuments(kMonitorDocuments);
    // Checked before the first one is used: the monitor must come back, and only once.
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(static_cast<CPimDataMonitorStatus*>(monitors[0])->GetContent().stocks.at(0).code, "10000001");
}

TEST_F(Shell, PagingWrapsAroundAnOwnTable)
{
    winInformation list;
    CChartWinLink link;
    link.SetChartWinInformation(&list);
    // The middle code does not exist and has to be passed over.
    link.SetStockTable(std::vector{quotes::GetCodeInfo("600000", "SH"), quotes::GetCodeInfo("nothing", "SH"),
                                   quotes::GetCodeInfo("000001", "SZ")});
    stock_hq quote = *quotes::GetQuoteByCode("600000", "SH");
    // From 600000 to 000001 and back in the same direction: between them, the two steps pass the
    // missing code once and the end of the table once.
    link.StepStock(quote, true);
    EXPECT_EQ(quote.code, "000001");
    link.StepStock(quote, true);
    EXPECT_EQ(quote.code, "600000");
}

TEST_F(Shell, AHeaderSurvivesItsDialogAndItsFile)
{
    const VQPRICELIST_FIELDDEF original = NewPriceFieldDefine(0, ListKind::Today);
    VQPRICELIST_FIELDDEF header = original;
    AnswerModal([](CWnd& dialog) { static_cast<CVQDialog&>(dialog).Accept(); });
    // Accepted without a change, the dialog must hand back the columns it was given.
    ASSERT_TRUE(EditPriceFieldDef(&Host(), header, true));

    const Path file = DataPath("header.def");
    ASSERT_TRUE(ExportPriceFieldDef(file, header));
    const auto imported = ImportPriceFieldDef(file, original);
    ASSERT_TRUE(imported);
    // Only the ids and their order are compared, not the widths or other looks.
    EXPECT_TRUE(std::ranges::equal(imported->Columns(), original.Columns(), {}, &VQPRICELIST_FIELDSET::id,
                                   &VQPRICELIST_FIELDSET::id));
    // The file was written for header 0, and a header of another number does not take it.
    EXPECT_FALSE(ImportPriceFieldDef(file, NewPriceFieldDefine(1, ListKind::Today)));
}

TEST_F(Shell, TheBigTradeDefinitionReplacesUnusableThresholdsAndReadsWhatWasTyped)
{
    constexpr const char* kModes[] = {
        "成交量大于平均成交量的N倍:", "换手率大于(‰):", "成交量大于(手):", "成交金额大于(万元):"};
    // Kind 7 is no known mode, 0.001 and -5 are unusable thresholds, and 300 is a good one that
    // must survive.
    BigTradeDefinition definition{
        .kind = static_cast<BigTradeDefinition::Kind>(7), .timesAverage = 0.001f, .lots = 300, .amount = -5};
    AnswerModal([&](CWnd& shown) {
        auto& dialog = dynamic_cast<CVQDialog&>(shown);
        EXPECT_EQ(dialog.GetWindowText(), "大单定义");
        // A mode that the dialog does not know checks none of its choices.
        for (const char* mode : kModes) {
            const auto* choice = dynamic_cast<const CButton*>(dialog.FindControl(mode));
            ASSERT_TRUE(choice) << mode;
            EXPECT_FALSE(choice->GetCheck()) << mode;
        }
        // The replacement of 0.001 by 2 is already visible when the dialog opens, before anything
        // is confirmed.
        EXPECT_TRUE(Shows(shown, "2.00"));
        EXPECT_TRUE(Shows(shown, "300.00"));
        TypeFromField(shown, "成交量大于(手):", {"abc"});
        ClickText(shown, "确认");
    });
    ASSERT_TRUE(EditBigTradeDefinition(&Host(), definition));
    // No choice was checked, so confirming leaves the unknown kind as it was.
    EXPECT_EQ(+definition.kind, 7);
    EXPECT_FLOAT_EQ(definition.timesAverage, 2);
    EXPECT_FLOAT_EQ(definition.amount, 50);
    // Letters are refused as they are typed: the threshold stays.
    EXPECT_FLOAT_EQ(definition.lots, 300);

    // Cancelled, the replacements stay and nothing else is taken.
    definition.turnoverPerMille = 0;
    // The threshold of 0 is shown as 0.10. A mode is clicked before cancelling, so a dialog that
    // wrote its choice at once would change the kind and be noticed.
    AnswerModal([&](CWnd& shown) {
        EXPECT_TRUE(Shows(shown, "0.10"));
        ClickText(shown, "成交金额大于(万元):");
        ClickText(shown, "取消");
    });
    EXPECT_FALSE(EditBigTradeDefinition(&Host(), definition));
    // The caller's definition holds the replacement even though the function reports that nothing
    // was confirmed.
    EXPECT_FLOAT_EQ(definition.turnoverPerMille, 0.1f);
    EXPECT_EQ(+definition.kind, 7);
}

/// A formula store that knows one formula of columns.
struct OneColumnFormula : CVQResource {
    static constexpr GUID kSums{1, 2, 3, {4}};

    // The handlers keep no state, so they can be built anew for each command.
    CommandValue ResourceData(const ResourceCommand& command) override
    {
        using namespace formula::store;
        const std::map<std::uint32_t, CommandHandler> handlers = {
            ListFormulas.Serve([](Source source) {
                // Sources other than Column get an empty list, so the formula can turn up only
                // among the column formulas.
                return source == Source::Column ? std::vector{ProgramRecord{.id = kSums, .displayName = "合计"}}
                                                : std::vector<ProgramRecord>{};
            }),
            DescribeColumns.Serve([](const GUID&) {
                // One visible and one hidden column, so the dialog has to tell them apart.
                return std::optional(
                    ColumnsInfo{.columns = {{.caption = "总量"}, {.caption = "隐藏", .hidden = true}}});
            }),
        };
        return ServeCommand(handlers, command);
    }
};

TEST_F(Shell, AHeaderTakesTheColumnsThatAFormulaCalculates)
{
    // Registered before the dialog opens, since the dialog gets its formulas from the store of
    // this name.
    RegistVQExtResource({0, std::string(formula::store::kResourceName), "", RuntimeClassOf<OneColumnFormula>()});
    VQPRICELIST_FIELDDEF header = NewPriceFieldDefine(0, ListKind::Today);
    bool offered = false;
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "自定义栏目");
        // Looked up while the dialog is open, as its contents are gone once it has been accepted;
        // the result is checked afterwards.
        offered = Shows(dialog, "总量") && !Shows(dialog, "隐藏");
        static_cast<CVQDialog&>(dialog).Accept();
    });
    ASSERT_TRUE(EditPriceFieldDef(&Host(), header, true));
    EXPECT_TRUE(offered);
}

TEST_F(Shell, EachFieldTreeKeepsItsOwnItems)
{
    // Collects the text and column of each item that carries a program entry, walking down from
    // the root. Items without an entry are not listed, but their children are still visited. The
    // walk is a std::function because a lambda cannot call itself by name.
    const auto leaves = [](const CTreeCtrl& tree) {
        std::vector<std::pair<std::string, int>> all;
        const std::function<void(HTREEITEM)> walk = [&](HTREEITEM parent) {
            for (const HTREEITEM item : tree.GetChildren(parent)) {
                if (const auto* entry = tree.GetItemData<chartkernel::VQEZPROGRAM_LIST>(item))
                    all.emplace_back(tree.GetItemText(item), entry->column);
                walk(item);
            }
        };
        walk(0);
        return all;
    };
    CTreeCtrl first, second;
    first.Create(&Host());
    second.Create(&Host());
    FillFieldTreeItems(first, ~0u);
    const auto before = leaves(first);
    // Makes sure the comparison below is not one between two nearly empty trees.
    ASSERT_GT(before.size(), 20u);
    // Filling another tree, with other fields, leaves the first one's alone.
    FillFieldTreeItems(second, 1u, 0, true);
    FillFieldTreeItems(second, 2u, 0, true);
    EXPECT_EQ(leaves(first), before);
    // The second tree really got other items; otherwise the equality above would hold even if both
    // shared them.
    EXPECT_NE(leaves(second), before);
}

TEST_F(Shell, DeletingALabelGroupKeepsTheOthersNamesAndAUsableIndex)
{
    const auto names = [](const std::vector<LabelGroup>& groups) {
        std::vector<std::string> all;
        for (const LabelGroup& group : groups)
            all.push_back(group.name.str());
        return all;
    };
    // The answer to the confirmation is set up before the click, because the click brings up the
    // question and waits for it.
    const auto deleteShown = [this](CWnd& dialog) {
        AnswerBox(IDYES);
        ClickText(dialog, "删除分组");
        static_cast<CVQDialog&>(dialog).Accept();
    };
    // The first goes: the next one moves up under its own name.
    std::vector<LabelGroup> groups{{"甲"}, {"乙"}, {"丙"}};
    // The index says which group is selected as the dialog opens, and so which one the button
    // deletes.
    int current = 0;
    AnswerModal(deleteShown);
    ASSERT_TRUE(EditLabelGroups(&Host(), groups, current));
    EXPECT_EQ(names(groups), (std::vector<std::string>{"乙", "丙"}));
    EXPECT_EQ(current, 0);
    // The last goes: the index handed back stays within the groups.
    current = 1;
    AnswerModal(deleteShown);
    ASSERT_TRUE(EditLabelGroups(&Host(), groups, current));
    EXPECT_EQ(names(groups), (std::vector<std::string>{"乙"}));
    EXPECT_EQ(current, 0);
}

TEST_F(Shell, AnImportedHeaderCarriesNoAddressOrCatalogueIndex)
{
    VQPRICELIST_FIELDDEF header = NewPriceFieldDefine(0, ListKind::Today);
    // Every slot is filled, including those behind count, since the whole array goes through the
    // file.
    for (VQPRICELIST_FIELDSET& column : header.columns) {
        column.reserved = 0x12345678;
        column.catalogueIndex = 77;
    }
    // Far more than the header has columns, so it cannot be taken over as it is.
    header.lockedCount = 250;
    const Path file = DataPath("stale.def");
    ASSERT_TRUE(ExportPriceFieldDef(file, header));
    // The header passed as the base carries the same stale values, so zeros in the result cannot
    // have been copied from it.
    const auto imported = ImportPriceFieldDef(file, header);
    ASSERT_TRUE(imported);
    EXPECT_TRUE(std::ranges::all_of(imported->columns, [](const auto& column) { return column.reserved == 0; }));
    EXPECT_TRUE(std::ranges::all_of(imported->columns, [](const auto& column) { return column.catalogueIndex == 0; }));
    // At least one column stays outside the locked ones.
    EXPECT_LT(imported->lockedCount, imported->count);
}

}  // namespace
}  // namespace tt::charts
