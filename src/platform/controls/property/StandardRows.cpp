// The rows for the settings records that many windows share.

#include "frameworkapi/controls/PropertyPages.h"

namespace tt {

namespace {

// Five shares for the five cells of FontHeading and FontRow, so that names, sizes and check boxes
// stand under their headings.
const std::vector<double> kFontShares = {0.2, 0.35, 0.15, 0.15, 0.15};
// Four shares, a title and three colours. A row with fewer cells gives the rest to its last one,
// so some rows end in an empty cell to keep their colour cells at 0.24.
const std::vector<double> kColorShares = {0.28, 0.24, 0.24, 0.24};
constexpr VQPROPERTY_FORMAT kFontSizes{6, 72};

}  // namespace

void PropertyGroup::FontHeading()
{
    SplitRow(kFontShares, {"项目", "字体名称", "大小", "加粗", "斜体"}, prop::kHeadingBack);
}

void PropertyGroup::FontRow(std::string title, FontSetting* font)
{
    // The cells point into the font record, which must therefore outlive the rows. The size is
    // held between 6 and 72.
    SplitRow(kFontShares, {std::move(title), prop::FontFace(&font->face), prop::Number("", &font->size, kFontSizes),
                           prop::Check("加粗", &font->bold), prop::Check("斜体", &font->italic)});
}

void PropertyGroup::ColorRow(std::string title, TextColors* colors)
{
    SplitRow(kColorShares, {std::move(title), prop::Color("前景", &colors->text), prop::Color("背景①", &colors->back1),
                            prop::Color("背景②", &colors->back2)});
}

// The bits in parts choose the title, head, selection and second cursor rows, and the other rows
// are added regardless. The cells take addresses inside fonts, colors and set, so all three must
// point to records that outlive the rows.
void PropertyGroup::ListRows(VQLISTSET_FONT* fonts, VQLISTSET_COLOR* colors, VQLISTSET_SET* set, unsigned parts,
                             const std::vector<std::pair<std::string, TextColors*>>& rowColors)
{
    const auto lineRow = [this](const char* name, std::uint8_t* shown, COLORREF* color) {
        // The empty third cell takes the remaining 0.48 of the width. Without it the colour cell
        // would be the last and stretch to 0.72.
        SplitRow(kColorShares, {prop::Check(name, shown), prop::Color("颜色", color), ""});
    };

    FontHeading();
    if (parts & ListRowsPart::Title)
        FontRow("标题", &fonts->title);
    if (parts & ListRowsPart::Head)
        FontRow("表头", &fonts->head);
    FontRow("汉字", &fonts->text);
    FontRow("数字", &fonts->digits);
    Separator();

    if (parts & ListRowsPart::Title)
        ColorRow("标题", &colors->title);
    if (parts & ListRowsPart::Head) {
        lineRow("表头栏目边框", &set->headBorder, &colors->headBorder);
        ColorRow("表头颜色", &colors->head);
        // The empty heading adds no heading row. The four options at four per row fill one line,
        // and the chosen number goes into headBack.
        Options({}, &set->headBack, {{"平面背景", 0}, {"传统背景", 1}, {"2D背景", 2}, {"3D背景", 3}}, 4);
        Separator();
    }

    // A list whose rows have several looks passes a name and a colour record for each. These
    // replace the general row colours, which are offered when there are none.
    if (rowColors.empty())
        ColorRow("行", &colors->row);
    for (const auto& [name, own] : rowColors)
        ColorRow(name, own);
    if (parts & ListRowsPart::Selection)
        ColorRow("复选颜色", &colors->selection);
    Options({}, &set->rowBack, {{"标准背景", 0}, {"交叉背景", 1}, {"2D背景", 2}, {"3D背景", 3}}, 4);
    Separator();

    ColorRow("光标①", &colors->cursor);
    if (parts & ListRowsPart::IdleCursor)
        ColorRow("光标②", &colors->idleCursor);
    // Five per row keeps all the choices on one line, each a fifth of the width. With four, the
    // last would wrap to a line of its own.
    Options({}, &set->cursorBack, {{"标准背景", 0}, {"有边框", 1}, {"2D背景", 2}, {"3D背景", 3}, {"下划线", 4}}, 5);
    Separator();

    lineRow("水平分割线", &set->horizontalLines, &colors->horizontalLine);
    lineRow("垂直分割线", &set->verticalLines, &colors->verticalLine);
    lineRow("锁定分割线", &set->lockLine, &colors->lockLine);
    // Two cells under four shares: the number gets 0.28, and the explanation gets the other 0.72.
    SplitRow(kColorShares, {prop::Number("行间距:", &set->rowSpacing, {0, 240}), "行与行之间的距离(0到240之间)"});
}

void PropertyGroup::ScrollBarRows(VQFC_VQSCROLLCOLORSET* colors)
{
    const auto pairRow = [this](const char* name, COLORREF* first, COLORREF* second) {
        // The empty last cell keeps the second colour at its usual width, in line with the
        // four-cell row below the heading.
        SplitRow(kColorShares, {name, prop::Color("背景①", first), prop::Color("背景②", second), ""});
    };
    Heading({"滚动条"});
    SplitRow(kColorShares, {prop::Number("宽度", &colors->thickness, {8, 32}), prop::Color("边框", &colors->border),
                            prop::Color("箭头", &colors->arrow), prop::Color("按下", &colors->pressedArrow)});
    pairRow("按钮", &colors->button1, &colors->button2);
    pairRow("滑块", &colors->thumb1, &colors->thumb2);
    pairRow("拖动的滑块", &colors->pressed1, &colors->pressed2);
    pairRow("滑槽", &colors->track1, &colors->track2);
}

void PropertyGroup::TabRows(VQTABLELABEL_COLOR* colors)
{
    Heading({"标签"});
    ColorRow("普通标签", &colors->tab);
    ColorRow("当前标签", &colors->current);
    // This row has an arrow colour where the tabs above have a text colour, so it is spelled out
    // instead of using ColorRow. The same shares keep the columns in line.
    SplitRow(kColorShares, {"指向的标签", prop::Color("箭头", &colors->arrow), prop::Color("背景①", &colors->hot1),
                            prop::Color("背景②", &colors->hot2)});
    SplitRow(kColorShares, {"边框", prop::Color("普通", &colors->tabBorder),
                            prop::Color("当前", &colors->currentBorder), prop::Color("外框", &colors->frame)});
}

}  // namespace tt
