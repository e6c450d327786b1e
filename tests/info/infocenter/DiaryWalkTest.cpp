// The diary window through the real plug-ins: a new entry, its title check, the tree and list, a restart, deletion.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartPane.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/diary/DiaryEditor.h"
#include "info/infocenter/diary/DiaryFiles.h"
#include "info/infocenter/diary/DiaryFrame.h"
#include "info/infocenter/overlays/ChartInfo.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::info {
namespace {

class DiaryWalk : public test::UiTest {
protected:
    static CVQSupWnd_HisLog* Diary() { return dynamic_cast<CVQSupWnd_HisLog*>(ActiveVQView(kDiaryViewId)); }

    static CVQView_HisLogEdit* OpenEditor()
    {
        const auto documents = GetVQDocuments(kDiaryExtension);
        return documents.empty() ? nullptr : dynamic_cast<CVQView_HisLogEdit*>(documents.back()->GetView());
    }

    static std::vector<std::string> TreeTexts(CTreeCtrl& tree)
    {
        std::vector<std::string> texts;
        for (const HTREEITEM top : tree.GetChildren())
            for (const HTREEITEM item : tree.GetChildren(top))
                texts.push_back(tree.GetItemText(item));
        return texts;
    }

    /// The shown main K-line chart of a security, else null.
    static chartkernel::CVQWndPLXBaseChart* KLineChartOf(CWnd& parent, std::string_view code)
    {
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

    /// The diary marks that the chart's overlay drew.
    static std::vector<ChartMarkHit> DiaryMarks(chartkernel::CVQWndPLXBaseChart& chart)
    {
        const auto* overlay = dynamic_cast<CVQKChartInfo*>(chart.m_pExternDraw.get());
        std::vector<ChartMarkHit> marks;
        for (const ChartMarkHit& hit : overlay ? overlay->Hits() : std::vector<ChartMarkHit>{})
            for (std::size_t n = 0; n < hit.count; ++n)
                if (overlay->Items()[hit.first + n].kind == MarkKind::Diary)
                    marks.push_back(hit);
        return marks;
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"},
                                 .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(DiaryWalk, AnEntryIsWrittenListedUnderItsSecurityAndKeptOverARestart)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
    ASSERT_NE(Diary(), nullptr);
    EXPECT_THAT(TreeTexts(Diary()->Tree()), testing::ElementsAre("我的日记", "我的收藏"));

    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    CVQView_HisLogEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const std::string fileName = GetVQDocuments(kDiaryExtension).back()->GetFileName();
    EXPECT_TRUE(fileName.starts_with("日志")) << fileName;
    EXPECT_EQ(fileName.find('\\'), std::string::npos);

    editor->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "请填写标题...");
    ASSERT_EQ(OpenEditor(), editor);

    editor->Shown().title = "平安银行中报";
    editor->Shown().related = "SZ000001平安银行:中报点评|";
    editor->Shown().content = "净利润增长";
    editor->Shown().category = 1;
    editor->OnVQProcessor(CVQView_HisLogEdit::Save, {});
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
    charts::ChangeChartTo("000001", "SZ", 0);
    chartkernel::CVQWndPLXBaseChart* chart = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        chart = KLineChartOf(terminal.Frame(), "000001");
        if (chart)
            chart->Reflash();
        return chart && !DiaryMarks(*chart).empty();
    }));
    const ChartMarkHit mark = DiaryMarks(*chart).front();
    const auto panes = chart->Panes();
    const auto pane = std::ranges::find(panes, mark.pane, &chartkernel::CVQWndChartLine::PaneNumber);
    ASSERT_NE(pane, panes.end());
    DoubleClick(**pane, mark.area.CenterPoint());
    ASSERT_TRUE(WaitUntil([] { return GetActiveVQView() == FindVQView(kDiaryViewId); }));
    ASSERT_EQ(Diary()->Rows().size(), 1u);
    EXPECT_EQ(Diary()->List().GetSelectedData<DiaryListRow>()->record.title, "平安银行中报");

    terminal.Restart();
    ASSERT_NE(Diary(), nullptr);
    const HTREEITEM security = Diary()->Tree().FindItem(
        [&](HTREEITEM item) { return Diary()->Tree().GetItemText(item).starts_with("SZ000001"); });
    ASSERT_NE(security, 0u);
    Diary()->Tree().SelectItem(security);
    ASSERT_EQ(Diary()->Rows().size(), 1u);
    // Under its security an entry shows its sub-title.
    EXPECT_EQ(Diary()->Rows()[0].shownTitle, "中报点评");
    EXPECT_EQ(Diary()->Reading(), "净利润增长");
}

TEST_F(DiaryWalk, ANewEntryThatIsCancelledLeavesNothingAndADeletedOneGoesFromListAndIndex)
{
    ASSERT_NE(Diary(), nullptr);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    const std::string dropped = GetVQDocuments(kDiaryExtension).back()->GetFileName();
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Cancel, {});
    EXPECT_FALSE(ReadDiary(dropped)) << "at once";
    ASSERT_TRUE(WaitUntil([] { return GetVQDocuments(kDiaryExtension).empty(); }));
    EXPECT_FALSE(ReadDiary(dropped));

    Diary()->OnVQProcessor(CVQSupWnd_HisLog::NewEntry, {});
    ASSERT_NE(OpenEditor(), nullptr);
    OpenEditor()->Shown().title = "要删除的";
    OpenEditor()->OnVQProcessor(CVQView_HisLogEdit::Save, {});
    ASSERT_TRUE(WaitUntil([] { return Diary()->Rows().size() == 1; }));
    const std::string kept = Diary()->Rows()[0].record.fileName;

    AnswerBox(IDYES);
    Diary()->OnVQProcessor(CVQSupWnd_HisLog::DeleteEntry, {});
    EXPECT_TRUE(Diary()->Rows().empty());
    EXPECT_EQ(DiaryIndex::Shared().Find(kept), nullptr);
    EXPECT_FALSE(ReadDiary(kept));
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
    const std::string fileName = Diary()->Rows().at(0).record.fileName;

    const ChartInfoItem diaryItem{.kind = MarkKind::Diary, .date = 20260105, .title = "看多", .fileName = fileName};
    const ChartInfoItem exRights{.kind = MarkKind::ExRights, .date = 20260105, .title = "分配方案:10派1"};
    ChartInfoItem link{.kind = MarkKind::Link, .date = 20260105, .title = "公告"};
    link.info.title = "公告";
    const auto list = MakeWnd<CVQKrvNowCursor_MineList>();
    ASSERT_TRUE(list->Create(&terminal.Frame(), {}, WS_CHILD));
    using Context = CVQKrvNowCursor_MineList::Context;
    list->ShowItems({ToListItem(exRights), ToListItem(link), ToListItem(diaryItem)}, {"SZ", "000001"}, Context::KLine,
                    terminal.Frame().ClientToScreen({300, 300}));
    ASSERT_TRUE(list->IsWindowVisible());
    EXPECT_EQ(list->Shown()[0].typeCode, kExRightsItemType);
    EXPECT_EQ(list->Shown()[1].typeCode, kLinkItemType);
    EXPECT_EQ(list->Shown()[2].typeCode, kDiaryItemType);
    if (const char* folder = std::getenv("TT_SHOTS"))
        SavePng(*list, std::filesystem::path(folder) / "cursor-list.png");

    // The menu's switches are the charts' and the module's.
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    const int notices = settings.chartMarks[KLineNotices], exRightsShown = settings.showExRights;
    list->OnVQProcessor(CVQKrvNowCursor_MineList::FirstMarkSwitch, {});
    EXPECT_NE(settings.chartMarks[KLineNotices], notices);
    list->OnVQProcessor(CVQKrvNowCursor_MineList::FirstMarkSwitch, {});
    list->OnVQProcessor(CVQKrvNowCursor_MineList::ToggleExRights, {});
    EXPECT_NE(settings.showExRights, exRightsShown);
    list->OnVQProcessor(CVQKrvNowCursor_MineList::ToggleExRights, {});

    // An ex-rights event only tells; a diary entry opens in the diary, with the key of the key mode.
    settings.keyMode = 0;
    HideVQView(*FindVQView(kDiaryViewId));
    list->SetFocus();
    list->SetCursorLine(0);
    Press(VK_RETURN);
    EXPECT_FALSE(FindVQView(kDiaryViewId)->IsWindowVisible());
    list->SetCursorLine(2);
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([] { return GetActiveVQView() == FindVQView(kDiaryViewId); }));
    EXPECT_EQ(Diary()->List().GetSelectedData<DiaryListRow>()->record.title, "看多");
    list->SetFocus();
    Press(VK_ESCAPE);
    EXPECT_FALSE(list->IsWindowVisible());
}

}  // namespace
}  // namespace tt::info
