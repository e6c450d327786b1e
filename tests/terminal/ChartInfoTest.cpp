// From a security's chart to what is known of it, as a user goes: its news, its company profile with a holder's
// history and holdings elsewhere, and a diary entry written about it, which the diary lists under the security again
// after a restart.

#include "ChartJourney.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/View.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt {
namespace {

constexpr std::string_view kCode = "600000";

class ChartInfo : public test::ChartJourney {
protected:
    /// The same in the view that the user works in, which may float beside the frame.
    [[nodiscard]] bool ActiveShows(std::string_view text, int milliseconds = 20000)
    {
        return WaitUntil([&] { return GetActiveVQView() && Shows(*GetActiveVQView(), text); }, milliseconds);
    }

    [[nodiscard]] bool Active(int viewId)
    {
        return WaitUntil([&] { return GetActiveVQView() && GetActiveVQView()->GetViewID() == viewId; });
    }

    /// The item "股海日志" of the menu "查看", which shows and hides the diary.
    MenuItem DiaryItem()
    {
        const CMenu views = terminal.Frame().GetMenu("查看");
        const auto item = std::ranges::find(views.items, "股海日志", &MenuItem::text);
        EXPECT_NE(item, views.items.end());
        return item == views.items.end() ? MenuItem{} : *item;
    }

    /// The diary on the screen, beside the frame, else null.
    CVQView* ShownDiary()
    {
        CVQView* diary = nullptr;
        (void)WaitUntil([&] {
            for (CVQView* view : GetVQViewRegistList())
                if (view->IsWindowVisible() && Shows(*view, "我的日记"))
                    diary = view;
            return diary != nullptr;
        });
        return diary;
    }

    /// Back to the chart by its tab, and a click into it for the keys.
    void BackToChart()
    {
        ClickText(terminal.Frame(), "分析图表");
        ASSERT_TRUE(WaitUntil([] { return Chart() && Chart()->IsWindowVisible(); }));
        Click(*Chart(), Chart()->GetClientRect().CenterPoint());
    }

    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore", "InfoCenter", "CompanyProfile"}}};
};

TEST_F(ChartInfo, TheNewsTheProfileAndADiaryEntryOfTheChartsSecurityAndTheEntryAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(OpenChart(terminal.Frame(), kCode));
    const std::string name = quotes::GetQuoteByCode(kCode, "SH")->name.str();

    // Ctrl+Enter: the security's news.
    Press(VK_RETURN, Modifier::Ctrl);
    ASSERT_TRUE(Active(info::kNewsViewId));
    EXPECT_TRUE(ActiveShows("个股信息"));

    // F10: its company profile.
    BackToChart();
    Press(VK_F10);
    ASSERT_TRUE(Active(profile::kProfileViewId));
    EXPECT_TRUE(ActiveShows(name)) << "the profile is of the chart's security";
    // Its largest holders, the history of the largest under them, and that holder's holdings elsewhere.
    CVQView& profileView = *GetActiveVQView();
    ClickText(profileView, "十大股东");
    ASSERT_TRUE(ActiveShows("持股合计:"));
    ClickText(profileView, "历史持仓");
    ASSERT_TRUE(ActiveShows("搜索其它持仓")) << "the history list's button";
    ClickText(profileView, "搜索其它持仓");
    EXPECT_TRUE(WaitUntil([] {
        CVQView* search = FindVQView(profile::kHolderSearchViewId);
        return search && search->IsWindowVisible();
    })) << "the shareholder search looks for the holder";

    // A diary entry that names it.
    BackToChart();
    DiaryItem().action();
    ASSERT_TRUE(ShownDiary());
    CVQView& diary = *ShownDiary();
    ClickText(diary, "新建");
    ASSERT_TRUE(ActiveShows("标题:")) << "the new entry's editor";
    CVQView& editor = *GetActiveVQView();
    const CRect title = FindText(editor, "标题:")->rect;
    Click(editor, {title.right + 200, title.CenterPoint().y});
    Type(name + "年报");
    // The text names the security, which becomes the entry's related one.
    Click(editor, {editor.GetClientRect().CenterPoint().x, editor.GetClientRect().bottom - 100});
    Type(Format("%s的年报好于预期。", kCode));
    AnswerModal([&](CWnd& related) {
        EXPECT_EQ(related.GetWindowText(), "设置相关品种");
        EXPECT_TRUE(Shows(related, kCode)) << "proposed from the text";
        ClickText(related, "确定");
    });
    ClickText(editor, "设置相关品种");
    ClickText(editor, "  确   认   ");
    ASSERT_TRUE(WaitUntil([&] { return Shows(diary, "SH" + std::string(kCode)); })) << "listed under its security";

    terminal.Restart();
    EXPECT_TRUE(DiaryItem().checked) << "the diary is open again";
    CVQView* again = ShownDiary();
    ASSERT_TRUE(again);
    EXPECT_TRUE(Shows(*again, "SH" + std::string(kCode)));
    EXPECT_TRUE(Shows(*again, name + "年报"));
    EXPECT_TRUE(WaitUntil([] { return Chart() && Chart()->m_pStockHQ && Chart()->m_pStockHQ->code == kCode; }))
        << "and the chart that it was written from";
}

TEST_F(ChartInfo, AClickOnTheUrgentNoticeLeavesTheKeyboardWizardOpenAndItsKeysWithIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenChart(terminal.Frame(), kCode));
    // The practice day's urgent broadcast comes up by itself in the screen's corner.
    CVQView* notice = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (notice = FindVQView(info::kImportantInfoViewId)) && notice->IsWindowVisible(); }, 30000));
    Click(*Chart(), Chart()->GetClientRect().CenterPoint());
    Type("0");
    CVQView* wizard = FindVQView(charts::kKeyboardViewId);
    ASSERT_TRUE(wizard && wizard->IsWindowVisible());

    // Read, not worked in: the keys typed next go on into the wizard.
    Click(*notice, notice->GetClientRect().CenterPoint());
    EXPECT_TRUE(wizard->IsWindowVisible());
    Type("00001");
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([] { return Chart() && Chart()->m_pStockHQ && Chart()->m_pStockHQ->code == "000001"; }));
}

}  // namespace
}  // namespace tt
