// The menus of drawing tools, schemes and templates, which charts and the main frame both show.

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/schemes/SchemeDocument.h"
#include "chartkernel/schemes/Templates.h"
#include "chartkernel/tools/ToolIcons.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {
namespace {

std::string MenuText(std::string_view text)
{
    return GetVFCLanguageString(TextGroup::ToolMenu, text);
}

std::string TemplateText(std::string_view text)
{
    return GetVFCLanguageString(TextGroup::AnalysisMenu, text);
}

// One submenu of drawing tools. A tool row with id 0, written as {}, stands for a separator.
struct ToolGroup {
    UINT command;
    std::string_view title;
    std::vector<MenuRow> tools;
};

// Named because ToolLineGroupMenu disables these two tools in a restricted menu.
constexpr UINT kRangeStatisticsMark = 36205, kAnchoredAverage = 36211;

// The position in this array is the group number that the functions below take and return, so
// reordering the groups changes what a number means. The array is built on the first call, and
// ToolGroupOfCommand may compare iterators from separate calls because each returns the same
// object.
const std::array<ToolGroup, kToolGroupCount>& ToolGroups()
{
    // clang-format off
    static const std::array<ToolGroup, kToolGroupCount> groups{{
        {36110, "直线", {{36111, "直线"}, {36112, "射线"}, {36113, "线段"}, {36114, "水平线"}, {36115, "垂直线"},
                         {36116, "箭头线"}, {36117, "圆头线"}, {36118, "方头线"}}},
        {36260, "各种标记", {{36261, "上箭头"}, {36262, "下箭头"}, {36263, "标号"}, {36266, "直线箭头"},
                             {36267, "曲线箭头"}, {36264, "文字"}, {36268, "日期标记"}, {36269, "数据标记"}}},
        {36160, "水平分割", {{36161, "黄金分割"}, {36162, "等距分割"}, {36163, "对数分割"}, {36164, "自定义分割"},
                             {36165, "踏浪线"}, {36166, "黄金扩展"}, {36167, "黄金分割点"}}},
        {36140, "时间周期", {{36141, "费波纳奇周期"}, {36142, "等距时间周期"}, {36146, "时间黄金分割"},
                             {36143, "自定时间周期"}, {36144, "螺旋周期"}, {36145, "正弦波"}}},
        {36150, "平行分割线", {{36151, "平行分割线"}, {36152, "股票箱"}, {36153, "江恩网格"},
                               {36154, "安德鲁斯中数轨道"}}},
        {36130, "角度线", {{36131, "自由江恩角度线"}, {36132, "上升江恩角度线(波幅)"}, {36133, "下降江恩角度线(波幅)"},
                           {36134, "上升江恩角度线(等量)"}, {36135, "下降江恩角度线(等量)"}, {36136, "阻速线"}}},
        {36170, "多点线段/曲线", {{36173, "3点线段/曲线"}, {36174, "4点线段/曲线"}, {36175, "5点线段/曲线"},
                                  {36176, "6点线段/曲线"}, {36177, "8点线段/曲线"}, {36171, "N点线段/曲线(双击结束)"}}},
        {36200, "测量工具", {{36202, "幅度尺"}, {36212, "涨跌幅度尺"}, {36203, "时间尺"}, {36204, "时空尺"},
                             {kRangeStatisticsMark, "区域统计标记"}, {36206, "对称时间线"}, {36207, "对称幅度线"},
                             {36208, "对称角度线"}, {36209, "时空关系"}, {36210, "时空圆"},
                             {kAnchoredAverage, "定点均价线"}}},
        {36180, "形态八卦", {{36182, "3点对称形态"}, {36183, "4点对称形态"}, {36184, "5点对称形态"},
                             {36185, "N点对称形态(双击结束)"}, {}, {36186, "3点趋势形态"}, {36187, "4点趋势形态"},
                             {36188, "5点趋势形态"}, {36189, "N点趋势形态(双击结束)"}}},
        {36220, "作图形状", {{36221, "圆形/椭圆"}, {36222, "澄岚圆"}, {36223, "矩形"}, {36224, "澄岚矩形"},
                             {36225, "圆角矩形"}, {36226, "圆角矩形区域"}, {36227, "三角形"}, {36228, "平行四边形"},
                             {36172, "画笔"}}},
        {36240, "回归线", {{36241, "线形回归通道"}, {36242, "线形回归线"}, {36243, "线形回归带"}, {36245, "上升通道"},
                           {36246, "下降通道"}}},
    }};
    // clang-format on
    return groups;
}

// Command ids are consecutive: the row for no scheme has none.id and the schemes follow from
// none.id + 1. With `none.id` 500, the third scheme gets 502 + 1 = 503. A handler can therefore
// work back from the id to the position in SchemeDocument::All, as long as that order has not
// changed.
void FillSchemeMenu(CMenu& menu, SchemeKind kind, const GUID& current, MenuRow none, MenuRow create)
{
    MenuItem& noScheme = menu.Add(none.id, MenuText(none.text)).Radio();
    menu.AddSeparator();
    UINT id = none.id;
    const auto schemes = SchemeDocument::All(kind);
    // Schemes beyond kSchemeCommands get no row, which keeps their ids from running past the
    // reserved range.
    for (const SchemeDocument* scheme : schemes | std::views::take(kSchemeCommands)) {
        // The mark on the first row doubles as the flag that nothing has been chosen yet. Once a
        // scheme takes the mark over, later ones cannot get it, so exactly one row of the group is
        // marked.
        const bool chosen = noScheme.checked && scheme->Guid() == current;
        menu.Add(++id, scheme->GetFileName()).Radio(chosen);
        if (chosen)
            noScheme.Check(false);
    }
    menu.AddSeparator();
    menu.Add(create.id, MenuText(create.text));
}

}  // namespace

// Matches the command of a group, not those of its tools: 36260 gives 1, while 36111 gives -1.
int ToolGroupOfCommand(UINT command)
{
    const auto found = std::ranges::find(ToolGroups(), command, &ToolGroup::command);
    return found == ToolGroups().end() ? -1 : static_cast<int>(found - ToolGroups().begin());
}

CMenu ToolLineGroupMenu(int group, int idOffset, bool restricted)
{
    CMenu menu;
    // An invalid group yields an empty menu, which FillToolLineGroupMenu takes as a sign to add
    // nothing.
    if (group < 0 || group >= kToolGroupCount)
        return menu;
    for (const MenuRow& tool : ToolGroups()[group].tools) {
        // Tested on the id without the offset. Only the command sent is shifted; the icon too is
        // looked up by the plain id.
        const bool needsCandles = tool.id == kRangeStatisticsMark || tool.id == kAnchoredAverage;
        if (tool.id == 0)
            menu.AddSeparator();
        else
            menu.Add(tool.id + idOffset, MenuText(tool.text))
                .Image(ToolIcon(tool.id))
                .Enable(!(restricted && needsCandles));
    }
    return menu;
}

void FillToolLineGroupMenu(CMenu& parent, int group, int idOffset, bool restricted)
{
    CMenu tools = ToolLineGroupMenu(group, idOffset, restricted);
    if (tools.items.empty())
        return;
    // Copied before the menu is moved away in the next statement. The popup shows the icon of its
    // first tool.
    const CBitmap image = tools.items.front().image;
    parent.AddPopup(MenuText(ToolGroups()[group].title), std::move(tools)).Image(image);
}

void FillToolLineSchemeMenu(CMenu& menu, const GUID& current)
{
    FillSchemeMenu(menu, SchemeKind::ToolLine, current, {ChartCmd::NoToolLineScheme, "不划线"},
                   {ChartCmd::NewToolLineScheme, "新建划线方案"});
}

void FillParamSchemeMenu(CMenu& menu, const GUID& current)
{
    FillSchemeMenu(menu, SchemeKind::Parameters, current, {ChartCmd::NoGeneralScheme, "内置参数"},
                   {ChartCmd::NewGeneralScheme, "新建指标参数方案"});
}

// Lists the same parameter schemes as FillParamSchemeMenu but under another range of commands, so
// the handler can tell a personal choice from a general one.
void FillPersonalParamSchemeMenu(CMenu& menu, const GUID& current)
{
    FillSchemeMenu(menu, SchemeKind::Parameters, current, {ChartCmd::NoPersonalScheme, "无个性化参数"},
                   {ChartCmd::NewPersonalScheme, "新建指标参数方案"});
}

void FillSimulateSchemeMenu(CMenu& menu, const GUID& current)
{
    FillSchemeMenu(menu, SchemeKind::Simulate, current, {ChartCmd::NoSimulateScheme, "无模拟"},
                   {ChartCmd::NewSimulateScheme, "新建模拟数据方案"});
}

void CVQPLXBaseChart::FillTemplateMenu(CMenu& menu, const GUID& current) const
{
    bool hasCurrent = false;
    UINT id = ChartCmd::RecentTemplateFirst;
    // Ids are handed out in the order of Recent(), so a command's distance from
    // RecentTemplateFirst is the position in that list.
    for (const GUID& guid : m_templates->Recent()) {
        const VQKCHARTMAP_MODE& mode = *m_templates->FindTemplate(guid);
        // The tab sets the shortcut apart from the name: a template with hot key 3 shows Ctrl+3
        // beside it.
        const bool hotKey = mode.layout.HasHotKey();
        menu.Add(id++, hotKey ? Format("%s\tCtrl+%d", mode.name, mode.layout.hotKey) : mode.name)
            .Radio(guid == current);
        // Remembers whether the current template was among the rows. Saving and sending it are
        // enabled only then; with an empty list both stay disabled, while saving a new template is
        // always possible.
        hasCurrent |= guid == current;
    }
    menu.AddSeparator();
    menu.Add(ChartCmd::SaveTemplate, TemplateText("保存当前模板(&S)")).Image(StockIcon::Save).Enable(hasCurrent);
    menu.Add(ChartCmd::SaveNewTemplate, TemplateText("保存一个新模板(&N)"));
    menu.Add(ChartCmd::SendTemplate, TemplateText("发送当前模板(&E)")).Image(StockIcon::Mail).Enable(hasCurrent);
    menu.AddSeparator();
    menu.Add(ChartCmd::MoreTemplates, TemplateText("更多模板(&M)...\tCtrl+0"));
}

}  // namespace tt::chartkernel
