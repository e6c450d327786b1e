/*
 * Drives the alarm windows as a user would and checks what they show, return and store. The tests
 * go from the price and period texts, through the modal dialogs and the alarm list, to the
 * settings pages, the two alarm bars and the server list. A modal dialog gets its clicks from a
 * callback that is handed over before DoModal starts, and its outcome is then read from the
 * dialog's record. Menus and message boxes are likewise answered in advance, while window painting
 * is let through with Pump before a text is looked for. Prices are integers in ten-thousandths
 * throughout, so 125000 stands for 12.5.
 */
#include "ServiceTest.h"
#include "base/Format.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "quotes/hub/alarms/AlarmBar.h"
#include "quotes/hub/alarms/AlarmDialogs.h"
#include "quotes/hub/alarms/AlarmDocument.h"
#include "quotes/hub/alarms/AlarmIcons.h"
#include "quotes/hub/alarms/ServerAlarmList.h"
#include "quotes/hub/api/BuyOrders.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "support/ui/ListingCodeBox.h"

namespace tt::quotes::alarms {
namespace {

using formula::store::FormulaChoice;

// The count matters to the two N periods alone: 3 turns NDays into "3日线" but leaves Day and
// Minute15 as they are. A count of -1 on Week puts a star before the name, and the period 99,
// which has no name of its own, falls back to the daily text.
TEST(AlarmDialogs, PeriodTextsAndPrices)
{
    const std::tuple<int, int, const char*> periods[] = {
        {Period::Day, 3, "日线"},           {Period::Minute15, 3, "15分钟"}, {Period::NDays, 3, "3日线"},
        {Period::NMinutes, 120, "120分钟"}, {Period::Week, -1, "*周线"},     {99, 0, "日线"},
    };
    for (const auto& [period, count, text] : periods)
        EXPECT_EQ(PeriodText(period, count), text) << period;

    // Reading a price cuts what lies beyond the fourth decimal: 12.34565 would be 123456.5
    // ten-thousandths and becomes 123456, not 123457. Text that is no number gives 0, so a caller
    // cannot tell it from a typed zero.
    const std::pair<const char*, std::int32_t> prices[] = {{"12.5", 125000}, {"12.34565", 123456}, {"abc", 0}};
    for (const auto& [text, price] : prices)
        EXPECT_EQ(PriceFromText(text), price) << text;
    EXPECT_EQ(PriceToText(125000), "12.5000");
}

// Cutting instead of rounding shows at 123456 with scale 2: 12.3456 would round to 12.35, but
// "12.34" is expected. A displayed price is therefore not above the real one when it is positive.
TEST(AlarmDialogs, PricesAreWrittenWithTheirDecimalsCut)
{
    struct Case {
        std::int32_t price;
        int scale;
        const char* text;
    };
    // The sign belongs to the whole number and is written once in front. For -5000 the whole part
    // is 0 and cannot carry a minus, yet the text must be "-0.50". The largest 32-bit value is
    // here as well, so the arithmetic must not overflow on the way to "214748.3647".
    const Case cases[] = {
        {123456, 0, "12"},
        {123456, 2, "12.34"},
        {123456, 3, "12.345"},
        {123456, 4, "12.3456"},
        {123456, 1, "12.34"},  // a scale that the bar does not know: a share's two decimals
        {123456, 5, "12.34"},
        {12345, 3, "1.234"},
        {0, 3, "0.000"},
        {50, 2, "0.00"},
        {2147483647, 4, "214748.3647"},
        {-12345, 3, "-1.234"},  // was "-1.-234"
        {-5000, 2, "-0.50"},    // was "0.-50"
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlarmPriceText(c.price, c.scale), c.text) << c.price << " at " << c.scale;

    // The dialog's edits and the conditions cell write four and three decimals.
    for (const auto& [price, four, three] : {std::tuple{125000, "12.5000", "12.500"},
                                             {12345, "1.2345", "1.234"},
                                             {0, "0.0000", "0.000"},
                                             {-5000, "-0.5000", "-0.500"}}) {
        EXPECT_EQ(PriceToText(price), four) << price;  // below one yuan the sign was lost
        StockAlarmRecord alarm;
        // The condition text is built from what is switched on and ticked, so the record needs
        // both the standard family and the Above flag before its price appears. With 12345 the
        // three-decimal cell reads 1.234 while the four-decimal edit still reads 1.2345.
        alarm.settings.families = StockAlarmSettings::StandardOn;
        alarm.settings.standard = StockAlarmSettings::Above;
        alarm.settings.upPrice = price;
        EXPECT_EQ(FormatStockAlarmConditions(alarm), Format("上破:%s |", three)) << price;
    }
}

TEST_F(ServiceTest, ThePeriodDialogShowsTheCountOfItsPeriodAndReadsOnlyThat)
{
    CDialog_SetAlaramParam dialog;
    // The count 5 goes to the box of the N-day period, while the N-minute box keeps its own 120.
    // Choosing the minutes must then return 120: a dialog that read the wrong box would return 5.
    dialog.SetPeriod(Period::NDays, 5);
    // The callback is set up first because DoModal does not return until the dialog is closed. It
    // has to end with a click that closes the dialog, here the confirm button.
    AnswerModal([&](CWnd& shown) {
        auto& form = dynamic_cast<CDialog_SetAlaramParam&>(shown);
        EXPECT_TRUE(dynamic_cast<CButton*>(form.FindControl("多日线"))->GetCheck());
        EXPECT_TRUE(Shows(shown, "5"));
        EXPECT_TRUE(Shows(shown, "120"));
        ClickText(shown, "多分钟");
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Period(), Period::NMinutes);
    EXPECT_EQ(dialog.PeriodCount(), 120);

    // Neither the day nor the 5-minute period has a count box. The 7 given here must come back
    // unchanged with the new period, not be replaced by the 5 or the 120 of the N boxes.
    dialog.SetPeriod(Period::Day, 7);
    AnswerModal([&](CWnd& shown) {
        ClickText(shown, "&5分钟");
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Period(), Period::Minute5);
    EXPECT_EQ(dialog.PeriodCount(), 7);
}

/// The dialogs with a formula store and a class resource that answer as the test wants.
class AlarmDialogTest : public ServiceTest {
protected:
    // Replaces the formula store and the class resource with command handlers. The handlers
    // capture this and read m_choice and m_class when they are called, so a test can change an
    // answer between two runs of the same dialog. An empty optional stands for a choice that the
    // user gave up.
    AlarmDialogTest()
    {
        CommandTable& store = Fake(formula::store::kResourceName);
        store.insert(formula::store::SelectFormula.Serve([this](const GUID&, CWnd*) { return m_choice; }));
        // Knows kFormula alone. Together with the fault handler below, this leaves kOther unknown
        // to both lookups, which is how the tests model a formula that has been removed from the
        // store.
        store.insert(formula::store::GetCondition.Serve([this](const GUID& id) {
            return id == kFormula ? std::optional(formula::store::ConditionInfo{.name = "放量突破"}) : std::nullopt;
        }));
        store.insert(formula::store::GetFormulaFault.Serve([](const GUID& id) {
            const formula::FormulaError error{
                .errorText = "语法错误!", .errorWord = "CLOSS", .faultLine = 2, .faultColumn = 4};
            return id == kFailing ? std::optional(formula::store::FormulaFault{"突破", error}) : std::nullopt;
        }));
        CommandTable& classes = Fake(kClassResource);
        classes.insert(SelectClassTypeDialog.Serve(
            [this](const VQTradeData_StockClassType*, std::string_view, int) { return m_class; }));
        classes.insert(FindClassName.Serve([](const VQTradeData_StockClassType& type) {
            return type.id == kClass ? std::optional<std::string>("我的自选") : std::nullopt;
        }));
    }

    static FormulaChoice Choice()
    {
        // One parameter with the value 5.0. The dialogs must copy it from the definition into the
        // alarm's own parameter block, where the tests look for it as Parameter(0).
        FormulaChoice choice{.id = kFormula, .name = "放量突破"};
        choice.definition.parameterCount = 1;
        choice.definition.parameters[0].value.SysTableCellDouble(5.0);
        return choice;
    }

    /// An alarm of 600000 whose standard conditions are switched on, none of them ticked yet.
    static StockAlarmRecord StandardAlarm()
    {
        StockAlarmRecord alarm;
        alarm.settings.code = "600000";
        alarm.settings.market = "SH";
        // SwitchedOn is set next to the family flag because no dialog control in these tests
        // touches it: after editing it must still be there, or changing a price would silently
        // turn the alarm off.
        alarm.settings.families = StockAlarmSettings::StandardOn | StockAlarmSettings::SwitchedOn;
        return alarm;
    }

    // The ids differ by how the handlers treat them: kFormula has a condition, kFailing has a
    // fault, kClass has a class name, and kOther gets no answer from any of them.
    static constexpr GUID kFormula{1, 2, 3, {4}};
    static constexpr GUID kClass{9, 9, 9, {9}};
    static constexpr GUID kOther{7};
    static constexpr GUID kFailing{8};
    std::optional<FormulaChoice> m_choice = Choice();
    std::optional<VQTradeData_StockClassType> m_class = VQTradeData_StockClassType{.id = kClass, .position = 3};
};

TEST_F(AlarmDialogTest, EditingAStockAlarmKeepsItSwitchedOnAndReadsItsPrices)
{
    StockAlarmRecord alarm = StandardAlarm();
    alarm.settings.standard = StockAlarmSettings::Above;
    alarm.settings.upPrice = 110000;
    alarm.settings.riseMinutes = 15;
    CDialog_SetSpeAlarm dialog;
    dialog.SetRecord(alarm);
    AnswerModal([&](CWnd& shown) {
        EXPECT_TRUE(Shows(shown, "11.0000"));
        EXPECT_TRUE(Shows(shown, "15"));
        // Clicking the shown price puts the focus in its box, and Ctrl+A selects the old text so
        // that the typing replaces it. Without the selection the digits would be inserted into
        // "11.0000".
        ClickText(shown, "11.0000");
        Press('A', Modifier::Ctrl);
        Type("12.5");
        // The label belongs to the tick box of the downward break, so this click adds Below to the
        // conditions. The price box beside it is then found by its text, "0.0000", as this alarm's
        // upward price was not zero.
        ClickText(shown, "2) 向下突破价:");
        ClickText(shown, "0.0000");
        Press('A', Modifier::Ctrl);
        Type("9.5");
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const StockAlarmSettings& set = dialog.Record().settings;
    // Equality is checked on the whole flag word, so losing SwitchedOn and gaining another family
    // both fail here.
    EXPECT_EQ(set.families, StockAlarmSettings::StandardOn | StockAlarmSettings::SwitchedOn);
    EXPECT_EQ(set.standard, StockAlarmSettings::Above | StockAlarmSettings::Below);
    // The typed "12.5" is stored as 125000. The unary plus hands EXPECT_EQ a plain temporary
    // value, since the macro otherwise takes a reference to the member itself.
    EXPECT_EQ(+set.upPrice, 125000);
    EXPECT_EQ(+set.riseMinutes, 15);
    EXPECT_EQ(FormatStockAlarmConditions(dialog.Record()), "上破:12.500 |下破:9.500 |");
}

TEST_F(AlarmDialogTest, EnterInABoxMovesOnAsTabDoes)
{
    StockAlarmRecord alarm = StandardAlarm();
    alarm.settings.standard = StockAlarmSettings::Above;
    CDialog_SetSpeAlarm dialog;
    dialog.SetRecord(alarm);
    AnswerModal([&](CWnd& shown) {
        ClickText(shown, "0.0000");
        Press('A', Modifier::Ctrl);
        Type("12.5");
        // The focused box is remembered before Enter is pressed. A window that stays visible
        // proves that the key did not confirm, and a focus that differs from this one proves that
        // it moved on.
        const CWnd* typedIn = CWnd::GetFocus();
        Press(VK_RETURN);
        EXPECT_TRUE(shown.IsWindowVisible()) << "Enter in the price confirmed the alarm";
        EXPECT_NE(CWnd::GetFocus(), typedIn);
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(+dialog.Record().settings.upPrice, 125000);
}

/// The chart module's code box, which the dialog makes by its name.
class CodeBox : public charts::StockCodeEdit {
public:
    // Writes the bare code without the market, which gives the dialog a box with a known text to
    // select and replace.
    void SetCode(const SecurityKey& security) override { SetWindowText(security.code); }
    // Reports no selected security, so the box offers nothing to take over and Enter and Tab are
    // tested purely as focus keys.
    std::optional<SecurityKey> GetCurrentStockCode() override { return std::nullopt; }
};

TEST_F(AlarmDialogTest, TabAndEnterOnCancelShiftTabOnTheFirstConditionAndUpOnTheStandardOnesGoBackToTheCode)
{
    // The template is registered under a name for the whole process, so it has to be in place
    // before the dialog creates its controls. The last statement of the test registers an empty
    // class under the same name, so that later dialogs do not get this box.
    RegistVQWndTemplate(charts::kStockCodeEditTemplate, RuntimeClassOf<CodeBox>());
    StockAlarmRecord alarm = StandardAlarm();
    const std::tuple<std::string_view, UINT, UINT> keys[] = {
        {"取消", VK_TAB, Modifier::None},
        {"1) 向上突破价:", VK_TAB, Modifier::Shift},
        {"标准报警条件", VK_UP, Modifier::None},
        {"取消", VK_RETURN, Modifier::None},  // Enter there is Tab
    };
    CDialog_SetSpeAlarm dialog;
    dialog.SetRecord(alarm);
    AnswerModal([&](CWnd& shown) {
        const auto& form = dynamic_cast<const FormWnd&>(shown);
        auto& code = dynamic_cast<CVQEdit&>(*form.FindControl("报警品种:"));
        // Each round starts by focusing its own control, so the rounds do not depend on where the
        // one before ended. The key must then lead to the inner edit of the code box, whether it
        // goes forward past the last control or backward past the first.
        for (const auto& [from, key, modifiers] : keys) {
            form.FindControl(from)->SetFocus();
            Press(key, modifiers);
            EXPECT_TRUE(code.GetEdit().HasFocus()) << from;
            // Its text is selected: what is typed replaces it.
            Type("9");
            // Tells a selected text from a mere caret: if the text were not selected, the typed
            // digit would join the old code, and the second round would read "99".
            EXPECT_EQ(code.GetEdit().GetWindowText(), "9") << from;
        }
        ClickText(shown, "确定");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    RegistVQWndTemplate(charts::kStockCodeEditTemplate, {});
}

TEST_F(AlarmDialogTest, EnterInTheCodeBoxTakesTheSecurityThatItsListOffersAndMovesOn)
{
    // Held in a named variable so that it lives to the end of the test, past the modal run. It
    // offers 000001 of SZ while the record starts with 600000 of SH, so the result shows which of
    // the two was stored.
    const test::ListingCodeBoxes listing({.market = "SZ", .code = "000001"});
    CDialog_SetSpeAlarm dialog;
    dialog.SetRecord(StandardAlarm());
    AnswerModal([&](CWnd& shown) {
        const auto& form = dynamic_cast<const FormWnd&>(shown);
        auto& code = dynamic_cast<CVQEdit&>(*form.FindControl("报警品种:"));
        // Once the dialog has given its first focus.
        Pump();
        code.GetEdit().SetFocus();
        // One Enter does two things here: it takes the offered security into the box and moves the
        // focus on. The focus is checked in the dialog, the security after it has closed.
        Press(VK_RETURN);
        EXPECT_EQ(CWnd::GetFocus(), form.FindControl("标准报警条件")) << "on as Tab does";
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Record().settings.code.view(), "000001");
    EXPECT_EQ(dialog.Record().settings.market.view(), "SZ");
}

TEST_F(AlarmDialogTest, AFormulaIsReplacedOnlyByAChoiceAndAnUnknownSecurityStaysInTheDialog)
{
    StockAlarmRecord alarm;
    alarm.settings.code = "600000";
    alarm.settings.market = "SH";
    alarm.formula = kOther;
    // Gives the formula its parameter block. HasFormula is expected to hold after the first run,
    // which leaves both the formula and this block as they were.
    alarm.blocks.resize(1);
    CDialog_SetSpeAlarm dialog;
    dialog.SetRecord(alarm);
    // The store now answers as if its selection dialog had been cancelled. Confirming afterwards
    // must keep kOther, although the user did press the change button.
    m_choice.reset();
    AnswerModal([&](CWnd& shown) {
        ClickText(shown, "自定义报警条件");
        ClickText(shown, "更改(&C)");
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Record().formula, kOther);
    EXPECT_TRUE(dialog.Record().HasFormula());

    // The same dialog runs again and starts from the record that the first run left, so the custom
    // conditions are not switched on a second time. Now the store does return a formula, and the
    // id, the parameters and the condition text must change together.
    m_choice = Choice();
    AnswerModal([&](CWnd& shown) {
        ClickText(shown, "更改(&C)");
        EXPECT_TRUE(Shows(shown, "放量突破"));
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Record().formula, kFormula);
    // Still one block after the change: the new parameters take the place of the old ones instead
    // of being appended. The size is asserted first because the next line indexes the vector.
    ASSERT_EQ(dialog.Record().blocks.size(), 1u);
    EXPECT_EQ(dialog.Record().blocks[0].Parameter(0), 5.0);
    EXPECT_EQ(dialog.Record().conditionText, "放量突破");

    alarm.settings.code = "999998";
    CDialog_SetSpeAlarm unknown;
    unknown.SetRecord(alarm);
    // The confirm click is refused with a message and leaves the dialog open, which is why a
    // second click on cancel is needed to let DoModal return.
    AnswerModal([&](CWnd& shown) {
        ClickText(shown, "确定");
        ClickText(shown, "取消");
    });
    EXPECT_NE(unknown.DoModal(), IDOK);
    // Asserted before back() is called, since back() on an empty container is undefined.
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "证券品种错误!");
}

TEST_F(AlarmDialogTest, AConditionAlarmTakesItsMarketsRangesAndFormulasWithTheirChecks)
{
    CDialog_SetProgramAlarm dialog;
    // The default name contains the current time, which the fixture holds still; otherwise it
    // could not be compared with a fixed text.
    EXPECT_EQ(dialog.Record().name, "条件报警2024.03.15 10:00:00");
    AnswerModal([&](CWnd& shown) {
        // Two buttons carry the same caption, so a click by text could not tell them apart. The
        // lambda collects them in the order of the window's children, and that order decides which
        // one is which.
        const auto buttons = [&](std::string_view text) {
            std::vector<CWnd*> found;
            for (CWnd* child : shown.GetChildren()) {
                if (child->GetWindowText() == text)
                    found.push_back(child);
            }
            return found;
        };
        // The first "增加" adds a range class, the second a formula.
        const auto adds = buttons("增加");
        ASSERT_EQ(adds.size(), 2u);
        Click(*adds[0], {4, 4});
        Click(*adds[1], {4, 4});
        EXPECT_TRUE(Shows(shown, "我的自选"));
        EXPECT_TRUE(Shows(shown, "放量突破"));
        EXPECT_TRUE(Shows(shown, "日线"));
        // The box's text and the end of its sentence both toggle it.
        ClickText(shown, "在报警产生");
        ClickText(shown, "在报警产生");
        ClickText(shown, "次后停止报警");
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const AlarmConditionRecord& record = dialog.Record();
    // ranges and rangeActive run in parallel, one flag for one range. A class added through the
    // dialog arrives active, so its flag is 1.
    ASSERT_EQ(record.ranges.size(), 1u);
    EXPECT_EQ(record.ranges[0].id, kClass);
    EXPECT_EQ(record.rangeActive, std::vector<std::uint8_t>{1});
    ASSERT_EQ(record.conditions.size(), 1u);
    EXPECT_EQ(+record.conditions[0].enabled, 1);
    EXPECT_EQ(record.conditions[0].formula, kFormula);
    EXPECT_EQ(record.conditions[0].block.Parameter(0), 5.0);
    // The three clicks above are an odd number, so the box ends up opposite to the state in which
    // it opened, and the record reads 0 for it. If one of the two click targets did not toggle,
    // the count would be even and the result would differ.
    EXPECT_EQ(record.control.stopAfter, 0);

    // Opened again on the record, the formula's row unchecked.
    CDialog_SetProgramAlarm again;
    again.SetRecord(record);
    AnswerModal([&](CWnd& shown) {
        EXPECT_TRUE(Shows(shown, "放量突破"));
        // The dialog may hold more than one list of rows, so the right one is found by the text of
        // its first row. The check mark is changed in the data directly and Refresh brings the
        // window up to date.
        for (CWnd* child : shown.GetChildren()) {
            if (auto* list = dynamic_cast<CheckedRowList*>(child);
                list && !list->rows.empty() && list->rows[0].text == "放量突破") {
                list->rows[0].checked = false;
                list->Refresh();
            }
        }
        ClickText(shown, "确定");
    });
    ASSERT_EQ(again.DoModal(), IDOK);
    // Unchecking a row disables its condition but does not remove it: the entry is still at index
    // 0 with its flag at 0.
    EXPECT_EQ(+again.Record().conditions[0].enabled, 0);
}

TEST_F(AlarmDialogTest, AnAlarmThatCouldNeverFireStaysInItsDialog)
{
    // A negative break price, which would also read as "-4.-999".
    StockAlarmRecord alarm;
    alarm.settings.code = "600000";
    alarm.settings.market = "SH";
    CDialog_SetSpeAlarm stock;
    stock.SetRecord(alarm);
    AnswerModal([&](CWnd& shown) {
        // Finds the break price by the zero it shows in a new record. The confirm click is
        // refused, so the cancel click that follows still meets an open dialog.
        ClickText(shown, "0.0000");
        Press('A', Modifier::Ctrl);
        Type("-5");
        ClickText(shown, "确定");
        ClickText(shown, "取消");
    });
    EXPECT_NE(stock.DoModal(), IDOK);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "突破价不能为负数!");

    // A ticked condition at 0: a break above 0 or a trade of 0 lots is passed by every trade, a break below 0 by
    // none. Unticked, a 0 stays as it is.
    using Standard = StockAlarmSettings::Standard;
    const struct {
        std::uint8_t ticked;
        std::string_view message;
    } kZeros[] = {
        {Standard::Above, "向上突破价必须大于0!"},  {Standard::Below, "向下突破价必须大于0!"},
        {Standard::Volume, "单笔成交量必须大于0!"}, {Standard::Amount, "单笔成交额必须大于0!"},
        {Standard::Rise, "分钟涨幅必须大于0!"},     {Standard::Fall, "分钟跌幅必须大于0!"},
    };
    for (const auto& [ticked, message] : kZeros) {
        StockAlarmRecord zero = alarm;
        zero.settings.standard = ticked;
        // Volume, amount and the two percentages are set to 0 by hand. The break prices need no
        // such line, as they already are 0 in a new record.
        zero.settings.volume = zero.settings.amount = 0;
        zero.settings.risePct = zero.settings.fallPct = 0;
        CDialog_SetSpeAlarm dialog;
        dialog.SetRecord(zero);
        AnswerModal([&](CWnd& shown) {
            ClickText(shown, "确定");
            ClickText(shown, "取消");
        });
        // One condition is ticked in each round while the other values are 0 too, so the message
        // must name the ticked one. It is also the stream text of the check, which tells the
        // rounds apart on failure.
        EXPECT_NE(dialog.DoModal(), IDOK) << message;
        EXPECT_EQ(Boxes().back().text, message);
    }
    // Volume is ticked and keeps its default, which is above 0. Both break prices are 0 here but
    // not ticked, and the dialog must close with OK: the zero checks look at ticked conditions
    // alone.
    StockAlarmRecord unticked = alarm;
    unticked.settings.standard = Standard::Volume;
    CDialog_SetSpeAlarm dialog;
    dialog.SetRecord(unticked);
    AnswerModal([&](CWnd& shown) { ClickText(shown, "确定"); });
    EXPECT_EQ(dialog.DoModal(), IDOK);

    // A condition alarm without a formula, and one with a formula but nothing to watch.
    CDialog_SetProgramAlarm empty;
    AnswerModal([&](CWnd& shown) {
        ClickText(shown, "确定");
        ClickText(shown, "取消");
    });
    EXPECT_NE(empty.DoModal(), IDOK);
    EXPECT_EQ(Boxes().back().text, "请增加报警条件!");
    AlarmConditionRecord unwatched{.name = "突破"};
    // The formula is one that the store knows, so the check for a missing condition passes and the
    // one for missing markets and ranges is reached.
    unwatched.conditions.push_back({.formula = kFormula});
    CDialog_SetProgramAlarm nowhere;
    nowhere.SetRecord(unwatched);
    AnswerModal([&](CWnd& shown) {
        ClickText(shown, "确定");
        ClickText(shown, "取消");
    });
    EXPECT_NE(nowhere.DoModal(), IDOK);
    EXPECT_EQ(Boxes().back().text, "请选择报警的市场或范围!");
}

TEST_F(AlarmDialogTest, AConditionWhoseFormulaFailsKeepsItsRowAndSaysWhere)
{
    // One range with its matching flag. It lets the alarm pass the check for something to watch,
    // so that the confirm click depends on the conditions alone.
    AlarmConditionRecord alarm{.name = "突破", .rangeActive = {1}, .ranges = {{.id = kClass}}};
    alarm.conditions.push_back({.formula = kFailing});
    alarm.conditions.push_back({.formula = kFormula});
    alarm.conditions.push_back({.formula = kOther});  // gone from the store: its row goes
    CDialog_SetProgramAlarm dialog;
    dialog.SetRecord(alarm);
    AnswerModal([&](CWnd& shown) {
        EXPECT_TRUE(Shows(shown, "放量突破"));
        EXPECT_TRUE(Shows(shown, "条件报警调试: 3行5列 突破“CLOSS”: 语法错误!"));
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Rows are matched with the store when the dialog opens. The failing formula stays, as the
    // user must be able to correct it, while the unknown one is dropped, and the order of the
    // remaining two is kept.
    EXPECT_THAT(Column(dialog.Record().conditions, &ConditionFormulaEntry::formula),
                testing::ElementsAre(kFailing, kFormula));
}

TEST_F(ServiceTest, TheAlarmViewShowsWhereAFormulaFailsAndTheRiskPromptUnderItsList)
{
    CVQViewSysAlarm view;
    ASSERT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
    view.ShowWindow();
    // Measured before anything is shown below the list. The later checks compare with this height:
    // smaller means that a strip has taken room, equal means that the room was given back.
    const int fullHeight = view.List()->GetClientRect().Height();
    // Line and column count from 1 in this call and are printed unchanged, 3 and 5, unlike the
    // position in the store's fault, which counts from 0.
    view.ShowDebugInfo({.line = 3, .column = 5, .text = "突破“CLOSS”: 语法错误!"});
    Pump();
    EXPECT_EQ(view.DebugText(), "条件报警调试: 3行5列 突破“CLOSS”: 语法错误!");
    EXPECT_TRUE(Shows(view, view.DebugText()));
    EXPECT_LT(view.List()->GetClientRect().Height(), fullHeight);

    // Empty information takes the strip away. The text must vanish and the list must regain its
    // exact former height, with no gap left below it.
    view.ShowDebugInfo({});
    Pump();
    EXPECT_FALSE(Shows(view, "条件报警调试: 3行5列 突破“CLOSS”: 语法错误!"));
    EXPECT_EQ(view.List()->GetClientRect().Height(), fullHeight);

    // The document's risk prompt takes the same place while it is to be shown.
    AlarmContent content = DefaultAlarmContent();
    // The text alone does not show the prompt: it also needs showRiskPrompt. The content is
    // therefore handed over twice, first without the flag and then with it.
    content.riskPrompt = "股市有风险，入市需谨慎";
    view.TakeContent(content);
    Pump();
    EXPECT_FALSE(Shows(view, content.riskPrompt));
    content.showRiskPrompt = 1;
    view.TakeContent(content);
    Pump();
    EXPECT_TRUE(Shows(view, content.riskPrompt));
    EXPECT_LT(view.List()->GetClientRect().Height(), fullHeight);
}

TEST_F(ServiceTest, NewAlarmsLeaveTheCursorWhereTheUserReadsOlderOnesForAWhile)
{
    CVQViewSysAlarm view;
    ASSERT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
    view.ShowWindow();
    int raisedCount = 0;
    // Numbers the alarms from 000001, so each one has a code of its own. The counter also gives
    // the newest line later on: lines count from 0, so it is raisedCount - 1.
    const auto raise = [&] {
        RaisedAlarm raised;
        raised.alarm.kind = AlarmKind::NewHigh;
        raised.alarm.market = "SZ";
        raised.alarm.code = Format("%06d", ++raisedCount);
        view.RaiseAlarm(raised);
        Pump();
    };
    for (int n = 0; n < 30; ++n)
        raise();
    CVQWndAlarmList& list = *view.List();
    ASSERT_EQ(list.GetCursorLine(), 29);

    Click(list, list.GetItemRect(list.GetFirstLine() + 1).CenterPoint());
    const int reading = list.GetCursorLine();
    ASSERT_LT(reading, 29);
    raise();
    EXPECT_EQ(list.GetCursorLine(), reading);
    // Moving by key counts as reading just as the click does. The cursor goes up by one, and the
    // next alarm must leave it on that line.
    Press(VK_UP);
    raise();
    EXPECT_EQ(list.GetCursorLine(), reading - 1);

    // Left alone, the list follows the newest alarm again.
    StepTimers(10'001);
    raise();
    EXPECT_EQ(list.GetCursorLine(), raisedCount - 1);
    // On the newest line the cursor keeps following, however lately the user moved.
    Press(VK_DOWN);
    raise();
    EXPECT_EQ(list.GetCursorLine(), raisedCount - 1);
}

TEST_F(ServiceTest, TheAlarmListsMenuDeletesTheAlarmThatItNamesThoughNewOnesCome)
{
    CVQViewSysAlarm view;
    ASSERT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
    view.ShowWindow();
    const auto raise = [&](std::string code) {
        RaisedAlarm raised;
        raised.alarm.kind = AlarmKind::NewHigh;
        raised.alarm.market = "SZ";
        raised.alarm.code = code;
        raised.alarm.name = "名" + code;
        view.RaiseAlarm(raised);
        Pump();
    };
    for (const char* code : {"000001", "000002", "000004"})
        raise(code);
    CVQWndAlarmList& list = *view.List();
    Click(list, list.GetItemRect(1).CenterPoint());
    StepTimers(10'001);

    // The menu is the user's doing: an alarm that comes meanwhile leaves the cursor on the record it names.
    RightClick(list, list.GetItemRect(1).CenterPoint());
    raise("000005");
    EXPECT_EQ(list.GetCursorLine(), 1);
    ChooseMenu("删除《名000002》");
    RightClick(list, list.GetItemRect(1).CenterPoint());
    std::vector<std::string> left;
    for (const VQAlarmData& alarm : view.Records())
        left.push_back(alarm.code.str());
    EXPECT_THAT(left, testing::ElementsAre("000001", "000004", "000005"));
}

TEST_F(ServiceTest, TheAlarmListsMenuOffersTheSecurityTheListTheBarAndTheDocument)
{
    CVQViewSysAlarm view;
    ASSERT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
    view.ShowWindow();
    RaisedAlarm raised;
    raised.alarm.kind = AlarmKind::NewHigh;
    raised.alarm.market = "SZ";
    raised.alarm.code = "000001";
    raised.alarm.name = "平安";
    view.RaiseAlarm(raised);
    Pump();
    CVQWndAlarmList& list = *view.List();
    RightClick(list, list.GetItemRect(0).CenterPoint());
    std::vector<std::string> items;
    for (const MenuItem& item : LastMenu().items)
        items.push_back(item.IsSeparator() ? "-" : item.text);
    EXPECT_THAT(items, testing::ElementsAre("拷贝报警数据(&C)", "-", "将《平安》加入自选(&A)", "删除《平安》(&D)", "-",
                                            "删除所有报警记录", "-", "报警列表", "报警栏", "关闭报警", "-", "设置"));
    // Counting from 0 with the separators included, item 7 is the entry for the alarm list. It is
    // checked because the list is visible in this view.
    EXPECT_TRUE(std::next(LastMenu().items.begin(), 7)->checked) << "the list is shown";
}

TEST_F(ServiceTest, TheAlarmListsMenuBuysTheAlarmedSecuritiesWhereTheUserSettingOffersIt)
{
    CVQViewSysAlarm view;
    ASSERT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
    view.ShowWindow();
    for (const auto& [code, kind] : {std::pair{"000001", AlarmKind::NewHigh},
                                     {"000001", AlarmKind::NewLow},
                                     {"000002", AlarmKind::NewHigh},
                                     {"399001", AlarmKind::NewHigh}}) {
        RaisedAlarm raised;
        raised.alarm.kind = kind;
        raised.alarm.market = "SZ";
        raised.alarm.code = code;
        view.RaiseAlarm(raised);
    }
    Pump();
    CVQWndAlarmList& list = *view.List();
    const auto buyEntries = [&](int line) {
        RightClick(list, list.GetItemRect(line).CenterPoint());
        std::vector<std::string> entries;
        for (const MenuItem& item : LastMenu().items) {
            if (item.text.ends_with("买入"))
                entries.push_back(item.text);
        }
        return entries;
    };
    EXPECT_THAT(buyEntries(0), testing::IsEmpty()) << "off by default";
    // The entries appear once this user setting is 1. Without a trading resource the multi-account
    // entry is the one that remains; the other two need the handlers registered further down.
    Set("UserDef", "Enable_VipMaeBS", "1");
    EXPECT_THAT(buyEntries(0), testing::ElementsAre("多账号买入")) << "without the trading module";

    std::vector<std::pair<std::uint32_t, std::vector<std::string>>> sent;
    auto& trading = Fake(kTradingResource);
    for (const BuyOrder order : {BuyOne, BuyCombination, BuyManyAccounts}) {
        // The command brings the number of securities in wParam and a pointer to that many records
        // in lParam. They are copied into strings, so the later comparison does not depend on
        // memory that belongs to the caller.
        trading.insert({order, [&sent](const ResourceCommand& command) {
                            const auto* orders = command.lParam.As<const VQLPARAM_STOCKCODE*>();
                            std::vector<std::string> securities;
                            for (std::intptr_t n = 0; n < command.wParam.As<std::intptr_t>(); ++n)
                                securities.push_back(orders[n].code.str() + " " + orders[n].name.str());
                            sent.emplace_back(command.id, securities);
                            return CommandValue(1);
                        }});
    }
    EXPECT_THAT(buyEntries(0), testing::ElementsAre("个股买入", "组合买入", "多账号买入"));
    EXPECT_THAT(buyEntries(3), testing::IsEmpty()) << "an index does not trade";

    ChooseMenu("个股买入");
    RightClick(list, list.GetItemRect(1).CenterPoint());
    ChooseMenu("多账号买入");
    RightClick(list, list.GetItemRect(2).CenterPoint());
    // The first three chosen: the security of two alarms goes once, the index not at all.
    Click(list, list.GetItemRect(0).CenterPoint());
    Click(list, list.GetItemRect(3).CenterPoint(), Modifier::Shift);
    ChooseMenu("组合买入");
    RightClick(list, list.GetItemRect(0).CenterPoint());
    // Each named by the start of its alarm's text.
    const auto order = [&](std::size_t record) {
        return view.Records()[record].code.str() + " " + FormatAlarmText(view.Records()[record]).text;
    };
    using Sent = std::pair<std::uint32_t, std::vector<std::string>>;
    EXPECT_THAT(sent, testing::ElementsAre(Sent{BuyOne, {order(1)}}, Sent{BuyManyAccounts, {order(2)}},
                                           Sent{BuyCombination, {order(0), order(2)}}));
}

/// The cells of a page with this label.
std::vector<const PropertyCell*> CellsLabelled(const PropertyPage& page, std::string_view label)
{
    // Gathers pointers in the order of groups, rows and cells. They point into the given page, so
    // they become invalid when the page is rebuilt or destroyed. No match gives an empty vector,
    // which is why callers check the size or use at(0), which throws.
    std::vector<const PropertyCell*> found;
    for (const PropertyGroup& group : page.groups) {
        for (const PropertyRow& row : group.rows) {
            for (const PropertyCell& cell : row.cells) {
                if (cell.label == label)
                    found.push_back(&cell);
            }
        }
    }
    return found;
}

TEST(AlarmPages, TheStockAndConditionPagesAddChangeAndDeleteTheirAlarms)
{
    AlarmContent content = DefaultAlarmContent();
    content.stockAlarms.resize(1);
    content.stockAlarms[0].settings.code = "600000";
    content.stockAlarms[0].settings.standard = StockAlarmSettings::Above;
    content.stockAlarms[0].settings.upPrice = 125000;
    std::vector<std::string> done;
    AlarmPageActions actions;
    actions.addStock = [&] { done.push_back("add stock"); };
    actions.addCondition = [&] { done.push_back("add condition"); };
    actions.changeStock = [&](std::size_t index) { done.push_back("change stock " + std::to_string(index)); };
    actions.deleteStock = [&](std::size_t index) { done.push_back("delete stock " + std::to_string(index)); };
    // Both handlers are filled with functions that do nothing, so the pages are built with a
    // complete set of actions. The checks below do not expect them to be called.
    actions.changeCondition = actions.deleteCondition = [](std::size_t) {};
    PropertyPages pages;
    BuildAlarmPages(pages, content, actions);
    // The fixed page order is relied on here and in the later tests: index 0 is the system page, 1
    // the stock alarms, 2 the condition alarms and 4 the list.
    ASSERT_EQ(pages.pages.size(), 5u);

    const auto stockAdds = CellsLabelled(pages.pages[1], "增加......");
    ASSERT_EQ(stockAdds.size(), 1u);
    EXPECT_EQ(stockAdds[0]->kind, PropertyKind::Button);
    // changed() is the callback that a press of the button runs. Calling it directly tests the
    // wiring of the page without a window.
    stockAdds[0]->changed();
    // An empty list still has its add row.
    const auto conditionAdds = CellsLabelled(pages.pages[2], "增加......");
    ASSERT_EQ(conditionAdds.size(), 1u);
    conditionAdds[0]->changed();

    // The row is found by its condition text, in which the price 125000 appears as 12.500. From
    // this one cell a change, Delete and Insert must reach three different actions, the first two
    // with the row's index 0.
    const auto conditions = CellsLabelled(pages.pages[1], "上破:12.500 |");
    ASSERT_EQ(conditions.size(), 1u);
    conditions[0]->changed();
    conditions[0]->key(VK_DELETE);
    conditions[0]->key(VK_INSERT);
    EXPECT_EQ(done, (std::vector<std::string>{"add stock", "add condition", "change stock 0", "delete stock 0",
                                              "add stock"}));
}

TEST_F(ServiceTest, TheDocumentsSettingsDeleteAnAlarmOnlyOnceTheUserSaysYesToTheQuestionThatNamesIt)
{
    StockAlarmRecord stock{.id = 100};
    stock.settings.code = "600000";
    stock.settings.market = "SH";
    stock.settings.standard = StockAlarmSettings::Above;
    stock.settings.upPrice = 125000;
    AlarmContent content = DefaultAlarmContent();
    content.stockAlarms = {stock};
    content.conditionAlarms = {AlarmConditionRecord{.name = "放量", .id = 10000},
                               AlarmConditionRecord{.name = "突破", .id = 10001}};
    CPimPLXAlarm document;
    document.OnInitVQDocument();
    document.SetContent(content);
    ASSERT_TRUE(document.OnProperty());
    Pump();
    // Taken afresh each time: every change builds the pages again.
    const auto pressDelete = [](std::size_t page, std::string_view label) {
        const PropertyGrid* grid = GetPropertyWindowGrid();
        ASSERT_TRUE(grid);
        CellsLabelled(grid->GetPages().pages.at(page), label).at(0)->key(VK_DELETE);
    };
    const auto conditionNames = [&] {
        std::vector<std::string> names;
        for (const AlarmConditionRecord& alarm : document.Content().conditionAlarms)
            names.push_back(alarm.name);
        return names;
    };

    // No answer has been prepared, so the box counts as declined. Both alarms must still be there,
    // although the question has already named the right one.
    pressDelete(2, "突破");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "确信删除条件报警“突破”吗？");
    EXPECT_EQ(conditionNames(), (std::vector<std::string>{"放量", "突破"})) << "answered no";

    // Prepared before the key is pressed, because the box waits for an answer inside that call.
    // The next deletion prepares its own answer again.
    AnswerBox(IDYES);
    pressDelete(2, "突破");
    EXPECT_EQ(conditionNames(), std::vector<std::string>{"放量"});
    // The remaining alarm is recognised by its id 10000: the second entry was removed and the
    // first kept its identity instead of being renumbered.
    EXPECT_EQ(document.Content().conditionAlarms.at(0).id, 10000);

    AnswerBox(IDYES);
    pressDelete(1, "上破:12.500 |");
    EXPECT_TRUE(Boxes().back().text.starts_with("确信删除个股报警“600000")) << Boxes().back().text;
    EXPECT_TRUE(document.Content().stockAlarms.empty());
    // The settings window is registered under the document's address and its rows act on the
    // document, so it is dropped while the document still exists.
    DropPropertyWindow(&document);
}

TEST(AlarmPages, TheRowsKeepTheirActionsAfterTheActionsTheyWereBuiltWithAreGone)
{
    AlarmContent content = DefaultAlarmContent();
    content.stockAlarms.resize(1);
    content.stockAlarms[0].settings.code = "600000";
    content.conditionAlarms.resize(1);
    content.conditionAlarms[0].name = "放量";
    std::vector<std::string> done;
    PropertyPages pages;
    {
        // The sheet is built from actions made for the purpose, which are gone when the user clicks.
        AlarmPageActions actions;
        actions.changeStock = [&](std::size_t index) { done.push_back("change stock " + std::to_string(index)); };
        actions.changeCondition = [&](std::size_t index) {
            done.push_back("change condition " + std::to_string(index));
        };
        BuildAlarmPages(pages, content, actions);
        // Emptying the object and then leaving its scope makes a reference to it useless. The rows
        // therefore have to hold copies of the functions. Those functions still refer to done,
        // which is declared outside and lives on.
        actions = {};
    }
    const auto condition = CellsLabelled(pages.pages[2], "放量");
    ASSERT_EQ(condition.size(), 1u);
    condition[0]->changed();
    const auto stock = CellsLabelled(pages.pages[1], "600000");
    ASSERT_EQ(stock.size(), 1u);
    stock[0]->changed();
    EXPECT_EQ(done, (std::vector<std::string>{"change condition 0", "change stock 0"}));
}

TEST_F(ServiceTest, EachSystemAlarmConditionShowsThePictureOfTheKindThatItRaises)
{
    AlarmContent content = DefaultAlarmContent();
    PropertyPages pages;
    BuildAlarmPages(pages, content);
    const PropertyPage& system = pages.pages.at(0);
    // Searches the groups by their caption through a projection. The assertion that follows guards
    // the dereferences of kinds below.
    const auto kinds = std::ranges::find(system.groups, "系统报警条件:", &PropertyGroup::caption);
    ASSERT_NE(kinds, system.groups.end());
    // Two of the conditions watch for two kinds each: the limit reached and sealed, and the openings after them.
    const std::int32_t raised[] = {AlarmKind::BigVolume,  AlarmKind::BigAmount,    AlarmKind::FastRise,
                                   AlarmKind::FastFall,   AlarmKind::SealedUp,     AlarmKind::UpperOpened,
                                   AlarmKind::SealedDown, AlarmKind::LowerOpened,  AlarmKind::NewHigh,
                                   AlarmKind::NewLow,     AlarmKind::RecordVolume, AlarmKind::Turnover};
    // The loop walks the rows with an iterator and does not test for the end, so the number of
    // rows has to match the 12 expected kinds first.
    ASSERT_EQ(kinds->rows.size(), std::size(raised));
    auto row = kinds->rows.begin();
    for (const std::int32_t kind : raised) {
        ASSERT_GE(row->cells.size(), 2u);
        EXPECT_EQ(row->cells[1].icon.Pixels(), AlarmKindIcon(kind).Pixels()) << kind;
        ++row;
    }
    // One picture for each kind, the user's alarms by their ids.
    EXPECT_NE(AlarmKindIcon(AlarmKind::NewHigh).Pixels(), AlarmKindIcon(AlarmKind::NewLow).Pixels());
    // Ids of the user's own alarms share a picture by group: 150, a stock alarm's, gives picture
    // 19, and 10002, a condition alarm's, gives picture 20. No kind at all gives picture 0.
    EXPECT_EQ(AlarmKindIcon(150).Pixels(), AlarmKindIcons()[19].Pixels());
    EXPECT_EQ(AlarmKindIcon(10002).Pixels(), AlarmKindIcons()[20].Pixels());
    EXPECT_EQ(AlarmKindIcon(AlarmKind::None).Pixels(), AlarmKindIcons()[0].Pixels());

    // The bar draws the picture before the security when it is asked to.
    AlarmBarSettings look;
    CVQAlarmInRebar bar;
    ASSERT_TRUE(bar.Create(&Host(), {0, 0, 600, CVQAlarmInRebar::kRowHeight + 4}));
    // The bar is given the address of the look and not a copy, as the loop below changes showIcon
    // and needs no second call. The look is declared before the bar and so outlives it.
    bar.SetAlarmView(nullptr, &look);
    bar.ShowWindow();
    VQAlarmData alarm;
    alarm.market = "SH";
    alarm.code = "600000";
    alarm.kind = AlarmKind::NewHigh;
    bar.PushAlarm(alarm);
    // With the picture the code starts at 23, without it at 5, so the picture and its gap take 18
    // pixels. Invalidate is needed because the bar is not told that the setting has changed.
    for (const auto& [showIcon, left] : {std::pair(1, 23), std::pair(0, 5)}) {
        look.showIcon = showIcon;
        bar.Invalidate();
        Pump();
        const auto code = FindText(bar, "600000");
        ASSERT_TRUE(code);
        EXPECT_EQ(code->rect.left, left) << showIcon;
    }
}

TEST(AlarmPages, TheHongKongGroupShowsItsOwnRangesAndConditionsAndTheMainlandsStay)
{
    AlarmContent content = DefaultAlarmContent();
    content.settings.sysAlarmMarket = AlarmSettings::kHongKongMarkets;
    bool rebuilt = false;
    AlarmPageActions actions;
    actions.rebuild = [&] { rebuilt = true; };
    PropertyPages pages;
    BuildAlarmPages(pages, content, actions);
    const PropertyPage& system = pages.pages[0];
    EXPECT_TRUE(CellsLabelled(system, "Ａ股").empty());
    const auto mainBoard = CellsLabelled(system, "主板");
    ASSERT_EQ(mainBoard.size(), 1u);
    // The cell's number is bound to the content: setting it writes straight into the chosen group,
    // with no further step to apply it. The content must therefore live as long as the pages.
    mainBoard[0]->number.Set(0);
    const auto lots = CellsLabelled(system, "单笔成交量大于(股):");
    ASSERT_EQ(lots.size(), 1u);
    lots[0]->number.Set(20000);
    EXPECT_TRUE(CellsLabelled(system, "未设置").size() == 1);

    const SysAlarmGroup& hongKong = content.settings.groups[AlarmSettings::HongKong];
    const SysAlarmGroup& mainland = content.settings.groups[AlarmSettings::Mainland];
    EXPECT_EQ(hongKong.ranges[0], 0);
    EXPECT_EQ(+hongKong.conditions[0].value2, 20000);
    // The mainland group keeps its own 1 and 500 although the cells that were changed have the
    // same indexes, 0 and 0, in both groups.
    EXPECT_EQ(mainland.ranges[0], 1);
    EXPECT_EQ(+mainland.conditions[0].value2, 500);
    // Compares addresses, not values: System() must give access to the chosen group itself, so
    // that writing through it reaches the settings.
    EXPECT_EQ(&content.settings.System(), &hongKong);

    // Back on the mainland's group, its own rows and values show again.
    content.settings.sysAlarmMarket = AlarmSettings::kMainlandMarkets;
    // Pages already built do not follow a change of sysAlarmMarket, so a second set is built. The
    // market was set in the content and not through its cell, so the rebuild action must not have
    // run.
    PropertyPages again;
    BuildAlarmPages(again, content, actions);
    EXPECT_EQ(CellsLabelled(again.pages[0], "单笔成交量大于(百股):").at(0)->number.Get(), 500);
    EXPECT_EQ(CellsLabelled(again.pages[0], "Ａ股").at(0)->number.Get(), 1);
    EXPECT_FALSE(rebuilt);
}

TEST_F(ServiceTest, TheSystemAlarmConditionsShowWholeInTheSettingsWindow)
{
    AlarmContent content = DefaultAlarmContent();
    // The build function captures the content by reference and the window uses its address as key.
    // The window is therefore dropped at the end of the test, before the content goes.
    ASSERT_TRUE(ShowPropertyWindow({.key = &content, .build = [&](PropertyPages& pages) {
                                        BuildAlarmPages(pages, content);
                                        return true;
                                    }}));
    Pump();
    const PropertyGrid* grid = GetPropertyWindowGrid();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(Shows(*grid, "打开涨停板(*须打开涨停板报警)"));
    // Compared with an empty vector instead of checking its size, so that a failure prints the
    // texts that did not fit.
    EXPECT_EQ(CutTexts(*grid), std::vector<std::string>{});
    DropPropertyWindow(&content);
}

TEST_F(ServiceTest, TheAlarmListTakesItsPriceColoursAndLineSpacingFromThePagesAndKeepsThem)
{
    constexpr COLORREF kRising = 0xFF00FF;
    // Opens a view as a new run would. The file name has to be set before Create for the saved
    // state to be found, and the same name in both calls is what links the two views. The alarm is
    // written into the records directly, so RefreshList is needed to show it.
    const auto open = [this] {
        auto view = std::make_unique<CVQViewSysAlarm>();
        view->SetSaveDataFileName("SysAlarmLook.set", "设置文件");
        EXPECT_TRUE(view->Create(&Host(), {0, 0, 400, 200}));
        view->ShowWindow();
        VQAlarmData raised;
        raised.market = "SH";
        raised.code = "600000";
        raised.name = "浦发银行";
        raised.kind = AlarmKind::FastRise;
        raised.price = 123400;
        raised.priceScale = 2;
        raised.changePct = 2.5F;
        view->Records() = {raised};
        view->RefreshList();
        return view;
    };
    int spacedLine = 0;
    {
        const auto view = open();
        // The line height is worked out by CalcRect, so it has to run before the height is read,
        // here and again after the spacing has changed.
        view->List()->CalcRect();
        const int plainLine = view->List()->GetLineHeight();
        AlarmContent content = DefaultAlarmContent();
        // The list owns its look, so it is copied into the content before the pages are built on
        // it. The way back is TakeContent, after the cells have been changed.
        content.listLook = view->List()->Look();
        PropertyPages pages;
        BuildAlarmPages(pages, content);
        const PropertyPage& list = pages.pages.at(4);
        EXPECT_EQ(CellsLabelled(list, "涨").at(0)->kind, PropertyKind::Color);
        CellsLabelled(list, "涨").at(0)->number.Set(kRising);
        CellsLabelled(list, "行间距:").at(0)->number.Set(20);
        view->TakeContent(content);
        view->List()->CalcRect();
        spacedLine = view->List()->GetLineHeight();
        EXPECT_GT(spacedLine, plainLine);
        // The price 123400 with two decimals reads 12.34, and with a change of +2.5 it takes the
        // colour for rising prices, which is the one set above.
        const auto price = FindText(*view->List(), "12.34");
        ASSERT_TRUE(price);
        EXPECT_EQ(price->color, kRising);
        // The state is saved explicitly while the view still exists. The scope then ends, so the
        // view opened afterwards can know the look from the file alone.
        view->SaveRegistSaveData();
    }
    // Kept by the list with the view's state, not by the document.
    const auto view = open();
    view->List()->CalcRect();
    EXPECT_EQ(view->List()->GetLineHeight(), spacedLine);
    const auto price = FindText(*view->List(), "12.34");
    ASSERT_TRUE(price);
    EXPECT_EQ(price->color, kRising);
}

TEST_F(ServiceTest, TheAlarmViewKeepsItsTradingDatesAndWatermarksForTheNextRun)
{
    AlarmWatermarks kept;
    kept.dates[Market::SH] = kToday;
    // Watermarks are kept by alarm family and then by market. One entry of a single family is set,
    // so the comparison of the whole table later also shows that no other entry was filled.
    kept.seconds[static_cast<std::size_t>(AlarmFamily::Condition)][Market::SH] = TimeToSeconds(103000);
    {
        CVQViewSysAlarm view;
        view.SetSaveDataFileName("SysAlarmMarks.set", "设置文件");
        ASSERT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
        view.Tests().SetWatermarks(kept);
        ASSERT_TRUE(view.SaveRegistSaveData());
    }
    CVQViewSysAlarm view;
    // The same file name as in the block above, set again before Create: reading happens for this
    // view from what the first one saved, with no watermarks set by hand.
    view.SetSaveDataFileName("SysAlarmMarks.set", "设置文件");
    ASSERT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
    const AlarmWatermarks read = view.Tests().Watermarks();
    EXPECT_EQ(read.dates, kept.dates);
    EXPECT_EQ(read.seconds, kept.seconds);
}

/// A raised alarm of a Shanghai share, its price in ten-thousandths shown to the fen.
VQAlarmData ShareAlarm(const char* code, std::int32_t kind, std::int32_t price)
{
    VQAlarmData alarm;
    alarm.market = "SH";
    alarm.code = code;
    alarm.kind = kind;
    alarm.price = price;
    // Two decimals: 110000 is shown as "11.00" and 125000 as "12.50", and these are the texts by
    // which the bar tests find a row.
    alarm.priceScale = 2;
    return alarm;
}

TEST_F(ServiceTest, TheAlarmBarShowsTheNewestTwoTheNewestAtTheBottom)
{
    CVQAlarmInRebar bar;
    ASSERT_TRUE(bar.Create(&Host(), {0, 0, 600, 2 * CVQAlarmInRebar::kRowHeight + 4}));
    bar.ShowWindow();
    Pump();
    // A bar without alarms shows a greeting. It comes back when the last record is gone, which
    // another test relies on.
    EXPECT_TRUE(Shows(bar, "欢迎使用TradeTerm!"));

    bar.PushAlarm(ShareAlarm("600000", AlarmKind::SealedUp, 110000));
    bar.PushAlarm(ShareAlarm("600001", AlarmKind::NewHigh, 125000));
    Pump();
    const auto first = FindText(bar, "11.00");
    const auto second = FindText(bar, "12.50");
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->rect.top, second->rect.top);
    EXPECT_TRUE(Shows(bar, FormatAlarmText(ShareAlarm("600000", AlarmKind::SealedUp, 110000)).text));
    // With two rows, y = 8 lies in the upper one and y = 30 in the lower one. Hit testing must
    // follow the drawing, with the older alarm on top.
    EXPECT_EQ(bar.AlarmAt({10, 8}).code, "600000");
    EXPECT_EQ(bar.AlarmAt({10, 30}).code, "600001");

    // Now there is room for one row. The newest alarm keeps it, so the same point at y = 8, which
    // belonged to 600000 before, must now give 600001.
    bar.MoveWindow({0, 0, 600, CVQAlarmInRebar::kRowHeight + 4});
    Pump();
    EXPECT_FALSE(Shows(bar, "11.00"));
    EXPECT_TRUE(Shows(bar, "12.50"));
    EXPECT_EQ(bar.AlarmAt({10, 8}).code, "600001");
}

TEST_F(ServiceTest, TheAlarmBarShowsWhatIsLeftOnceRecordsGo)
{
    CVQAlarmInRebar bar;
    ASSERT_TRUE(bar.Create(&Host(), {0, 0, 600, 2 * CVQAlarmInRebar::kRowHeight + 4}));
    bar.ShowWindow();
    const std::vector<VQAlarmData> records{ShareAlarm("600000", AlarmKind::NewHigh, 110000),
                                           ShareAlarm("600001", AlarmKind::NewHigh, 125000),
                                           ShareAlarm("600002", AlarmKind::NewHigh, 137500)};
    for (const VQAlarmData& raised : records)
        bar.PushAlarm(raised);

    // The newest went: the two before it come back, the older on top.
    bar.ShowLatest(std::span(records).first(2));
    Pump();
    EXPECT_FALSE(Shows(bar, "13.75"));
    EXPECT_EQ(bar.AlarmAt({10, 8}).code, "600000");
    EXPECT_EQ(bar.AlarmAt({10, 30}).code, "600001");

    bar.ShowLatest(std::span(records).first(1));
    Pump();
    EXPECT_TRUE(Shows(bar, "11.00"));
    EXPECT_FALSE(Shows(bar, "12.50"));
    // A single alarm stands in the lower row, the place of the newest, and the row above it stays
    // empty.
    EXPECT_EQ(bar.AlarmAt({10, 30}).code, "600000");
    EXPECT_TRUE(bar.Previous().market.empty()) << "no alarm left before it";

    bar.ShowLatest({});
    Pump();
    EXPECT_TRUE(Shows(bar, "欢迎使用TradeTerm!"));
    EXPECT_FALSE(Shows(bar, "11.00"));
}

TEST_F(ServiceTest, TheServerBarShowsTheLastTwoShownAndOneAlarmReplacesOnlyTheNewest)
{
    CVQView_SystemDynAlarm view;
    ASSERT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
    CVQSvrSystemAlarmInRebar bar;
    ASSERT_TRUE(bar.Create(&Host(), {0, 200, 600, 200 + 2 * CVQSvrSystemAlarmInRebar::kRowHeight + 6}));
    bar.ShowWindow();
    // The link lets ShowSet pass the shown alarms on to the bar, so the bar is not filled directly
    // in the first part of this test.
    view.LinkBar(&bar);
    const auto alarm = [](const char* code, std::int32_t kind, std::int32_t time) {
        VQSystemAlarm_Result raised{.kind = kind, .time = time, .price = 125000, .code = code, .market = "SH"};
        raised.flags = VQSystemAlarm_Result::kAbovePreviousClose;
        return raised;
    };
    view.Store().TakeKinds(0, 500, feed::DefaultServerAlarmKinds());
    // The server sends no choices: the user's (all shown at first) stay.
    const VQSystemAlarm_Result first[] = {alarm("600000", feed::ServerAlarm::SealedUp, 36000),
                                          alarm("600001", feed::ServerAlarm::NewHigh, 36001)};
    view.Store().TakeAlarms(0, first);
    view.ShowSet(0);
    Pump();
    EXPECT_EQ(bar.Older().code, "600000");
    EXPECT_EQ(bar.Newest().code, "600001");
    EXPECT_TRUE(Shows(bar, "封涨停"));
    EXPECT_TRUE(Shows(bar, "创历史新高"));
    EXPECT_EQ(bar.AlarmAt({10, 8}).code, "600000");
    EXPECT_EQ(bar.AlarmAt({10, 30}).code, "600001");

    // A kind switched off on the page leaves the bar with what is still shown.
    view.Store().Set(0).kinds[10].options &= ~VQSystemAlarm_Item::Shown;
    // The option was changed in the stored kinds directly, so the shown alarms have to be worked
    // out again before ShowSet hands them to the bar.
    view.Store().Rebuild(0);
    view.ShowSet(0);
    // One alarm is left to show. It becomes the newest while the older row keeps its content, so
    // both report 600000.
    EXPECT_EQ(bar.Newest().code, "600000");
    EXPECT_EQ(bar.Older().code, "600000");

    const VQSystemAlarm_Result one[] = {alarm("600002", feed::ServerAlarm::LargeOrder, 36002)};
    // A list with one alarm replaces the newest place and leaves the older one alone; the former
    // newest does not move up.
    bar.SetAlarms(one);
    EXPECT_EQ(bar.Older().code, "600000");
    EXPECT_EQ(bar.Newest().code, "600002");
}

TEST_F(ServiceTest, TheServerBarDrawsThePictureOfTheKindThatEachCodeReports)
{
    CVQView_SystemDynAlarm view;
    ASSERT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
    CVQSvrSystemAlarmInRebar bar;
    ASSERT_TRUE(bar.Create(&Host(), {0, 200, 600, 200 + CVQSvrSystemAlarmInRebar::kRowHeight + 6}));
    bar.ShowWindow();
    view.LinkBar(&bar);
    view.Store().TakeKinds(0, 500, feed::DefaultServerAlarmKinds());
    namespace Code = feed::ServerAlarm;
    const std::pair<std::int32_t, std::int32_t> pictures[] = {
        {Code::LargeOrder, AlarmKind::BigVolume},         {Code::FastFall, AlarmKind::FastFall},
        {Code::UpperLimitOpened, AlarmKind::UpperOpened}, {Code::LowerLimitOpened, AlarmKind::LowerOpened},
        {Code::RecordVolume, AlarmKind::RecordVolume},    {Code::AbnormalRise, AlarmKind::None}};
    const CPoint iconAt{5, 5};
    // The codes of the server and the kinds of the program are numbered separately, so the pairs
    // state which picture belongs to which code. AbnormalRise has no counterpart and gets the
    // picture for no kind.
    for (const auto& [code, kind] : pictures) {
        const VQSystemAlarm_Result raised[] = {
            {.kind = code, .time = 36000, .price = 125000, .code = "600000", .market = "SH"}};
        bar.SetAlarms(raised);
        Pump();
        const CDC icon(AlarmKindIcon(kind));
        int differing = 0;
        // The tile and its character, short of the tile's soft edge.
        for (int x = 3; x < 13; ++x)
            for (int y = 3; y < 13; ++y)
                differing += Pixel(bar, {iconAt.x + x, iconAt.y + y}) != icon.GetPixel({x, y});
        EXPECT_EQ(differing, 0) << code;
    }
}

TEST_F(ServiceTest, TheServerListsCursorIsDarkSoThatTheKindsBrightColoursStayReadableOnIt)
{
    const auto lightness = [](COLORREF color) {
        // Weighs the three channels by how bright they look to the eye. The weights add up to 1,
        // so the result runs from 0 to 255 and the limit of 100 lies in the darker half.
        return 0.299 * GetRValue(color) + 0.587 * GetGValue(color) + 0.114 * GetBValue(color);
    };
    CVQView_SystemDynAlarm view;
    ASSERT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
    const VQLISTSET_COLOR& colors = view.List()->m_listColor;
    // Both ends of the cursor's colour range are tested, with and without focus, as one bright end
    // would be enough to make the text on it hard to read.
    for (const COLORREF back :
         {colors.row.back1, colors.cursor.back1, colors.cursor.back2, colors.idleCursor.back1, colors.idleCursor.back2})
        EXPECT_LT(lightness(back), 100) << std::hex << back;
}

TEST_F(ServiceTest, TheServerListKeepsItsLookAndBellInItsOwnFileAndLeavesADamagedOneAside)
{
    const Path file = DataPath(GetUserDocumentPath() + "\\SvrSysAlarm.set");
    // Takes the view by reference, so the caller decides how long it lives. It gives back the
    // pages that the list fills in for the settings window, which are bound to that view and must
    // not be used after it.
    const auto open = [this](CVQView_SystemDynAlarm& view) {
        EXPECT_TRUE(view.Create(&Host(), {0, 0, 400, 200}));
        PropertyPages pages;
        EXPECT_TRUE(view.List()->OnSetPropertyInfo(pages));
        view.List()->CalcRect();
        return pages;
    };
    int spacedLine = 0, nameWidth = 0;
    {
        CVQView_SystemDynAlarm view;
        PropertyPages pages = open(view);
        const PropertyPage& page = pages.pages.at(0);
        EXPECT_EQ(pages.title, "服务器系统报警");
        EXPECT_EQ(page.groups.front().caption, "列表");
        EXPECT_EQ(page.groups.back().rows.front().cells.at(0).label, "滚动条");
        const int plainLine = view.List()->GetLineHeight();
        CellsLabelled(page, "行间距:").at(0)->number.Set(20);
        CellsLabelled(page, "宽度").at(0)->number.Set(21);
        CellsLabelled(page, "长度(毫秒):").at(0)->number.Set(150);
        view.ShowWindow();
        view.List()->CalcRect();
        // Row -1 is the header, so this is the title cell of column 2. The drag starts one pixel
        // inside its right edge and goes 40 pixels to the right, which is how a user widens a
        // column.
        const CRect name = view.List()->GetItemRect(-1, 2);
        Drag(*view.List(), {name.right - 1, name.CenterPoint().y}, {name.right + 39, name.CenterPoint().y});
        nameWidth = view.List()->GetItemRect(-1, 2).Width();
        EXPECT_GT(nameWidth, name.Width());
        // Applies the changed cells and writes the file. The column width was changed with the
        // mouse and not on the page, but it has to be in the same file.
        view.List()->OnChangePropertyItemInfo({});
        view.List()->CalcRect();
        // Applied to the list at once, and kept at once.
        spacedLine = view.List()->GetLineHeight();
        EXPECT_GT(spacedLine, plainLine);
        EXPECT_EQ(view.List()->GetHScrollBar().GetThickness(), 21);
        EXPECT_TRUE(FileExists(file));
    }
    {
        // A new view with no settings given by hand: the bell length, spacing, column width and
        // scroll bar thickness can come from the saved file alone.
        CVQView_SystemDynAlarm view;
        open(view);
        EXPECT_EQ(view.bellLength, 150);
        EXPECT_EQ(view.List()->GetLineHeight(), spacedLine);
        EXPECT_EQ(view.List()->GetItemRect(-1, 2).Width(), nameWidth);
        EXPECT_EQ(view.List()->GetHScrollBar().GetThickness(), 21);
    }

    const Bytes damaged{'n', 'o', 't', ' ', 's', 'e', 't'};
    // Overwrites the good file with bytes that are no settings, so the next view finds a file that
    // exists but cannot be read.
    ASSERT_TRUE(ReplaceFile(file, damaged));
    {
        CVQView_SystemDynAlarm view;
        PropertyPages pages = open(view);
        // The bell is back at its default of 20 and not at the 150 saved before. The damaged file
        // is given up as a whole.
        EXPECT_EQ(view.bellLength, 20);
        CellsLabelled(pages.pages.at(0), "长度(毫秒):").at(0)->number.Set(40);
        // Saves while the damaged file has just been met. The old bytes must survive next to the
        // new file, so they have to be moved away before the save can overwrite them.
        view.List()->OnChangePropertyItemInfo({});
    }
    Path aside = file;
    // Appended to the complete file name, giving "SvrSysAlarm.set.damaged", and not put in place
    // of the extension.
    aside += ".damaged";
    const auto kept = ReadFile(aside);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, damaged);
    CVQView_SystemDynAlarm view;
    open(view);
    // The value comes from a fresh file under the original name, so one damaged file does not stop
    // later changes from being kept.
    EXPECT_EQ(view.bellLength, 40);
}

}  // namespace
}  // namespace tt::quotes::alarms
