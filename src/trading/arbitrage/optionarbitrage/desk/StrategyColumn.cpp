/*
 * Builds the desk's left column, where a tab switches between the monitor and two strategy panes.
 * The list loads its rows from the strategy manager and reloads when told that they changed.
 * Choosing a row makes that strategy current in the manager and sends WM_STRATEGY_SELCHANGE to the
 * pane around the list, which then rewrites its caption. The description takes another path: the
 * pane observes the manager itself and shows the current strategy's note. Calls into the manager
 * can reload the list, so record pointers must not be used across them.
 */
#include "trading/arbitrage/optionarbitrage/desk/StrategyColumn.h"
#include "trading/arbitrage/optionarbitrage/desk/Pictures.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/desk/StrategyEditor.h"

namespace tt::trading::optionarbitrage {
namespace {

enum : int { TAB_MONITOR = 4000, TAB_STRATEGIES = 4001 };
enum : UINT { ID_STRATEGY_NEW = 80000, ID_STRATEGY_DELETE = 80001, ID_STRATEGY_MODIFY = 80003 };
enum : UINT { ID_NEW_STRATEGY = 1000 };
/// From the strategy list to its panel: the selected row changed.
inline constexpr UINT WM_STRATEGY_SELCHANGE = 0x5244;

constexpr COLORREF kPanel = 0xF5F5F5, kSeparator = 0xC8C8C8;
constexpr int kCommonHeight = 351;
/// The description's background, and how long the mouse rests before its tool tip shows.
constexpr COLORREF kDescriptionBack = 0xF5F5F5;
constexpr int kDescriptionTipDelay = 500;

/// The classic strategies of the option analysis, by its own numbers.
struct CommonStrategy {
    UINT id;
    int number;
    std::string_view name;
};
// The order sets the place of the buttons, six to a column, while the number picks the picture and
// the analysis: id 4001 stands second but has number 2.
constexpr CommonStrategy kCommonStrategies[] = {
    {4000, 0, "认购"},     {4001, 2, "牛市价差"},  {4002, 5, "跨式组合"}, {4003, 9, "蝶式价差"},
    {4004, 8, "风险逆转"}, {4005, 10, "条式组合"}, {4006, 1, "认沽"},     {4007, 3, "熊市价差"},
    {4008, 6, "宽跨式"},   {4009, 4, "箱形价差"},  {4010, 7, "秃鹰组合"}, {4011, 11, "带式组合"},
};
constexpr std::string_view kOptionAnalysis = "期权策略分析";

}  // namespace

std::string StrategyKindCell(int kind)
{
    const std::string text = FormatStrategyKindText(kind);
    return text.empty() ? " " : text;
}

std::string StrategyCaption(const OPSTRATEGYHEAD& head)
{
    const int date = head.changeDate;
    // The date is packed as year, month and day digits: 20150107 gives 2015, then 107 / 100 = 1,
    // then 7, shown without leading zeros.
    return Format("%s (%d-%d-%d)", head.name.view(), date / 10000, date % 10000 / 100, date % 100);
}

// The strategy list

OptionStrategyList::OptionStrategyList(OptionStrategyMgr& strategies, const DeskQuotes& quotes)
    : m_strategies(strategies), m_quotes(quotes)
{
    // Reload takes the last line for the newest strategy, which holds only while the rows keep the
    // manager's order.
    EnableSort(false);
    SetHeadDef<OPSTRATEGYHEAD>({
        {"策略类型", 64, [](const OPSTRATEGYHEAD& head) { return StrategyKindCell(head.kind); }},
        {"策略名称", 168, &OPSTRATEGYHEAD::name},
        {"提示", 80, &OPSTRATEGYHEAD::note},
    });
}

int OptionStrategyList::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    // Registration needs the window handle, so it waits until the base class has created the list.
    m_strategies.RegObserver(GetSafeHwnd());
    Reload();
    return 0;
}

void OptionStrategyList::OnTradeNotify(WPARAM wParam, LPARAM)
{
    if (wParam == STRATEGY_EVENT_LIST_CHANGED)
        Reload();
}

void OptionStrategyList::Reload()
{
    const int before = GetRecordCount();
    SetListData(m_strategies.GetStrategyList());
    TellParent();
    const int count = GetRecordCount();
    if (count > 0 && (m_firstLoad || count == 1)) {
        // Cleared before MakeCurrent, because a reload nested in that call must not count as the
        // first load again.
        m_firstLoad = false;
        SetCursorLine(0, false);
        MakeCurrent(0);
    }
    if (before < count) {
        m_selectedRow = -1;
        SetCursorLine(count - 1, false);
        // The caption under the list names the row under the cursor, now the new one.
        TellParent();
    }
}

// Makes the strategy on a line the manager's current one and marks it by its id as CURRENT_OWN. A
// line without a record changes nothing.
void OptionStrategyList::MakeCurrent(int line)
{
    const OPSTRATEGYHEAD* head = GetItemData<OPSTRATEGYHEAD>(line);
    if (!head)
        return;
    const OPSTRATEGYHEAD chosen = *head;  // the list reloads inside the call
    m_strategies.SetCurStrategy(chosen);
    m_strategies.SetStrategyState(chosen.idText.view(), CURRENT_OWN);
    TellParent();
}

// The message carries no data: the parent asks Selected() for the row. SendMessage returns after
// the parent has handled it, so the caption is up to date by then.
void OptionStrategyList::TellParent() const
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_STRATEGY_SELCHANGE);
}

// Compares record numbers, not screen lines, so being told again of the same record does not set
// the strategy anew. Until the first load is done, the row is only remembered.
void OptionStrategyList::OnChangedSelectItem(int line)
{
    const int record = GetDataBufferRecord(line);
    if (record != m_selectedRow && !m_firstLoad)
        MakeCurrent(line);
    m_selectedRow = record;
    CVQList_Base::OnChangedSelectItem(line);
}

void OptionStrategyList::OnLButtonDown(UINT flags, CPoint point)
{
    // Read before the base class handles the click, which can move the cursor. A move to another
    // record is left to OnChangedSelectItem; the test below catches a click that stays on the same
    // one.
    const int before = GetDataBufferRecord(GetCursorLine());
    CVQList_Base::OnLButtonDown(flags, point);
    // A click on the chosen strategy makes it current again: the user may have changed it meanwhile.
    const int line = GetCursorLine();
    if (GetListRect().PtInRect(point) && line >= 0 && (GetDataBufferRecord(line) == before || GetRecordCount() == 1))
        MakeCurrent(line);
}

void OptionStrategyList::OnRButtonUp(UINT flags, CPoint point)
{
    CVQList_Base::OnRButtonUp(flags, point);
    // An empty list opens no menu; a first strategy can still be made with the pane's "+新建"
    // button.
    if (!GetListRect().PtInRect(point) || GetRecordCount() < 1)
        return;
    CMenu menu;
    menu.Add(ID_STRATEGY_NEW, "新建");
    // Delete is offered only for a selected strategy whose deleteLock is not set.
    if (const OPSTRATEGYHEAD* head = Selected(); head && !head->deleteLock)
        menu.Add(ID_STRATEGY_DELETE, "删除");
    menu.Add(ID_STRATEGY_MODIFY, "修改");
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool OptionStrategyList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case ID_STRATEGY_NEW: RunStrategyEditor(this, m_strategies, m_quotes, false); return true;
    case ID_STRATEGY_MODIFY:
        // The editor changes the current strategy, which a click in the parity table or a spread list may have
        // made another than the row chosen here.
        if (GetCursorLine() >= 0)
            MakeCurrent(GetCursorLine());
        RunStrategyEditor(this, m_strategies, m_quotes, true);
        return true;
    case ID_STRATEGY_DELETE:
        if (const OPSTRATEGYHEAD* head = Selected()) {
            // The id is copied because head points into the list's records, which a reload after
            // the deletion replaces.
            const std::string id = head->idText.str();
            // After record 2 is deleted, its successor takes the number 2; without this reset,
            // selecting it would look like no change.
            m_selectedRow = -1;
            m_strategies.GetSelfStrategyInfo().DeleteStrategy(id);
        }
        return true;
    default: return CVQList_Base::OnVQProcessor(command, argument);
    }
}

// The description box

DescriptionText ShortenDescription(std::string_view text, const CFont& font, int boxWidth)
{
    // A line is taken a little short of the box, in whole 宋体 half-width steps, so that it never wraps by itself.
    const int line = std::max(boxWidth / 6 * 6 - 12, 0);
    // A box 200 pixels wide gives a line of 33 * 6 - 12 = 186, so text up to 558 pixels wide is
    // kept whole. Below 18 pixels the line is 0, and text of any width is shortened.
    if (font.TextWidth(text) <= 3 * line)
        return {std::string(text), false};
    DescriptionText result{.shortened = true};
    std::size_t position = 0;
    // Each piece starts where the last one ended.
    for (int piece = 0; piece < 2 && position < text.size(); ++piece) {
        const std::size_t start = position;
        position += CutText(text.substr(position), static_cast<std::size_t>(line / 12)).size();
        // Grows the piece by whole characters until it is at least a line wide, so no multibyte
        // character is split.
        while (position < text.size() && font.TextWidth(text.substr(start, position - start)) < line)
            position += CharLength(text, position);
        result.shown.append(text.substr(start, position - start));
    }
    return result;
}

void CVQMyWndDrawText::SetShowText(std::string_view text)
{
    m_text = text;
    Shorten();
}

void CVQMyWndDrawText::Shorten()
{
    // Measured with the same default font that OnPaint selects; if the two differed, the cut would
    // no longer fit the box.
    m_shown = ShortenDescription(m_text, CFont(), GetClientRect().Width());
    Invalidate();
}

void CVQMyWndDrawText::OnSize(CSize)
{
    // The cut depends on the width, so it is made again from the full text, which m_text keeps.
    Shorten();
}

void CVQMyWndDrawText::OnPaint(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, kDescriptionBack);
    dc.SelectObject(CFont());
    dc.DrawText(m_shown.shown, client, DT_WORDBREAK);
}

void CVQMyWndDrawText::OnMouseMove(UINT, CPoint)
{
    if (m_shown.shortened)
        SetToolTipInfo(GetClientRect(), m_text, kDescriptionTipDelay);
}

// "我的策略"

CVQWnd_ShowStrategyInfo::CVQWnd_ShowStrategyInfo(OptionStrategyMgr& strategies, const DeskQuotes& quotes)
    : DeskPane(kPanel), m_strategies(strategies), m_quotes(quotes), m_list(strategies, quotes)
{
}

void CVQWnd_ShowStrategyInfo::CreateCtrl()
{
    m_new = &m_group.AddButton("+新建", ID_NEW_STRATEGY);
    m_title = &m_group.AddLabel("我的策略").SetFont({13, 1});
    m_caption = &m_group.AddLabel("");
    // The caption must exist before the list: the list's OnCreate loads the strategies and sends
    // WM_STRATEGY_SELCHANGE here, and OnMessage then writes to m_caption.
    m_list.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
    m_description.Create(this, {}, WS_CHILD | WS_VISIBLE, 1);
    m_strategies.RegObserver(GetSafeHwnd());
}

void CVQWnd_ShowStrategyInfo::ResetCtrlPos(const CRect& area)
{
    const CRect client = GetClientRect();
    m_new->Place({client.right - 50, client.top + 2, client.right - 10, client.top + 20});
    m_title->Place({client.left + 5, client.top + 2, client.left + 155, client.top + 20});
    m_caption->Place({client.left + 10, client.bottom - 80, client.right - 10, client.bottom - 62});
    // The list leaves 90 pixels free below it. In a client area 400 high it runs from 20 to 310,
    // the caption from 320 to 338 and the description from 342 to 399.
    m_list.MoveWindow(CRect::At({0, client.top + 20}, {area.Width() + 1, client.Height() - 110}));
    m_description.MoveWindow({client.left + 10, client.bottom - 58, client.right - 10, client.bottom - 1});
}

void CVQWnd_ShowStrategyInfo::OnCtrlGroupCommand(UINT id)
{
    if (id == ID_NEW_STRATEGY)
        RunStrategyEditor(this, m_strategies, m_quotes, false);
}

LRESULT CVQWnd_ShowStrategyInfo::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_STRATEGY_SELCHANGE)
        return CVQWnd_Base::OnMessage(message, wParam, lParam);
    const OPSTRATEGYHEAD* head = m_list.Selected();
    // With no row selected the caption is emptied, so it does not go on naming a strategy that has
    // left the list.
    m_caption->SetText(head ? StrategyCaption(*head) : std::string());
    Invalidate();
    return 1;
}

void CVQWnd_ShowStrategyInfo::OnTradeNotify(WPARAM wParam, LPARAM)
{
    if (wParam != STRATEGY_EVENT_CUR_CHANGED)
        return;
    // The note of the strategy stands for its description: the legs carry none.
    m_description.SetShowText(m_strategies.GetCurStrategy().note.view());
}

void CVQWnd_ShowStrategyInfo::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    DrawPane(dc);
    // Drawn at the caption's lower edge, so the offset of 62 must match the one in ResetCtrlPos.
    dc.Line({10, client.bottom - 62}, {client.right - 20, client.bottom - 62}, CPen{kSeparator});
    DrawCtrls(dc);
}

// "常用策略"

void CVQWnd_CommonStrategyInfo::CreateCtrl()
{
    // The analysis that the buttons open is looked for once: a module loaded later is not seen.
    CVQResource* analysis = GetResourceClass(kOptionAnalysis);
    for (const CommonStrategy& strategy : kCommonStrategies) {
        // Held by pointer so that a button, once created as a window, keeps its address while the
        // vector grows.
        auto& button = m_buttons.emplace_back(std::make_unique<CStrategyBtn>());
        button->Create(this, {.text = std::string(strategy.name),
                              .id = static_cast<int>(strategy.id),
                              .bitmap = StrategyPicture(strategy.number)});
        button->SetTarget(strategy.number, analysis);
    }
}

void CVQWnd_CommonStrategyInfo::ResetCtrlPos(const CRect&)
{
    constexpr CSize kButton{150, 51};
    for (std::size_t index = 0; index < m_buttons.size(); ++index) {
        // Fills downward first: index 7 is column 1, row 1, placed at x 160, y 81, beside index 1.
        const int column = static_cast<int>(index) / 6, row = static_cast<int>(index) % 6;
        m_buttons[index]->SetRect(CRect::At({10 + column * kButton.cx, 30 + row * kButton.cy}, kButton));
    }
}

// The column

void OptionStrategyColumn::CreateCtrl()
{
    // The pages are created without WS_VISIBLE, and the ShowPage call at the end reveals the one
    // that matches the selected tab.
    m_own.Create(this, {}, WS_CHILD, 0);
    m_common.Create(this, {}, WS_CHILD, 1);
    m_monitor.Create(this, {}, WS_CHILD, 2);
    m_tabBar.SetTabItemHeight(22);
    m_tabBar.AddTabItem({.text = "  套利监控  ", .id = TAB_MONITOR});
    m_tabBar.AddTabItem({.text = "    策略    ", .id = TAB_STRATEGIES});
    m_tabBar.SetCurSel(0);
    ShowPage(TAB_MONITOR);
}

// The strategies tab shows two panes together, so both follow the same test.
void OptionStrategyColumn::ShowPage(int page)
{
    m_monitor.ShowWindow(page == TAB_MONITOR);
    m_own.ShowWindow(page == TAB_STRATEGIES);
    m_common.ShowWindow(page == TAB_STRATEGIES);
}

void OptionStrategyColumn::SetTabBarPos(const CRect& area)
{
    m_tabBar.SetTabPos({area.left - 5, 3, area.right, 25});
}

void OptionStrategyColumn::ResetCtrlPos(const CRect& area)
{
    const int width = area.Width(), height = area.Height();
    m_monitor.MoveWindow(CRect::At({1, 25}, {width - 1, height - 20}));
    // Ends where the common strategies begin: at height 800 it covers 26 to 456, and 456 is 800 -
    // 344. The offsets 370 and 344 must therefore change together.
    m_own.MoveWindow(CRect::At({1, 26}, {width, height - 370}));
    m_common.MoveWindow(CRect::At({1, height - 344}, {width, kCommonHeight}));
}

}  // namespace tt::trading::optionarbitrage
