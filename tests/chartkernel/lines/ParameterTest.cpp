/*
 * Checks how line parameters are kept per period and per instance, written to a file and read
 * back, converted from an older record layout, and edited in a modal dialog. The fixture builds
 * save sets from a line and puts them into the store; lengths are then read back through that
 * store or through a second one filled from the file. Dialog tests hand their input to AnswerModal
 * before DoModal, because the modal call returns only once the dialog has closed. One test paints
 * line-type samples into bitmaps and compares their pixels.
 */
#include "BareChart.h"
#include "chartkernel/api/LineTypeCombo.h"
#include "chartkernel/parameters/OldLayouts.h"
#include "chartkernel/parameters/ParameterDialog.h"
#include "frameworkapi/controls/Controls.h"

#include <set>

namespace tt::chartkernel {
namespace {

using K = formula::IndicatorKey;

constexpr VQPRICE_KCHARTLINEID kMA{K::MA};

class Parameters : public BareChart {
protected:
    // Only the first parameter is replaced; the rest stay as the line has them. Period and
    // instance are narrowed to eight bits, so both must stay below 128.
    VQKChartParam_SaveSet Averages(int period, int length, int instance = 0)
    {
        const auto line = Line(K::MA);
        line->m_id.instance = static_cast<std::int8_t>(instance);
        line->m_Param[0].SysTableCellInt(length);
        VQKChartParam_SaveSet set = line->BuildParamSaveSet();
        set.period = static_cast<std::int8_t>(period);
        return set;
    }

    // The lookup goes through the store, so for a period without its own set the result is the
    // length of the set it falls back on. Neither the set nor the instance index is checked; both
    // must exist.
    int Length(int period, int instance = 0)
    {
        return store.GetKChartLineParam(kMA, period)->groups[instance].params[0].Cell().Int();
    }

    // Both registrations must come before the read, which fills what has been registered. A
    // failing ASSERT leaves only this helper, so the calling test still runs on.
    void Read(CVQChartParamete& into)
    {
        CVQDataChannelCtrl file("parameters.set");
        into.RegisterKLineSet(file);
        into.RegisterKLineParamete(file);
        ASSERT_TRUE(file.ReadRegistSaveData());
    }
};

/// The middle row of a line-type sample: '#' where it is black, '.' where it is not.
std::string SampleRow(LPARAM data, const CPen& current = {})
{
    const CBitmap sample(CSize{24, 9});
    CDC dc(sample);
    dc.FillSolidRect({0, 0, 24, 9}, Color::White);
    // This pen shows through only if the item's data selects no style of its own.
    dc.SelectObject(current);
    CVQComboBox_LineType::DrawItem(dc, {0, 0, 24, 9}, data, CVQComboBox_LineType::DrawEntire, 0);
    std::string row;
    // Row 4 is the middle of the nine. Any third colour becomes 'o', which tells a foreign pen
    // apart from both line and ground.
    for (int x = 0; x < 24; ++x)
        row += dc.GetPixel({x, 4}) == Color::Black ? '#' : dc.GetPixel({x, 4}) == Color::White ? '.' : 'o';
    return row;
}

TEST_F(Parameters, ALineTypeItemShowsItsStyleAndItsSelection)
{
    const std::string solid = SampleRow(LineType::Solid);
    EXPECT_EQ(solid, std::string(24, '#'));
    std::set<std::string> looks{solid};
    for (const LPARAM data : {LineType::Dash, LineType::DashDotDot, LineType::Dot, LineType::DashDot}) {
        const std::string row = SampleRow(data);
        // A gap must appear in every broken style, and the set refuses a row equal to an earlier
        // one, so two styles drawn alike fail here.
        EXPECT_NE(row.find('.'), std::string::npos) << data;
        EXPECT_TRUE(looks.insert(row).second) << data << " looks like another style";
    }
    EXPECT_EQ(SampleRow(5, CPen{Color::Red}), std::string(24, 'o')) << "unknown data keeps the chosen pen";
    EXPECT_EQ(PenStyleOfLineType(LineType::DashDot), PS_DASHDOT);
    EXPECT_FALSE(PenStyleOfLineType(1).has_value());

    const CBitmap item(CSize{20, 10});
    CDC dc(item);
    // Gray is neither of the frame colours tested below, so a pixel that is still gray was not
    // painted.
    dc.FillSolidRect({0, 0, 20, 10}, Color::Gray);
    CVQComboBox_LineType::DrawItem(dc, {0, 0, 20, 10}, LineType::Dot, CVQComboBox_LineType::Select,
                                   CVQComboBox_LineType::Selected);
    EXPECT_EQ(dc.GetPixel({0, 0}), Color::Black);
    EXPECT_EQ(dc.GetPixel({10, 5}), Color::Gray) << "only the frame is drawn";
    CVQComboBox_LineType::DrawItem(dc, {0, 0, 20, 10}, LineType::Dot, CVQComboBox_LineType::Select, 0);
    EXPECT_EQ(dc.GetPixel({19, 9}), Color::White);

    CWnd dialog;
    dialog.Create(nullptr, {0, 0, 200, 100});
    CVQComboBox_LineType combo;
    combo.Create(&dialog);
    for (const LPARAM data : {LineType::Solid, LineType::Dot, LineType::DashDot})
        combo.AddLineType(data);
    combo.SetCurSel(2);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetItemData(combo.GetCurSel()), LineType::DashDot);
}

TEST_F(Parameters, APeriodHasItsOwnSetOrTakesTheFirst)
{
    EXPECT_EQ(Length(Period::Day), 5);
    EXPECT_TRUE(store.PutKChartLineParam(Averages(Period::Day, 7)));
    // Month has no set yet and takes the first one, which already says 7, so the same length
    // reports no change. Week's 8 differs and reports one.
    EXPECT_FALSE(store.PutKChartLineParam(Averages(Period::Month, 7)));
    EXPECT_TRUE(store.PutKChartLineParam(Averages(Period::Week, 8)));
    EXPECT_EQ(std::pair(Length(Period::Week), Length(Period::Month)), std::pair(8, 7));

    // A set marked personal must not alter the shared one: Week stays at 8 although 9 was put.
    VQKChartParam_SaveSet personal = Averages(Period::Week, 9);
    personal.lines[0].personalMask = personal_part::Parameters;
    store.PutKChartLineParam(personal);
    EXPECT_EQ(Length(Period::Week), 8);
    // Synchronising from Week carries its 8 over to Day, which had 7.
    store.SynKChartLineParam(kMA, Period::Week, false);
    EXPECT_EQ(Length(Period::Day), 8);

    // The last pass uses an instance one past the final slot. With seven slots, index 6 holds 100
    // + 6 = 106; a 107 there would mean that the surplus instance had overwritten it.
    for (int instance = 1; instance <= kMaxInstances; ++instance)
        store.PutKChartLineParam(Averages(Period::Day, 100 + instance, instance));
    EXPECT_EQ(Length(Period::Day, kMaxInstances - 1), 106);
}

TEST_F(Parameters, SettingsAndOverlaysSurviveAFile)
{
    const auto line = Line(K::KD);
    line->m_RefLines.enabled[1] = line->m_cLogScale = line->m_cTextOutputs = 1;
    line->m_RefLines.values[1] = 1.25;
    line->m_cSymmetric = MiddleLine::Zero;
    line->m_ScaleSet.m_nBaseDays = 9;
    line->m_cLineShown = {0, 0, 1};
    store.PutKChartLineParam(line->BuildParamSaveSet());
    // Seven overlays go in and six come back from the file, so the list is cut to its limit on the
    // way.
    store.SetTagID({K::KLine}, 2, std::vector(7, kMA));
    CVQDataChannelCtrl file("parameters.set");
    store.RegisterKLineSet(file);
    store.RegisterKLineParamete(file);
    ASSERT_TRUE(file.SaveRegistSaveData());

    // A second store is filled from the file, so that values still held in memory cannot make the
    // test pass.
    CVQChartParamete read;
    Read(read);
    const auto restored = Line(K::KD);
    const VQKChartParam_SaveSet& set = *read.GetKChartLineParam({K::KD}, Period::Day);
    restored->ApplyParamSet(set.lines[0], set.groups[0]);
    EXPECT_EQ(restored->m_RefLines.values[1], 1.25);
    EXPECT_EQ(restored->m_cLineShown, line->m_cLineShown);
    EXPECT_EQ(restored->BuildParamSaveSet().groups[0], line->BuildParamSaveSet().groups[0]);
    EXPECT_EQ(read.GetTagID({K::KLine}, 2).size(), 6u);
    EXPECT_TRUE(read.GetTagID({K::KLine}, 1).empty());
    EXPECT_EQ(read.m_colors.candles.fall, store.m_colors.candles.fall);
}

TEST_F(Parameters, TheOldestLayoutBecomesSets)
{
    std::vector<OldRecord<EightParameters>> old(2, {{.key = K::MA, .period = Period::Day}});
    // In the record of order 0 the length is taken from the second value, 13, and not from the
    // leading 1. The record of order 1 gives its first value, 21, to instance 1.
    old[0].setting.values[0].SysTableCellInt(1);
    old[0].setting.values[1].SysTableCellInt(13);
    old[1].head.order = 1;
    old[1].setting.values[0].SysTableCellInt(21);
    CVQDataChannelCtrl file("parameters.set");
    file.RegisterSaveDataAddress(110, old);
    ASSERT_TRUE(file.SaveRegistSaveData());

    Read(store);
    store.TransSaveParamete8_16();
    // True means that something was converted. The second call below must return false, since the
    // old records are used up by then.
    EXPECT_TRUE(store.CompatibleTranslate());
    EXPECT_EQ(std::pair(Length(Period::Day), Length(Period::Day, 1)), std::pair(13, 21));
    EXPECT_FALSE(store.CompatibleTranslate());
}

TEST_F(Parameters, TheDialogChangesLinesOnlyWhenConfirmed)
{
    const auto candles = Line(K::KLine);
    const auto averages = Line(K::MA, 1);
    const std::array lines{candles.get(), averages.get()};
    // Cancelling goes first because both passes share the same lines: it must leave them untouched
    // for the confirming pass to start from.
    for (const bool confirmed : {false, true}) {
        CDialog_SetKChartParamete dialog(lines, averages.get());
        AnswerModal([&](CWnd&) {
            const std::string_view first = averages->Definition().lines[0].name;
            EXPECT_FALSE(Shows(dialog, "阳线实体"));
            dynamic_cast<CButton&>(*dialog.FindControl(first)).Click();
            // The answer for the inner dialog has to be in place before the click on 参考线 opens it.
            AnswerModal([&](CWnd& references) {
                ClickText(references, "参考线B");
                ClickText(references, "确定");
            });
            ClickText(dialog, "参考线");
            ClickText(dialog, "Ｋ线图");
            EXPECT_TRUE(Shows(dialog, "阳线实体"));
            ClickText(dialog, confirmed ? "确认" : "取消");
        });
        EXPECT_EQ(dialog.DoModal(&Host()), confirmed ? IDOK : IDCANCEL);
        EXPECT_EQ(averages->m_cLineShown[0], !confirmed);
        EXPECT_EQ(averages->m_RefLines.enabled[1], confirmed);
        EXPECT_EQ(averages->m_Param[1].Int(), 10);
    }
}

TEST_F(Parameters, EnterInTheCodeOfTheComparedSecurityMovesOnAndConfirmsElsewhere)
{
    const auto alpha = Line(K::Alpha);
    const std::array lines{alpha.get()};
    CDialog_SetKChartParamete dialog(lines, alpha.get());
    AnswerModal([&](CWnd&) {
        CWnd* code = dialog.FindControl("对比品种代码");
        ASSERT_TRUE(dynamic_cast<CEdit*>(code));
        code->SetFocus();
        // Selecting everything first makes the typed code replace the old one instead of adding to
        // it.
        Press('A', Modifier::Ctrl);
        Type("sz399001");
        Press(VK_RETURN);
        ASSERT_TRUE(CWnd::GetFocus());
        EXPECT_EQ(CWnd::GetFocus()->GetWindowText(), "α线") << "the line's switch comes next";
        Press(VK_TAB);
        Press('A', Modifier::Ctrl);
        Type("12");
        Press(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(&Host()), IDOK) << "Enter in the period confirms";
    // The code was typed in lower case and is stored in capitals.
    EXPECT_EQ(alpha->m_Param[0].Text(), "SZ399001");
    EXPECT_EQ(alpha->m_Param[1].Int(), 12) << "the dialog was still open for the period";
}

}  // namespace
}  // namespace tt::chartkernel
