/*
 * Fills and places a small popup list with the items of one chart mark, colours its lines by item
 * type, and routes its mouse, key and menu input. ShowItems is the entry: it stores the items,
 * their security and the chart context, which the later commands read back. Most input ends in
 * OnVQProcessor: double clicks and the opening key post Browse there, and the menu sends its
 * commands to it. Moving the cursor takes a shorter way, straight to the browse view. The switches
 * write into the module's shared settings, so a change made here holds wherever those settings are
 * read.
 */
#include "info/infocenter/CursorList.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/BrowseView.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/SeeMine.h"
#include "info/infocenter/diary/DiaryFrame.h"
#include "info/infocenter/diary/DiaryIndex.h"

namespace tt::info {

namespace {

// Place counts half the title width, so the window is 64 + 42 + 250 = 356 wide and a long title
// runs past its edge.
constexpr int kDateWidth = 64, kTimeWidth = 42, kTitleWidth = 500;
// Caps both the items kept and the height of a list that is not compact.
constexpr int kMostLines = 30;

/// The colours of a line by the kind of its item: text, and the two backgrounds.
struct TypeColors {
    std::int16_t type;
    COLORREF text;
};
// A COLORREF reads 0x00BBGGRR, so these are yellow, cyan and magenta. A type that is missing here
// takes kOtherText on kOtherBack, black on pale yellow.
constexpr TypeColors kTypeColors[] = {
    {kExRightsItemType, 0x00FFFF},
    {kLinkItemType, 0xFFFF05},
    {kDiaryItemType, 0xFF00FF},
};
constexpr COLORREF kOtherText = 0x000000, kOtherBack = 0x87FFFF;
constexpr COLORREF kCursorText = 0xFFFFFF, kCursorBack1 = 0xFF0000, kCursorBack2 = 0xF00F0F;

/// The three chart-mark switches of the menu, by the chart.
constexpr ChartMark kMarkSwitches[2][3] = {
    {IntradayNotices, IntradayOtherInfo, IntradayDiary},
    {KLineNotices, KLineOtherInfo, KLineDiary},
};
// Indexed like kMarkSwitches, chart first and switch second; the two tables must keep the same
// order, or a menu entry would toggle another switch than it names.
constexpr std::string_view kMarkTexts[2][3] = {
    {"走势图上链接公告信息", "走线图上链接第三方资讯", "走势图上链接股海日志"},
    {"Ｋ线图上链接公告信息", "Ｋ线图上链接第三方资讯", "Ｋ线图上链接股海日志"},
};

// Returns a reference, so a toggle through it changes the module's own settings and no copy.
InfoSettings& Settings()
{
    return CVQInfoCenterResource::Instance().Settings();
}

}  // namespace

int CVQKrvNowCursor_MineList::OnCreate()
{
    if (CVQSelectList::OnCreate() != 0)
        return -1;
    // Taken once, at creation; WhenText compares the items' dates with this day.
    m_today = Clock::Today();
    // The date column's hidden flag is worked out here, from the context given to the constructor;
    // the time column calls WhenText for its text.
    SetHeadDef<InfoItem>({
        {"日期", kDateWidth, &InfoItem::date, {.format = ListFormat::Date, .hidden = m_context == Context::TodayList}},
        {"时间", kTimeWidth, [this](const InfoItem& item) { return WhenText(item); }},
        {"标题", kTitleWidth, [](const InfoItem& item) { return item.title.view(); }},
    });
    SetScroll(ScrollMode::Auto, ScrollMode::Never);
    // The browse view, while it is shown, follows the line that the user moves to.
    onSelect = [this](int line) {
        // Ex-rights items are passed over, so the browse view keeps what it showed before.
        if (const InfoItem* item = GetItemData<InfoItem>(line); item && item->typeCode != kExRightsItemType)
            ShowInBrowseView(*item, m_security);
    };
    // A double click, or the key of the key mode, brings the browse view up with the line's item.
    onActivate = [this](int) { PostCommand(Browse, kBringUpBrowseView); };
    return 0;
}

// In the today list an item dated after m_today shows its day without the century: 20250314 %
// 1000000 gives "250314". Otherwise the time, an hhmmss number, loses its seconds: 93015 gives
// 93015 / 10000 = 9 and 93015 / 100 % 100 = 30, so "09:30".
std::string CVQKrvNowCursor_MineList::WhenText(const InfoItem& item) const
{
    if (m_context == Context::TodayList && item.date > m_today)
        return Format("%06d", item.date % 1000000);
    return Format("%02d:%02d", item.time / 10000, item.time / 100 % 100);
}

void CVQKrvNowCursor_MineList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD&, int record, ListCell& cell)
{
    // A record without an item leaves the cell as it came.
    const InfoItem* item = GetRecordData<InfoItem>(record);
    if (!item)
        return;
    // The cursor line reads white on blue, whatever its item.
    if (cell.isCursor || cell.line == GetCursorLine()) {
        cell.textColor = kCursorText;
        cell.back1 = kCursorBack1;
        cell.back2 = kCursorBack2;
        return;
    }
    // The unary plus makes a plain int of typeCode, so find takes a temporary instead of a
    // reference to the member.
    const auto typed = std::ranges::find(kTypeColors, +item->typeCode, &TypeColors::type);
    cell.textColor = typed == std::end(kTypeColors) ? kOtherText : typed->text;
    cell.back1 = typed == std::end(kTypeColors) ? kOtherBack : COLOR_BTNSHADOW;
    cell.back2 = typed == std::end(kTypeColors) ? kOtherBack : COLOR_BTNFACE;
}

// An empty vector hides the list whatever `showing` says. With Hidden the list is still filled and
// placed, so it is ready when it is shown later. The window is placed before it is shown, so it
// does not appear at its old position first.
void CVQKrvNowCursor_MineList::ShowItems(std::vector<InfoItem> items, const NewsSecurity& security, Context context,
                                         CPoint screenPoint, Showing showing)
{
    m_context = context;
    m_security = security;
    m_shown = std::move(items);
    // Keeps the first 30 items and drops the rest: of 45, the last 15 go.
    if (m_shown.size() > static_cast<std::size_t>(kMostLines))
        m_shown.resize(kMostLines);
    SetListDataPointer(m_shown);
    SetCursorLine(0);
    Place(screenPoint);
    ShowWindow(!m_shown.empty() && showing != Showing::Hidden);
    if (!m_shown.empty() && showing == Showing::Focused)
        SetFocus();
}

// Sizes the list to its lines and fits it into the parent's client area. Without a parent or items
// the window stays where it is.
void CVQKrvNowCursor_MineList::Place(CPoint screenPoint)
{
    const CWnd* parent = GetParent();
    if (!parent || m_shown.empty())
        return;
    // Twelve items give 5 lines when compact and 12 otherwise.
    const int lines =
        std::min<int>(static_cast<int>(m_shown.size()), Settings().compactMarks != 0 ? kCompactLines : kMostLines);
    const int width = kDateWidth + kTimeWidth + kTitleWidth / 2;
    const int height = GetHeightForLines(lines, width);
    // The window is moved in the parent's client coordinates, so the screen point is converted
    // first.
    const CPoint at = parent->ScreenToClient(screenPoint);
    const CRect room = parent->GetClientRect();
    // With room.bottom 600, a point at 500 and a height of 120, 620 does not fit, so the list goes
    // above the point, to 380. When there is too little room above as well, it starts at 0.
    const int top = at.y + height < room.bottom ? at.y : std::max(0, at.y - height);
    // The inner max keeps the upper bound from falling below 0 in a parent narrower than the list;
    // std::clamp needs its bounds in order. In a parent 800 wide the left edge stops at 800 - 356
    // = 444.
    const int left = std::clamp(at.x - 10, 0, std::max(0, room.right - width));
    MoveWindow({left, top, left + width, top + height});
}

// The link view gets the item with the security of the last ShowItems. If the activated view is
// not of the expected class, the cast gives null and nothing opens.
void CVQKrvNowCursor_MineList::Open(const InfoItem& item)
{
    if (item.typeCode == kExRightsItemType)
        return;
    if (item.typeCode == kDiaryItemType) {
        if (auto* diary = dynamic_cast<CVQSupWnd_HisLog*>(ActiveVQView(kDiaryViewId)))
            diary->ShowEntry(item.filePath.view());
        return;
    }
    if (auto* view = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kInfoLinkViewId)))
        view->OpenItem(m_security.market.view(), m_security.code.view(), m_security.name.view(), item);
}

bool CVQKrvNowCursor_MineList::OnVQProcessor(UINT command, CommandValue argument)
{
    InfoSettings& settings = Settings();
    // Any value but 0 counts as on and becomes 0, so the result is 0 or 1.
    const auto toggle = [](std::int32_t& value) { value = value != 0 ? 0 : 1; };
    switch (command) {
    case ToggleExRights: toggle(settings.showExRights); return true;
    case ToggleCompact:
        toggle(settings.compactMarks);
        // Place puts the list 10 left of its point, so the 10 added here cancels that and a
        // visible list keeps its left edge while its height changes.
        if (IsWindowVisible())
            Place(ClientToScreen(GetClientRect().TopLeft()) + CPoint(10, 0));
        return true;
    case FirstMarkSwitch:
    case FirstMarkSwitch + 1:
    case FirstMarkSwitch + 2:
        // The context picks the row, and TodayList (2) has none in the table, so it must be kept
        // out. For the K-line chart command 17451 gives row 1, column 1: KLineOtherInfo.
        if (m_context != Context::TodayList)
            toggle(settings.chartMarks[kMarkSwitches[static_cast<int>(m_context)][command - FirstMarkSwitch]]);
        return true;
    case OpenLinkView:
        if (const InfoItem* item = GetSelectedData<InfoItem>())
            Open(*item);
        return true;
    case EnterOpens:
    // Depends on the two commands being consecutive: EnterOpens stores 0, CtrlEnterOpens 1.
    case CtrlEnterOpens: settings.keyMode = static_cast<int>(command - EnterOpens); return true;
    case ToggleKLineHover: toggle(settings.kLineHover); return true;
    case ToggleIntradayHover: toggle(settings.intradayHover); return true;
    case Browse:
        // From the menu, a double click or the key the browse view comes up; as the cursor moves it only follows
        // while it is shown.
        if (const InfoItem* item = GetSelectedData<InfoItem>(); item && item->typeCode != kExRightsItemType) {
            // The view is activated first, so that it is up when the item reaches it.
            if (argument.Int() == kBringUpBrowseView)
                ActiveVQView(kBrowseViewId);
            ShowInBrowseView(*item, m_security);
        }
        return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

void CVQKrvNowCursor_MineList::OnLButtonUp(UINT flags, CPoint point)
{
    CVQSelectList::OnLButtonUp(flags, point);
    // A list of one item has nothing to choose: a click browses it.
    if (m_shown.size() == 1)
        PostCommand(Browse, kBringUpBrowseView);
}

bool CVQKrvNowCursor_MineList::PreTranslateMessage(MSG& message)
{
    // The chart lists share one key that opens an item: Enter, or Ctrl+Enter, which the chart leaves alone.
    if (message.IsKeyDown(VK_RETURN)) {
        // True when Ctrl's state matches the mode: down in mode 1, up in mode 0. The other
        // combination opens nothing, but is consumed as well.
        if (IsCtrlDown() == (Settings().keyMode == 1))
            PostCommand(Browse, kBringUpBrowseView);
        return true;
    }
    // In the today list Escape is left to the base class.
    if (message.IsKeyDown(VK_ESCAPE) && m_context != Context::TodayList) {
        ShowWindow(false);
        return true;
    }
    return CVQSelectList::PreTranslateMessage(message);
}

// With nothing selected the item is null and the entries stay enabled; their commands check the
// selection again and then do nothing.
void CVQKrvNowCursor_MineList::AddOpenItems(CMenu& menu) const
{
    const InfoItem* item = GetSelectedData<InfoItem>();
    const bool exRights = item && item->typeCode == kExRightsItemType;
    menu.Add(Browse, "信息同步浏览(&T)").Enable(!exRights);
    menu.AddSeparator();
    const int keyMode = Settings().keyMode;
    menu.Add(EnterOpens, "用[回车]键浏览链接信息").Radio(keyMode == 0);
    menu.Add(CtrlEnterOpens, "用[Ctrl+回车]键浏览链接信息").Radio(keyMode == 1);
    menu.AddSeparator();
    // An ex-rights event has nothing to open: its entry only names it.
    const std::string_view open = exRights                                   ? "澄岚除权资料"
                                  : item && item->typeCode == kDiaryItemType ? "打开股海日志窗口(&I)"
                                                                             : "打开信息链接窗口(&I)";
    menu.Add(OpenLinkView, open).Enable(!exRights);
}

void CVQKrvNowCursor_MineList::OnContextMenu(CPoint screenPoint)
{
    const InfoSettings& settings = Settings();
    const int chart = m_context == Context::KLine ? 1 : 0;
    CMenu menu;
    AddOpenItems(menu);
    menu.AddSeparator();
    if (m_context == Context::KLine) {
        menu.Add(ToggleExRights, "显示除权资料(&Q)").Check(settings.showExRights != 0);
        menu.AddSeparator();
    }
    // The command is FirstMarkSwitch plus the column, which OnVQProcessor subtracts again to find
    // the switch.
    for (int mark = 0; mark < 3; ++mark)
        menu.Add(FirstMarkSwitch + mark, kMarkTexts[chart][mark])
            .Check(settings.chartMarks[kMarkSwitches[chart][mark]] == 1);
    menu.AddSeparator();
    if (m_context == Context::KLine) {
        // The entry words the setting the other way round: it is checked while compactMarks is 0.
        menu.Add(ToggleCompact, "自动展开多条信息").Check(settings.compactMarks == 0);
        menu.Add(ToggleKLineHover, "移到图标上才显示").Check(settings.kLineHover != 0);
    } else {
        menu.Add(ToggleIntradayHover, "移到图标上才显示").Check(settings.intradayHover != 0);
    }
    menu.TrackPopupMenu(screenPoint, *this);
}

}  // namespace tt::info
