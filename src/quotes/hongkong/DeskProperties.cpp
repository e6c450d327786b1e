// The property pages that the desk's windows share: the quote board page and the quote list pages.

#include "charts/analysis/api/BoardSettings.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hongkong/MainView.h"

namespace tt::quotes::hongkong {
namespace {

/// The shares of the font rows (caption, face, size, bold, italic) and of the colour rows.
const std::vector<double> kFontShares{0.2, 0.35, 0.15, 0.15, 0.15};
const std::vector<double> kColorShares{0.34, 0.22, 0.22, 0.22};

/// A highlight of the board: its switch in the special colours and its colours.
struct HighlightRow {
    std::string_view caption;
    std::uint8_t bit;
    TextColors charts::VQPRICE_PANCOLOR::*colors;
};
constexpr HighlightRow kHighlights[] = {
    {"突显成交价背景", charts::VQPRICE_PANSET::LastPrice, &charts::VQPRICE_PANCOLOR::lastPrice},
    {"突显日升跌背景", charts::VQPRICE_PANSET::Change, &charts::VQPRICE_PANCOLOR::change},
    {"突显卖出背景", charts::VQPRICE_PANSET::FirstAsk, &charts::VQPRICE_PANCOLOR::firstAsk},
    {"突显买入背景", charts::VQPRICE_PANSET::FirstBid, &charts::VQPRICE_PANCOLOR::firstBid},
};

PropertyCell Text(std::string_view caption)
{
    return prop::Text(DeskText(caption));
}

void ColorCells(PropertyGroup& group, std::string_view caption, COLORREF* fore, COLORREF* back1, COLORREF* back2)
{
    std::vector<PropertyCell> cells{Text(caption)};
    cells.push_back(fore ? prop::Color(DeskText("前景"), fore) : Text(""));
    if (back1)
        cells.push_back(prop::Color(DeskText("背景①"), back1));
    if (back2)
        cells.push_back(prop::Color(DeskText("背景②"), back2));
    group.Row(std::move(cells));
}

}  // namespace

void CHKChartView::AddBoardPage(PropertyPages& pages, std::string_view title, charts::VQPRICE_PANFONT* fonts,
                                charts::VQPRICE_PANCOLOR* colors, charts::VQPRICE_PANSET* set)
{
    if (!fonts) {
        fonts = &m_PanFont;
        colors = &m_PanColor;
        set = &m_PanSet;
    }
    PropertyGroup& group = pages.AddPage(DeskText(title)).AddGroup(DeskText("报价板"));
    group.Split(kFontShares);
    group.FontHeading();
    group.FontRow(DeskText("品种名称"), &fonts->title);
    group.FontRow(DeskText("项目名称"), &fonts->caption);
    group.FontRow(DeskText("报价"), &fonts->value);
    group.Row({prop::Check(DeskText("突出显示"), &set->highlightFont)});
    group.FontRow(DeskText("突出显示字体"), &fonts->highlight);
    group.Split(kColorShares);
    for (const HighlightRow& row : kHighlights) {
        TextColors& shown = colors->*row.colors;
        group.Row({prop::Bit(DeskText(row.caption), &set->specialColors, row.bit),
                   prop::Color(DeskText("前景"), &shown.text), prop::Color(DeskText("背景①"), &shown.back1),
                   prop::Color(DeskText("背景②"), &shown.back2)});
    }
    group.Separator();
    ColorCells(group, "品种名称", &colors->titleText, &colors->titleBack1, &colors->titleBack2);
    ColorCells(group, "项目", &colors->captionText, &colors->captionBack1, &colors->captionBack2);
    ColorCells(group, "报价", nullptr, &colors->valueBack1, &colors->valueBack2);
    group.Row({Text("边框"), prop::Color(DeskText("颜色"), &colors->border)});
    group.Row({Text("水平线"), prop::Color(DeskText("颜色"), &colors->horizontalLine)});
    group.Row({Text("垂直线"), prop::Color(DeskText("颜色"), &colors->verticalLine)});
    group.Separator();
    group.Row({Text(""), prop::Check(DeskText("分笔成交数据由下自上显示"), &set->ticksUpward)});
    group.Separator();
    group.Row({Text("卖出标题"), prop::Color(DeskText("前景"), &colors->sellTitle.text),
               prop::Color(DeskText("背景①"), &colors->sellTitle.back1),
               prop::Color(DeskText("背景②"), &colors->sellTitle.back2)});
    group.Row({Text("买入标题"), prop::Color(DeskText("前景"), &colors->buyTitle.text),
               prop::Color(DeskText("背景①"), &colors->buyTitle.back1),
               prop::Color(DeskText("背景②"), &colors->buyTitle.back2)});
    group.Row({Text("文本说明"), prop::Color(DeskText("前景"), &colors->noteText)});
}

void CHKChartView::AddListPages(PropertyPages& pages, const charts::VQPRICELIST_FIELDDEF& columns, bool mainWindow)
{
    // Every list of the desk shares the view's fonts, colours and settings; the quote colours are the chart module's.
    pages.AddPage(DeskText("行情列表")).AddGroup(DeskText("列表")).ListRows(&m_listFonts, &m_listColors, &m_listSet);
    CVQPLXChartView::AddListPages(pages, columns, mainWindow);
}

}  // namespace tt::quotes::hongkong
