/*
 * Keeps one line drawing of a chart: its anchors, menu, property page and the way it is placed and
 * dragged. The record stores anchors as date, time and value, and Resolve turns them into bar
 * items and values for the chart at hand each time the drawing is painted or probed. Dragging goes
 * the other way, through MovePoint and SetAnchor back into the record. What differs between tools
 * comes from the ToolKind row, OffersOf and PartOf. Resolving is not read-only: for a Gann fan it
 * also updates the record.
 */
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/tools/DrawingKinds.h"
#include "chartkernel/tools/ToolFigure.h"
#include "chartkernel/tools/ToolKinds.h"
#include "frameworkapi/ui/Menu.h"

#include <cmath>

namespace tt::chartkernel {
namespace {

using namespace DrawingFlag;

// The comparison is strict, so a handle is grabbed up to 4 pixels away in each direction.
constexpr int kGrabDistance = 5;
// Marks an old time slot whose value has been taken over.
constexpr std::uint16_t kTimeMoved = 0xFFFF;
constexpr int kDefaultGannBars = 21;

/// The switches of the menu, in the order of their commands.
constexpr std::pair<std::uint32_t, const char*> kSwitches[] = {
    {ExtendStart, "向起始段延长"}, {ExtendEnd, "向结束端延长"}, {Intersection, "显示交点值"},
    {Parameters, "显示参数值"},    {Values, "显示指标值"},      {Names, "显示指标名称"}};

}  // namespace

// Brings the record into the shape that the other methods expect: times in the wider field, and at
// least as many items as the tool has lines. Items already in the record keep their settings.
CVQChartToolLine::CVQChartToolLine(CVQWndPLXBaseChart& chart, DrawingRecord record, const ToolKind& kind)
    : CVQToolLineBaseObject(chart, std::move(record)), m_kind(kind)
{
    LineAnchors& anchors = m_record->anchors;
    for (std::size_t i = 0; i < anchors.wOldAnchorTime.size(); ++i) {
        // The exchange leaves the marker behind, so building a tool from the same record again
        // does not overwrite a newer time with the old one.
        if (anchors.wOldAnchorTime[i] != kTimeMoved)
            anchors.nAnchorTime[i] = std::exchange(anchors.wOldAnchorTime[i], kTimeMoved);
    }
    // Starts after the items present: a record with 3 of 16 gains 13, each at the ratio that the
    // table has for its own index.
    for (std::size_t i = m_record->items.size(); i < kind.itemCount; ++i) {
        VQKChartToolLine_Item item{m_record->drawStyle, i < kind.ratios.size() ? kind.ratios[i] : 0};
        // The first line shows even at ratio 0, which is a real level in the golden section. Later
        // zeros are unused places.
        item.style.shown = i == 0 || item.fRatio != 0;
        m_record->items.push_back(item);
    }
}

std::string CVQChartToolLine::Name() const
{
    return std::string(m_kind.name);
}

// Gives a date for each anchor of the kind, including those not yet placed, whereas Points stops
// at the first one without a date.
std::vector<int> CVQChartToolLine::Dates() const
{
    const auto& dates = m_record->anchors.nAnchorDate;
    return {dates.begin(), dates.begin() + m_kind.anchors};
}

PenPoint CVQChartToolLine::GetAnchor(int index) const
{
    const LineAnchors& anchors = m_record->anchors;
    return {anchors.nAnchorDate[index], anchors.nAnchorTime[index], anchors.fAnchorValue[index]};
}

void CVQChartToolLine::SetAnchor(int index, const PenPoint& point)
{
    LineAnchors& anchors = m_record->anchors;
    anchors.nAnchorDate[index] = point.date;
    anchors.nAnchorTime[index] = point.time;
    anchors.fAnchorValue[index] = point.value;
}

std::vector<PenPoint> CVQChartToolLine::Points() const
{
    std::vector<PenPoint> points;
    for (int i = 0; i < m_kind.anchors && GetAnchor(i).date > 0; ++i)
        points.push_back(GetAnchor(i));
    return points;
}

// True only for the second anchor of a Gann fan whose position follows from a number of bars and a
// rate. Such an anchor cannot be grabbed, is not snapped and is not the one dragged when drawing
// starts.
bool CVQChartToolLine::IsComputed(int index) const
{
    return index == 1 && IsGann(m_kind.kind) && m_record->anchors.cAnchorSnap[1] >= Snap::GannAmplitude;
}

// These kinds take their anchor values from the bars in Resolve, so a chosen price would be
// overwritten.
bool CVQChartToolLine::CanSnap() const
{
    return m_kind.kind != Tool::AnchoredAverage && !IsFitted(m_kind.kind);
}

// Finds the anchors on the current chart, snaps them where asked, and then applies what the kind
// demands of them as a pair. Anchors from the first undated one on are left out, so the result may
// be empty or shorter than the kind's count.
std::vector<Anchor> CVQChartToolLine::Resolve(const DrawingSpace& space)
{
    const int kind = m_kind.kind;
    const VQPRICE_KCHARTCTRL& ctrl = space.Ctrl();
    std::vector<Anchor> anchors;
    // A parallel keeps the line that it was made from in the two anchors that it does not show.
    for (int i = 0; i < (kind == Tool::Parallel ? 3 : m_kind.anchors) && GetAnchor(i).date > 0; ++i) {
        // The reference is good only until the next emplace_back, which may move the elements.
        Anchor& anchor = anchors.emplace_back(space.Find(GetAnchor(i)));
        if (!CanSnap())
            anchor.item = ctrl.ClampItem(anchor.item);
        else if (!IsComputed(i))
            anchor.value = space.Snapped(anchor.item, m_record->anchors.cAnchorSnap[i]).value_or(anchor.value);
    }
    if (kind == Tool::AnchoredAverage && !anchors.empty())
        anchors[0].value = ctrl.Bar(anchors[0].item).average;
    if (anchors.size() < 2)
        return anchors;

    // These references are taken after the last insertion, so they stay valid below.
    Anchor &first = anchors[0], &second = anchors[1];
    if (kind == Tool::Horizontal || kind == Tool::TimeRuler || kind == Tool::TimeSymmetry) {
        // The second anchor wins, so MovePoint has to copy a horizontal line's new value there,
        // whichever end was dragged.
        first.value = second.value;
    } else if (kind == Tool::Vertical) {
        first.item = second.item;
    } else if (IsGann(kind)) {
        ResolveGann(space, first, second);
    } else if (IsFitted(kind)) {
        // The least-squares line of the closes between the anchors, both included. Each anchor fitted over the bars
        // that end at it would take the earlier one's value from bars before the chosen ones.
        const auto [from, to] = std::minmax(first.item, second.item);
        // The arguments are the number of bars and the last one: anchors at 10 and 19 ask for 10
        // bars ending at 19. Without a fit the anchors keep their stored values.
        if (const auto fit = CalcRegression(ctrl.Bars(), to - from + 1, to)) {
            // The line counts bars from 1, so the earlier anchor is at position 1 and, for 10 and
            // 19, the later one at 10. from and to refer to the anchors' items, so the loop must
            // change only values.
            for (Anchor& anchor : anchors)
                anchor.value = fit->intercept + fit->slope * (anchor.item - from + 1);
        }
    } else if (kind == Tool::RangeStatistics) {
        // Snapping does not clamp, so the items may lie beyond the bars; subspan needs a range
        // inside them. The anchors keep their own items and get only the values, the low in the
        // first and the high in the second, whichever is further left.
        const auto [from, to] = std::minmax({ctrl.ClampItem(first.item), ctrl.ClampItem(second.item)});
        const auto range = ctrl.Bars().subspan(from, to - from + 1);
        first.value = std::ranges::min(range, {}, &analysisdata::low).low;
        second.value = std::ranges::max(range, {}, &analysisdata::high).high;
    }
    return anchors;
}

/// Computes the second anchor where the settings say so, and keeps the other way of positioning it up to date.
void CVQChartToolLine::ResolveGann(const DrawingSpace& space, Anchor first, Anchor& second)
{
    LineAnchors& set = m_record->anchors;
    // The number of bars and the two rates live in extra slots of the anchor arrays, and the
    // references write straight into the record.
    std::int32_t& bars = set.nAnchorDate[LineAnchors::kGannPeriods];
    float& perMille = set.fAnchorValue[LineAnchors::kGannAmplitude];
    float& amount = set.fAnchorValue[LineAnchors::kGannAmount];
    const int mode = set.cAnchorSnap[1];
    if (IsComputed(1)) {
        if (bars < 1 || bars > 999)
            bars = kDefaultGannBars;
        // The amplitude compounds per bar, while the amount adds up evenly. From 100, 10 per mille
        // over 2 bars gives 102.01, and an amount of 0.5 over 2 bars gives 101.
        second = {first.item + bars, mode == Snap::GannAmplitude ? first.value * std::pow(1 + perMille / 1000., bars)
                                                                 : first.value + amount * bars};
        SetAnchor(1, space.Store(second));
    }
    // A second anchor left of the first gives a negative count. It is stored as it is, and
    // replaced by the default once a computed mode is chosen.
    bars = second.item - first.item;
    // The inverse of the compounding above: 100 to 102.01 over 2 bars gives 10 per mille. Zero
    // bars would divide by zero, and values of different sign have no real root. The rate of the
    // mode in use is left alone, so that rounding does not alter the entered number.
    if (bars != 0 && mode != Snap::GannAmplitude && second.value * first.value > 0)
        perMille = static_cast<float>((std::pow(second.value / first.value, 1. / bars) - 1) * 1000);
    if (bars != 0 && mode != Snap::GannAmount)
        amount = static_cast<float>((second.value - first.value) / bars);
}

void CVQChartToolLine::Paint(Sketch& sketch)
{
    const std::vector<Anchor> anchors = Resolve(sketch);
    if (anchors.empty())
        return;
    ToolFigure(sketch, *m_record, anchors).Draw();
    // Handles are drawn last, over the figure, and only with the focus. Taking the kind's own
    // count leaves out the two hidden anchors of a parallel.
    for (const Anchor& anchor : anchors | std::views::take(IsFocus() ? m_kind.anchors : 0))
        sketch.Handle(sketch.At(anchor));
}

// Tests the handles before the figure, so that a point near an anchor drags it alone and not the
// whole drawing. The figure is tested by painting it into a sketch made with the point, so what
// can be hit follows what is drawn.
int CVQChartToolLine::PartAt(const CVQChartLine& line, CPoint point)
{
    Sketch sketch(line, point);
    for (int index = 0; const Anchor& anchor : Resolve(sketch) | std::views::take(m_kind.anchors)) {
        const CPoint at = sketch.At(anchor);
        if (!IsComputed(index) && std::abs(at.x - point.x) < kGrabDistance && std::abs(at.y - point.y) < kGrabDistance)
            return index;
        // Counts computed anchors too, as the result must be the index in the record.
        ++index;
    }
    Paint(sketch);
    return sketch.Touched() ? kWhole : kNothing;
}

void CVQChartToolLine::MovePoint(const DrawingSpace& space, int index, Anchor to, bool together)
{
    if (together && space.Indicator().IsPriceLine()) {
        const double scale = std::pow(10, space.Ctrl().decimals);
        // Cuts to the chart's decimals instead of rounding: with two, 10.129 becomes 10.12. The
        // small addend keeps a 10.12 held as 10.1199999 from dropping to 10.11.
        to.value = std::trunc((to.value + 0.000005) * scale) / scale;
    }
    const PenPoint point = space.Store(to);
    SetAnchor(index, point);
    // Resolve lets the second anchor decide the level of a horizontal line and the bar of a
    // vertical one. Moving the first anchor would have no effect without this copy. A vertical
    // line's second anchor keeps its own value.
    if (m_kind.kind == Tool::Horizontal)
        m_record->anchors.fAnchorValue[1] = point.value;
    else if (m_kind.kind == Tool::Vertical)
        SetAnchor(1, {point.date, point.time, GetAnchor(1).value});
}

// Puts both anchors on the starting point and returns the index of the one that the mouse goes on
// dragging. That is the first if it is the only one or the second is computed.
int CVQChartToolLine::Start(const PenPoint& at)
{
    SetAnchor(0, at);
    SetAnchor(1, at);
    return m_kind.anchors == 1 || IsComputed(1) ? 0 : 1;
}

int CVQChartToolLine::StartLead() const
{
    // An arrow that starts on its head shows nothing until it is dragged out.
    constexpr int kArrowLead = 5;
    return IsKind(m_kind.kind, Tool::Arrow, Tool::RoundHead) ? kArrowLead : 0;
}

bool CVQChartToolLine::NextPoint()
{
    // Only a tool with three anchors goes on, and only from its second point to its third. False
    // means that there is no further point to place.
    if (m_nActivePoint != 1 || m_kind.anchors < 3)
        return false;
    // The third anchor starts on the second, which gives it a date, so Resolve includes it from
    // now on.
    SetAnchor(++m_nActivePoint, GetAnchor(1));
    return true;
}

void CVQChartToolLine::Interrupt()
{
    // Broken off at its second point, a tool with three anchors is incomplete and is removed.
    // Others are kept and only lose the focus.
    if (m_nActivePoint == 1 && m_kind.anchors == 3)
        Delete();
    else
        KillVQFocusObject();
}

/// The prices, or the shown outputs, that an anchor can take its value from.
std::vector<std::pair<std::string, int>> CVQChartToolLine::SnapChoices() const
{
    const CVQChartLine* line = Indicator();
    if (!line)
        return {{"成交价", Snap::Close}};
    if (line->IsPriceLine())
        return {{"收盘价", Snap::Close}, {"开盘价", Snap::Open}, {"最高价", Snap::High}, {"最低价", Snap::Low}};
    std::vector<std::pair<std::string, int>> outputs;
    for (int i = 0; i < std::min<int>(line->Definition().lineCount, formula::kMaxLines); ++i) {
        // Hidden outputs are skipped but still counted: with the second of three hidden, the
        // choices carry 1 and 3.
        if (line->m_cLineShown[i])
            outputs.emplace_back(std::string(line->Definition().lines[i].name), i + 1);
    }
    return outputs;
}

// On an active anchor that can snap, the menu offers the places to move it to and ends there.
// Otherwise it lists the switches that OffersOf allows for the kind.
void CVQChartToolLine::FillMenu(CMenu& menu)
{
    menu.Add(DrawingCmd::Lock, Format("%s“%s”(&L)", "锁定", Name())).Check(Has(Locked));
    if (IsKind(m_kind.kind, Tool::Line, Tool::Segment))
        menu.Add(ChartCmd::MakeParallel, "作平行线");
    menu.AddSeparator();
    AddHideAndDelete(menu);
    if (m_nActivePoint >= 0 && CanSnap()) {
        for (UINT command = DrawingCmd::LocateFirst; const auto& [name, snap] : SnapChoices()) {
            if (command <= DrawingCmd::LocateLast)
                menu.Add(command++, Format("%s“%s”", "定位到", name)).Enable(!Has(Locked));
        }
        return;
    }
    const ToolOffers offers = OffersOf(m_kind.kind);
    if (offers.guide)
        menu.Add(DrawingCmd::Guide, "定位线").Check(m_record->drawStyle.shown);
    for (UINT command = DrawingCmd::FlagFirst; const auto& [flag, text] : kSwitches) {
        if (offers.flags & flag)
            menu.Add(command, text).Check(Has(flag));
        // Advances past switches that are not offered as well, since OnCommand uses the distance
        // from FlagFirst as the index into kSwitches.
        ++command;
    }
}

bool CVQChartToolLine::OnCommand(UINT command)
{
    // Must come out in the order that FillMenu used, because the command carries only a position
    // in this list.
    const auto choices = SnapChoices();
    if (command == DrawingCmd::Guide) {
        m_record->drawStyle.shown = !m_record->drawStyle.shown;
    } else if (command - DrawingCmd::FlagFirst < std::size(kSwitches)) {
        m_record->dwFlags ^= kSwitches[command - DrawingCmd::FlagFirst].first;
    } else if (command >= DrawingCmd::LocateFirst && command <= DrawingCmd::LocateLast) {
        const std::size_t choice = command - DrawingCmd::LocateFirst;
        // The command belongs to this drawing even if it cannot be carried out, so it counts as
        // handled.
        if (!Indicator() || m_nActivePoint < 0 || choice >= choices.size())
            return true;
        const DrawingSpace space(*Indicator());
        // An anchor may lie beyond the bars, where there is no price to take. It moves to the
        // clamped bar along with that bar's value.
        const int item = space.Ctrl().ClampItem(space.Find(GetAnchor(m_nActivePoint)).item);
        if (const auto value = space.Snapped(item, choices[choice].second))
            MovePoint(space, m_nActivePoint, {item, *value}, false);
    } else {
        return false;
    }
    return true;
}

void CVQChartToolLine::OnChangeFocusColor(UINT, COLORREF color)
{
    // Changes the main style only; the record's items have styles of their own.
    m_record->drawStyle.color = color;
    SetModified();
}

// Builds the page from cells that are given addresses inside the record and its items. The items
// vector must therefore not grow or shrink while the page is in use.
void CVQChartToolLine::FillPage(PropertyPage& page, PropertyGroup& settings)
{
    const ToolOffers offers = OffersOf(m_kind.kind);
    tagDRAWSTYLE& style = m_record->drawStyle;
    LineAnchors& set = m_record->anchors;
    const auto extension = [&](const char* text, std::uint32_t flag, std::uint8_t& mode, std::int16_t& amount) {
        if (offers.flags & flag) {
            settings.Row({prop::Bit(text, &m_record->dwFlags, flag), prop::Option("无限延长", &mode, 0),
                          prop::Option("指定延长", &mode, 1), prop::Number("", &amount)});
        }
    };
    AddEffectsRow(settings);
    extension("向起始段延长", ExtendStart, set.cExtendStartMode, set.nExtendStart);
    extension("向结束段延长", ExtendEnd, set.cExtendEndMode, set.nExtendEnd);
    // The first two switches are the extensions, which have their own rows above with a mode and a
    // length.
    for (const auto& [flag, text] : kSwitches | std::views::drop(2)) {
        if (offers.flags & flag)
            settings.Row({prop::Bit(text, &m_record->dwFlags, flag)});
    }
    if (offers.fill) {
        settings.Row({prop::Check("填充区域", &style.fill), prop::Color("颜色", &style.fillColor),
                      prop::Number("透明度", &style.fillOpacity, {8, 255})});
    }
    if (offers.corners)
        settings.Row({prop::Number("圆角大小", &style.cornerSize, {0, 127})});

    settings.Split({0.25, 0.2, 0.15, 0.2, 0.1, 0.1}).Heading({"划线", "参数", "颜色", "线型", "线宽", "线帽"});
    AddStyleRow(settings, {offers.guide ? prop::Check("定位线", &style.shown) : Name(), ""}, style);
    // The decimals also set the step: 3 give 0.001, and 0 give whole steps of 1.
    const int decimals = m_kind.kind == Tool::CustomCycles ? 0 : m_kind.kind == Tool::Pitchfork ? 2 : 3;
    for (std::size_t index = 0; VQKChartToolLine_Item & item : m_record->items) {
        const ToolPart part = PartOf(m_kind.kind, index++);
        AddStyleRow(settings,
                    {part.switchable ? prop::Check(part.name, &item.style.shown) : part.name,
                     part.hasRatio
                         ? prop::Number("", &item.fRatio, {-99999.99, 99999.99, decimals, std::pow(0.1, decimals)})
                         : ""},
                    item.style);
    }
    // Positions can be edited on the period that the drawing was made in, or on others too if the
    // record does not restrict adjusting to it.
    if (m_chart.m_KChartParamSet.period == m_record->cDateType || !m_record->bAdjustOnlyInDrawPeriod)
        AddPositionGroup(page);
}

void CVQChartToolLine::AddPositionGroup(PropertyPage& page)
{
    LineAnchors& set = m_record->anchors;
    PropertyGroup& group = page.AddGroup("定位");
    // Adds a row with one cell per anchor, so that the rows line up as columns under the headings.
    const auto row = [&](const std::function<PropertyCell(int)>& cell) {
        std::vector<PropertyCell> cells;
        for (int anchor = 0; anchor < m_kind.anchors; ++anchor)
            cells.push_back(cell(anchor));
        group.Row(std::move(cells));
    };
    const int decimals = m_chart.m_KChartCtrl.decimals;
    const VQPROPERTY_FORMAT price{-999999999, 999999999, decimals, std::pow(0.1, decimals)};
    row([](int i) { return prop::Text(std::array{"第一点", "第二点", "第三点"}[i]).Back(prop::kHeadingBack); });
    row([&](int i) { return prop::Date("日期:", &set.nAnchorDate[i]); });
    if (HasTimes())
        row([&](int i) { return TimeCell(set.nAnchorTime[i]); });
    row([&](int i) { return prop::Number("数值:", &set.fAnchorValue[i], price); });
    if (IsGann(m_kind.kind)) {
        // Both computed ways and the snap choices of the second anchor below write the same field,
        // so choosing one replaces the other. Each way edits its own rate, but the number of bars
        // is shared.
        const auto computed = [&](const char* way, int snap, const char* unit, int slot, double step) {
            group.Row({"", prop::Option(way, &set.cAnchorSnap[1], snap)});
            group.Row({"", prop::Number("    定位周期(个):", &set.nAnchorDate[LineAnchors::kGannPeriods], {1, 999})});
            group.Row({"", prop::Number(unit, &set.fAnchorValue[slot], {-100, 100, 4, step})});
        };
        computed("波幅角度定位", Snap::GannAmplitude, "    单位波幅(‰):", LineAnchors::kGannAmplitude, 0.01);
        computed("等量角度定位", Snap::GannAmount, "      单位波动量:", LineAnchors::kGannAmount, 0.001);
    }
    // Without snapping the values come from the bars, so there is no choice to offer.
    if (!CanSnap())
        return;
    row([&](int i) { return prop::Option("任意值", &set.cAnchorSnap[i], Snap::Free); });
    for (const auto& choice : SnapChoices())
        row([&](int i) { return prop::Option(choice.first, &set.cAnchorSnap[i], choice.second); });
}

}  // namespace tt::chartkernel
