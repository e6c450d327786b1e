// The order queue, money-flow and small K-line groups.

#include "charts/analysis/view/properties/AssistRows.h"

#include <array>
#include <limits>

namespace tt::charts {
namespace {

constexpr COLORREF kSeparatorBack = 0xF6F5F6;

void AddFontTable(PropertyGroup& rows, const std::vector<std::pair<const char*, FontSetting*>>& fonts)
{
    rows.Split({0.2, 0.35, 0.15, 0.15, 0.15});
    rows.Heading({"项目", "字体名称", "大小", "加粗", "斜体"});
    for (const auto& [caption, font] : fonts)
        rows.Row({prop::Text(caption).Back(prop::kHeadingBack), prop::FontFace(&font->face),
                  prop::Number("字体大小", &font->size, {6, 72}), prop::Check("加粗", &font->bold),
                  prop::Check("斜体", &font->italic)});
}

void AddQueueSide(PropertyGroup& rows, const char* title, QueueSideColors& side, COLORREF& divider)
{
    rows.Split({});
    rows.Row({""}, kSeparatorBack);
    rows.Heading({title});
    rows.Split({0.34, 0.33, 0.33});
    rows.Row({"边框颜色", prop::Color("边框线", &side.border), prop::Color("分割线", &divider)});
    rows.Row({"项目颜色", prop::Color("前景", &side.title), prop::Color("背景", &side.titleBack)});
    rows.Row({"换档颜色", prop::Color("前景", &side.movedTitle), prop::Color("背景", &side.movedBack)});
    const std::vector<std::pair<const char*, OrderMark>> marks{{"数据颜色", OrderMark::None},
                                                               {"部分成交单", OrderMark::PartlyFilled},
                                                               {"全部成交单", OrderMark::Filled},
                                                               {"新增单", OrderMark::New},
                                                               {"撤单", OrderMark::Cancelled}};
    for (const auto& [caption, mark] : marks) {
        const auto index = static_cast<std::size_t>(mark);
        rows.Row({caption, prop::Color("前景", &side.text[index]), prop::Color("背景", &side.back[index])});
    }
}

}  // namespace

void SetAB50Property(PropertyGroup& rows, VQAB50_Set& set, VQAB50_Font& font, VQAB50_Color& color)
{
    rows.Split({0.2, 0.4, 0.4});
    rows.Row({prop::Text("窗口布局: ").Back(prop::kHeadingBack),
              prop::Option("卖盘在上、买盘在下    ", &set.sideBySide, 0),
              prop::Option("卖盘在左、买盘在右    ", &set.sideBySide, 1)});
    rows.Row({prop::Text("数据排列: ").Back(prop::kHeadingBack),
              prop::Option("纵列数据              ", &set.ordersInRows, 0),
              prop::Option("横列数据              ", &set.ordersInRows, 1)});
    rows.Split({});
    rows.Row({""});
    AddFontTable(rows, {{"抬头", &font.title}, {"数据", &font.data}});
    AddQueueSide(rows, "卖出明细", color.sell, color.sellSeparator);
    AddQueueSide(rows, "买入明细", color.buy, color.buySeparator);
}

void SetProperty_ZJLXPan(PropertyGroup& trades, PropertyGroup& net, MoneyFlowSet& set, MoneyFlowColors& colors)
{
    using Captions = std::array<const char*, 4>;
    const auto sizes = [](PropertyGroup& rows, const Captions& captions, MoneyFlowColors::BySize& bySize,
                          bool largestFirst) {
        for (std::size_t size = 0; size < bySize.size(); ++size)
            rows.Row({captions[size], prop::Color("前景", &bySize[largestFirst ? bySize.size() - 1 - size : size])});
    };
    for (PropertyGroup* rows : {&trades, &net})
        rows->Split({0.3, 0.2, 0.2, 0.1, 0.2});
    trades.Row({"窗口", prop::Color("背景", &colors.tradesBack)});
    trades.Row({"标题", prop::Color("前景", &colors.tradesTitle)});
    sizes(trades, {"买入小单", "买入中单", "买入大单", "买入特大单"}, colors.buying, false);
    sizes(trades, {"卖出小单", "卖出中单", "卖出大单", "卖出特大单"}, colors.selling, true);

    net.Row({"窗口", prop::Color("背景", &colors.netBack)});
    net.Row({"标题", prop::Color("前景", &colors.netTitle)});
    sizes(net, {"流入小单", "流入中单", "流入大单", "流入特大单"}, colors.inflow, false);
    sizes(net, {"流出小单", "流出中单", "流出大单", "流出特大单"}, colors.outflow, false);
    net.Split({});
    net.Row({prop::Check("左右对调", &set.inflowRight)});
}

void SetDynListProperty(PropertyGroup& rows, CancelColors& changes, const ListRecords& list)
{
    constexpr VQPROPERTY_FORMAT kBarWidth{1, 9, 0};
    constexpr std::array<std::pair<CancelColors::Kind, const char*>, 4> kKinds{
        {{CancelColors::NewBuy, "新增买单:"},
         {CancelColors::NewSell, "新增卖单:"},
         {CancelColors::CancelledBuy, "撤销买单:"},
         {CancelColors::CancelledSell, "撤销卖单:"}}};
    rows.Split({0.28, 0.18, 0.18, 0.18, 0.18});
    rows.Heading({"项目", "图", "宽度", "列表前景", "背景"});
    for (const auto& [kind, caption] : kKinds) {
        CancelColors::KindColors& look = changes.kinds[kind];
        rows.Row({caption, prop::Color("图", &changes.marks[kind]),
                  prop::Number("宽度", &changes.penWidths[kind], kBarWidth), prop::Color("列表前景", &look.text),
                  prop::Color("背景", &look.back)});
    }
    rows.Split({});
    rows.Row({""}, kSeparatorBack);
    rows.ListRows(&list.font, &list.color, &list.set, ListRowsPart::Head | ListRowsPart::IdleCursor);
}

void SetAskBidListProperty(PropertyGroup& rows, FontSetting& dataFont, CVQWndAskBidList::Colors& colors)
{
    AddFontTable(rows, {{"数据", &dataFont}});
    rows.Split({});
    rows.Row({""});
    rows.Split({0.34, 0.33, 0.33});
    const auto pair = [&](const char* caption, TextColors& look) {
        rows.Row({caption, prop::Color("前景", &look.text), prop::Color("背景", &look.back1)});
    };
    pair("参考叫卖", colors.outerAsk);
    pair("叫卖", colors.ask);
    pair("最新成交", colors.last);
    pair("叫买", colors.bid);
    pair("参考叫买", colors.outerBid);
    rows.Row({""});
    pair("光标", colors.cursor);
}

void SetStepProperty(PropertyGroup& rows, VQStepListSet& statistics, const ListRecords& list)
{
    // The thresholds are whole numbers of their units.
    constexpr VQPROPERTY_FORMAT kThreshold{1, std::numeric_limits<std::int32_t>::max(), 0};
    rows.Split({});
    rows.Row({prop::Check("显示逐笔成交大单统计", &statistics.showStatistics)});
    rows.Split({0.4, 0.6});
    rows.Row({prop::Option(" 1.按成交量统计 >", &statistics.mode, VQStepListSet::ByVolume),
              prop::Number("成交量大于(百股):", &statistics.volumeThreshold, kThreshold)});
    rows.Row({prop::Option(" 2.按成交额统计 >", &statistics.mode, VQStepListSet::ByAmount),
              prop::Number("成交额大于(万元):", &statistics.amountThreshold, kThreshold)});
    rows.Split({});
    rows.Row({""}, prop::kHeadingBack);
    rows.ListRows(&list.font, &list.color, &list.set);
}

void SetSmallKWinProperty(PropertyGroup& rows, SmallKChartSet& set)
{
    rows.Options("", &set.style, {{"标准K线", 0}, {"实心阳线", 1}, {"均价指示", 2}});
    rows.Row({""});
    rows.Row({prop::Check("显示高低值", &set.showHighLow)});
    rows.Row({prop::Number("K线宽度:", &set.barWidth, {3, SmallKChartSet::kMaxBarWidth})});
}

}  // namespace tt::charts
