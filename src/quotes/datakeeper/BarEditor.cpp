/*
 * Lets the user edit the stored day or 30-minute bars of one security in memory and writes the
 * differences back on a save. CVQDialog_KDataEdit reads all bars into m_bars, which stays sorted
 * by KeyOf, and shows them in a list. Adding and importing go through Merge, modifying through
 * Change and deleting through Remove; these note the touched keys in m_changed and m_removed and
 * end in ShowBars, which refreshes the list and the cursor. Save works from those two sets.
 * CVQDialog_OneDayData is the form for a single bar and hands back an edited copy.
 */
#include "quotes/datakeeper/BarEditor.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/ListKeys.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/datakeeper/JobPage.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/HistoryJobs.h"
#include "quotes/hub/api/Quotes.h"
#include "tools/cliprecords/api/ClipRecords.h"

#include <algorithm>

namespace tt::datakeeper {
namespace {

/// Beside the keys that move about the list.
constexpr KeyRow kCopyKeys[] = {{'C', Modifier::Ctrl, CVQList_Code::kCopyAll, "复制到剪贴板"}};

/// The first read's room; a history that fills it is read again with twice the room, so that the editor holds every
/// stored bar and a save can never shorten it.
constexpr std::size_t kFirstRead = 8192;

const VQPROPERTY_FORMAT kQuantity{.minimum = 0, .maximum = 1e15};
// 2e9 stays below the largest signed 32-bit number, 2147483647.
const VQPROPERTY_FORMAT kCount{.minimum = 0, .maximum = 2e9};
const VQPROPERTY_FORMAT kRatio{.minimum = 0, .maximum = 1e7, .decimals = 4};
// The largest value of the 16-bit counters that these fields are stored in.
const VQPROPERTY_FORMAT kMembers{.minimum = 0, .maximum = 65535};

/// The kinds of securities whose bars have fields of their own, by the high digit of the class value.
enum ClassKind : std::uint32_t { Indexes = 0x00, Funds = 0x20, Bonds = 0x30, Futures = 0x70 };
constexpr std::uint32_t KindOf(std::uint32_t type)
{
    // Keeps only the high digit of the low byte: 0x23 becomes 0x20, a fund.
    return type & 0xF0;
}

/// The digits that prices are shown with.
int PriceDecimals(const VQStockCode_Packet& security)
{
    return std::clamp(security.decimals, 0, 4);
}

#pragma pack(push, 1)
/// A bar as the table import makes it from the columns of `kClipColumns`.
struct ClipBar {
    // The fields stand in the order of the columns in `kClipColumns`, one for each, with integers
    // for the `n`, `t` and `h` columns and doubles for the `d` ones. A column added, removed or
    // moved there needs the same change here.
    std::int32_t sequence;
    std::int32_t date;
    std::int32_t time;  ///< hhmmss
    double open, high, low, close, average, volume, amount;
    std::int32_t trades, openInterest;
    double buyShare, settlement, netValue;
    std::int32_t advancers, decliners, unchanged;
};
#pragma pack(pop)
// Three integers, seven doubles, two integers, three doubles and three integers: 12 + 56 + 8 + 24
// + 12 = 112 bytes. Without the packing, padding after `time` would shift all the prices.
static_assert(sizeof(ClipBar) == 112);

constexpr std::string_view kClipColumns =
    "序号:n|日期:t|时间:h|开盘:d4|最高:d4|最低:d4|收盘:d4|均价:d4|成交量:d2|金额:d2|"
    "笔数:n|持仓量:n|买比:d4|前结算价:d4|利息/净值:d4|涨:n|跌:n|平:n|";

// The row's hhmmss time becomes seconds after midnight, and its settlement price goes to
// `indexAverage`, the field that the one-bar form also uses for it. The sequence number is not
// carried over.
analysisdata BarOf(const ClipBar& row)
{
    return {.date = row.date,
            .time = TimeToSeconds(row.time),
            .open = row.open,
            .high = row.high,
            .low = row.low,
            .close = row.close,
            .average = row.average,
            .volume = row.volume,
            .amount = row.amount,
            .tradeCount = row.trades,
            .openInterest = row.openInterest,
            .buyShare = static_cast<float>(row.buyShare),
            .advancers = static_cast<std::uint16_t>(row.advancers),
            .decliners = static_cast<std::uint16_t>(row.decliners),
            .unchanged = static_cast<std::uint16_t>(row.unchanged),
            .indexAverage = static_cast<float>(row.settlement),
            .netValue = static_cast<float>(row.netValue)};
}

/// All stored bars of the security, as stored: in shares and yuan, without today's bar of the live quotes.
std::vector<analysisdata> ReadStoredBars(const VQStockCode_Packet& security, int period)
{
    // Without a live quote an empty one serves. The fields that identify and describe the security
    // are then set from `security` in either case, so the read does not depend on a quote being
    // there.
    stock_hq quote = quotes::GetQuoteByCode(security.code.str(), security.market.str()).value_or(stock_hq{});
    quote.position = security.position;
    quote.code = security.code;
    quote.name = security.name;
    quote.market = security.market;
    quote.type = security.type;
    quote.decimals = security.decimals;
    quote.lotSize = security.lotSize;
    std::vector<analysisdata> bars(kFirstRead);
    for (;;) {
        // Made anew in each round, since growing the vector can move the storage that the bars are
        // read into.
        Mb1900KDataPacket packet{.quote = &quote, .period = {period}, .rawUnits = true, .withToday = false};
        packet.bars = bars;
        const int count = quotes::ReadKData(quotes::KDataRead::Whole, packet);
        // Only a count below the room proves that nothing was left out. Exactly 8192 bars fill the
        // first room and are read again with room for 16384. A negative count ends the loop too
        // and gives an empty list.
        if (count < static_cast<int>(bars.size())) {
            bars.resize(std::max(count, 0));
            return bars;
        }
        bars.resize(bars.size() * 2);
    }
}

}  // namespace

std::string EditorCaption(const VQStockCode_Packet& security, int period)
{
    if (security.code.empty())
        return "品种数据";
    return Format("%s%s%s", security.code, security.name,
                  period == Period::Minute30 ? "30分钟数据编辑" : "日线数据编辑");
}

// ---- 日线数据 ----

CVQDialog_OneDayData::CVQDialog_OneDayData(const VQStockCode_Packet& security, int period, const analysisdata& shown)
    : CVQDialog(period == Period::Minute30 ? "30分钟数据" : "日线数据"), bar(shown), m_type(security.type),
      m_decimals(PriceDecimals(security))
{
    RegisterLanguageKeyID(kLanguageGroup);
    // A new bar starts at the present day and time.
    if (bar.date == 0)
        bar.date = Clock::Today();
    // The bar holds seconds after midnight while the form edits hhmmss: 34200 is shown as 93000,
    // and Bar() turns it back.
    time = bar.time != 0 ? SecondsToTime(bar.time) : Clock::TimeOfDay();
}

// The rows edit the members of `bar` and `time` directly. The form has the same rows for each kind
// of security, and those that do not apply to the kind are disabled.
void CVQDialog_OneDayData::OnInitDialog(Form& form)
{
    const std::uint32_t kind = KindOf(m_type);
    const bool index = kind == Indexes, futures = kind == Futures;
    const VQPROPERTY_FORMAT price{.minimum = 0, .maximum = 1e7, .decimals = m_decimals, .step = 0.01};
    Form& when = form.Group("时间");
    when.Row("日期：").Date(&bar.date).Label("时间：").Time(&time);
    Form& prices = form.Group("价格");
    prices.Row("开盘：").Number(&bar.open, price).Label("最高：").Number(&bar.high, price);
    prices.Row("最低：").Number(&bar.low, price).Label("收盘：").Number(&bar.close, price);
    prices.Row("均价：").Number(&bar.average, price);
    Form& trade = form.Group("成交");
    // Only the unit's label depends on the kind. The number is edited as the bar holds it, without
    // conversion.
    trade.Row("成交量：").Number(&bar.volume, kQuantity).Label(index ? "百股" : "股");
    trade.Row("金额：").Number(&bar.amount, kQuantity).Label(index ? "百元" : "元");
    trade.Row("总笔数：").Number(&bar.tradeCount, kCount).Label("买比：").Number(&bar.buyShare, kRatio);
    trade.Row("持仓量：").Number(&bar.openInterest, kCount).EnabledIf([futures] { return futures; });
    // One field with two meanings: the arithmetic mean price for an index, the settlement price
    // for futures.
    trade.Row(index ? "算术平均价：" : "结算价：").Number(&bar.indexAverage, kRatio).EnabledIf([index, futures] {
        return index || futures;
    });
    trade.Row("利息/净值：").Number(&bar.netValue, kRatio).EnabledIf([kind] { return kind == Funds || kind == Bonds; });
    Form& members = form.Group("品种数量");
    members.Row("涨：")
        .Number(&bar.advancers, kMembers)
        .Label("跌：")
        .Number(&bar.decliners, kMembers)
        .Label("平：")
        .Number(&bar.unchanged, kMembers);
    members.EnabledIf([index] { return index; });
    onValidate = [this] { return Check(); };
}

bool CVQDialog_OneDayData::Check()
{
    if (!IsValidDate(bar.date)) {
        VQMessageBox(this, "日期不正确！", "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    // Equal prices are allowed, so a bar whose four prices are all 10.00 passes.
    if (bar.high < std::max({bar.open, bar.close, bar.low}) || bar.low > std::min({bar.open, bar.close, bar.high})) {
        VQMessageBox(this, "最高价不能低于开盘、收盘和最低价，最低价不能高于开盘、收盘和最高价！", "提示",
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

analysisdata CVQDialog_OneDayData::Bar() const
{
    analysisdata edited = bar;
    edited.time = TimeToSeconds(time);
    // The number of members is not entered but derived for an index: 30 up, 10 down and 2
    // unchanged make 42. For other kinds it stays as it was in the bar that the form was given.
    if (KindOf(m_type) == Indexes)
        edited.memberCount = static_cast<std::uint16_t>(bar.advancers + bar.decliners + bar.unchanged);
    return edited;
}

// ---- the list ----

void CVQList_Code::OnRButtonUp(UINT flags, CPoint point)
{
    // The header keeps the base list's own handling, and so does a list that was given no menu to
    // fill.
    if (GetHeadRect().PtInRect(point) || !fillMenu) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    CMenu menu;
    // Filled afresh for each click, so that the enabled entries match the bars and the cursor of
    // that moment.
    fillMenu(menu);
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

int CVQList_Code::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    // The second table binds Ctrl+C to kCopyAll, which OnVQProcessor handles below; other commands
    // are left to the base list.
    RegisterKeyTable(*this, kListMovingKeys);
    RegisterKeyTable(*this, kCopyKeys);
    return 0;
}

bool CVQList_Code::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command != kCopyAll)
        return CVQSelectList::OnVQProcessor(command, argument);
    // An empty list leaves the clipboard as it is, but the command still counts as handled.
    if (GetRecordCount() > 0)
        CopyDataToClipboard();
    return true;
}

// ---- the editor ----

CVQDialog_KDataEdit::CVQDialog_KDataEdit(const VQStockCode_Packet& security, int period, int date, int time)
    : CVQDialog(EditorCaption(security, period)), m_security(security), m_period(period)
{
    RegisterLanguageKeyID(kLanguageGroup);
    // Without a security there is nothing to read, and a save writes nothing.
    if (!security.code.empty())
        m_bars = ReadStoredBars(security, period);
    // A day bar is found by its date alone. A 30-minute bar must also match `time`, which is in
    // seconds after midnight like the bar's own.
    const auto at = std::ranges::find_if(m_bars, [&](const analysisdata& bar) {
        return bar.date == date && (period != Period::Minute30 || bar.time == time);
    });
    // When no bar matches, the cursor goes to the last one, for example 249 of 250 bars. It is -1
    // only when there are no bars.
    m_cursor = m_bars.empty() ? -1 : static_cast<int>(at == m_bars.end() ? m_bars.size() - 1 : at - m_bars.begin());
}

void CVQDialog_KDataEdit::OnInitDialog(Form& form)
{
    using Bar = analysisdata;
    const int decimals = PriceDecimals(m_security);
    // These helpers make the text functions of the columns. They capture by value because the
    // functions are used after this method has returned.
    const auto price = [decimals](double Bar::*field) {
        return [field, decimals](const Bar& bar) { return Format("%.*f", decimals, bar.*field); };
    };
    const auto ratio = [](float Bar::*field, int digits) {
        return [field, digits](const Bar& bar) { return Format("%.*f", digits, bar.*field); };
    };
    const auto count = [](auto Bar::*field) {
        return [field](const Bar& bar) { return Format("%d", static_cast<int>(bar.*field)); };
    };
    m_list.SetHeadDef<Bar>({
        {"日期", 80, [](const Bar& bar) { return DateText(bar.date, '-'); }},
        {"时间", 60, [](const Bar& bar) { return SecondsText(bar.time); }},
        {"开盘", 60, price(&Bar::open)},
        {"最高", 60, price(&Bar::high)},
        {"最低", 60, price(&Bar::low)},
        {"收盘", 60, price(&Bar::close)},
        {"均价", 60, price(&Bar::average)},
        {"成交量", 80, [](const Bar& bar) { return Format("%.0f", bar.volume); }},
        {"金额", 90, [](const Bar& bar) { return Format("%.0f", bar.amount); }},
        {"总笔数", 60, count(&Bar::tradeCount)},
        {"持仓量", 60, count(&Bar::openInterest)},
        {"买比", 60, ratio(&Bar::buyShare, 4)},
        {"利息/净值", 70, ratio(&Bar::netValue, 4)},
        {"品种数量", 60, count(&Bar::memberCount)},
        {"涨", 50, count(&Bar::advancers)},
        {"跌", 50, count(&Bar::decliners)},
        {"平", 50, count(&Bar::unchanged)},
        {"算术平均价", 80, ratio(&Bar::indexAverage, 3)},
    });
    m_list.SetListItemOrder(true, 50);
    m_list.EnableSort(false);
    m_list.EnableMultiSelect(true);
    // ShowBars must hand the bars over again after each change, since inserting and erasing alter
    // the vector's size and can move its storage.
    m_list.SetListDataPointer(m_bars);
    // A line of the list and an index into m_bars are different numbers. GetDataBufferRecord leads
    // from line to index, GetListRecord back.
    m_list.onSelect = [this](int line) { Select(m_list.GetDataBufferRecord(line)); };
    m_list.onActivate = [this](int) { ModifyBar(); };
    m_list.fillMenu = [this](CMenu& menu) { FillMenu(menu); };
    const auto hasBar = [this] { return m_cursor >= 0; };
    form.Column().Row().Window(m_list, {720, 320});
    Form& buttons = form.Column();
    buttons.Row().Button("增加", [this] { AddBar(); });
    buttons.Row().Button("修改", [this] { ModifyBar(); }).EnabledIf(hasBar);
    buttons.Row().Button("删除", [this] { DeleteBars(); }).EnabledIf(hasBar);
    buttons.Row().Button("从剪贴板导入", [this] { ImportFromClipboard(); });
    if (m_cursor >= 0)
        m_list.SetCursorLine(m_list.GetListRecord(m_cursor));
}

void CVQDialog_KDataEdit::FillMenu(CMenu& menu)
{
    const bool hasBar = m_cursor >= 0;
    menu.Add("复制到剪贴板(&C)", [this] { CopyBars(); }).Enable(!m_bars.empty());
    menu.Add("从剪贴板导入", [this] { ImportFromClipboard(); });
    menu.AddSeparator();
    menu.Add("增加数据", [this] { AddBar(); });
    menu.Add("修改数据", [this] { ModifyBar(); }).Enable(hasBar);
    menu.Add("删除数据", [this] { DeleteBars(); }).Enable(hasBar);
}

void CVQDialog_KDataEdit::Select(int bar)
{
    // An index outside the bars leaves the cursor where it was.
    if (bar >= 0 && bar < std::ssize(m_bars))
        m_cursor = bar;
}

void CVQDialog_KDataEdit::AddBar()
{
    // The empty bar has date 0, which makes the form start at the present day. If its final key is
    // already listed, Merge replaces that bar instead of adding a second.
    CVQDialog_OneDayData dialog(m_security, m_period, {});
    if (dialog.DoModal(this) == IDOK)
        Merge({dialog.Bar()});
}

void CVQDialog_KDataEdit::ModifyBar()
{
    if (m_cursor < 0 || m_cursor >= std::ssize(m_bars))
        return;
    // The form works on a copy, so leaving it without OK changes nothing here.
    CVQDialog_OneDayData dialog(m_security, m_period, m_bars[m_cursor]);
    if (dialog.DoModal(this) == IDOK)
        Change(m_cursor, dialog.Bar());
}

void CVQDialog_KDataEdit::DeleteBars()
{
    std::vector<int> chosen = m_list.GetSelectedRecords();
    // With fewer than two lines selected the bar at the cursor is meant, and the question names
    // its date, as 2024.01.05 for 20240105. From two on, the question gives their number.
    if (chosen.size() < 2) {
        if (m_cursor < 0)
            return;
        const int date = m_bars[m_cursor].date;
        if (!AskYesNo(this, Format("是否删除数据:%04d.%02d.%02d，请确认？", YearOf(date), MonthOf(date), DayOf(date)),
                      "提示"))
            return;
        chosen = {m_cursor};
    } else if (!AskYesNo(this, Format("你选择了%d条记录，请确认是否删除?", chosen.size()), "提示")) {
        return;
    }
    Remove(std::move(chosen));
}

void CVQDialog_KDataEdit::CopyBars()
{
    if (!m_bars.empty())
        m_list.CopyDataToClipboard();
}

int CVQDialog_KDataEdit::ImportFromClipboard()
{
    const auto result = cliprecords::RunClipRecordsDialog(
        {.mode = cliprecords::ClipMode::Convert, .format = std::string(kClipColumns), .languageGroup = kLanguageGroup},
        this);
    if (!result)
        return 0;
    std::vector<analysisdata> bars;
    for (const ClipBar& row : result->RowsAs<ClipBar>()) {
        // A row with neither an opening nor a closing price above zero is not taken as a bar; one
        // of the two is enough.
        if (row.open > 0 || row.close > 0)
            bars.push_back(BarOf(row));
    }
    // Counted before the bars are moved away. It is the number of rows accepted, whether they add
    // a bar or replace one.
    const int count = static_cast<int>(bars.size());
    Merge(std::move(bars));
    return count;
}

void CVQDialog_KDataEdit::Merge(std::vector<analysisdata> bars)
{
    if (bars.empty())
        return;
    // The cursor will go to the last bar handed in.
    const std::optional<BarKey> shown = KeyOf(bars.back());
    for (analysisdata& bar : bars) {
        // A key belongs to at most one of the two sets. A bar that was deleted and is now added
        // again is therefore written and no longer counts as removed.
        m_changed.insert(KeyOf(bar));
        m_removed.erase(KeyOf(bar));
        // The search needs m_bars sorted by key, and inserting at the place found keeps it so. Of
        // two bars with the same key in `bars`, the later one wins.
        const auto at = std::ranges::lower_bound(m_bars, KeyOf(bar), {}, KeyOf);
        if (at != m_bars.end() && KeyOf(*at) == KeyOf(bar))
            *at = bar;
        else
            m_bars.insert(at, bar);
    }
    ShowBars(shown);
}

void CVQDialog_KDataEdit::Change(int index, const analysisdata& changed)
{
    if (index < 0 || index >= std::ssize(m_bars))
        return;
    // Copied before the erase below. `changed` is read after it, so it must not refer to an
    // element of m_bars.
    const BarKey was = KeyOf(m_bars[index]);
    if (was != KeyOf(changed)) {
        // Moved to another date: the stored bar of the old one goes.
        m_bars.erase(m_bars.begin() + index);
        m_changed.erase(was);
        m_removed.insert(was);
    }
    // With the key unchanged this overwrites the bar in place. With a new one, as when 20240105
    // becomes 20240108, it inserts the bar at its new place or replaces the one already there.
    Merge({changed});
}

void CVQDialog_KDataEdit::Remove(std::vector<int> indexes)
{
    // The highest index goes first, so that an erase does not shift those still to come: of 2 and
    // 5, 5 is erased before 2. Duplicates are dropped, or a second erase would hit the next bar.
    std::ranges::sort(indexes, std::greater{});
    const auto [first, last] = std::ranges::unique(indexes);
    indexes.erase(first, last);
    for (const int index : indexes) {
        if (index < 0 || index >= std::ssize(m_bars))
            continue;
        m_changed.erase(KeyOf(m_bars[index]));
        m_removed.insert(KeyOf(m_bars[index]));
        m_bars.erase(m_bars.begin() + index);
    }
    // After the sort the last index is the smallest. The cursor goes to the bar that moved up into
    // that place, or to the last one: with 3 and 5 removed from ten bars, it is the former fourth.
    // `indexes` must hold at least one entry, as DeleteBars ensures.
    const std::optional<BarKey> shown =
        m_bars.empty() ? std::nullopt
                       : std::optional(KeyOf(m_bars[std::min<std::size_t>(indexes.back(), m_bars.size() - 1)]));
    ShowBars(shown);
}

void CVQDialog_KDataEdit::ShowBars(std::optional<BarKey> cursor)
{
    // Without a key the last bar is taken, which gives -1 for an empty list.
    m_cursor = !cursor || m_bars.empty()
                   ? static_cast<int>(m_bars.size()) - 1
                   : static_cast<int>(std::ranges::lower_bound(m_bars, *cursor, {}, KeyOf) - m_bars.begin());
    // A key beyond all the bars makes the search return the end, one past the last bar.
    m_cursor = std::min(m_cursor, static_cast<int>(m_bars.size()) - 1);
    // Without a window only the cursor is updated; OnInitDialog sets up the list from m_bars and
    // m_cursor.
    if (GetSafeHwnd()) {
        m_list.SetListDataPointer(m_bars);
        if (m_cursor >= 0)
            m_list.SetCursorLine(m_list.GetListRecord(m_cursor));
        UpdateData();
    }
}

bool CVQDialog_KDataEdit::Save()
{
    // Nothing to write counts as success.
    if (!IsModified() || m_security.code.empty())
        return true;
    const std::string code = m_security.code.str(), market = m_security.market.str();
    // Bars are deleted a day at a time, so the listed bars of such a day are written again.
    std::set<int> cleared;
    for (const BarKey& gone : m_removed)
        cleared.insert(gone.first);
    bool written = true;
    // After the first failure no further day is deleted, and the write below is skipped.
    for (const int date : cleared)
        written = written && quotes::DeleteStoredBars(code, market, {.period = m_period, .from = date, .to = date});
    std::vector<analysisdata> changed;
    // Takes the changed bars and also the untouched ones of the cleared days. When one of eight
    // 30-minute bars of a day is removed, the other seven went with the day and must be written
    // back.
    for (const analysisdata& bar : m_bars) {
        if (m_changed.contains(KeyOf(bar)) || cleared.contains(bar.date))
            changed.push_back(bar);
    }
    if (written && !changed.empty())
        written = m_period == Period::Minute30 ? quotes::WriteMinute30Bars(code, market, changed)
                                               : quotes::WriteDayBars(code, market, changed);
    // The sets are emptied only after a complete success. After a failure they stay, so another
    // save goes over the same days and bars again.
    if (written) {
        m_changed.clear();
        m_removed.clear();
    } else {
        VQMessageBox(this, "数据保存失败！", "提示", MB_OK | MB_ICONWARNING);
    }
    return written;
}

bool CVQDialog_KDataEdit::AskToSave()
{
    // False stands for three cases: nothing was modified, the user declined, or the save failed.
    // OnOK treats them alike.
    if (!IsModified() || !AskYesNo(this, "数据有修改，是否保存?", "提示"))
        return false;
    return Save();
}

bool CVQDialog_KDataEdit::OnOK()
{
    // Without a save the chart has nothing to reread: the run ends as cancelled.
    if (!AskToSave()) {
        EndDialog(IDCANCEL);
        return false;
    }
    return true;
}

bool CVQDialog_KDataEdit::OnCancel()
{
    // Unlike OnOK, this asks nothing and writes nothing.
    return true;
}

}  // namespace tt::datakeeper
