/*
 * Checks the scheme documents that hold drawings, simulated bars and parameters, from editing
 * through saving and import to the tree that lists them. A test obtains a scheme, which fills in
 * its guid, changes it, and after Restart finds it again by that guid, since the old pointer is no
 * longer valid. Import adds a copy under a guid of its own, which GuidAt returns at index 1, after
 * the original.
 */
#include "KernelTerminal.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/schemes/SchemeTrees.h"
#include "chartkernel/schemes/SimulateScheme.h"
#include "chartkernel/schemes/ToolLineScheme.h"
#include "chartkernel/tools/ToolKinds.h"

namespace tt::chartkernel {
namespace {

using Schemes = KernelTerminal;
// Names no period, which counts as day: the tree test lists this place as 日线.
const DrawingPlace kPlace{"000001", "SZ"};

TEST(SimulatedCalendar, StepsOverBreaksWeekendsAndHolidays)
{
    // A step of 30 minutes from 675 passes the break at 690 and lands on 780. Seven minutes from
    // 895 on Friday pass the close at 900 and land on Monday at 570. A week after 24 April 2010 is
    // 1 May, which moves on to 4 May.
    const exchange_time sessions{2, 0, {570, 780}, {690, 900}};
    const struct {
        int period, n, date, minute, nextDate, nextMinute;
    } cases[] = {
        {Period::Minute5, 0, 20240304, 600, 20240304, 605},  {Period::Minute30, 0, 20240304, 675, 20240304, 780},
        {Period::NMinutes, 7, 20240308, 895, 20240311, 570}, {Period::Week, 0, 20100424, 0, 20100504, 0},
        {Period::NDays, 3, 20240307, 0, 20240312, 0},        {Period::Second5, 0, 20240304, 600, 20240304, 600},
    };
    for (const auto& step : cases) {
        // Time goes in as seconds and is compared in whole minutes, so the Second5 row expects the
        // same minute, 600, again.
        int date = step.date, time = step.minute * 60;
        GetNextExchangeTime(date, time, step.period, step.n, sessions);
        EXPECT_EQ(std::pair(date, time / 60), std::pair(step.nextDate, step.nextMinute)) << step.period;
    }
}

TEST_F(Schemes, APatternContinuesTheRealBarsAndSurvivesARestart)
{
    GUID scheme;
    const analysisdata real[] = {{.date = 20240308, .close = 20}};
    // The pattern counts by ratio, not by price: 11 / 10 turns the last real close of 20 into 22,
    // and 10 / 5 turns that into 44. The bar with open 0 has no ratio and is left out, so two bars
    // remain.
    const analysisdata pattern[] = {{.open = 10, .close = 11}, {.open = 0}, {.open = 5, .close = 10}};
    CPimChartSimulate::Obtain(scheme)->AppendSimulateData("000001", "SZ", pattern, real, Period::Day, 1);

    Restart();
    ASSERT_TRUE(CPimChartSimulate::Find(scheme));
    const auto bars = CPimChartSimulate::Find(scheme)->GetKChartSimulateData("000001", "SZ", Period::Day);
    ASSERT_EQ(bars.size(), 2u);
    // The real bar is from Friday 8 March 2024, so the first simulated one falls on Monday.
    EXPECT_EQ(bars[0].date, 20240311);
    EXPECT_FLOAT_EQ(bars[0].close, 22);
    EXPECT_FLOAT_EQ(bars[1].close, 44);
}

TEST_F(Schemes, DrawingsAndTheirDefaultsSurviveARestart)
{
    GUID guid;
    CPimChartToolLine* scheme = CPimChartToolLine::Obtain(guid);
    EXPECT_EQ(scheme->GetFileName(), "我的划线");
    // The record is a handle to the drawing inside the scheme: the changes made through it below
    // are found again after the restart.
    const DrawingRecord golden = scheme->NewToolLine(kPlace, DrawingClass::Line, Tool::GoldenSection);
    golden->anchors.nAnchorDate[0] = 20240304;
    golden->drawStyle.width = 7;
    golden->dwFlags |= DrawingFlag::Locked;
    // These two settings together make the drawing show on week bars as well, which is why the
    // Week query below finds one drawing and the Day query three.
    golden->bShowOnlyInDrawPeriod = 0;
    golden->dwMapPeriods = 1 << Period::Week;
    // Keeps the style for later golden sections. The last checks show the limits: a new one gets
    // width 7, but neither the anchor date nor the lock.
    scheme->SetDefaultSet(*golden);
    scheme->NewToolLine(kPlace, DrawingClass::FreePen, Tool::Mirror4)->points = {{20240305, 0, 9.5f}};
    // The third drawing made here, and its number text is 3.
    scheme->NewToolLine(kPlace, DrawingClass::Mark, Tool::NumberMark);

    Restart();
    scheme = CPimChartToolLine::Find(guid);
    ASSERT_TRUE(scheme);
    const auto drawings = scheme->GetKChartToolLineData("000001", "SZ", Period::Day);
    ASSERT_EQ(drawings.size(), 3u);
    EXPECT_EQ(drawings[0]->anchors.nAnchorDate[0], 20240304);
    EXPECT_FLOAT_EQ(drawings[0]->items.at(4).fRatio, 0.618f);
    EXPECT_EQ(drawings[1]->pen.maxPoints, 4);
    EXPECT_EQ(drawings[1]->points.at(0).value, 9.5f);
    EXPECT_EQ(drawings[2]->mark.numberText, "3");
    EXPECT_EQ(scheme->GetKChartToolLineData("000001", "SZ", Period::Week).size(), 1u);
    // The same code in another market has no drawings, so the market is part of the key.
    EXPECT_TRUE(scheme->GetKChartToolLineData("000001", "SH", Period::Day).empty());

    const DrawingRecord next = scheme->NewToolLine({"600000", "SH"}, DrawingClass::Line, Tool::GoldenSection);
    EXPECT_EQ(next->szCode, "600000");
    EXPECT_EQ(next->drawStyle.width, 7);
    EXPECT_EQ(next->anchors.nAnchorDate[0], kNotPlaced);
    EXPECT_FALSE(next->dwFlags & DrawingFlag::Locked);
}

TEST_F(Schemes, AChangeIsOnDiskSoonWithoutAQuit)
{
    GUID drawings, simulated;
    CPimChartToolLine* lines = CPimChartToolLine::Obtain(drawings);
    CPimChartSimulate* bars = CPimChartSimulate::Obtain(simulated);
    // Gets the saving of the new, empty schemes out of the way, so that the changes below have to
    // cause a save of their own.
    StepTimers(2000);
    WriteBehind::Shared().Flush();

    lines->NewToolLine(kPlace, DrawingClass::Line, Tool::Ray);
    bars->SetKChartSimulateData("000001", "SZ", Period::Day, {{.date = 20300102}});
    // Two steps are needed: the timers start the delayed save, and Flush waits until the
    // background writer has finished.
    StepTimers(2000);
    WriteBehind::Shared().Flush();
    // What a program killed now would find at its next start: the files as they lie, read as copies of their own.
    for (const SchemeDocument* scheme : {static_cast<SchemeDocument*>(lines), static_cast<SchemeDocument*>(bars)}) {
        SCOPED_TRACE(scheme->GetFileExt());
        const Path copy = DataRoot() / ("on disk." + scheme->GetFileExt());
        const auto onDisk = ReadFile(DataPath(scheme->GetFullFileName()));
        ASSERT_TRUE(onDisk);
        ASSERT_TRUE(ReplaceFile(copy, *onDisk));
        // The running program still holds the changes in memory, so reading the original would
        // prove nothing. The import builds a second scheme from the bytes on disk.
        ASSERT_TRUE(GetZel("." + scheme->GetFileExt())->ImportUserDocument(copy));
    }
    EXPECT_EQ(CPimChartToolLine::Find(SchemeDocument::GuidAt(SchemeKind::ToolLine, 1))
                  ->GetKChartToolLineData("000001", "SZ", Period::Day)
                  .size(),
              1u);
    EXPECT_EQ(CPimChartSimulate::Find(SchemeDocument::GuidAt(SchemeKind::Simulate, 1))
                  ->GetKChartSimulateData("000001", "SZ", Period::Day)
                  .size(),
              1u);
}

TEST_F(Schemes, AnImportedCopyCanBeChosenBesideItsOriginal)
{
    GUID guid;
    CPimChartToolLine* scheme = CPimChartToolLine::Obtain(guid);
    scheme->NewToolLine(kPlace, DrawingClass::Line, Tool::Ray);
    const Path file = DataRoot() / "sent.drw";
    ASSERT_TRUE(scheme->ExportVQDocument(file));
    ASSERT_TRUE(GetZel(".drw")->ImportUserDocument(file));

    const GUID copy = SchemeDocument::GuidAt(SchemeKind::ToolLine, 1);
    EXPECT_EQ(CPimChartToolLine::Find(copy)->GetKChartToolLineData("000001", "SZ", Period::Day).size(), 1u);
    CMenu menu;
    FillToolLineSchemeMenu(menu, copy);
    EXPECT_FALSE(menu.Find(ChartCmd::NoToolLineScheme)->checked);
    // The menu counts from NoToolLineScheme: + 0 is no scheme, + 1 the original, + 2 the copy at
    // index 1.
    EXPECT_TRUE(menu.Find(ChartCmd::NoToolLineScheme + 2)->checked);
}

TEST_F(Schemes, ADamagedSchemeFileIsRefusedAndLosesNothing)
{
    GUID drawings, parameters, simulated;
    CPimChartToolLine::Obtain(drawings)->NewToolLine(kPlace, DrawingClass::Line, Tool::Ray);
    SchemeDocument::Obtain(SchemeKind::Parameters, parameters);
    CPimChartSimulate::Obtain(simulated)->SetKChartSimulateData("000001", "SZ", Period::Day, {{.date = 20300102}});
    const struct {
        const char* type;
        SchemeKind kind;
        GUID guid;
    } schemes[] = {{".drw", SchemeKind::ToolLine, drawings},
                   {".prm", SchemeKind::Parameters, parameters},
                   {".sim", SchemeKind::Simulate, simulated}};
    for (const auto& scheme : schemes) {
        SCOPED_TRACE(scheme.type);
        const Path whole = DataRoot() / (std::string("whole") + scheme.type);
        ASSERT_TRUE(SchemeDocument::Find(scheme.kind, scheme.guid)->ExportVQDocument(whole));
        const Bytes bytes = *ReadFile(whole);
        // Two kinds of damage: a file cut off at half its length, and 64 equal bytes that were
        // never a scheme.
        for (const Bytes& damaged : {Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2), Bytes(64, 0xff)}) {
            const Path file = DataRoot() / (std::string("damaged") + scheme.type);
            ASSERT_TRUE(ReplaceFile(file, damaged));
            // Taken before the import, so that the growth check proves Boxes().back() to be the
            // new message.
            const std::size_t boxes = Boxes().size();
            EXPECT_FALSE(GetZel(scheme.type)->ImportUserDocument(file));
            ASSERT_GT(Boxes().size(), boxes);
            EXPECT_THAT(Boxes().back().text, testing::StartsWith("导入失败。"));
            EXPECT_THAT(Boxes().back().text, testing::HasSubstr(PathText(file)));
            // A refused import must not leave a half-read scheme behind; the original stays the
            // one scheme of its kind.
            EXPECT_EQ(SchemeDocument::All(scheme.kind).size(), 1u);
        }
    }
    Restart();
    EXPECT_EQ(CPimChartToolLine::Find(drawings)->GetKChartToolLineData("000001", "SZ", Period::Day).size(), 1u);
    EXPECT_TRUE(SchemeDocument::Find(SchemeKind::Parameters, parameters));
    EXPECT_EQ(CPimChartSimulate::Find(simulated)->GetKChartSimulateData("000001", "SZ", Period::Day).size(), 1u);
}

TEST_F(Schemes, TheTreeCatchesUpWhenShownListsAndDeletesAfterAsking)
{
    // The trees are loaded while there are no schemes, and the drawings are added while the page
    // is hidden. Showing the page has to bring it up to date.
    LoadSchemeTrees();
    GUID guid;
    CPimChartToolLine* scheme = CPimChartToolLine::Obtain(guid);
    scheme->NewToolLine({"600000", "SH", Period::NDays}, DrawingClass::Line, Tool::Ray);
    scheme->NewToolLine(kPlace, DrawingClass::Line, Tool::Ray);
    scheme->NewToolLine(kPlace, DrawingClass::Mark, Tool::UpArrowMark);
    GetArchivesView()->ShowArchivesWnd(kDrawingPageId);
    Pump();

    auto& page = dynamic_cast<CVQChartToolLineTree&>(*GetArchivesView()->GetArchivesWnd(kDrawingPageId));
    CTreeCtrl& tree = page.GetTreeCtrl();
    // Asks for the root item on each call, since a refresh may replace the items. at(0) throws if
    // no scheme is listed.
    const auto entries = [&] { return Children(tree, tree.GetChildren().at(0)); };
    // Three drawings give two entries, because the ray and the mark at kPlace share code, market
    // and period.
    EXPECT_EQ(entries(), (std::vector<std::string>{"SH600000-多日线-走势", "SZ000001-日线-走势"}));
    PropertyPages pages;
    ASSERT_TRUE(page.OnSetPropertyInfo(pages));
    EXPECT_EQ(pages.pages[0].groups[0].rows.back().cells[0].label, "标记");

    // No answer is prepared here, so the deletion is not confirmed and both entries stay.
    ChooseOnItem(tree, tree.GetSelectedItem(), "删除(&D)");
    EXPECT_EQ(entries().size(), 2u);
    AnswerBox(IDYES);
    ChooseOnItem(tree, tree.GetSelectedItem(), "删除(&D)");
    EXPECT_EQ(Boxes().back().text, "确信删除“SZ000001-日线-走势”上的全部划线吗?(Y/N)");
    EXPECT_EQ(entries(), std::vector<std::string>{"SH600000-多日线-走势"});

    AnswerBox(IDYES);
    ChooseOnItem(tree, tree.GetChildren().at(0), "关闭划线方案");
    EXPECT_TRUE(tree.GetChildren().empty());
}

}  // namespace
}  // namespace tt::chartkernel
