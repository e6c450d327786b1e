// The diary window through the real plug-ins: a new entry, its title check, the tree and list, a restart, deletion.

#include "base/Clock.h"
#include "base/FileTime.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/RealChartMini.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/BrowseView.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/NewsLevels.h"
#include "info/infocenter/diary/CategoryDialogs.h"
#include "info/infocenter/diary/DiaryEditor.h"
#include "info/infocenter/diary/DiaryFiles.h"
#include "info/infocenter/diary/DiaryFrame.h"
#include "info/infocenter/diary/DiaryIndex.h"
#include "info/infocenter/overlays/ChartInfo.h"
#include "practice/market/TradingTime.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::info {
namespace {

// Drives the diary window, its entry editor, the browse view and the chart overlays in a running
// terminal, and checks what each shows and what reaches the files. A test usually opens an editor
// by command, fills the record behind it, saves, and waits until no diary document is open. The
// entry should then be found in the diary's rows, the shared index, the file and the marks on the
// security's chart. Answers to boxes, menus and modal dialogs must be set before the step that
// raises them. Windows, index and settings are shared by the steps of a test, so pointers into
// them are fetched again after a save or restart.
class DiaryWalk : public test::UiTest {
protected:
    // Goes through ActiveVQView, so merely asking for the diary can bring it forward. Checks on
    // whether the diary is hidden or in front compare with FindVQView instead, otherwise they
    // would cause what they look for. Null when the view is of another type.
    static CVQSupWnd_HisLog* Diary() { return dynamic_cast<CVQSupWnd_HisLog*>(ActiveVQView(kDiaryViewId)); }

    /// Chooses the pane's "IE方式显示" twice: the page shows as text and back, or the other way round.
    void SwitchTwice(ContentPane& pane)
    {
        // Read once before the loop, so that the second turn ends where the pane began: a pane
        // that shows its page is expected to give false, then true.
        const bool page = pane.ShowsPage();
        for (const bool expected : {!page, page}) {
            // The choice is set before the click, because the menu opens and is answered within
            // RightClick.
            ChooseMenu(ContentPane::HtmlMode);
            RightClick(pane, pane.GetClientRect().CenterPoint());
            EXPECT_EQ(pane.ShowsPage(), expected);
        }
    }

    static CVQView_HisLogEdit* OpenEditor()
    {
        // Takes the last document in the list, and gives null when none is open or its view is not
        // a diary editor. A finished save or cancel closes the document, so the pointer must not
        // be used once the wait for an empty list has succeeded.
        const auto documents = GetVQDocuments(kDiaryExtension);
        return documents.empty() ? nullptr : dynamic_cast<CVQView_HisLogEdit*>(documents.back()->GetView());
    }

    static std::vector<std::string> TreeTexts(CTreeCtrl& tree)
    {
        // Gathers the second level of the tree only: neither the top nodes' own texts nor anything
        // deeper. Categories and securities both stand on this level, so one list can be searched
        // for either.
        std::vector<std::string> texts;
        for (const HTREEITEM top : tree.GetChildren())
            for (const HTREEITEM item : tree.GetChildren(top))
                texts.push_back(tree.GetItemText(item));
        return texts;
    }

    static std::vector<std::string> CategoryTexts(CTreeCtrl& tree)
    {
        // Reads the children of the first top node, which holds the categories. The tree must have
        // a top node, since front() of an empty list is undefined.
        std::vector<std::string> texts;
        for (const HTREEITEM item : tree.GetChildren(tree.GetChildren().front()))
            texts.push_back(tree.GetItemText(item));
        return texts;
    }

    /// The shown main K-line chart of a security, else null.
    static chartkernel::CVQWndPLXBaseChart* KLineChartOf(CWnd& parent, std::string_view code)
    {
        // Searches depth first, testing a child before its descendants; the parent passed in is
        // not tested itself. The overlay is part of the condition, so callers may use
        // m_pExternDraw of a chart they get without testing the pointer. Only the code is
        // compared, not the market.
        for (CWnd* child : parent.GetChildren()) {
            auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(child);
            if (chart && chart->m_bKLineMode && chart->IsWindowVisible() && chart->m_pStockHQ->code == code &&
                chart->m_pExternDraw)
                return chart;
            if (auto* found = KLineChartOf(*child, code))
                return found;
        }
        return nullptr;
    }

    /// The K-line chart of SZ000001 once its overlay has drawn a diary mark on the whole history; null when it never
    /// does. Today's bar comes first, and the days before it come in parts, each of which moves the marks.
    chartkernel::CVQWndPLXBaseChart* ChartWithDiaryMark()
    {
        charts::ChangeChartTo("000001", "SZ", 0);
        chartkernel::CVQWndPLXBaseChart* chart = nullptr;
        // Each turn looks the chart up again, as the change of security may not have put it up
        // yet, and redraws it, because the marks read here are those that the overlay's drawing
        // left behind.
        const bool marked = WaitUntil([&] {
            chart = KLineChartOf(terminal.Frame(), "000001");
            if (chart)
                chart->Reflash();
            return chart && HasWholeHistory(*chart) && !DiaryMarks(*chart).empty();
        });
        // The last turn may have found a chart whose history or mark was still lacking, so the
        // pointer counts only when the wait succeeded.
        return marked ? chart : nullptr;
    }

    /// Whether the chart's bars reach back to the practice market's first day: the parts come newest first.
    static bool HasWholeHistory(const chartkernel::CVQWndPLXBaseChart& chart)
    {
        // Bar 0 is the oldest bar loaded so far, and it changes as earlier parts are put in front.
        // The count is tested first because a chart without bars has no bar 0.
        return chart.m_KChartCtrl.count > 0 && chart.m_KChartCtrl.Bar(0).date == practice::FirstTradingDate;
    }

    /// The diary marks that the chart's overlay drew.
    static std::vector<ChartMarkHit> DiaryMarks(chartkernel::CVQWndPLXBaseChart& chart)
    {
        // A hit covers the overlay's items from first to first + count - 1: with first 3 and count
        // 2, items 3 and 4 are looked at. A hit is added once for each diary item in it, so a mark
        // of two entries appears twice here. Without an overlay the loop runs over an empty list,
        // and the pointer is never followed.
        const auto* overlay = dynamic_cast<CVQKChartInfo*>(chart.m_pExternDraw.get());
        std::vector<ChartMarkHit> marks;
        for (const ChartMarkHit& hit : overlay ? overlay->Hits() : std::vector<ChartMarkHit>{})
            for (std::size_t n = 0; n < hit.count; ++n)
                if (overlay->Items()[hit.first + n].kind == MarkKind::Diary)
                    marks.push_back(hit);
        return marks;
    }

    /// The edit boxes in a window, in their order.
    static std::vector<CEdit*> Edits(CWnd& window)
    {
        // A child's own edit box comes before those nested in it, and siblings keep the order of
        // GetChildren. The import test relies on that order to tell the first field of the dialog
        // from the second.
        std::vector<CEdit*> edits;
        for (CWnd* child : window.GetChildren()) {
            if (auto* edit = dynamic_cast<CEdit*>(child))
                edits.push_back(edit);
            std::ranges::move(Edits(*child), std::back_inserter(edits));
        }
        return edits;
    }

    /// Writes an entry about 000001, as the diary's editor saves it; false when it was not saved.
    [[nodiscard]] bool WriteEntryAbout000001(std::string_view title, std::string_view content = {})
    {
        // The entry names a security, so the quotes must know it before the diary is asked for
        // anything.
        if (!WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }))
            return false;
        Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
        if (!OpenEditor())
            return false;
        OpenEditor()->Shown().title = title;
        // A related security is written as market, code and name, closed by a bar. The category is
        // not set, so the entry keeps the one that the editor starts with.
        OpenEditor()->Shown().related = "SZ000001平安银行|";
        OpenEditor()->Shown().content = content;
        OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Save, {});
        // A closed document is the sign of a finished save. When a save is refused, as with a
        // blank title, the editor stays open, so this wait runs out and gives false.
        return WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); });
    }

    // GoogleTest builds the fixture anew for each test, so each starts its own terminal with the
    // quotes, the charts and this module's own plug-in. Restart works inside a test, which is how
    // tests check what is kept on disk.
    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"},
                                 .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(DiaryWalk, OnASmallScreenTheWideColumnsGiveUpRoomAndAllStayInTheList)
{
    // The long title puts the columns under pressure: with a short one they could fit the narrow
    // window without giving up any room.
    ASSERT_TRUE(WriteEntryAbout000001("平安银行中报点评：净利润增长，拨备覆盖率仍高"));
    CVQSupWnd_HisLog& diary = *Diary();
    const CRect placed = diary.GetRectInParent();
    // As wide as the diary opens on a screen of 1280 by 720, where it would once have had to be scrolled.
    diary.MoveWindow(CRect::At(placed.TopLeft(), {1000, placed.Height()}));
    Pump();
    // The order column is not among the heads, so the sum starts with its width. Hidden heads add
    // nothing: an order column of 40 with heads of 300, a hidden 100 and 200 makes 540, which must
    // not exceed the client width.
    int shown = diary.List().GetListItemOrderWidth();
    for (const VQLISTCTRL_HEAD& head : diary.List().GetHeads())
        shown += head.hidden ? 0 : head.width;
    EXPECT_LE(shown, diary.List().GetClientRect().Width());
    // The names of new entries' files begin with this word, so no cut text may begin with it.
    // Other columns, such as the title, may be cut.
    EXPECT_THAT(CutTexts(diary.List()), testing::Not(testing::Contains(testing::StartsWith("日志"))))
        << "the file's name is whole";
}

TEST_F(DiaryWalk, AnEntryIsWrittenListedUnderItsSecurityAndKeptOverARestart)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    ASSERT_NE(Diary(), nullptr);
    // An exact match, so it also shows that no security is listed before the first entry names
    // one.
    EXPECT_THAT(TreeTexts(Diary()->Tree()), testing::ElementsAre("我的日记", "我的收藏"));

    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    CVQView_HisLogEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const std::string fileName = GetVQDocuments(kDiaryExtension).back()->GetFileName();
    // The document carries a bare name without a folder. The same form serves as the key for
    // ReadDiary and for the index.
    EXPECT_TRUE(fileName.starts_with("日志")) << fileName;
    EXPECT_EQ(fileName.find('\\'), std::string::npos);

    // The title is still blank, so this save must be refused with a box. Comparing the pointer
    // afterwards shows that the same editor stayed open, not that another took its place.
    editor->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "请填写标题...");
    ASSERT_EQ(OpenEditor(), editor);

    editor->Shown().title = "平安银行中报";
    // The text between the colon and the bar is the entry's sub-title for this security. It
    // replaces the title where the entry is listed under that security, which is checked after the
    // restart.
    editor->Shown().related = "SZ000001平安银行:中报点评|";
    editor->Shown().content = "净利润增长";
    // The category is a position in the editor's list, not a name: 0 is the first and 1 is "我的收藏",
    // the name found in the saved record below.
    editor->Shown().category = 1;
    editor->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    // Saving closes the document a little later, not within the command. From here on the editor
    // pointer is no longer used.
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));

    CVQSupWnd_HisLog& diary = *Diary();
    ASSERT_EQ(diary.Rows().size(), 1u);
    EXPECT_EQ(diary.Rows()[0].record.title, "平安银行中报");
    EXPECT_EQ(diary.Rows()[0].record.category, "我的收藏");
    EXPECT_EQ(diary.Reading(), "净利润增长");
    const auto texts = TreeTexts(diary.Tree());
    EXPECT_TRUE(std::ranges::any_of(texts, [](const std::string& t) { return t.starts_with("SZ000001-"); }))
        << testing::PrintToString(texts);

    // Its diamond stands on the security's K-line chart, and opens it again in the diary.
    chartkernel::CVQWndPLXBaseChart* chart = ChartWithDiaryMark();
    ASSERT_NE(chart, nullptr);
    // ChartWithDiaryMark returns a chart only when it has a diary mark, so front() is valid. The
    // hit is a copy and outlives later redraws of the overlay's list.
    const ChartMarkHit mark = DiaryMarks(*chart).front();
    // The mark's area belongs to one pane of the chart, known by its number, so that pane must get
    // the click. The list is held in a variable because the iterator found below points into it.
    const auto panes = chart->Panes();
    const auto pane = std::ranges::find(panes, mark.pane, &chartkernel::CVQWndChartLine::PaneNumber);
    ASSERT_NE(pane, panes.end());
    DoubleClick(**pane, mark.area.CenterPoint());
    // FindVQView only looks the diary up. Waiting through Diary() could bring it to the front by
    // itself, and the double click would prove nothing.
    ASSERT_TRUE(WaitUntil([] { return GetActiveVQView() == FindVQView(kDiaryViewId); }));
    ASSERT_EQ(Diary()->Rows().size(), 1u);
    EXPECT_EQ(Diary()->List().GetSelectedData<DiaryListRow>()->record.title, "平安银行中报");

    // The restart replaces the windows, so the diary reference and the chart from above are not
    // used again; Diary() is called anew for each check.
    terminal.Restart();
    ASSERT_NE(Diary(), nullptr);
    const HTREEITEM security = Diary()->Tree().FindItem(
        [&](HTREEITEM item) { return Diary()->Tree().GetItemText(item).starts_with("SZ000001"); });
    // FindItem gives 0 when no node matches. The security's node comes from the saved entry, so
    // finding it shows that the index was read back.
    ASSERT_NE(security, 0u);
    Diary()->Tree().SelectItem(security);
    ASSERT_EQ(Diary()->Rows().size(), 1u);
    // Under its security an entry shows its sub-title.
    EXPECT_EQ(Diary()->Rows()[0].shownTitle, "中报点评");
    EXPECT_EQ(Diary()->Reading(), "净利润增长");
}

TEST_F(DiaryWalk, TheRelatedSecuritiesAreShownNotTypedAndTheirButtonSetsThem)
{
    ASSERT_NE(Diary(), nullptr);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    CVQView_HisLogEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const auto label = FindText(*editor, "相关品种:");
    ASSERT_TRUE(label);
    // A point 40 pixels right of the label at its mid height lies in the field beside it. A label
    // that ends at x 80 and runs from y 20 to 36 gives (120, 28). It is turned into screen
    // coordinates because GetWindowRect gives those.
    const CPoint field = editor->ClientToScreen({label->rect.right + 40, label->rect.CenterPoint().y});
    // Kept in a variable, since the iterator from the search would dangle if it pointed into a
    // temporary list.
    const auto edits = Edits(*editor);
    const auto related =
        std::ranges::find_if(edits, [&](CEdit* edit) { return edit->GetWindowRect().PtInRect(field); });
    ASSERT_NE(related, edits.end());
    EXPECT_FALSE((*related)->IsWindowEnabled()) << "a field that takes no typing does not look as if it did";
    EXPECT_TRUE(Shows(*editor, "设置相关品种"));
    editor->OnVQProcessor(CVQView_HisLogEdit::Cancel, {});
}

TEST_F(DiaryWalk, AnEmptyListSaysWhyAndANewEntryOpensInFrontOfTheFloatingDiary)
{
    ASSERT_NE(Diary(), nullptr);
    CVQSupWnd_HisLog& diary = *Diary();
    Pump();
    // What follows depends on this: only over a floating diary can an editor in the main window be
    // covered.
    ASSERT_EQ(diary.GetVQWndDockStatus(), DockSide::Floating);
    EXPECT_TRUE(Shows(diary.List(), "还没有日志：点工具栏上的“新建”写下第一篇。"));

    // A tab of the main window would lie beneath the diary, out of the user's reach.
    ClickText(diary, "新建");
    CVQView_HisLogEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    Pump();
    EXPECT_THAT(ShownWindowTitles(), testing::Contains("新建日志"));
    // The title alone shows only that the window is there. Its centre lying within the diary's
    // rectangle shows that it opened over the diary and not somewhere behind in the main window.
    EXPECT_TRUE(diary.GetWindowRect().PtInRect(editor->GetWindowRect().CenterPoint()));
    editor->Shown().title = "第一篇";
    editor->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    EXPECT_THAT(ShownWindowTitles(), testing::Not(testing::Contains("新建日志")));
    ASSERT_EQ(diary.Rows().size(), 1u);
    // The hint belongs to the empty list, so it must go as soon as a first row stands there.
    EXPECT_FALSE(Shows(diary.List(), "还没有日志"));

    // A category without entries says how one comes into it.
    const HTREEITEM other =
        diary.Tree().FindItem([&](HTREEITEM item) { return diary.Tree().GetItemText(item) == "我的收藏"; });
    ASSERT_NE(other, 0u);
    diary.Tree().SelectItem(other);
    Pump();
    EXPECT_TRUE(diary.Rows().empty());
    EXPECT_TRUE(Shows(diary.List(), "“我的收藏”分类下还没有日志"));
}

TEST_F(DiaryWalk, ANewEntryThatIsCancelledLeavesNothingAndADeletedOneGoesFromListAndIndex)
{
    ASSERT_NE(Diary(), nullptr);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    // The name is read before the cancel, since the document that gives it goes away with it.
    const std::string dropped = GetVQDocuments(kDiaryExtension).back()->GetFileName();
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Cancel, {});
    // Tested before the wait as well as after it: the file must be gone when the command returns,
    // and the closing of the document that follows must not write it again.
    EXPECT_FALSE(ReadDiary(dropped)) << "at once";
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    EXPECT_FALSE(ReadDiary(dropped));

    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->Shown().title = "要删除的";
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return Diary()->Rows().size() == 1; }));
    // Copied out of the row, because the deletion below removes the row and its record while the
    // name is still needed for the checks.
    const std::string kept = Diary()->Rows()[0].record.fileName;

    // The deletion asks in a box inside the command, so the answer must be waiting. The entry has
    // to leave three places: the rows shown, the index and the file itself.
    AnswerBox(IDYES);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::DeleteEntry, {});
    EXPECT_TRUE(Diary()->Rows().empty());
    EXPECT_EQ(DiaryIndex::Shared().Find(kept), nullptr);
    EXPECT_FALSE(ReadDiary(kept));
}

TEST_F(DiaryWalk, CancelOnASavedEntryKeepsItsEditsAndWritesNothingWhenNothingChanged)
{
    ASSERT_NE(Diary(), nullptr);
    ASSERT_TRUE(WriteEntryAbout000001("原来的标题", "原来的正文"));
    ASSERT_TRUE(WaitUntil([] { return Diary()->Rows().size() == 1; }));
    const std::string fileName = Diary()->Rows()[0].record.fileName;
    const Path file = DataPath(DiaryPath(fileName));

    // Left unchanged, the entry is not written again.
    const DateTime old{20200102, 93000};
    ASSERT_TRUE(SetFileTime(file, old));
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::EditEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Cancel, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    EXPECT_EQ(GetFileTime(file), old);

    // A change of the category alone counts as an edit, and is kept as a save would keep it.
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::EditEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    // Position 1 is set next, so the list must hold at least two categories. The entry was saved
    // with the category that the editor started with, which makes this a change.
    ASSERT_GE(OpenEditor()->Categories().size(), 2u);
    OpenEditor()->Shown().category = 1;
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Cancel, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    // The file and the index each hold the category. Both are read, because an edit kept in only
    // one would leave the list and the entry at odds.
    const auto written = ReadDiary(fileName);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->header.category, "我的收藏");
    EXPECT_EQ(written->header.title, "原来的标题");
    ASSERT_NE(DiaryIndex::Shared().Find(fileName), nullptr);
    EXPECT_EQ(DiaryIndex::Shared().Find(fileName)->category, "我的收藏");

    Diary()->OnVQProcessor(CVQSupWnd_HisLog::EditEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->Shown().title = "改过的标题";
    // Cancel differs by the entry's past: a new one is thrown away with its file, while one
    // already saved keeps what was edited.
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Cancel, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    EXPECT_EQ(ReadDiary(fileName)->header.title, "改过的标题");
    EXPECT_EQ(Diary()->Rows()[0].record.title, "改过的标题");
}

TEST_F(DiaryWalk, UnderASecurityDeletingAsksAndTakesTheSecurityOffTheEntryTheLastOneTheEntryItself)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    ASSERT_NE(Diary(), nullptr);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->Shown().title = "两只银行股";
    // Two securities, each closed by its own bar, so that one can be taken off while the other
    // still holds the entry.
    OpenEditor()->Shown().related = "SZ000001平安银行|SH600000浦发银行|";
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty() && Diary()->Rows().size() == 1; }));
    const std::string fileName = Diary()->Rows()[0].record.fileName;
    // Selects the security's node and then deletes, since the selection decides what the command
    // means. A failed ASSERT leaves only this lambda and the test goes on, so the checks after
    // each call must hold the result themselves.
    const auto deleteUnder = [&](std::string_view key) {
        CTreeCtrl& tree = Diary()->Tree();
        const HTREEITEM node = tree.FindItem([&](HTREEITEM item) { return tree.GetItemText(item).starts_with(key); });
        ASSERT_NE(node, 0u) << key;
        tree.SelectItem(node);
        ASSERT_EQ(Diary()->Rows().size(), 1u) << key;
        Diary()->OnVQProcessor(CVQSupWnd_HisLog::DeleteEntry, {});
    };

    // Answered No, nothing changes.
    deleteUnder("SZ000001");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().text.find("是否确认删除此相关日志代码?"), std::string::npos);
    // No answer was set for the box, which counts as No here. The related text must still be
    // whole, with both securities in it.
    EXPECT_EQ(ReadDiary(fileName)->header.relatedSecurities, "SZ000001平安银行|SH600000浦发银行|");

    // An answer serves one box, so it is set again before each deletion.
    AnswerBox(IDYES);
    deleteUnder("SZ000001");
    ASSERT_TRUE(ReadDiary(fileName));
    // The piece up to and including the first bar is gone: "SZ000001平安银行|SH600000浦发银行|" has become
    // "SH600000浦发银行|". The entry itself remains.
    EXPECT_EQ(ReadDiary(fileName)->header.relatedSecurities, "SH600000浦发银行|");

    AnswerBox(IDYES);
    deleteUnder("SH600000");
    // With its last security taken off, the entry would have none left, and so it goes from the
    // disk and from the index.
    EXPECT_FALSE(ReadDiary(fileName));
    EXPECT_EQ(DiaryIndex::Shared().Find(fileName), nullptr);
}

TEST_F(DiaryWalk, AChartAsksForItsSecuritysFilesAndMarksTheirItemsWhenTheyCome)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    const NewsSecurity security;
    // The file must be missing at the start. Otherwise finding it at the end would not show that
    // the chart's request had fetched it.
    ASSERT_FALSE(FileExists(*ResolveNewsPath(SecurityInfoTitles(security)))) << "a fresh installation";
    charts::ChangeChartTo("000001", "SZ", 0);
    // Nothing else asks for them: the chart's own request brings the announcements onto it.
    ASSERT_TRUE(WaitUntil([&] {
        chartkernel::CVQWndPLXBaseChart* chart = KLineChartOf(terminal.Frame(), "000001");
        const auto* overlay = chart ? dynamic_cast<const CVQKChartInfo*>(chart->m_pExternDraw.get()) : nullptr;
        if (chart)
            chart->Reflash();
        return overlay && std::ranges::any_of(overlay->Items(),
                                              [](const ChartInfoItem& item) { return item.kind == MarkKind::Notice; });
    }));
    EXPECT_TRUE(FileExists(*ResolveNewsPath(SecurityInfoTitles(security))));
}

/// The charts' marks while the branch's information service serves them.
class ServiceMarksWalk : public DiaryWalk {};

TEST_F(ServiceMarksWalk, AKindOfTheServiceAsTheCurrentInformationMarksItsItemsOnTheChartAndOpensThemInTheBrowseView)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    // The service's kinds arrive after the start, and until then there is no position to choose.
    // The wait therefore asks for server mode and a filled list together.
    ASSERT_TRUE(WaitUntil([&] { return resource.Sources().IsServerMode() && !resource.Sources().Kinds().empty(); }));
    // The second kind, the periodic reports, has an item of each quarter.
    SetCurrentKind(InfoSources::kFirstServerPosition + 1);

    charts::ChangeChartTo("000001", "SZ", 0);
    const auto serviceItems = [](const CVQKChartInfo& overlay) {
        return std::ranges::count_if(overlay.Items(),
                                     [](const ChartInfoItem& item) { return item.info.kind == kServerItem; });
    };
    // Set inside the wait and used after it: the chart and its overlay stay the same as long as
    // the chart window does.
    const CVQKChartInfo* overlay = nullptr;
    chartkernel::CVQWndPLXBaseChart* chart = nullptr;
    // Judges a mark by its first item only, which is enough to tell whether anything from the
    // service has been drawn.
    const auto serviceMarks = [](const CVQKChartInfo& overlay) {
        return std::ranges::count_if(overlay.Hits(), [&](const ChartMarkHit& hit) {
            return overlay.Items()[hit.first].info.kind == kServerItem;
        });
    };
    // A mark of one item: until the days before today have come, today's bar stands for all of them.
    const auto singleMark = [](const CVQKChartInfo& overlay) {
        return std::ranges::find_if(overlay.Hits(), [&](const ChartMarkHit& hit) {
            return hit.count == 1 && overlay.Items()[hit.first].info.kind == kServerItem;
        });
    };
    // The kind's index comes first, then the security's items; the chart shows more bars until one is on it.
    ASSERT_TRUE(WaitUntil([&] {
        chart = KLineChartOf(terminal.Frame(), "000001");
        overlay = chart ? dynamic_cast<const CVQKChartInfo*>(chart->m_pExternDraw.get()) : nullptr;
        if (!overlay)
            return false;
        // Items without a mark mean that their days lie outside the bars shown. Asking for more
        // bars widens the view turn by turn until one of them comes into it.
        if (serviceItems(*overlay) > 0 && serviceMarks(*overlay) == 0)
            chart->OnVQProcessor(chartkernel::ChartCmd::MoreBars, {});
        chart->Reflash();
        // The whole history is awaited too, because each part that is put in front moves the
        // marks, and a click on an old place would miss.
        return HasWholeHistory(*chart) && singleMark(*overlay) != overlay->Hits().end();
    }));
    // They stand in for the files' announcements and links; each is one the service marks for the charts.
    for (const ChartInfoItem& item : overlay->Items()) {
        EXPECT_NE(item.kind, MarkKind::Link);
        if (item.kind == MarkKind::Notice) {
            EXPECT_EQ(item.info.kind, kServerItem);
            EXPECT_EQ(item.info.flag3, 1);
        }
    }

    // A mark of one item opens it in the browse view, which fetches its text from the service.
    const auto single = singleMark(*overlay);
    // Copied before the double click, since the overlay's items may be read again while the browse
    // view waits for the text.
    const std::string title = overlay->Items()[single->first].title;
    const auto panes = chart->Panes();
    const auto pane = std::ranges::find(panes, single->pane, &chartkernel::CVQWndChartLine::PaneNumber);
    ASSERT_NE(pane, panes.end());
    DoubleClick(**pane, single->area.CenterPoint());
    // The title can stand before the text has come, so both are awaited. While the view does not
    // exist the cast gives null, and the turn simply fails.
    ASSERT_TRUE(WaitUntil([&] {
        auto* browse = dynamic_cast<CVQViewHisLog*>(FindVQView(kBrowseViewId));
        return browse && browse->Title() == title && !browse->ShownText().empty();
    })) << title;

    // Back to the files: the marks are read again without the service's items.
    SetCurrentKind(0);
    ASSERT_TRUE(WaitUntil([&] {
        chart->Reflash();
        return serviceItems(*overlay) == 0;
    }));
}

TEST_F(DiaryWalk, AMarkOfSeveralItemsListsThemAndItsMenuSwitchesTheMarks)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    CVQView_HisLogEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->Shown().title = "看多";
    editor->Shown().related = "SZ000001平安银行|";
    editor->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    // at(0) throws when there is no row, which ends the test cleanly instead of reading past the
    // list.
    const std::string fileName = Diary()->Rows().at(0).record.fileName;

    // The items are built by hand with one date, so the list can be tested without waiting for a
    // chart. The diary item carries the saved entry's file name, which leads from the list back to
    // the real entry.
    const ChartInfoItem diaryItem{.kind = MarkKind::Diary, .date = 20260105, .title = "看多", .fileName = fileName};
    const ChartInfoItem exRights{.kind = MarkKind::ExRights, .date = 20260105, .title = "分配方案:10派1"};
    ChartInfoItem link{.kind = MarkKind::Link, .date = 20260105, .title = "公告"};
    link.info.title = "公告";
    const auto list = MakeWnd<CVQKrvNowCursor_MineList>();
    ASSERT_TRUE(list->Create(&terminal.Frame(), {}, WS_CHILD));
    using Context = CVQKrvNowCursor_MineList::Context;
    // The order given is the order of the lines: ex-rights on 0, the link on 1, the diary entry on
    // 2. The later steps address the lines by these numbers.
    list->ShowItems({ToListItem(exRights), ToListItem(link), ToListItem(diaryItem)}, {"SZ", "000001"}, Context::KLine,
                    terminal.Frame().ClientToScreen({300, 300}));
    ASSERT_TRUE(list->IsWindowVisible());
    // The unary plus passes a promoted integer to the macro, not the field itself, so the
    // comparison is between plain numbers.
    EXPECT_EQ(+list->Shown()[0].typeCode, kExRightsItemType);
    EXPECT_EQ(+list->Shown()[1].typeCode, kLinkItemType);
    EXPECT_EQ(+list->Shown()[2].typeCode, kDiaryItemType);
    // Pictures are saved only when the environment names a folder for them; without it the test
    // runs the same and writes none.
    if (const char* folder = std::getenv("TT_SHOTS"))
        SavePng(*list, std::filesystem::path(folder) / "cursor-list.png");

    // The menu's switches are the charts' and the module's.
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    const int notices = settings.chartMarks[KLineNotices], exRightsShown = settings.showExRights;
    // Each switch is thrown twice: the first time to see the setting change, the second to put it
    // back for the steps that follow.
    list->OnVQProcessor(CVQKrvNowCursor_MineList::FirstMarkSwitch, {});
    EXPECT_NE(settings.chartMarks[KLineNotices], notices);
    list->OnVQProcessor(CVQKrvNowCursor_MineList::FirstMarkSwitch, {});
    list->OnVQProcessor(CVQKrvNowCursor_MineList::ToggleExRights, {});
    EXPECT_NE(settings.showExRights, exRightsShown);
    list->OnVQProcessor(CVQKrvNowCursor_MineList::ToggleExRights, {});

    // An ex-rights event only tells; the key of the key mode brings the browse view up with a diary entry, and the
    // menu's entry opens it in the diary.
    settings.keyMode = 0;
    // Both views are hidden so that a visible one later can only have been brought up by the list.
    // ActiveVQView comes first for the browse view, to make sure it exists before FindVQView's
    // result is followed below.
    HideVQView(*FindVQView(kDiaryViewId));
    HideVQView(*ActiveVQView(kBrowseViewId));
    list->SetFocus();
    list->SetCursorLine(0);
    Press(VK_RETURN);
    // The timers are run on before looking, so that a browse view coming up with a delay would be
    // noticed too.
    StepTimers(100);
    EXPECT_FALSE(FindVQView(kBrowseViewId)->IsWindowVisible());
    list->SetCursorLine(2);
    Press(VK_RETURN);
    auto* browse = dynamic_cast<CVQViewHisLog*>(FindVQView(kBrowseViewId));
    ASSERT_TRUE(WaitUntil([&] { return browse->Current() && browse->Current()->title.view() == "看多"; }));
    EXPECT_TRUE(browse->IsWindowVisible());
    EXPECT_FALSE(FindVQView(kDiaryViewId)->IsWindowVisible());
    // Acts on the line under the cursor, which is still 2, the diary entry.
    list->OnVQProcessor(CVQKrvNowCursor_MineList::OpenLinkView, {});
    ASSERT_TRUE(WaitUntil([] { return GetActiveVQView() == FindVQView(kDiaryViewId); }));
    EXPECT_EQ(Diary()->List().GetSelectedData<DiaryListRow>()->record.title, "看多");
    // A double click browses the line's item too, and leaves the diary as it is.
    HideVQView(*browse);
    DoubleClick(*list, list->GetItemRect(1).CenterPoint());
    ASSERT_TRUE(WaitUntil([&] { return browse->Current() && browse->Current()->title.view() == "公告"; }));
    EXPECT_TRUE(browse->IsWindowVisible());
    EXPECT_EQ(Diary()->List().GetSelectedData<DiaryListRow>()->record.title, "看多");
    // A list of one item browses it on a click.
    HideVQView(*browse);
    list->ShowItems({ToListItem(diaryItem)}, {"SZ", "000001"}, Context::KLine,
                    terminal.Frame().ClientToScreen({300, 300}));
    // In the list of three a double click was needed; with one item there is nothing to choose
    // between, so a single click is enough.
    Click(*list, list->GetItemRect(0).CenterPoint());
    ASSERT_TRUE(WaitUntil([&] { return browse->IsWindowVisible() && browse->Current()->title.view() == "看多"; }));
    // Escape reaches the list only while it has the keyboard, which the browsing before may have
    // taken away.
    list->SetFocus();
    Press(VK_ESCAPE);
    EXPECT_FALSE(list->IsWindowVisible());
}

TEST_F(DiaryWalk, TheSmallIntradayChartMarksTheDaysEntryTellsItsTimeAndOpensItFromTheMark)
{
    ASSERT_TRUE(WriteEntryAbout000001("盘中放量"));

    OwnedWnd<charts::CVQWndRealChart_Mini> chart = MakeWnd<charts::CVQWndRealChart_Mini>();
    ASSERT_TRUE(chart->Create("走势图", &terminal.Frame(), -1, {0, 0, 600, 400}));
    // The optional is followed without a test because WriteEntryAbout000001 has already waited for
    // this quote.
    chart->SetRChartStockCode(*quotes::GetQuoteByCode("000001", "SZ"));
    chart->ShowWindow(true);
    CVQKChartInfo* overlay = nullptr;
    // Before the chart is set up the overlay may be null, and before it is drawn it has no hits.
    // Each turn asks for a new drawing and looks again.
    ASSERT_TRUE(WaitUntil([&] {
        chart->InvalidateRChart();
        overlay = dynamic_cast<CVQKChartInfo*>(chart->ExternDraw());
        return overlay && !overlay->Hits().empty();
    }));
    const ChartMarkHit hit = overlay->Hits().back();
    // The last item of the last mark: with first 2 and count 3 this is item 4.
    const ChartInfoItem& item = overlay->Items()[hit.first + hit.count - 1];
    EXPECT_EQ(item.kind, MarkKind::Diary);
    EXPECT_EQ(item.date, Clock::Today());
    // The mark stands inside the chart, at the column of its minute, held inside the sessions.
    EXPECT_TRUE(chart->ChartRect().PtInRect(hit.area.CenterPoint()));
    const auto [tip, area] = overlay->ExternDraw_TipAt(0, hit.area.CenterPoint());
    // The time is a number of hours, minutes and seconds. For 93015, dividing by 10000 gives 9,
    // and dividing by 100 gives 930, whose remainder by 100 is 30, so the tip must hold "09:30"
    // after the date.
    EXPECT_THAT(tip, testing::HasSubstr(Format("%ld %02d:%02d", item.date, item.time / 10000, item.time / 100 % 100)));
    EXPECT_THAT(tip, testing::HasSubstr("盘中放量"));
    if (const char* folder = std::getenv("TT_SHOTS"))
        SavePng(*chart, std::filesystem::path(folder) / "small-intraday-marks.png");

    // A double click on the diamond opens the diary at the entry.
    DoubleClick(*chart, hit.area.CenterPoint());
    ASSERT_TRUE(WaitUntil([] { return GetActiveVQView() == FindVQView(kDiaryViewId); }));
    EXPECT_EQ(Diary()->List().GetSelectedData<DiaryListRow>()->record.title, "盘中放量");
}

TEST_F(DiaryWalk, TheReadingPanesIeItemSwitchesTheBrowseViewBetweenPageAndText)
{
    auto* browse = dynamic_cast<CVQViewHisLog*>(ActiveVQView(kBrowseViewId));
    ASSERT_TRUE(browse);
    // Lets the window lay itself out first, so that the pane has its final size when its centre is
    // clicked.
    Pump();
    SwitchTwice(browse->Content());
    // The item must also be taken by a handler: a command that nobody handled would be listed
    // here.
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(DiaryWalk, TheDiarysReadingPaneShowsItsPageAlwaysAndOffersTheIeItemCheckedButNotToChoose)
{
    ASSERT_TRUE(Diary());
    Pump();
    const std::vector<CWnd*> panes = Diary()->GetChildren();
    const auto pane = std::ranges::find_if(panes, [](CWnd* child) { return dynamic_cast<ContentPane*>(child); });
    ASSERT_NE(pane, panes.end());
    // No choice is set beforehand, so the menu is only opened and then read from LastMenu.
    RightClick(**pane, (*pane)->GetClientRect().CenterPoint());
    const auto item = std::ranges::find(LastMenu().items, UINT{ContentPane::HtmlMode}, &MenuItem::id);
    ASSERT_NE(item, LastMenu().items.end());
    EXPECT_TRUE(item->checked);
    EXPECT_FALSE(item->enabled);
}

TEST_F(DiaryWalk, TheBrowseViewBeforeItsFirstItemSaysNothingOfAFileThatItNeverAskedFor)
{
    // A view of its own and not the plug-in's, so that no item can have reached it from a chart or
    // a list.
    CVQViewHisLog browse;
    ASSERT_TRUE(browse.Create(&Host(), {0, 0, 640, 480}));
    Pump();
    EXPECT_FALSE(Shows(browse, "未发现相关文件"));
}

TEST_F(DiaryWalk, TheBrowseViewFollowsTheChartCursorOntoADiaryMarkAndOpensItForEditing)
{
    ASSERT_TRUE(WriteEntryAbout000001("放量突破", "突破前高"));

    auto* browse = dynamic_cast<CVQViewHisLog*>(ActiveVQView(kBrowseViewId));
    ASSERT_NE(browse, nullptr);
    EXPECT_FALSE(browse->CanEdit());

    // The cursor on the diamond's bar lists the entry and shows it in the browse view.
    chartkernel::CVQWndPLXBaseChart* chart = ChartWithDiaryMark();
    ASSERT_NE(chart, nullptr);
    ActiveVQView(kBrowseViewId);
    // The marks are read again for the bar's number, so that it fits the chart as it stands now.
    // Bars put in front raise the number of each one behind them.
    chart->OnVQProcessorEx(chartkernel::ChartCmd::SetCursorItem, DiaryMarks(*chart).front().bar);
    ASSERT_TRUE(WaitUntil([&] { return browse->CanEdit(); }));
    EXPECT_EQ(browse->ShownText(), "突破前高");
    EXPECT_EQ(browse->Title(), "放量突破");
    // The date picker holds the entry's date and the related-codes field its securities.
    EXPECT_EQ(browse->DatePicker().GetValue(), Clock::Today());
    EXPECT_EQ(browse->Related(), "SZ000001平安银行|");
    // The view opens 640 pixels wide: the fields give way, so that the whole bar shows without its overflow.
    const CRect bar = browse->Bar().GetClientRect();
    // The unary plus turns the enumerators into plain integers for the list. An empty rectangle
    // would mean that a field found no room on the bar, and a right edge beyond the bar would mean
    // that it is cut.
    for (const UINT id : {+CVQViewHisLog::TitleField, +CVQViewHisLog::DateField, +CVQViewHisLog::EditMode,
                          +CVQViewHisLog::ActivateNews, +CVQViewHisLog::FollowCursor, +CVQViewHisLog::RelatedField}) {
        const CRect shown = browse->Bar().GetButtonRect(id);
        EXPECT_FALSE(shown.IsRectEmpty()) << id;
        EXPECT_LE(shown.right, bar.right) << id;
    }
    const auto* overlay = dynamic_cast<CVQKChartInfo*>(chart->m_pExternDraw.get());
    ASSERT_TRUE(overlay && overlay->CursorList());
    EXPECT_TRUE(overlay->CursorList()->IsWindowVisible());

    // Unticked, it keeps its item while the cursor moves; an item handed to it explicitly still shows.
    browse->SetFollowing(false);
    const InfoItem other{.date = 20260105, .title = "别的公告", .textOffset = -1};
    // The last argument tells where the item comes from: true for the chart's cursor, which is
    // ignored while following is off, false for one handed over on purpose. CanEdit shows which of
    // them is in the view, as only the diary entry can be edited.
    browse->ShowItem(other, 0, true);
    EXPECT_TRUE(browse->CanEdit());
    browse->ShowItem(other, 0, false);
    EXPECT_FALSE(browse->CanEdit());
    EXPECT_EQ(browse->Title(), "别的公告");
    EXPECT_EQ(browse->DatePicker().GetValue(), 20260105);
    EXPECT_EQ(browse->Related(), " ");
    // Following a security's link in the page stops the following.
    browse->SetFollowing(true);
    browse->Content().FollowLink("app:hcode[SZ:000001]");
    EXPECT_FALSE(browse->IsFollowing());
    // A date that is no item's clears it.
    browse->ShowItem(InfoItem{.date = 20500101}, 0, false);
    EXPECT_EQ(browse->Title(), " ");

    // The service's items are fetched one at a time: of those that wait, the last is kept.
    InfoItem server{.date = 20260105, .title = "一", .kind = kServerItem};
    browse->ShowItem(server, 0, false);
    EXPECT_TRUE(browse->IsFetching());
    server.title = "二";
    browse->ShowItem(server, 0, false);
    server.title = "三";
    browse->ShowItem(server, 0, false);
    ASSERT_TRUE(browse->Queued());
    EXPECT_EQ(browse->Queued()->title.view(), "三");
    // The fetches must have ended before the next item is shown, or a late answer could come in
    // between.
    ASSERT_TRUE(WaitUntil([&] { return !browse->IsFetching() && !browse->Queued(); }));

    // "进入编辑模式" opens the entry in its editor.
    const auto diaryItem = std::ranges::find(overlay->Items(), MarkKind::Diary, &ChartInfoItem::kind);
    ASSERT_NE(diaryItem, overlay->Items().end());
    browse->ShowItem(ToListItem(*diaryItem), 0, false);
    ASSERT_TRUE(browse->CanEdit());
    browse->OnVQProcessor(CVQViewHisLog::EditMode, {});
    ASSERT_NE(OpenEditor(), nullptr);
    EXPECT_EQ(OpenEditor()->Shown().title, "放量突破");
    if (const char* folder = std::getenv("TT_SHOTS"))
        SavePng(*browse, std::filesystem::path(folder) / "browse-view.png");
}

/// The marks are read again when something comes for the security (its files, an entry): a list that shows under the
/// cursor stays up and lists what came on its bar.
TEST_F(DiaryWalk, TheListUnderTheCursorStaysUpAndTakesAnEntryThatComesOnItsBar)
{
    ASSERT_TRUE(WriteEntryAbout000001("放量突破"));
    chartkernel::CVQWndPLXBaseChart* chart = ChartWithDiaryMark();
    ASSERT_NE(chart, nullptr);
    const auto* overlay = dynamic_cast<CVQKChartInfo*>(chart->m_pExternDraw.get());
    ASSERT_TRUE(overlay);
    chart->OnVQProcessorEx(chartkernel::ChartCmd::SetCursorItem, DiaryMarks(*chart).front().bar);
    ASSERT_TRUE(overlay->CursorList() && overlay->CursorList()->IsWindowVisible());
    EXPECT_EQ(overlay->CursorList()->Shown().size(), 1u);

    // An entry of the same day that reaches the index while the cursor stays, as the diary's window saves one.
    DiaryIndex& index = DiaryIndex::Shared();
    // Exactly one record must be there, since front() is used as the pattern for the second.
    ASSERT_EQ(index.Records().size(), 1u);
    // A copy of the first record, so date and security agree and it falls on the same bar. The
    // changed file name makes it another entry, not a new state of the first. Only the index takes
    // it; no file is written.
    DiaryRecord second{.header = index.Records().front()};
    second.header.fileName += "b";
    second.header.title = "缩量回调";
    index.Update(second);
    // The index does not push the entry into the list. The overlay has to read its marks again, so
    // the chart is redrawn in each turn until two lines stand there.
    EXPECT_TRUE(WaitUntil([&] {
        chart->Reflash();
        return overlay->CursorList()->Shown().size() == 2;
    })) << "the second entry joins the list";
    EXPECT_TRUE(overlay->CursorList()->IsWindowVisible());
}

TEST_F(DiaryWalk, WithTheHoverSwitchAMarksListWaitsForTheMouseOverTheMark)
{
    ASSERT_TRUE(WriteEntryAbout000001("缩量回调"));
    chartkernel::CVQWndPLXBaseChart* chart = ChartWithDiaryMark();
    ASSERT_NE(chart, nullptr);
    const auto* overlay = dynamic_cast<CVQKChartInfo*>(chart->m_pExternDraw.get());
    ASSERT_TRUE(overlay);
    const ChartMarkHit mark = DiaryMarks(*chart).front();

    // The switch is the list's menu's; with it the cursor on the bar fills the list but leaves it down.
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    // Set outright rather than assumed, since the toggle below is checked against 1 and would go
    // the other way from any other start.
    settings.kLineHover = 0;
    chart->OnVQProcessorEx(chartkernel::ChartCmd::SetCursorItem, mark.bar);
    ASSERT_TRUE(overlay->CursorList() && overlay->CursorList()->IsWindowVisible());
    overlay->CursorList()->OnVQProcessor(CVQKrvNowCursor_MineList::ToggleKLineHover, {});
    EXPECT_EQ(settings.kLineHover, 1);
    // Hidden by hand, so that the cursor's next stop on the bar has the chance to bring it up
    // wrongly.
    overlay->CursorList()->ShowWindow(false);
    // The cursor has to leave the bar and come back, because a cursor already on the bar would not
    // arrive there anew.
    chart->OnVQProcessorEx(chartkernel::ChartCmd::SetCursorItem, mark.bar - 1);
    chart->OnVQProcessorEx(chartkernel::ChartCmd::SetCursorItem, mark.bar);
    EXPECT_FALSE(overlay->CursorList()->IsWindowVisible());
    ASSERT_FALSE(overlay->CursorList()->Shown().empty());

    // The mouse over the mark brings it up, without taking the keyboard from the chart.
    chartkernel::CVQWndChartLine* pane = chart->Pane(mark.pane);
    ASSERT_TRUE(pane);
    MoveMouse(*pane, mark.area.CenterPoint());
    ASSERT_TRUE(WaitUntil([&] { return overlay->CursorList()->IsWindowVisible(); }));
    EXPECT_TRUE(std::ranges::any_of(overlay->CursorList()->Shown(),
                                    [](const InfoItem& item) { return item.title.view() == "缩量回调"; }));
    EXPECT_FALSE(overlay->CursorList()->HasFocus());

    // An older bar read in front puts the mark's bar one place on, and the chart tells the cursor's new place: the
    // list stays up, as it does when the cursor comes back. The chart's cursor stands on the mark's bar wherever the
    // pages of the history have put it.
    auto& marks = *dynamic_cast<CVQKChartInfo*>(chart->m_pExternDraw.get());
    const int bar = chart->m_KChartStatus.cursorItem;
    std::vector<analysisdata> bars(chart->m_KChartCtrl.Bars().begin(), chart->m_KChartCtrl.Bars().end());
    // One older bar in front raises each index by one. A cursor on 120 belongs on 121 now, and
    // xOfItem turns 121 back into 120 before it asks the pane, whose own bars have not changed.
    bars.insert(bars.begin(), analysisdata{.date = 19900102});
    const chartkernel::CVQChartLine& prices = *pane->GetMainLine();
    // A device context bound to no window: the drawing is wanted only for the places of the marks
    // that it works out.
    CDC nowhere;
    marks.ExternDraw_Draw(nowhere, {.pane = mark.pane,
                                    .mainPane = true,
                                    .chart = pane->ChartRect(),
                                    .bars = bars,
                                    .firstItem = chart->m_KChartStatus.firstItem + 1,
                                    .endItem = static_cast<int>(bars.size()),
                                    .xOfItem = [&](int item) { return prices.GetXFromItem(item - 1); },
                                    .yOfPrice = [&](double price) { return prices.GetYFromValue(price); }});
    // The cursor's index has moved by one, but it means the same day. The list must not take this
    // for a step onto another bar and close.
    marks.ExternDraw_CursorAt(bar + 1, true);
    EXPECT_TRUE(overlay->CursorList()->IsWindowVisible());
    // Draws with the chart's own bars again, so the marks return to their former indexes before
    // the cursor is told its true place.
    chart->Reflash();
    Pump();
    marks.ExternDraw_CursorAt(chart->m_KChartStatus.cursorItem, true);
    EXPECT_TRUE(overlay->CursorList()->IsWindowVisible());
    settings.kLineHover = 0;

    // "信息同步浏览" brings the browse view up with the entry.
    CVQKrvNowCursor_MineList& list = *overlay->CursorList();
    const auto entry =
        std::ranges::find_if(list.Shown(), [](const InfoItem& item) { return item.title.view() == "缩量回调"; });
    // The iterator's distance from the start is the line's number, and Browse works on the line
    // under the cursor.
    list.SetCursorLine(static_cast<int>(entry - list.Shown().begin()));
    HideVQView(*ActiveVQView(kBrowseViewId));
    list.OnVQProcessor(CVQKrvNowCursor_MineList::Browse, 0);
    auto* browse = dynamic_cast<CVQViewHisLog*>(FindVQView(kBrowseViewId));
    ASSERT_TRUE(browse && browse->IsWindowVisible());
    ASSERT_TRUE(WaitUntil([&] { return browse->Current() && browse->Current()->title.view() == "缩量回调"; }));
}

TEST_F(DiaryWalk, CategoriesAreAddedInTheirDialogAndARenameOntoAnotherMergesThem)
{
    ASSERT_NE(Diary(), nullptr);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->Shown().title = "收藏的";
    // The entry goes into the second category, so that the merge at the end has something to move.
    OpenEditor()->Shown().category = 1;
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));

    // "新加入" offers a name once; the chosen list is what the tree shows.
    AnswerModal([&](CWnd& window) {
        auto* dialog = dynamic_cast<CVQDialog_SetLogKind*>(&window);
        ASSERT_NE(dialog, nullptr);
        dialog->m_typed = "长线";
        EXPECT_TRUE(dialog->AddTyped());
        dialog->m_typed = "长线";
        EXPECT_FALSE(dialog->AddTyped());
        if (const char* folder = std::getenv("TT_SHOTS"))
            SavePng(window, std::filesystem::path(folder) / "diary-categories.png");
        dialog->Accept();
    });
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::Categories, {});
    EXPECT_THAT(CategoryTexts(Diary()->Tree()), testing::ElementsAre("我的日记", "我的收藏", "长线"));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "已经存在");

    // "我的收藏" renamed to "我的日记", which is there: asked, the two become one.
    CTreeCtrl& tree = Diary()->Tree();
    const HTREEITEM kept = tree.FindItem([&](HTREEITEM item) { return tree.GetItemText(item) == "我的收藏"; });
    ASSERT_NE(kept, 0u);
    // Everything is set ahead in the order it will be needed: the menu's choice, the dialog, then
    // the answers to its two boxes. The context menu call at the end runs through all of it before
    // it returns.
    ChooseMenu("修改分类");
    AnswerModal([&](CWnd& window) {
        auto* dialog = dynamic_cast<CVQDialog_ModiKind*>(&window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_oldName, "我的收藏");
        dialog->m_newName = "其它分类";
        // The refused name must leave the dialog open, so that a second name can be given in it.
        // Its box takes the first answer, OK; the question about merging takes the second, Yes.
        dialog->Accept();
        EXPECT_EQ(Boxes().back().text, "分类不能取为“其它分类”");
        dialog->m_newName = "我的日记";
        if (const char* folder = std::getenv("TT_SHOTS"))
            SavePng(window, std::filesystem::path(folder) / "diary-rename.png");
        dialog->Accept();
    });
    AnswerBox(IDOK);
    AnswerBox(IDYES);
    tree.onContextMenu(kept, {100, 100});
    EXPECT_THAT(CategoryTexts(Diary()->Tree()), testing::ElementsAre("我的日记", "长线"));
    ASSERT_EQ(Diary()->Rows().size(), 1u);
    // The entry was saved in the category that is gone now, so its record must have been moved to
    // the one that remains.
    EXPECT_EQ(Diary()->Rows()[0].record.category, "我的日记");
}

TEST_F(DiaryWalk, RebuildingTheIndexAsksTwiceThenWithTheCountFound)
{
    ASSERT_NE(Diary(), nullptr);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->Shown().title = "留底";
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    const std::string fileName = DiaryIndex::Shared().Records().at(0).fileName;
    // Empties the index while the entry's file stays, as when the index file is lost.
    DiaryIndex::Shared().Replace({});

    // Two questions, either of which gives up.
    AnswerBox(IDYES);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::RebuildIndex, {});
    // Nothing earlier in this test raises a box, so the count and the positions 0 and 1 belong to
    // this command alone.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, "从各日志中恢复生成日志索引文件，用于索引文件被破坏时进行恢复处理。\r\n "
                               "可能与您现用的索引文件不同，请确认是否进行恢复处理?");
    EXPECT_EQ(Boxes()[0].caption, "警示");
    EXPECT_EQ(Boxes()[1].text, "可能与您现用的索引文件不同，请再次确认是否进行恢复处理?");
    EXPECT_EQ(Boxes()[1].caption, "再次确认");
    EXPECT_TRUE(DiaryIndex::Shared().Records().empty());

    // One Yes for each of the two questions and a third for the box that tells how many entries
    // were found.
    for (int n = 0; n < 3; ++n)
        AnswerBox(IDYES);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::RebuildIndex, {});
    EXPECT_EQ(Boxes().back().text, "共找到相关日志索引1个!\r\n 请确认是否替换现有索引？");
    ASSERT_EQ(DiaryIndex::Shared().Records().size(), 1u);
    // Compared without regard to case, because the name now comes from the file found on the disk
    // and not from the editor.
    EXPECT_TRUE(EqualsNoCase(DiaryIndex::Shared().Records()[0].fileName, fileName));
    EXPECT_EQ(Diary()->Rows().size(), 1u);
    // Saved again, the entry keeps its one record.
    Diary()->EditEntryOf(fileName);
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->Shown().title = "留底二";
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    ASSERT_EQ(DiaryIndex::Shared().Records().size(), 1u);
    EXPECT_EQ(DiaryIndex::Shared().Records()[0].title, "留底二");
}

TEST_F(DiaryWalk, TheTreesAndTheReadingPanesFontsAndColoursAreAppliedAndKept)
{
    ASSERT_NE(Diary(), nullptr);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->Shown().title = "字体";
    OpenEditor()->Shown().content = "读的看法";
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    Diary()->ShowDiary(DiaryIndex::Shared().Records().at(0).fileName);
    EXPECT_THAT(Diary()->ShownReadingPage(), testing::HasSubstr("<font  face=\"宋体\" style=\"font-size:12pt \">"));

    DiarySettings& settings = DiarySettings::Shared();
    // The values are changed directly and take effect through OnChangePropertyItemInfo below, the
    // call that follows a change in the property window.
    settings.readingFont.size = 16;
    settings.readingFont.bold = 1;
    settings.back = 0xE0FFFF;
    Diary()->TreeSettings().back = 0xF0F0F0;
    Diary()->OnChangePropertyItemInfo({});
    const std::string page = Diary()->ShownReadingPage();
    // The bold setting wraps the font element in b tags, while the size goes into its style. The
    // plain text read afterwards must be free of both.
    EXPECT_THAT(page, testing::HasSubstr("<b><font  face=\"宋体\" style=\"font-size:16pt \"> "));
    EXPECT_THAT(page, testing::HasSubstr("</font> </b>"));
    EXPECT_TRUE(Diary()->ShownReading().starts_with("读的看法")) << Diary()->ShownReading();

    terminal.Restart();
    ASSERT_NE(Diary(), nullptr);
    // Shared() is asked again, so that the values come from what was kept and not from the
    // reference taken before the restart.
    EXPECT_EQ(DiarySettings::Shared().readingFont.size, 16);
    EXPECT_EQ(DiarySettings::Shared().back, 0xE0FFFF);
    EXPECT_EQ(Diary()->TreeSettings().back, 0xF0F0F0u);
}

TEST_F(DiaryWalk, ADiaryFileFromElsewhereIsImportedIntoTheDiaryAndOverwritesOnlyWhenAsked)
{
    ASSERT_NE(Diary(), nullptr);
    // The file lies in a folder below the diary's own, and that is already enough to count as
    // foreign: an entry belongs to the diary only when it lies directly in its folder.
    const std::string foreign = Format("%s\\收到的\\朋友的日志.hlg", DiaryFolder());
    {
        CPim_HisLogEdit document;
        ASSERT_TRUE(document.NewVQDocument(foreign));
        document.Record().content = "朋友的看法";
        document.Record().header.title = "朋友的日志";
        ASSERT_TRUE(document.SaveEntry());
        document.CloseVQDocument();
    }
    ASSERT_NE(OpenVQRegistFile(foreign), nullptr);
    CVQView_HisLogEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsForeign());
    // The result is the name under which the entry now stands in the diary. Without an import it
    // is empty, as after the Cancel below.
    EXPECT_EQ(editor->ImportEntry(), "朋友的日志");
    ASSERT_NE(DiaryIndex::Shared().Find("朋友的日志"), nullptr);
    EXPECT_EQ(ReadDiary("朋友的日志")->content, "朋友的看法");
    EXPECT_TRUE(Boxes().back().text.ends_with("导入成功!!!")) << Boxes().back().text;

    // The name is the diary's now: cancelled, nothing is written; told to, it is overwritten.
    editor->Shown().content = "改过的看法";
    AnswerBox(IDCANCEL);
    EXPECT_EQ(editor->ImportEntry(), std::nullopt);
    EXPECT_EQ(ReadDiary("朋友的日志")->content, "朋友的看法");
    AnswerBox(IDYES);
    EXPECT_EQ(editor->ImportEntry(), "朋友的日志");
    EXPECT_EQ(ReadDiary("朋友的日志")->content, "改过的看法");
    // Overwriting must replace the record of that name, so there is still only one.
    EXPECT_EQ(DiaryIndex::Shared().Records().size(), 1u);

    // No asks for another name: the diary's stays in its field, which cannot be edited, and is proposed.
    editor->Shown().content = "另存的看法";
    // The box asking about overwriting comes first and takes the No; only then does the dialog for
    // another name open.
    AnswerBox(IDNO);
    AnswerModal([&](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "日志文件导入名");
        const std::vector<CEdit*> fields = Edits(window);
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[0]->GetWindowText(), "朋友的日志");
        EXPECT_FALSE(fields[0]->IsWindowEnabled());
        EXPECT_EQ(fields[1]->GetWindowText(), "朋友的日志");
        fields[1]->SetFocus();
        // The field already holds the proposed name, so it is emptied before typing; otherwise the
        // typed text would join what stands there.
        fields[1]->SetWindowText("");
        Type("朋友的日志二");
        ClickText(window, "确定");
    });
    EXPECT_EQ(editor->ImportEntry(), "朋友的日志二");
    // The first entry must keep the text of the earlier overwriting, and only the new name gets
    // the edited one.
    EXPECT_EQ(ReadDiary("朋友的日志")->content, "改过的看法");
    EXPECT_EQ(ReadDiary("朋友的日志二")->content, "另存的看法");
}

TEST_F(DiaryWalk, AnEntryWrittenFromTheFileMenuIsListedLikeOneFromTheDiary)
{
    ASSERT_NE(Diary(), nullptr);
    EXPECT_NE(dynamic_cast<CZel_HisLogEdit*>(GetZel("日志编辑")), nullptr) << "the group that the file menu opens";
    ASSERT_NE(NewProjectVQDocument(kDiaryExtension, "文件菜单的日志"), nullptr);
    CVQView_HisLogEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // Made by name alone, the document lies in the diary's folder, so it is saved as an entry and
    // needs no import.
    EXPECT_FALSE(editor->IsForeign());
    editor->Shown().title = "从文件菜单写的";
    editor->Shown().related = "SZ000001平安银行|";
    editor->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));

    const DiaryIndexRecord* entered = DiaryIndex::Shared().Find("文件菜单的日志");
    ASSERT_NE(entered, nullptr) << "the list, the tree and the chart marks read the index";
    EXPECT_EQ(entered->title, "从文件菜单写的");
    // Found by market and code, which come from the related text "SZ000001平安银行|" of the saved
    // entry.
    EXPECT_THAT(DiaryIndex::Shared().RowsOf("SZ", "000001"), testing::SizeIs(1));
}

TEST_F(DiaryWalk, WhatIsWrittenInTheEditorIsKeptAsAPageAndReadAsOne)
{
    ASSERT_NE(Diary(), nullptr);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    CVQView_HisLogEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->Shown().title = "格式";
    // The editor must be laid out before it can take the focus and the typing.
    Pump();
    editor->Editor().SetFocus();
    // Switched on before anything is typed, so the style applies to the text that follows.
    editor->Editor().ToggleStyle(CHtmlEdit::Style::Bold);
    Type("加粗的看法");
    // Typing reaches the editor's content with a delay. Saving before the text is there would keep
    // an empty or partial page.
    ASSERT_TRUE(WaitUntil([&] { return editor->Editor().GetPlainText() == "加粗的看法"; }, 2000))
        << editor->Editor().GetPlainText();
    if (const char* folder = std::getenv("TT_SHOTS"))
        SavePng(*editor, std::filesystem::path(folder) / "diary-editor.png");
    editor->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));

    const auto saved = ReadDiary(Diary()->Rows().at(0).record.fileName);
    ASSERT_TRUE(saved);
    // Formatted text is kept as a page, unlike the plain strings that other tests put straight
    // into the record, so the content is searched for parts and not compared whole.
    EXPECT_TRUE(IsDiaryPage(saved->content)) << saved->content;
    EXPECT_NE(saved->content.find("加粗的看法"), std::string::npos);
    EXPECT_NE(saved->content.find("font-weight"), std::string::npos) << "the bold is kept";
    // The reading pane shows the page's text, not its markup.
    EXPECT_NE(Diary()->ShownReading().find("加粗的看法"), std::string::npos) << Diary()->ShownReading();
    EXPECT_EQ(Diary()->ShownReading().find("DOCTYPE"), std::string::npos);

    // Opened again, the editor shows the page; untouched, the text stays as it was.
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::EditEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    EXPECT_EQ(OpenEditor()->Editor().GetPlainText(), "加粗的看法");
    // Nothing was edited, so the content must come back exactly as saved, although the editor took
    // the page in and could have written its markup differently.
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    EXPECT_EQ(ReadDiary(Diary()->Rows().at(0).record.fileName)->content, saved->content);
}

}  // namespace
}  // namespace tt::info
