// The property pages of the star chart: its look, the reference lines of both axes and the side lists.

#include "charts/analysis/Language.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/star/StarChart.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/MiniDockCtrl.h"

namespace tt::charts {
namespace {

// Lays out one row per reference line, used for both axes. The cells hold pointers into the three
// arrays, so these have to outlive the pages.
void LineRows(PropertyGroup& group, std::array<FixedText<16>, StarReferenceLines::kLines>& labels,
              std::array<float, StarReferenceLines::kLines>& values,
              std::array<StarLinePen, StarReferenceLines::kLines>& pens)
{
    // Six shares that add up to 1, one for each heading and each cell of a row. A new column needs
    // an entry in all three places.
    group.Split({0.1, 0.22, 0.14, 0.12, 0.14, 0.28});
    group.Heading({"显示", "参考值", "线型", "线宽", "颜色", "说明"});
    for (int line = 0; line < StarReferenceLines::kLines; ++line) {
        // Must be a reference: the cells below keep addresses inside it, and those of a local copy
        // would dangle after the loop.
        StarLinePen& pen = pens[line];
        // The width is stored in one byte, which the range of 1 to 9 fits. Its lower end is also
        // the least that PenOf draws.
        group.Row({prop::Check("显", &pen.pen.shown), prop::Number("", &values[line], {-1e12, 1e12, 3}),
                   prop::PenStyle("", &pen.pen.style), prop::Number("", &pen.pen.width, {1, 9}),
                   prop::Color("", &pen.color), prop::Edit("", &labels[line])});
    }
}

// The title serves as the caption of the check box that switches the grid on. Pen and colour come
// separately because VQSTAR_COLOR keeps them in two fields, unlike a reference line's StarLinePen.
void GridRow(PropertyGroup& group, std::string title, StarPen& pen, COLORREF& color)
{
    group.Row({prop::Check(std::move(title), &pen.shown), prop::PenStyle("线型", &pen.style),
               prop::Number("线宽", &pen.width, {1, 9}), prop::Color("颜色", &color)});
}

}  // namespace

// Binds each control to the address of a setting instead of a value, so there is no step that
// copies results back. OnChangePropertyItemInfo then brings the chart up to date.
bool CVQWndStarChart::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = Tr("星空图");
    // References, since the controls take the addresses of these members.
    VQSTAR_FONT& fonts = m_settings.fonts;
    VQSTAR_COLOR& colors = m_settings.colors;

    PropertyGroup& look = pages.AddPage(Tr("星空图")).AddGroup();
    look.FontHeading();
    look.FontRow("标题", &fonts.title);
    look.FontRow("坐标值", &fonts.axisValues);
    look.FontRow("坐标项目", &fonts.axisNames);
    look.FontRow("区域标记", &fonts.areaMarks);
    look.FontRow("品种名称", &fonts.names);
    look.Separator();
    look.Row({"标题", prop::Color("前景", &colors.title), prop::Color("背景①", &colors.titleBack1),
              prop::Color("背景②", &colors.titleBack2)});
    // This pair colours the plot of the current day, the next one that of a past day. OnDraw picks
    // one by m_pastDay.
    look.Row({"实时星空图", prop::Color("边框", &colors.frame), prop::Color("背景", &colors.back)});
    look.Row({"历史星空图", prop::Color("边框", &colors.pastFrame), prop::Color("背景", &colors.pastBack)});
    look.Row({"星星", prop::Color("涨", &colors.rising), prop::Color("跌", &colors.falling),
              prop::Color("平", &colors.level)});
    look.Row({"标记星", prop::Color("选中", &colors.marked), prop::Color("闪烁", &colors.blinking)});
    // A count colour equal to the plot's background is not used as chosen: DrawArea then takes the
    // frame colour.
    look.Row({"选中区域", prop::Color("背景", &colors.areaFill), prop::Color("边框", &colors.areaFrame),
              prop::Color("标注", &colors.areaCount)});
    // With the names switched off DrawStar does not ask for room for them, but the stars stay.
    look.Row({prop::Check("品种名称", &m_settings.showNames), prop::Color("颜色", &colors.names)});
    GridRow(look, "X轴网格线", colors.xGrid, colors.xGridColor);
    GridRow(look, "Y轴网格线", colors.yGrid, colors.yGridColor);
    look.Row({"光标线", prop::PenStyle("线型", &colors.crossHair.style),
              prop::Number("线宽", &colors.crossHair.width, {1, 9}), prop::Color("颜色", &colors.crossHairColor)});
    look.Separator();
    look.Row({"坐标区域", prop::Color("背景", &colors.axisBack)});
    look.Row({"", prop::Color("刻度", &colors.scaleLine), prop::Color("坐标值", &colors.axisText),
              prop::Color("名称", &colors.axisName)});
    look.Row({"值指示", prop::Color("前景", &colors.indicatorText), prop::Color("背景", &colors.indicatorBack),
              prop::Color("边框", &colors.indicatorFrame)});

    // The two axis pages edit the current definition, so they are left out when there is none.
    // Their titles are the names of the fields on the axes.
    if (VQSTAR_DEFINE* current = Current()) {
        PropertyGroup& x = pages.AddPage(m_star.XView().fieldName).AddGroup();
        x.Options("坐标类型", &current->xLogarithmic, {{"标准坐标", 0}, {"对数坐标", 1}}, 2);
        // The stored 0 and 1 are what ReferenceLabels tests: 1 puts the labels of the vertical
        // lines at the top. For the y axis the same pair chooses between left and right.
        x.Options("参考说明显示位置:", &current->xLabelsTop, {{"下边", 0}, {"上边", 1}}, 2);
        LineRows(x, current->xLabels, current->xValues, current->xPens);
        PropertyGroup& y = pages.AddPage(m_star.YView().fieldName).AddGroup();
        y.Options("坐标类型", &current->yLogarithmic, {{"标准坐标", 0}, {"对数坐标", 1}}, 2);
        y.Options("参考说明显示位置:", &current->yLabelsRight, {{"左边", 0}, {"右边", 1}}, 2);
        LineRows(y, current->yLabels, current->yValues, current->yPens);
    }

    PropertyGroup& lists = pages.AddPage(Tr("品种列表")).AddGroup();
    lists.Row({"指定品种", prop::Color("名称", &colors.listMarkedName)});
    // The side lists have price colours of their own, so changing those of the stars leaves the
    // lists as they are.
    lists.Row({"报价颜色", prop::Color("涨", &colors.listRising), prop::Color("跌", &colors.listFalling),
               prop::Color("平", &colors.listLevel)});
    lists.ListRows(&fonts.lists, &colors.lists, &m_settings.listSet);

    // In an analysis view the chart also sets the view's quote colours, its board and its assist windows.
    if (auto* view = FindAncestor<KChartHost>())
        view->AddQuoteProperties(pages);
    // The dock can be null, and the page is added only when there are assist windows to fill it.
    if (CVQMiniDockCtrl* dock = GetMiniDockCtrl(); dock && dock->HasAssistVQWnds())
        dock->SetPropertyAssistWnds(pages.AddPage(Tr("辅助信息")).AddGroup());
    return true;
}

// Which item changed is not looked at: every edit reloads the stars, applies all settings, marks
// the document as modified and repaints. A new setting therefore needs no case of its own here.
void CVQWndStarChart::OnChangePropertyItemInfo(const PropertyChange&)
{
    m_star.Reload(true);
    m_star.ApplySettings();
    SetDocumentModify();
    Invalidate();
}

}  // namespace tt::charts
