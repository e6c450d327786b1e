/*
 * Receives the system alarms that a server sends, keeps them in two separate sets, the mainland's
 * as 0 and Hong Kong's as 1, and shows them in a list and a small bar. A feed command reaches the
 * view, which copies its block into the store; the store merges the kinds with the user's choices,
 * or sorts the alarms and filters out the hidden ones. The view then hands the shown alarms to the
 * list and the last two to the bar. A set refuses alarms until its kinds have come. After each
 * rebuild of the shown alarms the view has to show the set again, or list and bar stay behind the
 * store.
 */
#include "quotes/hub/alarms/ServerAlarmList.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/alarms/AlarmBar.h"
#include "quotes/hub/alarms/AlarmIcons.h"
#include "quotes/hub/alarms/AlarmRecords.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"

#include <algorithm>
#include <cstring>

namespace tt::quotes::alarms {
namespace {

namespace Code = feed::ServerAlarm;

enum Column { kTime, kName, kPrice, kText };
enum ListCommand : UINT { kCopy = 32695, kProperties = 33600 };
// The numbers identify the blocks in the saved file: a renumbered block would no longer find the
// settings stored under its old number.
enum SavedBlock : int {
    kMainlandKindsBlock = 1,
    kColumnWidthsBlock = 2,
    kColumnFlagsBlock = 3,
    kHongKongKindsBlock = 4,
    kFontsBlock = 10,
    kColorsBlock = 11,
    kLayoutBlock = 12,
    kScrollColorsBlock = 15,
    kBellFrequencyBlock = 20,
    kBellLengthBlock = 21
};
constexpr std::size_t kMostKinds = 128;

// A COLORREF holds blue in its high byte and red in its low one, so 0x0000FF is red and 0xFFFF00
// is cyan.
constexpr COLORREF kCyan = 0xFFFF00, kYellow = 0x00FFFF, kRed = 0x0000FF, kGreen = 0x00FF00;
constexpr COLORREF kLightRed = 0x4040FF, kLightGreen = 0x40FF40, kWhite = 0xFFFFFF, kMagenta = 0xFF00FF;
constexpr COLORREF kBarEdge = 0x404040;
/// The cursor of the dark list, blue as in the quote lists; a list that is not active shows it dimmer.
constexpr TextColors kDarkCursor{kWhite, 0xFF0000, 0x800000}, kDarkIdleCursor{kWhite, 0x500000, 0x400000};
constexpr int kBarMargin = 5, kBarIconWidth = 16, kBarGap = 27, kArrowWidth = 8, kArrowHeight = 16;
/// Clicks above this line of a bar of two rows are on the older alarm.
constexpr int kBarTopRow = 20;

/// The built-in colour of each code, 1 to 15.
constexpr std::array<COLORREF, feed::ServerAlarm::kKindCount + 1> kKindColors{
    kWhite, kCyan,  kYellow,     kRed, kGreen, kRed, kRed, kLightRed,
    kGreen, kGreen, kLightGreen, kRed, kGreen, kRed, kRed, kGreen};

// Guards the tables indexed by code, which have one entry more than there are kinds because entry
// 0 belongs to no code. The codes come from a server: 0 and 16 fail here and must not be used as
// an index.
bool IsBuiltIn(int code)
{
    return code >= 1 && code <= feed::ServerAlarm::kKindCount;
}

/// The terminal's own kind that a server code reports, for its picture; the abnormal moves have none of their own.
constexpr std::array<std::int32_t, feed::ServerAlarm::kKindCount + 1> kPictureKinds{
    AlarmKind::None,         AlarmKind::BigVolume,    AlarmKind::BigAmount,   AlarmKind::FastRise,
    AlarmKind::FastFall,     AlarmKind::ReachedUpper, AlarmKind::SealedUp,    AlarmKind::UpperOpened,
    AlarmKind::ReachedLower, AlarmKind::SealedDown,   AlarmKind::LowerOpened, AlarmKind::NewHigh,
    AlarmKind::NewLow,       AlarmKind::RecordVolume, AlarmKind::None,        AlarmKind::None};

const CBitmap& ServerAlarmIcon(std::int32_t code)
{
    return AlarmKindIcon(IsBuiltIn(code) ? kPictureKinds[code] : AlarmKind::None);
}

/// The records of a block that the feed lends.
template <class Record>
std::vector<Record> CopyRecords(ByteView bytes)
{
    // The division drops an incomplete record at the end: 100 bytes of 40-byte records give two.
    // The bytes are copied rather than cast, so the block needs no particular alignment, but
    // Record must be trivially copyable.
    std::vector<Record> records(bytes.size() / sizeof(Record));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
    return records;
}

/// The fields that order alarms of the same second: the code and the market.
auto PlaceOf(const VQSystemAlarm_Result& alarm)
{
    // The pair holds views into the alarm and must not outlive it.
    return std::pair(alarm.code.view(), alarm.market.view());
}

const std::vector<ListColumn<VQSystemAlarm_Result>>& Columns()
{
    using Alarm = VQSystemAlarm_Result;
    // Name and condition give no text of their own: OnGetRecordItemInfo fills them in by column
    // id, since they need the code table and the store.
    static const std::vector<ListColumn<Alarm>> columns{
        {"时间", 54, &Alarm::time, {.id = kTime, .align = ListAlign::Left}},
        {"名称", 54, [](const Alarm&) { return std::string(); }, {.id = kName}},
        {"成交价", 54, &Alarm::price, {.id = kPrice, .align = ListAlign::Right}},
        {"条件", 102, [](const Alarm&) { return std::string(); }, {.id = kText}},
    };
    return columns;
}

}  // namespace

// The first four kinds carry a number in their text, the other built-in ones only their name. The
// rates come in hundredths of a percent, so a fast rise with value 523 reads 5.23%. A code that is
// not built in gives an empty text, and LookOf then takes the name that the server sent.
std::string ServerAlarmText(const VQSystemAlarm_Result& alarm)
{
    switch (alarm.kind) {
    case Code::LargeOrder: return Format("大单 %d", alarm.value);
    case Code::LargeAmount: return Format("大额 %2.0f万", static_cast<double>(alarm.value));
    case Code::FastRise: return Format("快速上涨 %4.2f%%", alarm.value / 100.0);
    case Code::FastFall: return Format("快速下跌 %4.2f%%", alarm.value / 100.0);
    default: break;
    }
    // Built at the first call and kept. Each default kind's code is used as an index, so it has to
    // stay within the table.
    static const auto names = [] {
        std::array<std::string, feed::ServerAlarm::kKindCount + 1> texts;
        for (const VQSystemAlarm_Item& kind : feed::DefaultServerAlarmKinds())
            texts[static_cast<std::size_t>(kind.code)] = kind.name.str();
        return texts;
    }();
    return IsBuiltIn(alarm.kind) ? names[static_cast<std::size_t>(alarm.kind)] : std::string();
}

ServerAlarmStore::ServerAlarmStore()
{
    // Both sets start with the default kinds, so that there are kinds to show and to save before a
    // server has sent its own. Alarms are still refused until TakeKinds marks the set.
    for (DataSet& set : m_sets) {
        set.kinds = feed::DefaultServerAlarmKinds();
        for (VQSystemAlarm_Item& kind : set.kinds) {
            // Assigned, not added: a default kind is shown, but neither rings nor pops up until
            // the user asks for it.
            kind.options = VQSystemAlarm_Item::Shown;
            kind.textColor = kKindColors[static_cast<std::size_t>(kind.code)];
            kind.clientValues[0] = static_cast<std::uint32_t>(kind.code);
        }
    }
}

// The server decides which kinds there are, the user how each one looks and whether it rings. A
// kind whose code the set already has keeps the user's options, colours and client values; a new
// one stays as the server sent it, and one missing from the new list is dropped.
void ServerAlarmStore::TakeKinds(int set, std::uint32_t capacity, std::span<const VQSystemAlarm_Item> kinds)
{
    DataSet& data = Set(set);
    std::vector<VQSystemAlarm_Item> fresh(kinds.begin(), kinds.end());
    for (VQSystemAlarm_Item& kind : fresh) {
        if (const VQSystemAlarm_Item* own = KindOf(set, kind.code)) {
            kind.options = own->options;
            kind.textColor = own->textColor;
            kind.backColor = own->backColor;
            kind.clientValues = own->clientValues;
        }
    }
    // Replaced only after the merge, because KindOf looks the user's choices up in the old kinds.
    data.kinds = std::move(fresh);
    data.hasKinds = true;
    // A ring size of 100 or less counts as none given: 100 becomes the default, 101 is taken as it
    // is.
    data.capacity = capacity <= 100 ? kDefaultCapacity : capacity;
    // New kinds start the set afresh: the alarms kept so far go, and the count restarts.
    data.received = 0;
    data.stored.clear();
    data.shown.clear();
}

// Adds a batch to the set, keeps at most the capacity and reports what the batch asks for. Before
// the kinds have come, or with an empty batch, nothing changes and the notice stays blank.
ServerAlarmStore::Notice ServerAlarmStore::TakeAlarms(int set, std::span<const VQSystemAlarm_Result> alarms)
{
    DataSet& data = Set(set);
    if (!data.hasKinds || alarms.empty())
        return {};
    const std::size_t capacity = data.capacity;
    // A batch that fills the ring alone replaces everything with its last alarms. Otherwise it is
    // appended and the surplus leaves at the front, where the earlier sort put the oldest: at a
    // capacity of 200, 190 kept and 30 new make 220, and the first 20 go.
    if (alarms.size() >= capacity) {
        data.stored.assign(alarms.end() - static_cast<std::ptrdiff_t>(capacity), alarms.end());
    } else {
        data.stored.insert(data.stored.end(), alarms.begin(), alarms.end());
        if (data.stored.size() > capacity)
            data.stored.erase(data.stored.begin(),
                              data.stored.begin() + static_cast<std::ptrdiff_t>(data.stored.size() - capacity));
    }
    // Counts every alarm received, the dropped ones too, so that the number still moves when a
    // full ring keeps its size. Since relies on this.
    data.received += static_cast<int>(alarms.size());
    // Ordered by time, then code, then market. The sort is stable, so several alarms of one
    // security at the same time stay in the order of their arrival.
    std::ranges::stable_sort(data.stored, [](const VQSystemAlarm_Result& a, const VQSystemAlarm_Result& b) {
        return std::pair(a.time, PlaceOf(a)) < std::pair(b.time, PlaceOf(b));
    });
    Rebuild(set);

    Notice notice;
    // Only the new batch is asked, so older alarms do not ring again. A hidden or unknown kind is
    // silent whatever its other options say, and a whole batch gives at most one bell and one
    // pop-up.
    for (const VQSystemAlarm_Result& alarm : alarms) {
        const VQSystemAlarm_Item* kind = KindOf(set, alarm.kind);
        if (!kind || !(kind->options & VQSystemAlarm_Item::Shown))
            continue;
        notice.bell |= (kind->options & VQSystemAlarm_Item::Bell) != 0;
        notice.popUp |= (kind->options & VQSystemAlarm_Item::PopUp) != 0;
    }
    return notice;
}

// The shown alarms are derived from the stored ones, which keep the hidden kinds as well:
// switching a kind on again brings its earlier alarms back. It has to run after each change of the
// stored alarms or of a kind's Shown option.
void ServerAlarmStore::Rebuild(int set)
{
    DataSet& data = Set(set);
    data.shown.clear();
    for (const VQSystemAlarm_Result& alarm : data.stored) {
        const VQSystemAlarm_Item* kind = KindOf(set, alarm.kind);
        if (kind && kind->options & VQSystemAlarm_Item::Shown)
            data.shown.push_back(alarm);
    }
}

// Null for a code that the set does not know. The pointer leads into the set's kinds and is good
// only until TakeKinds replaces them.
const VQSystemAlarm_Item* ServerAlarmStore::KindOf(int set, int code) const
{
    const auto& kinds = Set(set).kinds;
    const auto found = std::ranges::find(kinds, code, &VQSystemAlarm_Item::code);
    return found == kinds.end() ? nullptr : &*found;
}

// Serves a caller that polls: `serial` is the count it saw last and is moved on here. The answer
// is all the stored alarms, hidden kinds included, not just the new ones. With 45 received, a
// serial of 40 gets them all and becomes 45; the next call gets nothing. The test is for a
// difference, so a count that restarted lower is news too.
std::vector<VQSystemAlarm_Result> ServerAlarmStore::Since(int set, int& serial) const
{
    const DataSet& data = Set(set);
    if (!data.hasKinds || data.received == serial || data.stored.empty())
        return {};
    serial = data.received;
    return data.stored;
}

ServerAlarmLook LookOf(const ServerAlarmStore& store, int set, const VQSystemAlarm_Result& alarm)
{
    const VQSystemAlarm_Item* kind = store.KindOf(set, alarm.kind);
    // A built-in code has the terminal's own text, with its value; any other code has the server's
    // name for it, and an unknown one no text.
    ServerAlarmLook look{IsBuiltIn(alarm.kind) ? ServerAlarmText(alarm) : kind ? kind->name.str() : std::string()};
    if (kind) {
        // Automatic colours exist only for the built-in codes, so other kinds keep their own
        // colours even with the option set.
        const bool automatic = kind->options & VQSystemAlarm_Item::AutoColors && IsBuiltIn(alarm.kind);
        look.textColor = automatic ? kKindColors[static_cast<std::size_t>(alarm.kind)] : kind->textColor;
        // Zero means no background: the list and the bar both skip the fill then.
        look.backColor = automatic ? 0 : kind->backColor;
    }
    return look;
}

// The channel fills the registered objects when it reads and takes their values when it saves, so
// they have to outlive it, and registering comes before the first read.
void RegisterServerAlarmSettings(CVQDataChannelCtrl& channel, const ServerAlarmSettings& settings)
{
    channel.RegisterSaveDataAddress(kMainlandKindsBlock, settings.mainlandKinds, kMostKinds);
    channel.RegisterSaveDataAddress(kHongKongKindsBlock, settings.hongKongKinds, kMostKinds);
    channel.RegisterSaveData(kColumnWidthsBlock, settings.widths);
    channel.RegisterSaveData(kColumnFlagsBlock, settings.hidden);
    channel.RegisterSaveData(kFontsBlock, settings.fonts, SaveClass::Font);
    channel.RegisterSaveData(kColorsBlock, settings.colors, SaveClass::Color);
    channel.RegisterSaveData(kLayoutBlock, settings.layout, SaveClass::Setting);
    channel.RegisterSaveData(kScrollColorsBlock, settings.scrollColors, SaveClass::Color);
    channel.RegisterSaveData(kBellFrequencyBlock, settings.bellFrequency);
    channel.RegisterSaveData(kBellLengthBlock, settings.bellLength);
}

CVQList_SystemDynAlarm::CVQList_SystemDynAlarm(CVQView_SystemDynAlarm& view) : m_view(view), m_store(view.Store()) {}

int CVQList_SystemDynAlarm::OnCreate()
{
    // The kinds' colours are bright: they are meant for a dark list, and a dark cursor under which they stay readable,
    // until the user's own colours are read.
    SetListColor(0, 0);
    SetCursorColor(kDarkCursor.back1, kDarkCursor.back2);
    m_listColor.idleCursor = kDarkIdleCursor;
    // The user's choices per kind, the bell and the list's look, kept in the view's file.
    RegisterServerAlarmSettings(*this,
                                {m_store.Set(0).kinds, m_store.Set(1).kinds, m_widths, m_hidden, m_listFont,
                                 m_listColor, m_listSet, m_scrollColors, m_view.bellFrequency, m_view.bellLength});
    // Replaces the defaults set above with the saved values. The column widths and the look are
    // applied afterwards because they depend on what was read.
    ReadRegistSaveData();
    SetHeadDef(Columns());
    BindHeadWidths(m_widths, m_hidden);
    SetListStyle(17);
    ApplyLook();
    return 0;
}

void CVQList_SystemDynAlarm::ApplyLook()
{
    SetVQScrollColorSet(m_scrollColors);
    InitResoruce();
}

// Remembers the set, since the cells and the property page look their kinds up in it. The alarms
// are in order of time, so the cursor on the last line stands on the newest.
void CVQList_SystemDynAlarm::ShowSet(int set)
{
    m_set = set;
    const auto& shown = m_store.Set(set).shown;
    SetListDataPointer(shown);
    if (!shown.empty())
        SetCursorLine(static_cast<int>(shown.size()) - 1, false);
}

void CVQList_SystemDynAlarm::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const auto* alarm = GetRecordData<VQSystemAlarm_Result>(record);
    if (!alarm)
        return;
    // The low 17 bits of the time are the seconds of the day: they reach 131,071, enough for the
    // 86,400 of a day. The bits above would spoil the text, though they do take part in the
    // store's sort.
    const int seconds = alarm->time & 0x1FFFF;
    switch (head.id) {
    case kTime: cell.text = SecondsText(seconds); break;
    case kName:
        if (const auto found = SearchCode(alarm->code.view(), alarm->market.view()))
            cell.text = found->name.view().substr(0, 16);
        break;
    case kPrice:
        cell.text = RoundedPriceText(alarm->price, 3);
        cell.textColor = alarm->flags & VQSystemAlarm_Result::kAbovePreviousClose   ? kRed
                         : alarm->flags & VQSystemAlarm_Result::kBelowPreviousClose ? kGreen
                                                                                    : kWhite;
        // The arrow follows the last trade and the colour the previous close, so a red price can
        // carry a green arrow down.
        if (alarm->flags & VQSystemAlarm_Result::kLastTradeUp) {
            cell.mark = ListMark::Up;
            cell.markColor = kRed;
        } else if (alarm->flags & VQSystemAlarm_Result::kLastTradeDown) {
            cell.mark = ListMark::Down;
            cell.markColor = kGreen;
        }
        // Leaves before the kind's colours are applied, which would cover the colour of the price.
        return;
    default: break;
    }
    const ServerAlarmLook look = LookOf(m_store, m_set, *alarm);
    if (head.id == kText)
        cell.text = look.text;
    // Without a known kind the cell keeps the list's own colours.
    if (m_store.KindOf(m_set, alarm->kind)) {
        cell.textColor = look.textColor;
        if (look.backColor)
            cell.back1 = cell.back2 = look.backColor;
    }
}

std::vector<VQLPARAM_STOCKCODE> CVQList_SystemDynAlarm::SelectedStocks() const
{
    std::vector<int> records = GetSelectedRecords();
    // With nothing selected, the line under the cursor stands for the selection. The result can
    // still be empty, as records without a code are passed over.
    if (records.empty() && GetCursorLine() >= 0)
        records.push_back(GetCursorLine());
    std::vector<VQLPARAM_STOCKCODE> stocks;
    for (const int record : records) {
        if (const auto* alarm = GetRecordData<VQSystemAlarm_Result>(record); alarm && !alarm->code.empty())
            stocks.push_back(StockOf(alarm->code.view(), alarm->market.view()));
    }
    return stocks;
}

void CVQList_SystemDynAlarm::OnContextMenu(CPoint screenPoint)
{
    // Kept in a member because the chosen command comes back later through OnVQProcessor, and it
    // should apply to the securities the menu was opened for.
    m_menuStocks = SelectedStocks();
    CMenu menu;
    menu.Add(kCopy, "复制(&C)");
    if (!m_menuStocks.empty()) {
        const std::string title = m_menuStocks.size() == 1 ? Format("将《%s》加入自选(&A)", m_menuStocks[0].name.str())
                                                           : std::string("加入自选(&A)");
        BuildSelfMenu(menu.AddPopup(title), SelfMenu::AddTo);
    }
    menu.AddSeparator();
    menu.Add(kProperties, "属性(&R)");
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQList_SystemDynAlarm::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // The submenu's commands are handled by the class menus, so they are sorted out before the
    // list's own.
    if (IsClassMenuCommand(command))
        return RunClassMenuCommand(command, m_menuStocks).handled;
    switch (command) {
    case kCopy: CopyDataToClipboard(); return true;
    case kProperties: ActivePropertyPage(); return true;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
}

void CVQList_SystemDynAlarm::OnDrag(CPoint)
{
    const std::vector<VQLPARAM_STOCKCODE> stocks = SelectedStocks();
    if (stocks.empty())
        return;
    // The label names the first security; with several it adds their number, and the whole list
    // travels under another drag kind.
    const std::string first = stocks[0].code.str() + " " + stocks[0].name.str();
    if (stocks.size() == 1)
        DragDropEnter(kDragStock, first, stocks[0]);
    else
        DragDropEnter(kDragStocks, Format("%s...(%d个)", first, stocks.size()), stocks);
}

bool CVQList_SystemDynAlarm::OnSetPropertyInfo(PropertyPages& pages)
{
    constexpr VQPROPERTY_FORMAT kFrequency{550, 5000}, kLength{5, 200};
    pages.title = "服务器系统报警";
    PropertyPage& page = pages.AddPage("报警列表");
    page.AddGroup("列表").ListRows(&m_listFont, &m_listColor, &m_listSet);
    PropertyGroup& items = page.AddGroup("项目");
    items.Row({prop::Text("铃声设置:  "), prop::Number("频率:", &m_view.bellFrequency, kFrequency),
               prop::Number("长度(毫秒):", &m_view.bellLength, kLength)});
    items.Heading({prop::Text("项目"), prop::Text("列表颜色"), prop::Text("前景"), prop::Text("背景"),
                   prop::Text("铃声"), prop::Text("弹出")});
    // The rows edit the kinds of the set on show in place, several of them as single bits of the
    // same options. The other set's kinds are offered once that set is shown.
    for (VQSystemAlarm_Item& kind : m_store.Set(m_set).kinds) {
        items.Row({prop::Bit(kind.name.str(), &kind.options, VQSystemAlarm_Item::Shown),
                   prop::Bit("自动", &kind.options, VQSystemAlarm_Item::AutoColors), prop::Color("", &kind.textColor),
                   prop::Color("", &kind.backColor), prop::Bit("铃", &kind.options, VQSystemAlarm_Item::Bell),
                   prop::Bit("弹", &kind.options, VQSystemAlarm_Item::PopUp)});
    }
    // The rows bring their own heading "滚动条".
    page.AddGroup().ScrollBarRows(&m_scrollColors);
    return true;
}

void CVQList_SystemDynAlarm::OnChangePropertyItemInfo(const PropertyChange&)
{
    // A change may have touched a Shown bit, so the alarms are filtered again before the view
    // hands them to the list and the bar.
    m_store.Rebuild(m_set);
    m_view.ShowSet(m_set);
    ApplyLook();
    // Kept at once, by the writer behind the window.
    SaveRegistSaveDataBehind(*this);
    SaveRegistSaveDataBehind(m_view);
}

void CVQList_SystemDynAlarm::OnLButtonDblClkOnListRecord(int line)
{
    if (const auto* alarm = GetRecordData<VQSystemAlarm_Result>(line))
        charts::ChangeChartTo(alarm->code.view(), alarm->market.view(), 0);
}

CVQView_SystemDynAlarm::CVQView_SystemDynAlarm() = default;
CVQView_SystemDynAlarm::~CVQView_SystemDynAlarm() = default;

int CVQView_SystemDynAlarm::OnCreate()
{
    if (CVQView::OnCreate() < 0)
        return -1;
    // Read once; a file that cannot be read is kept aside and reported, and never written over.
    SetSaveDataFileName(Format("%s\\%s", GetUserDocumentPath(), kSettingsFile));
    ReadRegistSaveData();
    // Made after the file has been named, because the list reads its own settings while it is
    // being created.
    m_list = MakeWnd<CVQList_SystemDynAlarm>(*this);
    m_list->Create(this, GetClientRect());
    return 0;
}

void CVQView_SystemDynAlarm::OnSize(CSize size)
{
    CVQView::OnSize(size);
    if (m_list)
        m_list->MoveWindow(GetClientRect());
}

// The feed hands each answer over while the command runs: what is kept is copied.
bool CVQView_SystemDynAlarm::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // A Hong Kong command is the mainland one plus a fixed offset. With the offset taken off, both
    // run through the same code and differ only in the set.
    const bool hongKong =
        command == kSystemAlarmKinds + kHongKongAlarmOffset || command == kSystemAlarms + kHongKongAlarmOffset;
    const std::uint32_t plain = hongKong ? command - kHongKongAlarmOffset : command;
    if ((plain != kSystemAlarmKinds && plain != kSystemAlarms) || !argument)
        return CVQView::OnVQProcessor(command, argument);
    const auto& block = *argument.As<const SystemAlarmBlock*>();
    const int set = hongKong ? 1 : 0;
    if (plain == kSystemAlarmKinds) {
        m_store.TakeKinds(set, block.head.ringCapacity, CopyRecords<VQSystemAlarm_Item>(block.items));
    } else {
        // The copied records live until the call ends, which is enough because the store copies
        // what it keeps.
        const ServerAlarmStore::Notice notice = m_store.TakeAlarms(set, CopyRecords<VQSystemAlarm_Result>(block.items));
        if (notice.bell)
            Ring();
        if (notice.popUp)
            ActiveVQView(*this);
    }
    // Whichever market was heard from last is the one that the list shows.
    ShowSet(set);
    return true;
}

// Links both ways: the view feeds the bar, and the bar reads the store and the shown set through
// the view.
void CVQView_SystemDynAlarm::LinkBar(CVQSvrSystemAlarmInRebar* bar)
{
    m_bar = bar;
    if (bar)
        bar->SetList(this);
}

void CVQView_SystemDynAlarm::ShowSet(int set)
{
    if (m_list)
        m_list->ShowSet(set);
    const auto& shown = m_store.Set(set).shown;
    // The smaller of the two counts keeps the request within the span, as asking for the last two
    // of a single alarm is undefined. With nothing shown the bar is left as it is.
    if (m_bar.get() && !shown.empty())
        m_bar->SetAlarms(std::span(shown).last(std::min<std::size_t>(shown.size(), 2)));
}

void CVQView_SystemDynAlarm::Ring()
{
    // The limits are written back to the fields, which are also the saved settings. A length below
    // 5 becomes 25 rather than 5, and one above 200 becomes 200: 3 gives 25, 500 gives 200.
    bellFrequency = std::max(bellFrequency, 550);
    if (bellLength < 5)
        bellLength = 25;
    bellLength = std::min(bellLength, 200);
    Beep(bellFrequency, bellLength);
}

void CVQSvrSystemAlarmInRebar::SetAlarms(std::span<const VQSystemAlarm_Result> alarms)
{
    // The span is in order of time, so its last alarm is the newest.
    if (alarms.size() >= 2)
        m_older = alarms[alarms.size() - 2];
    if (!alarms.empty())
        m_newest = alarms.back();
    Invalidate();
}

int CVQSvrSystemAlarmInRebar::Rows() const
{
    // A bar lower than one row still counts as one, so there is a row to draw and to click.
    return std::max(1, GetClientRect().Height() / kRowHeight);
}

const VQSystemAlarm_Result& CVQSvrSystemAlarmInRebar::AlarmAt(CPoint point) const
{
    // Must match Draw: with a single row the newest alarm is the only one visible, wherever the
    // click falls.
    return Rows() > 1 && point.y < kBarTopRow ? m_older : m_newest;
}

void CVQSvrSystemAlarmInRebar::Draw(CDC& dc, CPoint)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, 0);
    dc.FrameRect({client.left - 1, client.top - 1, client.right + 1, client.bottom}, kBarEdge);
    if (!m_view)
        return;
    dc.SelectObject(CFont(16, FontStyle::Regular, "Fixedsys"));
    // The newest at the bottom of two rows; further rows stay empty.
    const int rows = Rows();
    // Drawn from the top down, because an alarm's background reaches to the bottom of the bar: the
    // lower row has to paint over that of the upper one.
    for (int row = 0; row < std::min(rows, 2); ++row)
        DrawAlarm(dc, rows == 1 || row == 1 ? m_newest : m_older, kBarMargin + row * kRowHeight);
}

void CVQSvrSystemAlarmInRebar::DrawAlarm(CDC& dc, const VQSystemAlarm_Result& alarm, int y) const
{
    // A place that no alarm has filled yet is left blank.
    if (alarm.kind == 0 || alarm.code.empty())
        return;
    // Until the view has its list, the mainland set is assumed. Draw has already tested that there
    // is a view.
    const ServerAlarmLook look = LookOf(m_view->Store(), m_view->List() ? m_view->List()->ShownSet() : 0, alarm);
    if (look.backColor)
        CVQDraw::draw_GradientFillNS(dc, {0, y, GetClientRect().right, GetClientRect().bottom}, look.backColor,
                                     look.backColor);
    const auto found = SearchCode(alarm.code.view(), alarm.market.view());
    const std::string name = found ? std::string(found->name.view().substr(0, 16)) : std::string();
    dc.DrawBitmap(CPoint{kBarMargin, y}, ServerAlarmIcon(alarm.kind));
    int x = kBarMargin + kBarIconWidth + 2;
    // TextOut gives the width of what it drew, so each part starts behind the one before, however
    // long the name is.
    x += dc.TextOut(x, y, Format("%s %s", alarm.code.str(), name), kYellow) + kBarGap;
    const COLORREF priceColor = alarm.flags & VQSystemAlarm_Result::kAbovePreviousClose   ? kRed
                                : alarm.flags & VQSystemAlarm_Result::kBelowPreviousClose ? kGreen
                                                                                          : kMagenta;
    // A security that is not found has its price shown with two decimals.
    x += dc.TextOut(x, y, AlarmPriceText(alarm.price, found ? found->decimals : 2), priceColor) + kBarGap + 10;
    if (alarm.flags & VQSystemAlarm_Result::kLastTradeUp)
        CVQDraw::draw_ArrowUp(dc, x, y, kArrowWidth, kArrowHeight, kRed);
    else if (alarm.flags & VQSystemAlarm_Result::kLastTradeDown)
        CVQDraw::draw_ArrowDown(dc, x, y, kArrowWidth, kArrowHeight, kGreen);
    // The step is the same with or without an arrow, so the text does not shift: at x = 200 the
    // arrow takes 200 to 208 and the text starts at 216.
    dc.TextOut(x + 16, y, look.text, look.textColor);
}

void CVQSvrSystemAlarmInRebar::OnLButtonDown(UINT flags, CPoint point)
{
    // A single click already opens the chart, just as a double click does.
    OnLButtonDblClk(flags, point);
}

void CVQSvrSystemAlarmInRebar::OnLButtonDblClk(UINT, CPoint point)
{
    const VQSystemAlarm_Result& alarm = AlarmAt(point);
    if (alarm.code.empty())
        return;
    ShowChartOfAlarm(alarm.code.view(), alarm.market.view());
}

void CVQSvrSystemAlarmInRebar::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    AddDockItems(menu, kBarId, false);
    menu.AddSeparator();
    // The item holds a reference that is tested when it runs, so a view closed in the meantime is
    // not touched.
    const WndRef<CVQView_SystemDynAlarm> view = m_view;
    menu.Add("报警列表", [view] {
        if (view.get())
            ActiveVQView(*view.get());
    });
    menu.TrackPopupMenu(screenPoint, *this);
}

}  // namespace tt::quotes::alarms
