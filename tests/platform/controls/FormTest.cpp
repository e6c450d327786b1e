/*
 * Exercises forms, dialogs, property sheets, file choosers and control groups through the keys,
 * clicks and pixels a user would meet. Forms bind controls to plain variables, so most tests edit
 * through the window and then compare the variables. A modal window blocks its caller, so its
 * answer is handed to AnswerModal before the call that opens it; modeless windows are pumped and
 * clicked directly. The chooser tests also look into the Qt widgets behind the window and at files
 * under the data root.
 */
#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Environment.h"
#include "support/ui/QtSettingsFolder.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

#include <fstream>

#include "platform/ui/QtBridge.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

namespace tt {
namespace {

using testing::ElementsAre;

TEST(BindingTest, WritesOnlyItsOwnBytesAndSaturates)
{
    std::uint8_t bytes[3] = {1, 2, 3};
    // The width written follows the type pointed to: 300 is capped at 255, and the bytes on both
    // sides keep their values.
    NumberRef(&bytes[1]).Set(300);
    EXPECT_THAT(bytes, ElementsAre(1, 255, 3));

    std::int32_t flags = 1;
    // The sign bit of a signed number: 1 becomes 0x80000001 and then 1 again, with the other bit
    // left alone.
    NumberRef(&flags).SetBits(0x80000000, true);
    EXPECT_EQ(static_cast<std::uint32_t>(flags), 0x80000001);
    NumberRef(&flags).SetBits(0x80000000, false);
    EXPECT_EQ(flags, 1);
}

// The defaults are the state before editing; a cancelled dialog has to compare equal to a fresh
// Settings.
struct Settings {
    FixedText<6> name = "旧";
    std::uint8_t latest = 1;
    int date = 20240102;
    std::int16_t retries = 2;
    int flags = 1;

    bool operator==(const Settings&) const = default;
};

class DialogTest : public test::UiTest {
protected:
    void Describe(Form& form)
    {
        form.Row("名称:").Edit(&settings.name, 6);
        // The check box owns just bit 4 of the flags, so ticking it turns 1 into 5.
        form.Row("重试:").Number(&settings.retries, {1, 100}).Bit("提示", &settings.flags, 4);
        auto& range = form.Group("时间");
        range.Row().Radio("最新数据", &settings.latest, 1);
        // Both radio buttons share one variable, which stores the value of the chosen one. The
        // date can be edited only while that value is 0, and Keep hands out the control so that
        // tests can see this.
        range.Row().Radio("指定日期", &settings.latest, 0).Date(&settings.date).Keep(picker).EnabledIf([this] {
            return !settings.latest;
        });
    }

    void EditEverything()
    {
        // The first box has the focus as the dialog opens and its text is selected, so typing
        // replaces "旧". The box has a limit of 6, and only "a沪深" is kept of what is typed.
        Type("a沪深股票");
        Press(VK_TAB);
        Type("75");
        ClickText(dialog, "提示");
        // The click that follows must enable the picker at once, which shows that the condition is
        // asked again while the dialog is open.
        EXPECT_FALSE(picker->IsWindowEnabled());
        ClickText(dialog, "指定日期");
        EXPECT_TRUE(picker->IsWindowEnabled());
        EXPECT_FALSE(static_cast<CButton*>(dialog.FindControl("最新数据"))->GetCheck());
    }

    Settings settings;
    CDateTimeCtrl* picker = nullptr;
    // Declared last, so it is destroyed before the settings and the picker that its form refers
    // to.
    CVQDialog dialog{"设置", [this](Form& form) { Describe(form); }};
};

TEST_F(DialogTest, EnterKeepsTheEdits)
{
    // Given before DoModal, which returns only after the dialog has closed.
    AnswerModal([&](CWnd&) {
        EditEverything();
        Press(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(&Host()), IDOK);
    EXPECT_EQ(settings, (Settings{"a沪深", 0, 20240102, 75, 5}));
}

TEST_F(DialogTest, AWindowMadeBeforeTheFormTakesItsTurnForTabWhereItStands)
{
    std::string account, quantity;
    OwnedWnd<CVQEdit> code;
    CVQDialog order("下单", [&](Form& form) {
        // Created before the account box exists, with the dialog as its parent. Tab must follow
        // the rows of the form, not the order of creation.
        code = MakeWnd<CVQEdit>();
        code->Create({}, &order);
        form.Row("账户:").Edit(&account).Focus();
        form.Row("代码:").Window(*code);
        form.Row("数量:").Edit(&quantity);
    });
    AnswerModal([&](CWnd&) {
        Type("a");
        Press(VK_TAB);
        Type("600000");
        Press(VK_TAB);
        Type("100");
        // Back as Shift+Tab goes, to the code with its text selected.
        EXPECT_TRUE(order.FocusNextControl(false));
        // Typing replaces the selected text; if the code were not selected, the box would end up
        // holding both numbers.
        Type("600001");
        EXPECT_EQ(code->GetWindowText(), "600001");
        Press(VK_RETURN);
    });
    EXPECT_EQ(order.DoModal(&Host()), IDOK);
    EXPECT_EQ(account, "a");
    EXPECT_EQ(quantity, "100");
}

TEST_F(DialogTest, EscapeTakesThemBackEachTimeItIsOpened)
{
    // The second opening has to start from the restored values: EditEverything expects the picker
    // disabled at first, which holds only if "latest" is back at 1.
    for (int opening = 0; opening < 2; ++opening) {
        AnswerModal([&](CWnd&) {
            EditEverything();
            Press(VK_ESCAPE);
        });
        EXPECT_EQ(dialog.DoModal(&Host()), IDCANCEL);
        EXPECT_EQ(settings, Settings{});
    }
}

TEST_F(DialogTest, StaysOpenWhileValidationFails)
{
    // The flags start at 1, and 1 & 4 is 0, so the first "确定" is refused. Ticking "提示" makes them
    // 5, which passes. Validation therefore reads settings that already hold the edits.
    dialog.onValidate = [this] { return settings.flags & 4; };
    dialog.ShowModeless(&Host());
    Pump();
    ClickText(dialog, "确定");
    ASSERT_TRUE(dialog.IsWindowVisible());
    ClickText(dialog, "提示");
    ClickText(dialog, "确定");
    // A closed modeless dialog has no window any more.
    EXPECT_EQ(dialog.GetSafeHwnd(), 0);
}

TEST_F(DialogTest, AWizardAppliesOnlyAtItsEnd)
{
    FormWnd first([](Form& form) { form.Row().Label("甲"); });
    FormWnd second([](Form& form) { form.Row().Label("乙"); });
    CVQPropertySheet wizard("向导", CVQPropertySheet::Mode::Wizard);
    wizard.AddPage(first, "第一页");
    wizard.AddPage(second, "第二页");
    int applied = 0;
    wizard.onApply = [&] { ++applied; };
    AnswerModal([&](CWnd&) {
        EXPECT_FALSE(Shows(wizard, "乙") || Shows(wizard, "完成"));
        // On a page before the last, Enter turns to the next one and does not end the wizard.
        Press(VK_RETURN);
        EXPECT_TRUE(Shows(wizard, "乙") && !Shows(wizard, "甲"));
        EXPECT_EQ(applied, 0);
        ClickText(wizard, "完成");
    });
    EXPECT_EQ(wizard.DoModal(&Host()), IDOK);
    EXPECT_EQ(applied, 1);
}

TEST_F(DialogTest, TheFileChooserAddsTheExtension)
{
    AnswerModal([&](CWnd&) {
        Type("风格");
        Press(VK_RETURN);
    });
    EXPECT_EQ(ChooseFileToSave(&Host(), "分析画面风格(*.aim)|*.aim", DataRoot()), DataRoot() / ToUtf8("风格.aim"));

    // A start below a folder that is missing opens in the nearest folder that is there, its name proposed.
    AnswerModal([&](CWnd&) { Press(VK_RETURN); });
    // The answer above runs only once a chooser is open, so the folder can still be made here.
    const Path folder = DataRoot() / "styles";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // "gone" does not exist, so the chooser falls back to "styles" and keeps the last part as the
    // name, to which the extension is added.
    EXPECT_EQ(ChooseFileToSave(&Host(), "分析画面风格(*.aim)|*.aim", folder / "gone" / ToUtf8("用户档案")),
              folder / ToUtf8("用户档案.aim"));
}

TEST_F(DialogTest, TheSaveChooserProposesTheNameItIsGiven)
{
    const std::pair<Path, std::string> cases[] = {
        {PathFromText("默认风格.aim"), "默认风格.aim"},  // a bare name, in the chooser's own folder
        {DataRoot() / ToUtf8("用户档案"), "用户档案"},
        {DataRoot() / "gone" / ToUtf8("用户档案.aim"), "用户档案.aim"},
        {DataRoot(), ""},
    };
    for (const auto& [start, name] : cases) {
        // Stays in place if the name box is not found, which tells that case from a box that is
        // empty.
        std::string proposed = "(none)";
        AnswerModal([&](CWnd& window) {
            // Looks the box up by the object name that Qt's own file dialog gives it.
            if (const auto* box = platform::WidgetOf(&window)->findChild<QLineEdit*>("fileNameEdit"))
                proposed = platform::FromQString(box->text());
            Press(VK_ESCAPE);
        });
        EXPECT_FALSE(ChooseFileToSave(&Host(), "分析画面风格(*.aim)|*.aim", start));
        EXPECT_EQ(proposed, name) << PathText(start);
    }
}

// Qt's chooser writes and syncs a settings file of its own as it is destroyed, which on the window thread freezes every
// window.
TEST_F(DialogTest, FileChoosersThatCloseWriteNoFileOfTheirOwn)
{
    const test::QtSettingsFolder written(DataRoot() / "qt");
    // The second round covers choosers that have been used before, since they are kept and set up
    // again.
    for (int round = 0; round < 2; ++round) {
        AnswerModal([&](CWnd&) { Press(VK_ESCAPE); });
        EXPECT_FALSE(ChooseFileToOpen(&Host(), "分析画面风格(*.aim)|*.aim", DataRoot()));
        AnswerModal([&](CWnd&) {
            Type("风格");
            Press(VK_RETURN);
        });
        EXPECT_TRUE(ChooseFileToSave(&Host(), "分析画面风格(*.aim)|*.aim", DataRoot()));
        AnswerModal([&](CWnd&) { Press(VK_ESCAPE); });
        EXPECT_FALSE(ChooseFolder(&Host(), "数据目录", DataRoot()));
        // Lets pending events run first, so that a write put off until then is noticed too.
        Pump();
        EXPECT_FALSE(written.Written()) << "round " << round;
    }
}

QFileDialog& FileDialogOf(CWnd& window)
{
    // The window must belong to a file chooser: for any other widget the cast gives null.
    return *qobject_cast<QFileDialog*>(platform::WidgetOf(&window));
}

// As the next start reads it from the settings file.
TEST_F(DialogTest, AChooserGivenNoFolderOpensInTheOneThatTheLastChooserShowedInThisRunOrAnEarlier)
{
    const Path earlier = DataRoot() / ToUtf8("上次"), now = DataRoot() / ToUtf8("导出");
    for (const Path& folder : {earlier, now})
        ASSERT_TRUE(std::filesystem::create_directory(folder));
    const Path settings = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    // Plays the part of an earlier run that left its folder behind. The path named "settings"
    // hides the fixture's member of that name.
    ASSERT_TRUE(IniFile::Update(settings, kApplicationName, "FileChooserFolder", PathText(earlier)));

    std::vector<Path> opened;
    const auto readFolder = [&](CWnd& window) {
        // Read while the chooser is open, before Escape closes it. Cancelling does not matter: the
        // folder shown is what gets remembered.
        opened.emplace_back(FileDialogOf(window).directory().absolutePath().toStdU16String());
        Press(VK_ESCAPE);
    };
    AnswerModal(readFolder);
    EXPECT_FALSE(ChooseFileToOpen(&Host(), "所有文件(*.*)|*.*"));
    AnswerModal(readFolder);
    EXPECT_FALSE(ChooseFileToOpen(&Host(), "所有文件(*.*)|*.*", now));
    AnswerModal(readFolder);
    EXPECT_FALSE(ChooseFileToSave(&Host(), "分析画面风格(*.aim)|*.aim", PathFromText("默认风格.aim")));
    // First the folder from the settings file, then the one passed in, then that one again,
    // because a bare file name brings no folder.
    EXPECT_THAT(opened, ElementsAre(earlier, now, now));

    // The folder is written behind, so the file is read only after the pending write has been
    // flushed.
    WriteBehind::Shared().Flush();
    const auto onDisk = IniFile::Load(settings);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->GetText(kApplicationName, "FileChooserFolder"), PathText(now));
}

// The choosers are kept and set up again for each question, also for one asked while another is open.
TEST_F(DialogTest, AChooserShowsOnlyWhatItsQuestionSays)
{
    struct Shown {
        std::string title, name, types;
        bool typeChosen = false, foldersOnly = false;
    };
    // Filled in the order in which the choosers are read: the outer open chooser, the folder
    // chooser inside it, then the two that follow.
    std::vector<Shown> shown;
    const auto read = [&](CWnd& window) {
        const QFileDialog& dialog = FileDialogOf(window);
        const auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        const auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        // A failed assertion leaves only this lambda, so nothing is added and the size check
        // further down fails as well.
        ASSERT_TRUE(name && types);
        QStringList listed;
        for (int index = 0; index < types->count(); ++index)
            listed << types->itemText(index);
        shown.push_back({platform::FromQString(dialog.windowTitle()), platform::FromQString(name->text()),
                         platform::FromQString(listed.join('|')), types->isEnabled(),
                         dialog.testOption(QFileDialog::ShowDirsOnly)});
    };
    const auto readAndCancel = [&](CWnd& window) {
        read(window);
        Press(VK_ESCAPE);
    };
    // Leaves a typed name and a save title behind, which must not show up in the choosers opened
    // next.
    AnswerModal([&](CWnd&) {
        Type("风格");
        Press(VK_RETURN);
    });
    ASSERT_TRUE(ChooseFileToSave(&Host(), "分析画面风格(*.aim)|*.aim", DataRoot()));
    AnswerModal([&](CWnd& window) {
        read(window);
        // The inner answer has to be queued before ChooseFolder blocks. Once that chooser has
        // closed, the Escape below goes to the outer one.
        AnswerModal(readAndCancel);
        EXPECT_FALSE(ChooseFolder(&window, "请选择数据目录", DataRoot()));
        Press(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseFileToOpen(&Host(), "分析图表(*.ctbEx)|*.ctbEx|所有文件(*.*)|*.*", DataRoot()));
    AnswerModal(readAndCancel);
    EXPECT_FALSE(ChooseFolder(&Host(), "请选择数据目录", DataRoot()));
    AnswerModal(readAndCancel);
    EXPECT_FALSE(ChooseFileToOpen(&Host(), "分析图表(*.ctbEx)|*.ctbEx", DataRoot()));

    ASSERT_EQ(shown.size(), 4u);
    const auto opens = [](const Shown& open, std::string_view types) {
        EXPECT_EQ(open.title, "打开");
        EXPECT_EQ(open.name, "");
        EXPECT_EQ(open.types, types);
        EXPECT_TRUE(open.typeChosen && !open.foldersOnly);
    };
    // The pattern "*.*" is listed as "*".
    opens(shown[0], "分析图表(*.ctbEx)|所有文件(*)");
    for (const Shown& folders : {shown[1], shown[2]}) {
        EXPECT_EQ(folders.title, "请选择数据目录");
        EXPECT_EQ(folders.name, "");
        // A folder chooser has one fixed entry in its type box, and the box is disabled.
        EXPECT_EQ(folders.types, "目录");
        EXPECT_TRUE(!folders.typeChosen && folders.foldersOnly);
    }
    opens(shown[3], "分析图表(*.ctbEx)");
}

TEST_F(DialogTest, TheFileChooserShowsItsDetailColumnsWhole)
{
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the chooser opens.
    std::ofstream(DataRoot() / ToUtf8("分析图表.ctbEx")) << std::string(11000, 'x');
    AnswerModal([&](CWnd& window) {
        auto* details = platform::WidgetOf(&window)->findChild<QTreeView*>();
        ASSERT_TRUE(details);
        // The folder is read on a thread of Qt's own.
        ASSERT_TRUE(WaitUntil([&] { return details->model()->rowCount(details->rootIndex()) > 0; }));
        Pump();
        const QHeaderView* header = details->header();
        // A cell keeps a few pixels of margin about its text.
        constexpr int kMargins = 4;
        // Starts at 1 because the name column may be cut; the columns after it have to show their
        // texts in full.
        for (int column = 1; column < header->count(); ++column) {
            const QString shown = details->model()->index(0, column, details->rootIndex()).data().toString();
            EXPECT_GE(header->sectionSize(column), details->fontMetrics().horizontalAdvance(shown) + kMargins)
                << shown.toStdString();
        }
        // The columns together must also fit the view, so that there is nothing to scroll to
        // sideways.
        EXPECT_LE(header->length(), details->viewport()->width());
        Press(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseFileToOpen(&Host(), "分析图表(*.ctbEx)|*.ctbEx", DataRoot()));
}

struct ChartTypes : CVQRegistVQFileType {
    void OnRegistFileType() override
    {
        // The name given here is the type that the chooser must show for a ".ctbEx" file.
        RegistFileType({.documentClass = RuntimeClassOf<CVQDocument>(), .extension = ".ctbEx", .name = "分析图表"});
    }
};

// As the user's own file lists show them: types by the extension, a registered document by its type's name, sizes and
// dates in the Chinese form.
TEST_F(DialogTest, TheFileChooserNamesTypesSizesAndDatesAsTheUsersFileListsDo)
{
    RegistVQFileType("图表", RuntimeClassOf<ChartTypes>());
    // Known extensions get a name of their own, in capitals as well. An unknown one is shown in
    // capitals before "文件", and a file without any is just "文件".
    const std::pair<const char*, const char*> kinds[] = {
        {"行情.txt", "文本文档"},   {"成交.CSV", "Microsoft Excel 逗号分隔值文件"},
        {"数据.xyz", "XYZ 文件"},   {"README", "文件"},
        {"样本.ctbEx", "分析图表"}, {"备份", "文件夹"},
    };
    for (const auto& [name, kind] : kinds) {
        const Path file = DataRoot() / ToUtf8(name);
        if (std::string_view(kind) == "文件夹")
            std::filesystem::create_directory(file);
        else
            std::ofstream(file) << "x";
    }
    std::ofstream(DataRoot() / ToUtf8("行情.dat")) << std::string(2'000'000, 'x');
    QFile dated(platform::PathToQString(DataRoot() / ToUtf8("行情.txt")));
    ASSERT_TRUE(dated.open(QIODevice::ReadWrite));
    // Setting the time needs an open file, and the file is closed again before the chooser reads
    // it.
    ASSERT_TRUE(dated.setFileTime(QDateTime(QDate(2026, 12, 31), QTime(9, 5)), QFileDevice::FileModificationTime));
    dated.close();

    // By file name: the size, the type and the date, as columns 1 to 3 show them.
    std::map<std::string, std::array<std::string, 3>> shown;
    AnswerModal([&](CWnd& window) {
        auto* details = platform::WidgetOf(&window)->findChild<QTreeView*>();
        ASSERT_TRUE(details);
        const QAbstractItemModel& files = *details->model();
        // Waits for all the files, the six of the list and "行情.dat", because the folder is read in
        // the background and may appear in parts.
        ASSERT_TRUE(WaitUntil([&] { return files.rowCount(details->rootIndex()) == std::ssize(kinds) + 1; }));
        Pump();
        for (int row = 0; row < files.rowCount(details->rootIndex()); ++row) {
            const auto cell = [&](int column) {
                return platform::FromQString(files.index(row, column, details->rootIndex()).data().toString());
            };
            shown[cell(0)] = {cell(1), cell(2), cell(3)};
        }
        Press(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseFileToOpen(&Host(), "所有文件(*.*)|*.*", DataRoot()));
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(shown[name][1], kind) << name;
    // The hour has no leading zero, while the minutes do.
    EXPECT_EQ(shown["行情.txt"][2], "2026/12/31 9:05");
    // Sizes in whole kilobytes, rounded up; none for a folder.
    EXPECT_EQ(shown["行情.txt"][0], "1 KB");
    // 2,000,000 bytes are 1953.125 KB, rounded up to 1,954 and written with a separator.
    EXPECT_EQ(shown["行情.dat"][0], "1,954 KB");
    EXPECT_EQ(shown["备份"][0], "");
}

TEST_F(DialogTest, ColourAndFontChoosersReturnWhatTheyWereGivenUnlessCancelled)
{
    // No answer is given for this one, and it has to end like a cancelled chooser, without a
    // colour.
    EXPECT_FALSE(ChooseColor(&Host(), Color::Red));
    AnswerModal([&](CWnd&) { Press(VK_RETURN); });
    EXPECT_EQ(ChooseColor(&Host(), Color::Red), Color::Red);

    AnswerModal([&](CWnd&) { Press(VK_RETURN); });
    const auto font = ChooseFont(&Host(), {16, 1, 0, "黑体"});
    ASSERT_TRUE(font);
    // The 1 passed as the second value comes back as bold.
    EXPECT_EQ(font->Font(), CFont(16, FontStyle::Bold, "黑体"));
}

TEST_F(DialogTest, AModelessSheetAppliesWithoutClosing)
{
    FormWnd first([](Form& form) { form.Row().Label("甲"); });
    FormWnd second([this](Form& form) { Describe(form); });
    CVQPropertySheet sheet("属性");
    sheet.AddPage(first, "第一页");
    sheet.AddPage(second, "第二页");
    Settings applied;
    sheet.onApply = [&] { applied = settings; };
    sheet.ShowModeless(&Host());
    Pump();
    // The page has to be turned first, as "提示" stands on the second one.
    for (const char* text : {"第二页", "提示", "应用"})
        ClickText(sheet, text);
    // The edit is in the settings by the time onApply copies them: 1 with bit 4 is 5.
    EXPECT_EQ(applied.flags, 5);
    EXPECT_TRUE(sheet.IsWindowVisible());
}

TEST_F(DialogTest, ALockedSheetKeepsItsPageAndStaysOpen)
{
    FormWnd first([](Form& form) { form.Row().Label("甲"); });
    FormWnd second([](Form& form) { form.Row().Label("乙"); });
    CVQPropertySheet sheet("属性");
    sheet.AddPage(first, "第一页");
    sheet.AddPage(second, "第二页");
    sheet.ShowModeless(&Host());
    Pump();
    sheet.Lock(true);
    ClickText(sheet, "第二页");
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // The buttons that cannot end it are greyed, not merely deaf.
    for (const char* text : {"确定", "取消"}) {
        // Asserted first, as the next line uses the control that was found.
        ASSERT_TRUE(sheet.FindControl(text)) << text;
        EXPECT_FALSE(sheet.FindControl(text)->IsWindowEnabled()) << text;
        ClickText(sheet, text);
    }
    // Escape has to be held back too, since it needs no button.
    Press(VK_ESCAPE);
    EXPECT_TRUE(sheet.IsWindowVisible());

    sheet.Lock(false);
    EXPECT_TRUE(sheet.FindControl("确定")->IsWindowEnabled());
    ClickText(sheet, "第二页");
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    ClickText(sheet, "确定");
    EXPECT_FALSE(sheet.GetSafeHwnd());
}

/// A page that counts what the sheet tells it, and lets go only while it may.
class CountingPage : public FormWnd, public CVQSheetPage {
public:
    // The text is captured by value, so the form's function does not depend on the constructor's
    // argument.
    explicit CountingPage(std::string text) : FormWnd([text](Form& form) { form.Row().Label(text); }) {}
    void OnSetActive() override { ++entered; }
    bool OnKillActive() override
    {
        // Counts each request to leave, refused ones included.
        ++left;
        return mayLeave;
    }
    int entered = 0, left = 0;
    bool mayLeave = true;
};

TEST_F(DialogTest, PagesHearTheSheetTurnToThemAndMayRefuseToBeLeft)
{
    CountingPage first("甲"), second("乙");
    FormWnd plain([](Form& form) { form.Row().Label("丙"); });
    CVQPropertySheet sheet("属性");
    sheet.AddPage(first, "第一页");
    sheet.AddPage(second, "第二页");
    sheet.AddPage(plain, "第三页");
    sheet.ShowModeless(&Host());
    Pump();
    EXPECT_EQ(first.entered, 1) << "the page that the sheet opens on";
    EXPECT_EQ(second.entered, 0);

    first.mayLeave = false;
    ClickText(sheet, "第二页");
    // The refusal keeps the tab, the contents and the other page's count as they were.
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(Shows(sheet, "甲") && !Shows(sheet, "乙"));
    EXPECT_EQ(second.entered, 0);

    first.mayLeave = true;
    ClickText(sheet, "第二页");
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(Shows(sheet, "乙") && !Shows(sheet, "甲"));
    EXPECT_EQ(second.entered, 1);
    ClickText(sheet, "第二页");
    EXPECT_EQ(second.entered, 1) << "a click on the tab shown turns nowhere";

    // A page without the hooks is left and entered as ever.
    sheet.SetActivePage(2);
    // Just one request so far, so the click on its own tab did not ask the page whether it may be
    // left.
    EXPECT_EQ(second.left, 1);
    sheet.SetActivePage(0);
    // Once on opening and once on coming back from the plain page.
    EXPECT_EQ(first.entered, 2);

    // "确定" asks the page shown too, and stays open while it refuses.
    first.mayLeave = false;
    ClickText(sheet, "确定");
    EXPECT_TRUE(sheet.GetSafeHwnd());
    first.mayLeave = true;
    ClickText(sheet, "确定");
    EXPECT_FALSE(sheet.GetSafeHwnd());
}

TEST_F(DialogTest, TurningBackToAnEarlierPageKeepsTheSheetsWidth)
{
    // Each page alone fills the sheet: were two shown at once, even for a moment, the sheet would widen to both.
    FormWnd pages[3];
    CVQPropertySheet sheet("属性", CVQPropertySheet::Mode::Tabs, {400, 200});
    // The index lives only in this loop and pairs each caption with its page.
    for (int index = 0; const char* caption : {"第一页", "第二页", "第三页"})
        sheet.AddPage(pages[index++], caption);
    sheet.ShowModeless(&Host());
    Pump();
    // Measured after the layout has settled, as the width that each later turn must keep.
    const int width = sheet.GetWindowRect().Width();
    // Goes back to pages shown before as well as on to new ones.
    for (const char* caption : {"第三页", "第一页", "第二页", "第一页"}) {
        ClickText(sheet, caption);
        Pump();
        EXPECT_EQ(sheet.GetWindowRect().Width(), width) << caption;
    }
}

TEST_F(DialogTest, BoxesThatOnlyShowALongTextShowItsBeginning)
{
    // Each box beside one of the same kind that holds only the text's beginning: the user sees the same start in both.
    std::string codes = "600000";
    // Makes 40 codes of six digits with commas between them, 279 characters in all, while the
    // shorter box gets the first 13: "600000,600001".
    for (int code = 600001; code < 600040; ++code)
        codes += "," + std::to_string(code);
    std::string readOnly = codes, readOnlyStart = codes.substr(0, 13), disabled = codes, disabledStart = readOnlyStart;
    CVQDialog boxes{"只读", [&](Form& form) {
                        form.Row("只读:").Edit(&readOnly).ReadOnly();
                        form.Row("开头:").Edit(&readOnlyStart).ReadOnly();
                        form.Row("不可用:").Edit(&disabled).EnabledIf([] { return false; });
                        form.Row("开头:").Edit(&disabledStart).EnabledIf([] { return false; });
                    }};
    boxes.ShowModeless(&Host());
    Pump();
    const auto differingPixels = [&](const CRect& shown, const CRect& start) {
        int differing = 0;
        // Compares columns 2 to 59 in nine rows about the middle, measured from each box's own
        // corner. The frames and the place on the page therefore do not count.
        for (int x = 2; x < 60; ++x)
            for (int y = shown.Height() / 2 - 4; y <= shown.Height() / 2 + 4; ++y)
                differing +=
                    Pixel(boxes, shown.TopLeft() + CPoint{x, y}) != Pixel(boxes, start.TopLeft() + CPoint{x, y});
        return differing;
    };
    std::vector<CRect> rects;
    for (const test::ShownText& shown : Texts(boxes))
        if (shown.text.starts_with("600000"))
            rects.push_back(shown.rect);
    // In form order: the read-only pair, then the disabled pair.
    ASSERT_EQ(rects.size(), 4u);
    ASSERT_EQ(rects[0].Width(), rects[1].Width());
    // If the whole text fitted, its beginning would show in any case and the test would prove
    // nothing.
    ASSERT_LT(rects[0].Width(), CFont().TextWidth(codes)) << "the text is longer than its box";
    EXPECT_EQ(differingPixels(rects[0], rects[1]), 0) << "read-only";
    EXPECT_EQ(differingPixels(rects[2], rects[3]), 0) << "disabled";
}

TEST_F(DialogTest, ABoxThatCanBeTypedInAgainTakesTheTypingAtTheEnd)
{
    CEdit box;
    ASSERT_TRUE(box.Create(&Host(), "600000,600036"));
    box.MoveWindow({10, 10, 200, 34});
    // A disabled box shows the beginning of its text. Enabled again, it must have its caret at the
    // end, or the typing would land before the first code.
    box.EnableWindow(false);
    box.EnableWindow(true);
    box.SetFocus();
    Type(",601318");
    EXPECT_EQ(box.GetWindowText(), "600000,600036,601318");
}

class Ticket : public CVQWnd {
public:
    int OnCreate() override
    {
        // The four numbers work as the lowest and highest value, the decimals and the step of the
        // arrow keys.
        priceBox = &group.AddNumber(&price, {0, 9999, 2, 0.01}).Place({40, 0, 160, 22});
        // Disabled, so that tests can see both Tab and clicks pass it by.
        group.AddButton("申购", 1).Enable(false).Place({0, 30, 60, 52});
        group.AddButton("买入", 2).Place({70, 30, 130, 52});
        group.AddLink("可卖", 3).Place({0, 60, 60, 80});
        group.AddCheck("保留", &keep, 4).Place({70, 60, 130, 80});
        accounts = &group.AddCombo({"甲"}, &account).Place({0, 80, 160, 100});
        group.AddOption("全部", &kind, 0, 5).Place({160, 30, 200, 44});
        group.AddOption("未完", &kind, 1, 6).Place({160, 46, 200, 60});
        return 0;
    }

    // The group is no window itself: drawing, mouse presses and keys reach its items only because
    // the owner passes them on.
    void OnDraw(CDC& dc) override { group.OnDraw(dc); }
    void OnLButtonDown(UINT, CPoint point) override { group.OnLButtonDown(point); }
    bool PreTranslateMessage(MSG& message) override { return group.PreTranslateMessage(message); }

    LRESULT OnMessage(UINT message, WPARAM id, LPARAM) override
    {
        // The group reports a used item with this message, carrying the id given when it was
        // added.
        if (message == WM_CTRLGROUP_COMMAND)
            clicks.push_back(id);
        return 0;
    }

    double price = 9.5;
    bool keep = false;
    int account = 0;
    int kind = 0;
    std::vector<WPARAM> clicks;
    // Declared after the variables that its items are bound to, so it is destroyed before them.
    CVQCtrlGroup group{*this};
    VQCtrlGroup_Item* priceBox = nullptr;
    VQCtrlGroup_Item* accounts = nullptr;
};

class CtrlGroupTest : public test::UiTest {
protected:
    CtrlGroupTest()
    {
        ticket.Create("", &Host(), 1, {0, 0, 200, 100});
        ticket.Show();
        // Keys pressed at the start of a test go to the price box.
        ticket.group.SetFocusItem(ticket.priceBox);
        Pump();
    }

    Ticket ticket;
};

TEST_F(CtrlGroupTest, ThePriceIsAlwaysWhatTheBoxShows)
{
    // The box's text is selected when it gets the focus, so one Delete empties it, and an empty
    // box stores 0.
    Press(VK_DELETE);
    EXPECT_EQ(ticket.price, 0);

    // A refresh between two keys must not disturb the typing.
    Type("10.");
    // "10." already stands for 10. Rewriting it as "10.00" here would spoil the "07" typed next,
    // which has to give 10.07.
    ticket.priceBox->Control<CNumberEdit>().SetFormat({0, 9999, 2, 0.01});
    ticket.group.UpdateData(false);
    Type("07");
    EXPECT_EQ(ticket.price, 10.07);
    // One step of 0.01 up, written to the variable at once.
    Press(VK_UP);
    EXPECT_EQ(ticket.price, 10.08);

    Type("3");
    // Now the variable differs from what was typed, so the refresh has to replace the text even
    // though the box has the focus.
    ticket.price = 10.08;
    ticket.group.UpdateData(false);
    EXPECT_EQ(ticket.priceBox->GetText(), "10.08");
}

TEST_F(CtrlGroupTest, ABoxOfWholeNumbersKeepsAFractionAsTypedAndHoldsNoNumberFromIt)
{
    // A share count: "19.90" is neither 1990 nor 20. It stays as typed, to be mended, and gives no number.
    auto& box = ticket.priceBox->Control<CNumberEdit>();
    // No decimals: a fraction other than zero cannot be a value in this format.
    box.SetFormat({0, 1e12, 0, 100});
    const struct {
        std::string_view typed;
        bool number;
        double value;
    } typings[] = {{"19.90", false, 0}, {"12.", true, 12}, {".5", false, 0}, {"300", true, 300}, {"20.00", true, 20}};
    for (const auto& [typed, number, value] : typings) {
        box.SelectAll();
        Press(VK_DELETE);
        Type(typed);
        EXPECT_EQ(box.GetText(), typed);
        EXPECT_EQ(box.HoldsNumber(), number) << typed;
        EXPECT_EQ(box.GetValue(), value) << typed;
    }
    // Left, and its format set again, as tickets do on a timer, it keeps the fraction as it was typed.
    box.SelectAll();
    Type("3.800");
    // Moving the focus away must not round or tidy the text.
    ticket.group.SetFocusItem(ticket.accounts);
    Pump();
    EXPECT_EQ(box.GetText(), "3.800");
    ticket.group.SetFocusItem(ticket.priceBox);
    box.SelectAll();
    Type("3.8");
    box.SetFormat({0, 1e12, 0, 100});
    // A different format, still without decimals, leaves the fraction standing and still gives no
    // number.
    box.SetFormat({0, 9999, 0, 1});
    EXPECT_EQ(box.GetText(), "3.8");
    EXPECT_FALSE(box.HoldsNumber());
    box.SetFormat({0, 9999, 2, 0.01});
    box.SelectAll();
    Type("12.5");
    EXPECT_EQ(box.GetText(), "12.5") << "a box with decimals takes its point";
    EXPECT_TRUE(box.HoldsNumber());
    EXPECT_DOUBLE_EQ(box.GetValue(), 12.5);
}

TEST_F(CtrlGroupTest, ARefilledComboKeepsItsPlaceAndItsVariable)
{
    auto& combo = ticket.accounts->Control<CComboBox>();
    combo.SetItems({"甲", "乙"});
    // Copies from the controls to the variables: the refilled list must still have its first entry
    // chosen, or the account would change here.
    ticket.group.UpdateData(true);
    EXPECT_EQ(ticket.account, 0);
    ticket.group.UpdateData(false);
    combo.SetFocus();
    // Moves to the second entry, and the choice is stored without another UpdateData.
    Press(VK_DOWN);
    EXPECT_EQ(ticket.account, 1);
    // Filling the list must not move or resize the box.
    EXPECT_EQ(combo.GetRectInParent(), ticket.accounts->GetRect());
}

TEST_F(CtrlGroupTest, ClicksAndKeysReachTheOwner)
{
    // Tab goes from the price box past the disabled "申购" to "买入", which Enter then presses.
    Press(VK_TAB);
    Press(VK_RETURN);
    for (const char* text : {"申购", "可卖", "保留"})
        ClickText(ticket, text);
    // 2 comes from Enter, 3 and 4 from the clicks; the disabled button sends nothing.
    EXPECT_THAT(ticket.clicks, ElementsAre(2, 3, 4));
    EXPECT_TRUE(ticket.keep);
}

TEST_F(CtrlGroupTest, TheButtonThatTabReachesIsFramedAsHavingTheFocus)
{
    // The frame of "买入", where the style marks the focus.
    const CRect buy{70, 30, 130, 52};
    const auto frame = [&] {
        std::vector<COLORREF> pixels;
        // Takes the outer two rows and, below, the outer two columns.
        for (int x = buy.left; x < buy.right; ++x)
            for (const int y : {buy.top, buy.top + 1, buy.bottom - 2, buy.bottom - 1})
                pixels.push_back(Pixel(ticket, {x, y}));
        for (int y = buy.top; y < buy.bottom; ++y)
            for (const int x : {buy.left, buy.left + 1, buy.right - 2, buy.right - 1})
                pixels.push_back(Pixel(ticket, {x, y}));
        return pixels;
    };
    // Taken while the price box has the focus, so the only change before the second reading is the
    // Tab.
    const std::vector<COLORREF> unfocused = frame();
    Press(VK_TAB);
    EXPECT_NE(frame(), unfocused) << "Enter would press it unseen";
}

TEST_F(CtrlGroupTest, AnOptionStoresItsValueAndAChosenOneStaysChosen)
{
    ClickText(ticket, "未完");
    EXPECT_EQ(ticket.kind, 1);
    ClickText(ticket, "未完");
    EXPECT_EQ(ticket.kind, 1) << "choosing an option again does not clear it";
    ClickText(ticket, "全部");
    EXPECT_EQ(ticket.kind, 0);
    // Choosing an option again still reports the click, so 6 appears twice although the value
    // stays the same.
    EXPECT_THAT(ticket.clicks, ElementsAre(6, 6, 5));
}

}  // namespace
}  // namespace tt
