// The quote colour table and the quote board group.

#include "charts/analysis/view/properties/QuoteColorRows.h"

#include "charts/analysis/api/FieldCatalogue.h"

#include <array>
#include <utility>

namespace tt::charts {
namespace {

// Fixed entries of the colour table, by position.
constexpr int kFirstField = 13;
constexpr int kSide = 3, kTime = 9, kNumber = 10, kCode = 11, kName = 12;
constexpr int kChangeState = 3;
constexpr int kFirstFaller = 231, kLastFaller = 235;  // "领跌①" to "领跌⑤"

constexpr COLORREF kColorHeadingBack = 0xEBEBEB;
constexpr COLORREF kColorSeparatorBack = 0xE1E1E1;
constexpr COLORREF kSeparatorBack = 0xF6F5F6;

// The field whose colours a master stands for, by the class that ApplyFieldColorChange works out.
constexpr std::array<int, 5> kMasterFields{17, 19, 22, 2, 1};

bool IsFaller(int fieldId)
{
    return fieldId >= kFirstFaller && fieldId <= kLastFaller;
}

void CopyState(VQPRICE_FIELDCOLOR& to, int toState, const VQPRICE_FIELDCOLOR& from, int fromState)
{
    to.crFore[toState] = from.crFore[fromState];
    to.bAutoBack[toState] = from.bAutoBack[fromState];
    to.crBack1[toState] = from.crBack1[fromState];
    to.crBack2[toState] = from.crBack2[fromState];
}

VQPRICE_FIELDCOLOR* Entry(FieldColors& colors, int index)
{
    return index >= 0 && index < std::ssize(colors.groups) ? &colors.groups[index] : nullptr;
}

}  // namespace

int ApplyFieldColorChange(FieldColors& colors, std::uint32_t master)
{
    int colorClass = -1;
    if ((master & 0xFFFF0F00) == 0x80000100)
        colorClass = 0;
    if ((master & 0xFFFF0F00) == ColorMaster::Time) {
        if (auto* time = Entry(colors, kTime), *general = Entry(colors, FieldColors::kGeneral); time && general)
            for (int state = 0; state < kChangeState; ++state)
                CopyState(*time, state, *general, state);
        colorClass = 1;
    }
    if ((master & 0xFFFFFF00) == 0x80000100)
        colorClass = static_cast<int>(master & 0xF) - 1;
    if (colorClass < 0)
        return colorClass;
    const int masterIndex = FindDataItemIndex(kMasterFields[colorClass < std::ssize(kMasterFields) ? colorClass : 0]);
    const VQPRICE_FIELDCOLOR* from = Entry(colors, masterIndex);
    if (!from)
        return -1;
    const VQPRICE_FIELDCOLOR source = *from;
    const auto fields = GetPriceFieldTable();
    const int count = static_cast<int>(std::min(colors.groups.size(), fields.size()));
    for (int index = kFirstField; index < count; ++index) {
        VQPRICE_FIELDCOLOR& entry = colors.groups[index];
        if (colorClass >= 6) {
            CopyState(entry, kChangeState, source, kChangeState);
        } else if (static_cast<int>(fields[index].valueClass) == colorClass) {
            for (int state = 0; state < kChangeState; ++state)
                CopyState(entry, state, source, state);
            if (IsFaller(entry.nFieldID))
                CopyState(entry, 0, source, 1);
        }
    }
    return masterIndex;
}

void SetPriceFieldColor_Price(FieldColors& colors, COLORREF rise, COLORREF fall, COLORREF level)
{
    const auto fields = GetPriceFieldTable();
    const int count = static_cast<int>(std::min(colors.groups.size(), fields.size()));
    for (int index = kFirstField; index < count; ++index) {
        VQPRICE_FIELDCOLOR& entry = colors.groups[index];
        // The leading fallers are texts, but shown in the fall colour.
        if (fields[index].style != FieldStyle::RiseFall && !IsFaller(entry.nFieldID))
            continue;
        entry.crFore[0] = IsFaller(entry.nFieldID) ? fall : rise;
        entry.crFore[1] = fall;
        entry.crFore[2] = level;
    }
}

void SetFieldColorPropertyPage(PropertyGroup& rows, FieldColors& colors, std::function<void()> edited)
{
    rows.Split({0.28, 0.18, 0.18, 0.18, 0.18});
    rows.Row({"项目", "前景色", "自动背景", "背景①", "背景②"}, kColorHeadingBack);
    const auto add = [&](const char* caption, int index, int state, std::uint32_t master = 0) {
        VQPRICE_FIELDCOLOR* entry = Entry(colors, index);
        if (!entry)
            return;
        const auto changed = [&colors, edited, master] {
            if (master)
                ApplyFieldColorChange(colors, master);
            if (edited)
                edited();
        };
        rows.Row({caption, prop::Color("", &entry->crFore[state]).OnChange(changed),
                  prop::Check("自动背景", &entry->bAutoBack[state]).OnChange(changed),
                  prop::Color("", &entry->crBack1[state]).OnChange(changed),
                  prop::Color("", &entry->crBack2[state]).OnChange(changed)});
    };
    const auto separator = [&] { rows.Row({""}, kColorSeparatorBack); };
    add("序号", kNumber, 0);
    add("代码", kCode, 0);
    add("名称", kName, 0);
    add("时间", kTime, 0);
    add("BS标志", kSide, 0);
    separator();
    const int price = FindDataItemIndex(17);
    add("上涨色", price, 0, ColorMaster::Price);
    add("下跌色", price, 1, ColorMaster::Price);
    add("持平色", price, 2, ColorMaster::Price);
    separator();
    add("成交量", FindDataItemIndex(19), 0, ColorMaster::Volume);
    add("成交额", FindDataItemIndex(22), 0, ColorMaster::Amount);
    add("其他", FieldColors::kGeneral, 0, ColorMaster::Other);
    separator();
    const int indicator = FindDataItemIndex(1);
    add("指标数据>0", indicator, 0, ColorMaster::Indicator);
    add("指标数据<0", indicator, 1, ColorMaster::Indicator);
    add("指标数据=0", indicator, 2, ColorMaster::Indicator);
    add("指标数据变化", indicator, kChangeState, ColorMaster::Indicator);
    separator();
    if (VQPRICE_FIELDCOLOR* general = Entry(colors, FieldColors::kGeneral))
        rows.Row({prop::Check("数据发生变化时,使用变化色提示", &general->bAutoBack[kChangeState]).OnChange([edited] {
            if (edited)
                edited();
        })});
    add("变化", price, kChangeState, ColorMaster::Change);
}

namespace {

constexpr COLORREF kEvenColumnBack = 0xFFFFFF, kOddColumnBack = 0xF8DEDE;
constexpr int kPreviousClose = 13, kBuySellVolume = 20;

// The captions of a column's rows and the state that each edits.
std::vector<std::pair<const char*, int>> ColumnStates(const VQPRICELIST_FIELDSET& column)
{
    if (column.style == FieldStyle::RiseFall && column.id != kPreviousClose) {
        if (column.id == kBuySellVolume)
            return {{"买盘B", 0}, {"卖盘S", 1}, {"不确定", 2}, {"变化", kChangeState}};
        return {{"上涨▲", 0}, {"下跌", 1}, {"持平", 2}, {"变化", kChangeState}};
    }
    if (column.style == FieldStyle::BySign)
        return {{"大于0", 0}, {"小于0", 1}, {"等于0", 2}, {"变化", kChangeState}};
    return {{"----", column.id == kPreviousClose ? 2 : 0}, {"变化", kChangeState}};
}

void AddColumnRows(PropertyGroup& rows, FieldColors& colors, const VQPRICELIST_FIELDDEF& columns,
                   const std::function<void()>& edited)
{
    const auto changed = [edited] {
        if (edited)
            edited();
    };
    rows.Split({0.2, 0.16, 0.16, 0.16, 0.16, 0.16});
    rows.Row({"项目", "状态", "前景", "自动背景", "背景①", "背景②"}, kColorHeadingBack);
    const int count = static_cast<int>(columns.Columns().size());
    for (int shown = 0; shown < count; ++shown) {
        const int index = columns.GetPriceListHeadOrder(shown);
        if (index < 0 || index >= count)
            continue;
        const VQPRICELIST_FIELDSET& column = columns.columns[index];
        VQPRICE_FIELDCOLOR* entry = Entry(colors, FindDataItemIndex(column.id));
        if (!entry)
            continue;
        const COLORREF back = shown % 2 ? kOddColumnBack : kEvenColumnBack;
        bool first = true;
        for (const auto& [label, state] : ColumnStates(column)) {
            rows.Row({std::exchange(first, false) ? column.caption.str() : std::string(), label,
                      prop::Color("", &entry->crFore[state]).OnChange(changed),
                      prop::Check("自动", &entry->bAutoBack[state]).OnChange(changed),
                      prop::Color("", &entry->crBack1[state]).OnChange(changed),
                      prop::Color("", &entry->crBack2[state]).OnChange(changed)},
                     back);
        }
    }
}

}  // namespace

void SetPriceColorProperty(PropertyGroup& rows, FieldColors& colors, std::int32_t& mode,
                           const VQPRICELIST_FIELDDEF* columns, std::function<void()> edited,
                           std::function<void()> relayout)
{
    const auto allColumns = static_cast<std::int32_t>(ColorPageMode::AllColumns);
    if (!columns || columns->count <= 0) {
        mode = allColumns;
        return SetFieldColorPropertyPage(rows, colors, std::move(edited));
    }
    const auto rebuild = [relayout] {
        if (relayout)
            relayout();
    };
    rows.Split({});
    rows.Row({prop::Option("每个栏目独立设置", &mode, static_cast<std::int32_t>(ColorPageMode::EachColumn))
                  .OnChange(rebuild),
              prop::Option("栏目统一设置", &mode, allColumns).OnChange(rebuild)},
             kEvenColumnBack);
    if (mode != static_cast<std::int32_t>(ColorPageMode::EachColumn)) {
        mode = allColumns;
        return SetFieldColorPropertyPage(rows, colors, std::move(edited));
    }
    AddColumnRows(rows, colors, *columns, edited);
}

void SetPricePanPropertyPage(PropertyGroup& rows, const PanRecords& pan, bool withArrangement)
{
    VQPRICE_PANFONT& font = pan.font;
    VQPRICE_PANCOLOR& color = pan.color;
    VQPRICE_PANSET& set = pan.set;
    const std::vector<std::pair<const char*, int>> arrangements{{"标准模式", VQPRICE_PANSET::Standard},
                                                                {"传统模式", VQPRICE_PANSET::Classic},
                                                                {"传统Level2模式", VQPRICE_PANSET::ClassicLevel2},
                                                                {"其它Level2模式", VQPRICE_PANSET::OtherLevel2}};
    if (withArrangement) {
        std::vector<PropertyCell> board{prop::Text("排列模式    ").Back(prop::kHeadingBack)};
        std::vector<PropertyCell> kLine{prop::Check("K线单独排列", &pan.setEx.ownArrangement).Back(prop::kHeadingBack)};
        for (const auto& [caption, value] : arrangements) {
            board.push_back(prop::Option(caption, &set.arrangement, value));
            kLine.push_back(prop::Option(caption, &pan.setEx.arrangement, value));
        }
        rows.Row(std::move(board));
        rows.Row(std::move(kLine));
        rows.Separator();
    }
    rows.Split({0.28, 0.36, 0.12, 0.12, 0.12});
    rows.Heading({"项目", "字体名称", "大小", "加粗", "斜体"});
    const auto fontRow = [&](PropertyCell caption, FontSetting& setting) {
        rows.Row({std::move(caption).Back(prop::kHeadingBack), prop::FontFace(&setting.face),
                  prop::Number("字体大小", &setting.size, {6, 72}), prop::Check("加粗", &setting.bold),
                  prop::Check("斜体", &setting.italic)});
    };
    fontRow(prop::Text("品种名称"), font.title);
    fontRow(prop::Text("项目名称"), font.caption);
    fontRow(prop::Text("报价"), font.value);
    fontRow(prop::Text("图型数字"), font.chartDigits);
    fontRow(prop::Check("突出数据", &set.highlightFont), font.highlight);
    rows.Row({""}, kSeparatorBack);

    rows.Split({0.34, 0.22, 0.22, 0.22});
    const auto threeColors = [&](const char* caption, COLORREF* fore, COLORREF& back1, COLORREF& back2) {
        rows.Row({caption, fore ? prop::Color("前景", fore) : PropertyCell(), prop::Color("背景①", &back1),
                  prop::Color("背景②", &back2)});
    };
    threeColors("品种名称", &color.titleText, color.titleBack1, color.titleBack2);
    threeColors("项目", &color.captionText, color.captionBack1, color.captionBack2);
    threeColors("报价", nullptr, color.valueBack1, color.valueBack2);
    rows.Row({"边框", prop::Color("颜色", &color.border), ""});
    rows.Row({"水平线", prop::Color("颜色", &color.horizontalLine), ""});
    rows.Row({"垂直线", prop::Color("颜色", &color.verticalLine), ""});
    threeColors("分笔数据查询光标", nullptr, color.tickCursor1, color.tickCursor2);
    rows.Row({""}, kSeparatorBack);

    rows.Split({});
    rows.Row({prop::Check("显示报价板品种名称", &set.showTitle), prop::Check("显示板块标示  ", &set.showAttentionMark),
              prop::Check("显示英文名称  ", &set.englishName)});
    rows.Split({0.34, 0.22, 0.22, 0.22});
    rows.Row({"状态颜色", prop::Color("", &color.statusText)});
    rows.Row({prop::Check("显示买卖盘指示器", &set.showIndicator), prop::Color("买", &color.buy),
              prop::Color("卖", &color.sell), prop::Color("未知", &color.unknownSide)});
    rows.Row({"", prop::Check("显示报价板标签", &set.showTabs)});
    rows.Row({"", prop::Check("合并为一个标签", &set.mergeTabs)});
    rows.Row({"", prop::Check("分笔成交数据由下自上显示", &set.ticksUpward)});
    rows.Row({""}, kSeparatorBack);

    rows.Split({});
    rows.Heading({"十档买卖盘显示方式"});
    rows.Row({prop::Option("紧凑10档方式 ", &set.bookStyle, VQPRICE_PANSET::CompactTen),
              prop::Option("传统5档方式  ", &set.bookStyle, VQPRICE_PANSET::Five),
              prop::Option("传统10档方式 ", &set.bookStyle, VQPRICE_PANSET::Ten)});
    rows.Row({prop::Option("显示买卖盘总值", &set.showBookTotals, 1),
              prop::Option("显示买卖盘剩余值", &set.showBookTotals, 0)});
    rows.Row({""}, kSeparatorBack);

    rows.Split({0.34, 0.22, 0.22, 0.22});
    threeColors("委托卖出标题", &color.sellTitle.text, color.sellTitle.back1, color.sellTitle.back2);
    threeColors("委托买入标题", &color.buyTitle.text, color.buyTitle.back1, color.buyTitle.back2);
    rows.Row({"文本说明", prop::Color("前景", &color.noteText)});
    rows.Row({""}, kSeparatorBack);
    rows.Row({"", prop::Check("不显示零股", &set.hideOddLots)});
    rows.Row({"", prop::Check("港股使用港股买卖盘报价格式", &set.hongKongBoard)});
}

}  // namespace tt::charts
