// "超级排行": up to eight ranked quote lists side by side, with draggable splits and synchronised marks.

#include "charts/analysis/list/MultiList.h"

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartDialogs.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/list/Rankings.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {
namespace {

using Define = VQMULTILIST_DEFINE;
// Bounds both the tab entries of the menu and the command range from FirstTab to FirstTab + 9.
// Definitions after the tenth are still reached by their tab or by NextDefine and PreviousDefine.
constexpr int kMostTabs = 10;
/// The strip of the view's day labels over a past day, and the gap above it.
constexpr int kDateLabelHeight = 23, kDateLabelGap = 4;
/// The past-day fields of the largest rise and fall over the period.
constexpr int kPeriodMaxRise = 438, kPeriodMaxFall = 439;

// Mode 0 is for today and mode 1 for a past day, as ReloadRankTabs sets m_mode. The first two
// lists rank the same field from opposite ends, by direction 1 and -1. Only the sixth and seventh
// lists depend on the mode, and the seventh also turns its direction in mode 1, to go with the
// largest fall.
VQMULTILIST_DEFINE MultiItem(int mode)
{
    using namespace Field;
    Define definition;
    definition.name = "多项排行";
    definition.mode = mode;
    definition.fields = {ChangePercent,
                         ChangePercent,
                         Amplitude,
                         VolumeRatio,
                         Turnover,
                         mode == 0 ? TickChange + 2 : kPeriodMaxRise,
                         mode == 0 ? Change : kPeriodMaxFall,
                         VolumePerTrade};
    definition.directions = {1, -1, 1, 1, 1, 1, mode == 0 ? 1 : -1, 1};
    return definition;
}

// Only entry 0 of the fields and directions is filled, because LayoutLists reads entry 0 for every
// list of a multi-day ranking.
VQMULTILIST_DEFINE MultiDay(int mode)
{
    Define definition;
    definition.name = "多日涨幅";
    definition.kind = Define::MultiDay;
    definition.mode = mode;
    definition.fields[0] = Field::ChangePercent;
    definition.directions[0] = 1;
    return definition;
}

/// The period of the list after `day` in a multi-day ranking: the calendar period that holds it.
void CarryOn(VQPriceListDateTable& day)
{
    // A range stays a range and only its dates move on; any other kind is chosen anew from the
    // letter of the period.
    if (day.kind != DateKind::Range && day.kind != DateKind::Range + 1) {
        switch (day.periodLetter) {
        case 'W': day.kind = DateKind::Week; break;
        case 'M': day.kind = DateKind::Month; break;
        case 'S': day.kind = DateKind::Quarter; break;
        case 'Y': day.kind = DateKind::Year; break;
        default: day.kind = DateKind::Day; break;
        }
    }
    // LayoutLists calls this again and again on one record, so the steps add up: the second list
    // is one step from the view's day and the fourth is three. The name is made last, from the new
    // kind and dates.
    day.date = day.periodFirstDate;
    day.endDate = day.periodLastDate;
    quotes::NameHistoryPriceList(day);
}

constexpr KeyRow kKeys[] = {
    {VK_PRIOR, 0, ListCommand::PageUp, "上一页"},
    {VK_NEXT, 0, ListCommand::PageDown, "下一页"},
    {VK_HOME, 0, ListCommand::Home, "到头"},
    {VK_END, 0, ListCommand::End, "到尾"},
    {VK_UP, Modifier::Shift, ListCommand::SelectUp, "上"},
    {VK_UP, 0, ListCommand::LineUp, "上"},
    {VK_DOWN, Modifier::Shift, ListCommand::SelectDown, "下"},
    {VK_DOWN, 0, ListCommand::LineDown, "下"},
    {VK_LEFT, 0, CVQWndMultiList::SwitchLeft, "左"},
    {VK_RIGHT, 0, CVQWndMultiList::SwitchRight, "右"},
    {'S', Modifier::Ctrl, CVQWndMultiList::Synchronise, "品种同步"},
    {'X', Modifier::Ctrl, CVQWndMultiList::EndSynchronising, "解除品种同步"},
    {VK_RIGHT, Modifier::Ctrl, CVQWndMultiList::NextDefine, "切换列表定义"},
    {VK_LEFT, Modifier::Ctrl, CVQWndMultiList::PreviousDefine, "切换列表定义"},
    {VK_RIGHT, Modifier::Alt, CVQWndMultiList::NextClass, "切换行情类型"},
    {VK_LEFT, Modifier::Alt, CVQWndMultiList::PreviousClass, "切换行情类型"},
    {VK_RIGHT, Modifier::Shift, CVQWndMultiList::NextDate, "切换行情日期"},
    {VK_LEFT, Modifier::Shift, CVQWndMultiList::PreviousDate, "切换行情日期"},
};

/// A small list's own keys that the window takes for itself: the definition is that of all its lists, and a list
/// alone would page sideways. (Its day keys a list laid out by another window leaves to that window anyway.)
constexpr UINT kWindowsListKeys[] = {PriceListCmd::PreviousHeader, PriceListCmd::NextHeader};

/// The commands that move the cursor of the active list: the wheel of a view, and the list's own keys.
constexpr UINT kListCommands[] = {chartkernel::ChartCmd::WheelUp,
                                  chartkernel::ChartCmd::WheelDown,
                                  ListCommand::LineUp,
                                  ListCommand::SelectUp,
                                  ListCommand::LineDown,
                                  ListCommand::SelectDown,
                                  ListCommand::PageUp,
                                  ListCommand::PageDown,
                                  ListCommand::Home,
                                  ListCommand::End};

// Column widths and the mode do not go through the dialog, so an edited definition keeps its own.
MULTIRANK_DEFINE ToDialog(const Define& definition)
{
    MULTIRANK_DEFINE dialog;
    dialog.name = definition.name.view();
    dialog.kind = definition.kind;
    dialog.fields = definition.fields;
    dialog.sources = definition.ids;
    dialog.orders = definition.directions;
    dialog.listKind = definition.mode;
    return dialog;
}

void FromDialog(const MULTIRANK_DEFINE& dialog, Define& definition)
{
    definition.name = dialog.name.view();
    definition.kind = dialog.kind;
    // A list whose field is unchanged keeps its direction, so -1 stays -1 even if the dialog's
    // order is 1. For a new field, or a stored direction of 0, the dialog's order is taken, and 1
    // if that is 0 too.
    for (int list = 0; list < Define::kLists; ++list) {
        // A list that the dialog gave a new field ranks it from the top.
        if (definition.fields[list] != dialog.fields[list] || definition.directions[list] == 0)
            definition.directions[list] = dialog.orders[list] != 0 ? dialog.orders[list] : 1;
        // Written after the test above, which needs the old field to see a change.
        definition.fields[list] = dialog.fields[list];
        definition.ids[list] = dialog.sources[list];
    }
}

}  // namespace

std::vector<VQMULTILIST_DEFINE> DefaultMultiLists(int mode)
{
    return {MultiItem(mode), MultiDay(mode)};
}

CVQWndMultiList::CVQWndMultiList()
{
    // This class is shown until SetChartInformation or the surrounding view supplies a
    // description.
    m_ownInfo.classType = {SystemClassId(1), SystemClassPosition(2), 3, 3, 0};
    for (const int mode : {0, 1})
        std::ranges::copy(DefaultMultiLists(mode), std::back_inserter(m_defines));
}

CVQWndMultiList::~CVQWndMultiList() = default;

void CVQWndMultiList::SetChartInformation(winInformation* info)
{
    // Null goes back to the window's own description. Lists that already exist hold copies and
    // follow only at the next ReflashLists(true).
    m_info = info ? info : &m_ownInfo;
    m_labelBar->SetLabelSet(nullptr, nullptr, m_info);
}

void CVQWndMultiList::SetFieldColors(FieldColors* colors)
{
    // Kept as a pointer, since LayoutLists hands it to lists made later; the colours must
    // therefore outlive this window's use of them.
    m_fieldColors = colors;
    for (Slot& slot : m_slots)
        if (slot.list)
            slot.list->SetPriceListSet(&slot.info, m_fieldColors);
}

void CVQWndMultiList::SetLabelDefine(VQPRICELISTLABEL_DEFINE* labels)
{
    m_labelBar->SetLabelDefine(labels);
}

void CVQWndMultiList::RegisterKeys()
{
    RegisterKeyTable(*this, kKeys, TextGroup::HotKeys);
}

int CVQWndMultiList::OnCreate()
{
    // Inside an analysis view the lists show the view's class, unless the owner lent another.
    if (auto* view = FindAncestor<ChartScreen>(); view && m_info == &m_ownInfo && view->GetScreenState().list)
        m_info = view->GetScreenState().list;
    RegisterKeys();
    RegisterSaveData(1, m_selections);
    RegisterSaveDataAddress(2, m_defines);
    RegisterSaveData(3, m_title, SaveClass::Font);
    RegisterSaveData(8, m_grid, SaveClass::Setting);
    RegisterSaveData(18, m_tradedOnly, SaveClass::Setting);
    // Reads into the members registered above, so the registrations have to come first.
    // ReloadRankTabs below in turn needs the definitions and selections that were read.
    ReadRegistSaveDataFromFrame();
    // The constructor has filled the definitions already, but the reading may leave them empty.
    if (m_defines.empty())
        for (const int mode : {0, 1})
            std::ranges::copy(DefaultMultiLists(mode), std::back_inserter(m_defines));
    m_labelBar->Create("分类标签", this);
    m_labelBar->SetLabelSet(nullptr, nullptr, m_info);
    m_tabs.SetParentWnd(this);
    m_tabs.SetRightAligned(true);
    m_tabs.onSelect = [this](int index) { SelectTab(index); };
    ReloadRankTabs();
    return 0;
}

void CVQWndMultiList::OnDestroy()
{
    // The lists hold callbacks into this window and were given addresses inside their slots, so
    // they are destroyed while both still exist.
    for (Slot& slot : m_slots)
        slot.list.reset();
}

// Definitions and tabs

const VQPriceListDateTable* CVQWndMultiList::ViewDay() const
{
    // Null when no ancestor is a PriceListHost; the callers treat that as today.
    const auto* host = FindAncestor<PriceListHost>();
    return host ? const_cast<PriceListHost*>(host)->GetSelectDateTable() : nullptr;
}

// Maps tab positions to indexes in m_defines, and the two must not be mixed up. With the four
// default definitions, mode 1 gives {2, 3}, so its tab 0 is definition 2.
std::vector<int> CVQWndMultiList::DefinesOfMode() const
{
    std::vector<int> indexes;
    for (int index = 0; index < std::ssize(m_defines); ++index)
        if (m_defines[index].mode == m_mode)
            indexes.push_back(index);
    return indexes;
}

const VQMULTILIST_DEFINE* CVQWndMultiList::Current() const
{
    return m_current >= 0 && m_current < std::ssize(m_defines) ? &m_defines[m_current] : nullptr;
}

VQMULTILIST_DEFINE* CVQWndMultiList::CurrentDefine()
{
    // The pointer leads into m_defines, so it must not be used after a definition has been added
    // or erased.
    return m_current >= 0 && m_current < std::ssize(m_defines) ? &m_defines[m_current] : nullptr;
}

// Brings mode, tabs, selection and current definition into line with the view's day and m_defines.
// The lists are not touched here: m_layoutDue leaves them to the next paint, unless the caller
// runs LayoutLists at once.
void CVQWndMultiList::ReloadRankTabs()
{
    const VQPriceListDateTable* day = ViewDay();
    m_mode = day && day->kind != DateKind::Today ? 1 : 0;
    m_tabs.DelAllItem();
    // A mode without definitions gets the defaults back, so there is at least one tab and
    // tabs[selection] below is valid.
    if (DefinesOfMode().empty())
        std::ranges::copy(DefaultMultiLists(m_mode), std::back_inserter(m_defines));
    const std::vector<int> tabs = DefinesOfMode();
    for (int position = 0; position < std::ssize(tabs); ++position)
        m_tabs.AddTabItem({.text = m_defines[tabs[position]].name.str(), .id = tabs[position]});
    // Each mode remembers its own tab, so going to a past day and back returns to the tab used
    // before. A position out of range falls back to the first tab.
    int& selection = m_selections[m_mode];
    if (selection < 0 || selection >= std::ssize(tabs))
        selection = 0;
    m_current = tabs[selection];
    m_tabs.SetCurSel(selection);
    m_layoutDue = true;
}

// Takes a position among the tabs of the present mode, not an index in m_defines; a position out
// of range is ignored. LayoutLists comes before ResetLists, because it hands the lists the new
// ranking that they then load from the first line.
void CVQWndMultiList::SelectTab(int position)
{
    const std::vector<int> tabs = DefinesOfMode();
    if (position < 0 || position >= std::ssize(tabs))
        return;
    m_selections[m_mode] = position;
    m_current = tabs[position];
    m_tabs.SetCurSel(position);
    LayoutLists();
    ResetLists();
    Invalidate();
}

void CVQWndMultiList::AddDefine(VQMULTILIST_DEFINE definition)
{
    definition.mode = m_mode;
    // Appending may move the definitions in memory, and the lists were given addresses of widths
    // inside them. The LayoutLists call below passes on the addresses anew.
    m_defines.push_back(definition);
    // The new definition is the last of its mode, so with two tabs before it the selection becomes
    // 2.
    m_selections[m_mode] = static_cast<int>(DefinesOfMode().size()) - 1;
    ReloadRankTabs();
    LayoutLists();
    ResetLists();
    Invalidate();
}

void CVQWndMultiList::DeleteCurrentDefine(bool confirmed)
{
    if (!confirmed || !Current())
        return;
    m_defines.erase(m_defines.begin() + m_current);
    // The tab to the left takes over: deleting B of A, B, C selects A. When the first tab is
    // deleted the position stays 0, which is then the next definition, or a default one if none of
    // this mode is left.
    if (m_selections[m_mode] > 0)
        --m_selections[m_mode];
    ReloadRankTabs();
    LayoutLists();
    ResetLists();
    Invalidate();
}

void CVQWndMultiList::ChangeDefines(int command)
{
    if (command == DeleteDefine) {
        if (const Define* current = Current())
            DeleteCurrentDefine(AskYesNo(this, Format(Tr("确信删除“%s”吗?(Y/N)"), current->name), Tr("删除")));
        return;
    }
    if (command == EditDefine) {
        Define* current = CurrentDefine();
        if (!current)
            return;
        // The dialog works on a copy, so cancelling it leaves the definition as it was.
        MULTIRANK_DEFINE dialog = ToDialog(*current);
        if (!EditMultiRank(this, dialog, true))
            return;
        FromDialog(dialog, *current);
        ReloadRankTabs();
        LayoutLists();
        ResetLists();
        Invalidate();
        return;
    }
    const bool multiDay = command == NewMultiDay;
    MULTIRANK_DEFINE dialog = NewMultiRank(multiDay, static_cast<int>(DefinesOfMode().size()));
    if (!EditMultiRank(this, dialog, false))
        return;
    Define definition;
    // Zero directions make FromDialog take the order of every list from the dialog, even where the
    // chosen field equals the one in the fresh definition.
    definition.directions = {};
    FromDialog(dialog, definition);
    AddDefine(definition);
}

void CVQWndMultiList::CreateRankMenu(CMenu& menu, bool full)
{
    // The tab entries are numbered by position, so OnVQProcessor can turn a command back into a
    // tab by subtracting FirstTab.
    if (full) {
        const std::vector<int> tabs = DefinesOfMode();
        for (int position = 0; position < std::min<int>(kMostTabs, tabs.size()); ++position)
            menu.Add(FirstTab + position, m_defines[tabs[position]].name.view())
                .Radio(position == m_selections[m_mode]);
        menu.AddSeparator();
    }
    menu.Add(NewMultiItem, Tr("新建多项排行"));
    menu.Add(NewMultiDay, Tr("新建多日统计排行"));
    menu.AddSeparator();
    menu.Add(EditDefine, Tr("修改排行定义(&M)")).Enable(Current() != nullptr);
    // Counts the definitions of both modes, so the last one of the present mode can be deleted
    // too; ReloadRankTabs then restores that mode's defaults.
    menu.Add(DeleteDefine, Tr("删除排行定义(&D)")).Image(StockIcon::Delete).Enable(m_defines.size() >= 2);
}

// Lists

void CVQWndMultiList::OnSize(CSize)
{
    // The area is empty until the first paint has measured it, and OnDraw then asks for the layout
    // itself.
    if (!m_listArea.IsRectEmpty())
        m_layoutDue = true;
    Invalidate();
}

void CVQWndMultiList::OnShowWindow(bool shown)
{
    for (Slot& slot : m_slots)
        if (slot.list)
            slot.list->ShowWindow(shown);
    if (shown && !m_labelBar->IsWindowVisible())
        m_labelBar->ReloadLabelTabs();
}

// Fills the list area from the left with the lists of the current definition, making missing ones
// and updating the rest. A list that would begin at or past the right edge is dropped, and
// m_laidOut counts those kept. With an area from 0 to 500 and widths of 200, lists begin at 0, 200
// and 400; the fourth would begin at 600 and goes, so m_laidOut is 3 and the third runs over the
// edge.
void CVQWndMultiList::LayoutLists()
{
    // Cleared before the early return as well; OnDraw sets it again once the list area changes.
    m_layoutDue = false;
    m_labelBar->ReloadLabelTabs();
    Define* definition = CurrentDefine();
    if (!definition || m_listArea.IsRectEmpty())
        return;
    const VQPriceListDateTable* viewDay = ViewDay();
    VQPriceListDateTable carried = viewDay ? *viewDay : VQPriceListDateTable{};
    int x = m_listArea.left;
    m_laidOut = 0;
    for (int slot = 0; slot < Define::kLists; ++slot) {
        Slot& each = m_slots[slot];
        if (x >= m_listArea.right) {
            each.list.reset();
            continue;
        }
        const bool multiDay = definition->kind == Define::MultiDay;
        // All lists of a multi-day ranking share the field, direction and id of entry 0 and differ
        // by day; their widths remain their own.
        const int ranked = multiDay ? 0 : slot;
        // A stored direction of 0 counts as 1 here.
        each.order = {.mode = ListOrder::Ranked,
                      .direction = static_cast<std::int8_t>(definition->directions[ranked] < 0 ? -1 : 1),
                      .field = definition->fields[ranked],
                      .fieldId = definition->ids[ranked]};
        // Each further list of a multi-day ranking shows the period after the one before it, on past days.
        const VQPriceListDateTable* day = viewDay;
        if (multiDay && viewDay && viewDay->kind != DateKind::Today && slot > 0) {
            CarryOn(carried);
            // Copied into the slot because the list is given its address, while `carried` changes
            // at the next step and ends with this function.
            each.day = carried;
            day = &each.day;
        }
        if (!each.list) {
            // Every list has a description of its own, because the ranking orders in it differ
            // from list to list.
            each.info = *m_info;
            each.list = MakeWnd<CVQWndPriceList>();
            // The callbacks stay with the list through later layouts. They hold the slot number
            // and look up the current definition when called, since another tab may have replaced
            // `definition` by then. A ranking that the user changes in a list is written back into
            // the definition this way.
            each.list->SetToMultiFlag(ListMode::MultiList,
                                      {.clicked = [this, slot] { OnChangedSelList(slot); },
                                       .cursorSecurityChanged = [this, slot] { OnListCursorMoved(slot); },
                                       .rankingChanged =
                                           [this, slot] {
                                               if (Define* current = CurrentDefine()) {
                                                   const ListOrder& order = m_slots[slot].order;
                                                   current->fields[slot] = order.field;
                                                   current->directions[slot] = order.direction;
                                                   current->ids[slot] = order.fieldId;
                                               }
                                           },
                                       .fillMenu = [this](CMenu& menu) { CreateRankMenu(menu, false); },
                                       .tip = [this](const stock_hq& quote) { return GetStockOrderTip(quote); }});
            each.list->SetHotColWidth(&definition->hotWidths[slot]);
            each.list->CVQWnd::Create("行情列表", this);
            for (const UINT command : kWindowsListKeys)
                each.list->UnregisterAccelerator(command);
            each.list->SetPriceListSet(&each.info, m_fieldColors);
        } else {
            // An existing list may have been laid out for another definition, so it needs the
            // address of this one's width.
            each.list->SetHotColWidth(&definition->hotWidths[slot]);
        }
        // Only a multi-day ranking gives its lists a day here; the others pass null.
        each.list->SetMultiHotType(&each.order, m_tradedOnly != 0, multiDay ? day : nullptr);
        // The framework's tick refreshes each shown list once, as any of its windows; they renew on different ticks.
        each.list->SetRenewalPlace(slot);
        each.list->SetListActive(slot == m_active);
        each.list->SetStockHQ(&each.quote);
        const int width = std::max(1, definition->widths[slot]);
        PlaceList(slot, x, width);
        x += width;
        m_laidOut = slot + 1;
    }
    // The active list may be among those just dropped, and then the first takes its place.
    if (m_active >= m_laidOut)
        m_active = 0;
}

void CVQWndMultiList::PlaceList(int slot, int x, int width)
{
    CVQWndPriceList& list = *m_slots[slot].list;
    // One pixel of the width stays free for the split line. A list at 0 with width 200 ends at
    // 199, where OnDraw draws the line.
    const CRect rect{x, m_listArea.top, x + width - 1, m_listArea.bottom};
    if (rect != list.GetRectInParent()) {
        list.MoveWindow(rect);
        list.Invalidate();
    }
    if (!list.IsWindowVisible() && IsWindowVisible())
        list.ShowWindow();
}

void CVQWndMultiList::ResetLists()
{
    for (Slot& slot : m_slots) {
        if (!slot.list)
            continue;
        slot.list->SetFirstLine(0);
        slot.list->Reload();
    }
}

void CVQWndMultiList::ReflashLists(bool reload)
{
    // First the layout, so that lists made or dropped by it are taken into account below. Without
    // `reload` the lists are only painted again.
    LayoutLists();
    for (Slot& slot : m_slots) {
        if (!slot.list)
            continue;
        if (reload) {
            // Each list keeps its own ranking, and takes all else of the shown class.
            const auto orders = slot.info.orders;
            slot.info = *m_info;
            slot.info.orders = orders;
            slot.list->SetFirstLine(0);
            slot.list->Reload();
        }
        slot.list->Invalidate();
    }
}

void CVQWndMultiList::SearchStock(std::string_view code, std::string_view market)
{
    for (Slot& slot : m_slots)
        if (slot.list)
            slot.list->SearchStock(code, market, true);
}

// The active list and synchronisation

void CVQWndMultiList::OnChangedSelList(int slot)
{
    // A slot past m_laidOut has no list on the screen and cannot become active.
    if (slot < 0 || slot >= m_laidOut || !m_slots[slot].list)
        return;
    const int before = std::exchange(m_active, slot);
    // A click in the list that is already active changes no marks; only a real change goes on to
    // synchronise the others.
    if (before == slot)
        return;
    if (m_slots[before].list)
        m_slots[before].list->SetListActive(false);
    m_slots[slot].list->SetListActive(true);
    SynchroniseLists(SynchroniseChosen);
}

void CVQWndMultiList::OnListCursorMoved(int slot)
{
    // The lists keep records of their own, so the view hears from the active one which security the user is on.
    const stock_hq* quote = slot == m_active ? m_slots[slot].list->CursorQuote() : nullptr;
    auto* host = FindAncestor<PriceListHost>();
    if (!quote || !host)
        return;
    // The last security told is remembered across all lists, so the host hears of each only when
    // it differs from the one before.
    if (std::exchange(m_cursorTold, quote->position) != quote->position)
        host->OnListCursorChanged(*quote);
}

// Replaces the marks of the other lists with those of the active one. Synchronise also moves their
// cursors to the active cursor's security and puts that in front of the marks if it is missing.
// With marks A, B and the cursor on C, the others get C, A, B; by SynchroniseChosen they get A, B
// and keep their cursors.
void CVQWndMultiList::SynchroniseLists(UINT command)
{
    CVQWndPriceList* active = List(m_active);
    if (!active)
        return;
    // Lets EndSynchronising know that there are marks to clear. Changing the active list by a
    // click comes through here as well.
    m_synchronising = true;
    const std::vector<StockPosition> marked = active->GetMarkedStocks();
    const stock_hq* cursor = active->CursorQuote();
    for (int slot = 0; slot < m_laidOut; ++slot) {
        CVQWndPriceList* list = List(slot);
        if (!list || slot == m_active)
            continue;
        if (command == Synchronise && cursor)
            list->SearchStock(cursor->code.view(), cursor->market.view(), true);
        std::vector<StockPosition> marks = marked;
        if (command == Synchronise && cursor && std::ranges::find(marks, cursor->position) == marks.end())
            marks.insert(marks.begin(), cursor->position);
        list->SetMarkedStocks(std::move(marks));
    }
}

void CVQWndMultiList::SwitchActive(bool forward)
{
    CVQWndPriceList* old = List(m_active);
    if (!old || m_laidOut == 0)
        return;
    const int offset = std::max(0, old->GetCursorLine() - old->GetFirstLine());
    old->SetListActive(false);
    // Goes round in a ring: with three lists, one step back from list 0 is (0 + 3 - 1) % 3 = 2.
    m_active = forward ? (m_active + 1) % m_laidOut : (m_active + m_laidOut - 1) % m_laidOut;
    if (CVQWndPriceList* list = List(m_active)) {
        list->SetMarkedStocks({});
        list->SetListActive(true);
        list->SetCursorLine(std::min(list->GetFirstLine() + offset, list->GetLineCount() - 1));
        // A cursor already on that line moves nothing, and the view must still hear of the security it is on.
        OnListCursorMoved(m_active);
    }
}

std::string CVQWndMultiList::GetStockOrderTip(const stock_hq& quote)
{
    std::string tip = Format("%s %s\n", quote.code, quote.name);
    for (Slot& slot : m_slots) {
        if (!slot.list)
            continue;
        // The place counts from 0 and is shown from 1. Lists that do not find the security add no
        // line.
        if (const auto found = slot.list->GetStockOrderInfo(quote.code.view(), quote.market.view()))
            tip += Format("\n%10s: %4d名 %s", GetHotName(slot.order), found->first + 1, found->second);
    }
    return tip;
}

// Classes

void CVQWndMultiList::ChooseClass(const VQTradeData_StockClassType& classType)
{
    // Written through m_info, which may belong to the view or owner, so they see the new class
    // too. The lists get it as a copy in ReflashLists(true).
    m_info->classType = classType;
    m_labelBar->ReloadLabelTabs();
    Invalidate();
    ReflashLists(true);
}

void CVQWndMultiList::StepClass(bool forward)
{
    m_labelBar->StepLabel(forward);
    Invalidate();
    ReflashLists(true);
}

// Painting

void CVQWndMultiList::OnDraw(CDC& dc)
{
    // Painting also measures the window. The title is cut from the top, the label bar from the
    // bottom and the day labels, if shown, from below the title; what remains is the list area
    // that the layout and the split handling rely on.
    const CRect client = GetClientRect();
    CDC title = dc;
    title.SelectObject(m_title.font.Font());
    CRect rest = client;
    m_titleRect = rest.CutTop(title.TextHeight() + 5);
    CVQDraw::draw_GradientFillWE(dc, m_titleRect, m_title.back1, m_title.back2);
    const int width =
        title.TextOut(m_titleRect.left + 2, m_titleRect.top + 2, BuildClassTitle(m_info->classType), m_title.text);
    // Kept for OnLButtonDblClk, where a double click on the class title opens the choice of class.
    m_titleText = {m_titleRect.left, m_titleRect.top, m_titleRect.left + width + 8, m_titleRect.bottom};
    const int tabHeight = m_tabs.GetTabHeight();
    m_tabs.SetTabPos(
        {m_titleText.right + 8, m_titleRect.bottom - tabHeight - 2, m_titleRect.right, m_titleRect.bottom - 1});
    m_tabs.OnDraw(dc);

    const CRect bar = rest.CutBottom(m_labelBar->GetBarHeight());
    if (bar != m_labelBar->GetRectInParent())
        m_labelBar->MoveWindow(bar);
    if (!m_labelBar->IsWindowVisible())
        m_labelBar->ShowWindow();
    const VQPriceListDateTable* day = ViewDay();
    // The view's day may have passed between today and the past since the tabs were built. They
    // are already drawn at this point, but ReloadRankTabs sets m_layoutDue, so the Invalidate
    // below brings a paint with the new ones.
    if ((day && day->kind != DateKind::Today ? 1 : 0) != m_mode)
        ReloadRankTabs();

    // Over a past day the view's day labels stand below the title, where a click chooses another day.
    auto* host = FindAncestor<PriceListHost>();
    // Emptied at every paint, so that OnDateLabelMouse finds no labels when the host shows none.
    m_dateLabels = {};
    if (host && host->ShowsDateLabels()) {
        dc.FillSolidRect(rest.CutTop(kDateLabelGap), m_title.back1);
        m_dateLabels = rest.CutTop(kDateLabelHeight);
        host->DrawDateLabels(*this, dc, m_dateLabels);
    }
    dc.FillSolidRect(rest, m_title.back1);
    dc.Line({rest.left, rest.top - 1}, {rest.right, rest.top - 1}, {m_title.border});
    if (const Define* definition = Current()) {
        int x = rest.left;
        for (const int each : definition->widths) {
            x += each;
            dc.Line({x - 1, rest.top}, {x - 1, rest.bottom}, {m_title.border});
        }
    }
    // This starts the first layout, and a new one whenever the title, bar or labels leave a
    // different area.
    if (rest != m_listArea) {
        m_listArea = rest;
        m_layoutDue = true;
    }
    // LayoutLists clears the flag, so the Invalidate leads to one more paint and not to an endless
    // round.
    if (m_layoutDue) {
        LayoutLists();
        Invalidate();
    }
    // When printing, the label bar and the visible lists are drawn into the same context at their
    // places in this window, which the layout above has settled.
    if (IsVQPrinting()) {
        m_labelBar->Print(dc, bar.TopLeft());
        for (Slot& slot : m_slots)
            if (slot.list && slot.list->IsWindowVisible())
                slot.list->Print(dc, slot.list->GetRectInParent().TopLeft());
    }
}

// Mouse

int CVQWndMultiList::SplitX(int slot) const
{
    const Define* definition = Current();
    if (!definition || slot < 0 || slot >= Define::kLists)
        return -1;
    // Adds up the widths through `slot`, giving the x just past that list. From left 0 with widths
    // 200 and 150, split 1 is 350 and its line stands at 349.
    int x = m_listArea.left;
    for (int each = 0; each <= slot; ++each)
        x += definition->widths[each];
    return x;
}

int CVQWndMultiList::SplitAt(CPoint point) const
{
    if (point.y < m_listArea.top)
        return -1;
    // One pixel to either side of the line counts as well, so a line at 349 is caught from 348 to
    // 350.
    for (int slot = 0; slot < Define::kLists; ++slot)
        if (std::abs(point.x - (SplitX(slot) - 1)) <= 1)
            return slot;
    return -1;
}

bool CVQWndMultiList::OnDateLabelMouse(UINT message, UINT flags, CPoint point)
{
    auto* host = FindAncestor<PriceListHost>();
    if (!host || !m_dateLabels.PtInRect(point))
        return false;
    const VQPriceListDateTable* before = host->GetSelectDateTable();
    // Copied by value, because the host may change the very record that `before` points to, and
    // then no difference would show.
    const VQPriceListDateTable shown = before ? *before : VQPriceListDateTable{};
    host->OnDateLabelMouse(message, flags, point);
    const VQPriceListDateTable* after = host->GetSelectDateTable();
    // Moving the mouse over the labels never causes a new layout. The result is true for any point
    // on the labels, changed day or not, so the caller does nothing more with the event.
    if (message != WM_MOUSEMOVE && after &&
        (after->kind != shown.kind || after->date != shown.date || after->endDate != shown.endDate)) {
        ReloadRankTabs();
        LayoutLists();
        Invalidate();
    }
    return true;
}

void CVQWndMultiList::OnMouseMove(UINT flags, CPoint point)
{
    // During a drag the labels do not get the move, so a split can be pulled across them.
    if (!m_dragging && OnDateLabelMouse(WM_MOUSEMOVE, flags, point))
        return;
    if (m_dragging && (flags & MK_LBUTTON)) {
        if (Define* definition = CurrentDefine()) {
            // The list's left edge stays fixed and its width follows the pointer: with the edge at
            // 200 and the pointer at 350 it becomes 150. The lists to its right move along, as
            // their places are sums of the widths.
            const int left = SplitX(m_split) - definition->widths[m_split];
            definition->widths[m_split] = std::max(Define::kMinimumWidth, point.x - left);
            SetDocumentModify();
            LayoutLists();
            Invalidate();
        }
        return;
    }
    m_split = SplitAt(point);
    SetVQCursor(m_split >= 0 ? Cursor::SplitColumns : Cursor::Arrow);
    m_tabs.OnMouseMove(flags, point);
}

void CVQWndMultiList::OnLButtonDown(UINT flags, CPoint point)
{
    if (OnDateLabelMouse(WM_LBUTTONDOWN, flags, point))
        return;
    if (const int split = SplitAt(point); split >= 0) {
        m_split = split;
        m_dragging = true;
        // With the mouse captured, the drag goes on when the pointer leaves the window or passes
        // over a list.
        SetCapture();
        return;
    }
    if (point.y < m_titleRect.bottom) {
        const int tab = m_tabs.HitTest(point);
        // A press on the tab already chosen, or beside the tabs, goes to the tab strip itself.
        if (tab >= 0 && tab != m_selections[m_mode])
            SelectTab(tab);
        else
            m_tabs.OnLButtonDown(point);
    }
}

void CVQWndMultiList::OnLButtonUp(UINT, CPoint)
{
    // The capture is released only if a drag had taken it.
    if (std::exchange(m_dragging, false))
        ReleaseCapture();
}

void CVQWndMultiList::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (OnDateLabelMouse(WM_LBUTTONDBLCLK, flags, point))
        return;
    if (const int split = SplitAt(point); split >= 0) {
        // A split whose list is not laid out has no columns to measure.
        if (Define* definition = CurrentDefine(); definition && List(split)) {
            const VQPRICELIST_FIELDDEF& header = List(split)->Header();
            int needed = 0;
            for (int column = 0; column < header.count; ++column)
                needed += header.columns[column].pixelWidth;
            // Fits the list to its columns: widths of 60, 80 and 50 need 190, plus 1 for the split
            // line.
            definition->widths[split] = std::max(Define::kMinimumWidth, needed + 1);
            SetDocumentModify();
            LayoutLists();
            Invalidate();
        }
        return;
    }
    if (m_titleText.PtInRect(point)) {
        if (const auto chosen = quotes::SelectClassTypeDialog(&m_info->classType, Tr("选择类型"), 0))
            ChooseClass(*chosen);
    } else if (point.y < m_titleRect.bottom && m_tabs.HitTest(point) >= 0) {
        ChangeDefines(EditDefine);
    }
}

void CVQWndMultiList::OnRButtonUp(UINT flags, CPoint point)
{
    if (OnDateLabelMouse(WM_RBUTTONUP, flags, point))
        return;
    if (point.y >= m_titleRect.bottom)
        return;
    // Acts as a left press first, so that the tab under the pointer is the current one when the
    // menu's edit or delete command runs. No drag can begin here, as the splits lie below the
    // title.
    OnLButtonDown(flags, point);
    if (m_tabs.HitTest(point) >= 0) {
        CMenu menu;
        CreateRankMenu(menu, false);
        menu.TrackPopupMenu(ClientToScreen(point), *this);
    }
}

// Commands

bool CVQWndMultiList::OnVQProcessor(UINT command, CommandValue argument)
{
    // Cursor commands go to the active list before anything else. Then come the window's own
    // commands, and what is left is offered to the label bar and last to the active list, whose
    // answer is returned.
    if (std::ranges::find(kListCommands, command) != std::end(kListCommands)) {
        if (CVQWndPriceList* list = List(m_active))
            return list->OnVQProcessor(command, argument);
        return true;
    }
    if (command >= FirstTab && command < FirstTab + kMostTabs) {
        SelectTab(static_cast<int>(command - FirstTab));
        return true;
    }
    switch (command) {
    case SwitchLeft:
    case SwitchRight: SwitchActive(command == SwitchRight); return true;
    case PreviousClass:
    case NextClass: StepClass(command == NextClass); return true;
    case PreviousDate:
    case NextDate:
        // The host changes the day; only if it reports success are the tabs and lists brought into
        // line with it.
        if (auto* host = FindAncestor<PriceListHost>(); host && host->SetQuotationDate(command)) {
            ReloadRankTabs();
            LayoutLists();
            Invalidate();
        }
        return true;
    case NextDefine:
    case PreviousDefine:
        if (const int count = static_cast<int>(DefinesOfMode().size()); count >= 2)
            SelectTab((m_selections[m_mode] + (command == NextDefine ? 1 : count - 1)) % count);
        return true;
    case Synchronise:
    case SynchroniseChosen: SynchroniseLists(command); return true;
    case EndSynchronising:
        // Without a synchronisation before it, the command leaves the marks that the user set
        // alone.
        if (std::exchange(m_synchronising, false))
            for (Slot& slot : m_slots)
                if (slot.list)
                    slot.list->SetMarkedStocks({});
        return true;
    case ContextMenu:
        if (CVQWndPriceList* list = List(m_active))
            return list->OnVQProcessor(command, 0);
        return true;
    case TradedOnly:
        // LayoutLists passes the new state to every list, so it has to run before ResetLists loads
        // them again.
        m_tradedOnly = !m_tradedOnly;
        ReloadRankTabs();
        LayoutLists();
        ResetLists();
        Invalidate();
        return true;
    case Properties:
    case ListProperties: ActivePropertyPage(); return true;
    case NewMultiItem:
    case NewMultiDay:
    case EditDefine:
    case DeleteDefine: ChangeDefines(command); return true;
    case ClassChosen:
        if (const auto* chosen = argument.As<const VQTradeData_StockClassType*>())
            ChooseClass(*chosen);
        return true;
    case LabelChosen:
        // The label bar has written its class into the description already.
        m_labelBar->ReloadLabelTabs();
        Invalidate();
        ReflashLists(true);
        return true;
    case quotes::FEED_NOTICE_PARTIAL:
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_NOT_FOUND:
        // Each list keeps quotes of its own, so feed notices go to all of them and not just to the
        // active one.
        for (Slot& slot : m_slots)
            if (slot.list)
                slot.list->OnVQProcessor(command, argument);
        return true;
    }
    // A command that the bar handles may have changed the class, so the lists take the description
    // again and reload.
    if (m_labelBar->OnVQProcessor(command, argument)) {
        ReflashLists(true);
        return true;
    }
    CVQWndPriceList* list = List(m_active);
    return list && list->OnVQProcessor(command, argument);
}

// The dock view

int CVQMultiListView::OnCreate()
{
    // A result of -1 reports that the window could not be created.
    return m_window.CreateDocked("超级排行", *this, 0) ? 0 : -1;
}

}  // namespace tt::charts
