/*
 * Builds option strategies, each a head with its legs, from a row selected in a table, from an
 * imported text or from a saved file, and tells observers when the list or the current strategy
 * changes. An event reaches OptionStrategyMgr::OnStrategyEvent, which sets a table's direction,
 * has it load its row, and either copies the result as the current strategy or hands it to the own
 * store to be saved. The own store keeps one file for each strategy and a list in memory that a
 * load thread fills in the background. That list is shared under m_mutex, which is released before
 * any callback runs, since listeners may ask for the list again. A change of folder, and the end
 * of the store or its manager, first wait for the load thread.
 */
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/framework/Environment.h"
#include "trading/core/api/LockedCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tt::trading::optionarbitrage {
namespace {

constexpr std::string_view kFileTitle = "设置文件";
constexpr std::uint32_t kHeadBlock = 0, kLegsBlock = 1;
// Applied when legs are saved and again when they are read, so the two must stay equal. An import
// stays below it with at most 50 legs and the cash leg.
constexpr std::size_t kMostStoredLegs = 100;
/// An import keeps so many legs besides the cash leg.
constexpr std::size_t kMostImportedLegs = 50;

char Reversed(char side)
{
    // Any side other than buy turns into buy, so the input is expected to be one of the two.
    return side == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
}

/// The legs of a selected row as strategy legs, named and typed from their quotes.
std::vector<OPSTRATEGYLEG> LegsOf(const OPSELECTEDROW& row, bool reversed, const StrategySources& sources)
{
    std::vector<OPSTRATEGYLEG> legs;
    for (const OPSPREADLEG& from : row.legs) {
        OPSTRATEGYLEG& leg = legs.emplace_back();
        leg.code = from.code.view();
        // Codes, markets and names are cut to a fixed length before they go into the leg's fields,
        // here three characters and for the name 23.
        leg.market = from.market.view().substr(0, 3);
        leg.side = reversed ? Reversed(from.side) : from.side;
        leg.quantity = leg.quantityCopy = static_cast<std::int32_t>(from.quantity);
        // The cash leg has no quote: no name and no account type.
        if (const auto quote = sources.quote(from.code.view(), from.market.view())) {
            leg.name = quote->name.view().substr(0, 23);
            leg.accountType = AccountTypeOfSecurity(quote->type);
            if (leg.accountType == ACCT_TYPE_OPTION && quote->contract)
                leg.callPut = quote->contract->callOrPut;
        }
    }
    return legs;
}

// Each call issues a new id, so loading the same row twice gives two different strategies. The id
// comes from the UTC clock while the dates come from sources.now(), so the two need not show the
// same hour.
void StampHead(OPSTRATEGYHEAD& head, const StrategySources& sources)
{
    const DateTime now = sources.now();
    head.idText = NewStrategyId(sources.utcNow());
    head.createDate = head.changeDate = now.date;
    head.createTime = head.changeTime = now.time;
    head.deleteLock = 0;
}

/// A quantity within what a leg holds: a file may write any number, and lines of one leg add up.
std::int32_t HeldQuantity(double quantity)
{
    constexpr double kLeast = std::numeric_limits<std::int32_t>::min(),
                     kMost = std::numeric_limits<std::int32_t>::max();
    // NaN is caught first because clamp would let it through, and casting it to an integer is
    // undefined. Both limits are exact as doubles, so the cast stays in range: 3e9 becomes
    // 2147483647, and 2.7 becomes 2.
    return std::isnan(quantity) ? 0 : static_cast<std::int32_t>(std::clamp(quantity, kLeast, kMost));
}

}  // namespace

// Fourteen digits from year to second: 5 March 2024, 07:08:09 UTC gives 20240305070809. Two calls
// within one second give the same text, which UnusedId resolves for saved strategies.
std::string NewStrategyId(std::chrono::system_clock::time_point utc)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(utc);
    const auto midnight = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day day{midnight};
    const std::chrono::hh_mm_ss time{seconds - midnight};
    return Format("%04d%02u%02u%02d%02d%02d", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
}

int AccountTypeOfSecurity(std::uint32_t type)
{
    // Only the upper four bits of the lowest byte decide: 0x95 is masked to 0x90 and gives the
    // option account. An unlisted group gives 0, the value the cash leg has too.
    switch (type & 0xF0) {
    case 0x90: return ACCT_TYPE_OPTION;
    case 0x10:
    case 0x20: return ACCT_TYPE_STOCK;
    case 0x70: return ACCT_TYPE_FUTURES;
    default: return 0;
    }
}

// Sources of strategies ------------------------------------------------------------------------------------------

IStrategyInfo::IStrategyInfo(StrategySources sources) : m_sources(std::move(sources)) {}

IStrategyInfo::~IStrategyInfo() = default;

bool IStrategyInfo::AddLegQuotes(std::span<const OPSTRATEGYLEG> legs)
{
    std::vector<SecurityKey> securities;
    // The cash leg and legs without a code have nothing to quote and are left out.
    for (const OPSTRATEGYLEG& leg : legs)
        if (leg.code.view() != kCashCode && !leg.code.view().empty())
            securities.push_back({.market = leg.market.view(), .code = leg.code.view()});
    return m_quotes.Add(securities, m_sources.subscribe);
}

bool IStrategyInfo::SubscribeQuotes()
{
    return m_quotes.Again(m_sources.subscribe);
}

void IStrategyInfo::ForgetQuotes()
{
    m_quotes.Forget(m_sources.subscribe);
}

// The id is ignored, as the strategy comes from the row that m_row supplies. Without a row the
// head and legs of the last load stay as they were.
void OPDetailCallInfo::LoadStrategy(std::string_view)
{
    const std::optional<OPSELECTEDROW> row = m_row ? m_row() : std::nullopt;
    if (!row)
        return;
    OPSTRATEGYHEAD& head = m_head ? *m_head : m_head.emplace();
    // The table's direction outranks the row's: 1 forces forward, -1 forces reversed, and 0
    // follows the row. A row of direction -1 is therefore reversed under 0 and -1 but not under 1.
    const bool reversed = (row->direction == -1 || m_direction == -1) && m_direction != 1;
    head.name = reversed ? row->name + "-R" : row->name;
    StampHead(head, m_sources);
    head.kind = STRATEGY_PARITY;
    m_legs = LegsOf(*row, reversed, m_sources);
    head.legCount = static_cast<std::int32_t>(m_legs.size());
}

void OPResultInfo::SetRowSources(SelectedRowSource vertical, SelectedRowSource box)
{
    m_vertical = std::move(vertical);
    m_box = std::move(box);
}

void OPResultInfo::LoadStrategy(std::string_view)
{
    // Every kind but the box reads the vertical source, so SetKind has to come before this call.
    const SelectedRowSource& source = m_kind == SPREAD_BOX ? m_box : m_vertical;
    const std::optional<OPSELECTEDROW> row = source ? source() : std::nullopt;
    if (!row)
        return;
    OPSTRATEGYHEAD& head = m_head ? *m_head : m_head.emplace();
    // A reversed row already carries "-R" in its name.
    const bool named = (row->direction == 1 || row->direction == 0) && m_direction == -1;
    head.name = named ? row->name + "-R" : row->name;
    // The legs follow the same rule as in OPDetailCallInfo, apart from the name: a row of
    // direction -1 loaded under 0 has its legs reversed but gets no second suffix.
    const bool reversed = (row->direction == -1 || m_direction == -1) && m_direction != 1;
    StampHead(head, m_sources);
    if (row->kind == SPREAD_VERTICAL)
        head.kind = STRATEGY_VERTICAL;
    else if (row->kind == SPREAD_BOX)
        head.kind = STRATEGY_BOX;
    m_legs = LegsOf(*row, reversed, m_sources);
    head.legCount = static_cast<std::int32_t>(m_legs.size());
}

// Own strategies -------------------------------------------------------------------------------------------------

SelfStrategyInfo::SelfStrategyInfo(StrategySources sources, Path folder) : IStrategyInfo(std::move(sources))
{
    UseFolder(std::move(folder));
}

// Must not run on the load thread, which cannot join itself.
void SelfStrategyInfo::UseFolder(Path folder)
{
    // The load has to end before anything is cleared, otherwise it would go on adding strategies
    // and quotes of the former folder to the emptied store.
    JoinLoad();
    ForgetQuotes();
    m_folder = std::move(folder);
    static_cast<void>(CreateFolder(m_folder));
    m_head.reset();
    m_legs.clear();
    const std::scoped_lock lock(m_mutex);
    m_strategies.clear();
    // Lets the next LoadStrategies read the new folder; nothing is loaded until it is called.
    m_loadStarted = false;
}

SelfStrategyInfo::~SelfStrategyInfo()
{
    // Joined while all members still exist, because the load thread uses the store, its mutex and
    // onEvent.
    JoinLoad();
}

Path SelfStrategyInfo::FileOf(std::string_view idText) const
{
    // Id 20240305070809 gives ssi_20240305070809.ssi. StrategyFiles looks for the same prefix and
    // extension, so a change here must be made there as well.
    return m_folder / Format("ssi_%s.ssi", idText);
}

namespace {

/// The strategy files of a folder, in the order of their names.
std::vector<Path> StrategyFiles(const Path& folder)
{
    // Listed as the writer will leave the folder, sorted: a strategy saved a moment ago is there.
    std::vector<Path> files = ListFiles(folder, ".ssi");
    std::erase_if(files, [](const Path& file) { return !file.filename().string().starts_with("ssi_"); });
    return files;
}

/// A strategy file; nothing when it cannot be read, or holds a strategy that is not loaded: one without a change
/// date or time, or without legs.
std::optional<StrategyEntry> ReadStrategyFile(const Path& path)
{
    const auto file = SaveDataFile::Load(path);
    const SaveDataBlock* head = file ? file->blocks.Find(kHeadBlock) : nullptr;
    const SaveDataBlock* legs = file ? file->blocks.Find(kLegsBlock) : nullptr;
    // The size must match exactly because the head is copied as raw bytes into an OPSTRATEGYHEAD;
    // a changed struct makes files of the former size unreadable here.
    if (!head || !legs || head->elementSize != sizeof(OPSTRATEGYHEAD) || head->Count() != 1) {
        LogWarning("自建策略无法读取: %s", PathText(path));
        return std::nullopt;
    }
    StrategyEntry entry;
    head->CopyElement(0, WritableBytesOf(entry.head));
    entry.legs = legs->Array<OPSTRATEGYLEG>(kMostStoredLegs);
    // Passed over without a log line, unlike a file that cannot be read.
    if (entry.head.changeDate <= 0 || entry.head.changeTime <= 0 || entry.legs.empty())
        return std::nullopt;
    // The number of legs actually read replaces the count stored in the file.
    entry.head.legCount = static_cast<std::int32_t>(entry.legs.size());
    return entry;
}

}  // namespace

void SelfStrategyInfo::LoadStrategies()
{
    // Only the first call starts a load; later ones return at once until UseFolder resets the
    // flag.
    if (std::exchange(m_loadStarted, true))
        return;
    // The folder is listed on the caller's thread, and the thread works on its own copy of that
    // list. A strategy saved afterwards is not read from disk but is already in the store.
    m_loader = std::jthread([this, files = StrategyFiles(m_folder)] { LoadFiles(files); });
}

// Reads the folder on the caller's thread and returns the result, without touching the store or
// raising an event.
std::vector<StrategyEntry> SelfStrategyInfo::ReadFiles() const
{
    std::vector<StrategyEntry> strategies;
    for (const Path& path : StrategyFiles(m_folder))
        if (auto entry = ReadStrategyFile(path))
            strategies.push_back(std::move(*entry));
    return strategies;
}

void SelfStrategyInfo::JoinLoad()
{
    // Joining a thread that never started or was already joined throws, hence the check. It also
    // lets several callers wait one after another.
    if (m_loader.joinable())
        m_loader.join();
}

// Runs on the load thread. Files are read and quotes added without the lock, which is held only to
// compare ids and append, so users of the list wait briefly.
void SelfStrategyInfo::LoadFiles(std::vector<Path> files)
{
    for (const Path& path : files) {
        std::optional<StrategyEntry> read = ReadStrategyFile(path);
        if (!read)
            continue;
        StrategyEntry& entry = *read;
        AddLegQuotes(entry.legs);
        const std::scoped_lock lock(m_mutex);
        // A strategy handed in before the load is in the store already.
        if (std::ranges::none_of(m_strategies,
                                 [&](const StrategyEntry& kept) { return kept.head.idText == entry.head.idText; }))
            m_strategies.push_back(std::move(entry));
    }
    // Sent once after the last file, even when none was taken, and on the load thread; the
    // manager's Notify passes it on through m_post.
    if (onEvent)
        onEvent(STRATEGY_EVENT_LIST_CHANGED, 0);
}

void SelfStrategyInfo::WriteFile(const StrategyEntry& entry, SaveHeard heard) const
{
    SaveDataFile file{.title = std::string(kFileTitle), .blocks = {}};
    file.blocks.Put(SaveDataBlock::FromValue(kHeadBlock, entry.head));
    file.blocks.Put(SaveDataBlock::FromArray(kLegsBlock, entry.legs, kMostStoredLegs));
    // The path is copied into the failure callback, so that the callback does not depend on the
    // entry, which the caller may move or drop after this returns.
    const Path path = FileOf(entry.head.idText.view());
    SaveDeskFile(path, file,
                 {.saved = std::move(heard.saved),
                  .failed = [path, failed = std::move(heard.failed)](const std::string& reason) {
                      // A failure is logged whether or not the caller asked to hear of it.
                      LogWarning("自建策略无法保存: %s", PathText(path));
                      if (failed)
                          failed(reason);
                  }});
}

// Takes m_mutex itself, so it must not be called with the mutex held.
std::string SelfStrategyInfo::UnusedId() const
{
    // Two strategies of one second would share a file: the id steps past those in use.
    std::int64_t id = std::atoll(NewStrategyId(m_sources.utcNow()).c_str());
    const std::scoped_lock lock(m_mutex);
    const auto used = [&](std::int64_t candidate) {
        const std::string text = std::to_string(candidate);
        return std::ranges::any_of(m_strategies,
                                   [&](const StrategyEntry& kept) { return kept.head.idText.view() == text; });
    };
    // Steps as a plain number, not as a time: if 20240305070859 is in use the result is
    // 20240305070860, so an id need not be a valid time. Fourteen digits need the 64-bit type.
    while (used(id))
        ++id;
    return std::to_string(id);
}

// Adds a strategy and never replaces one: an id that is empty, not all digits or already in the
// store is exchanged for a fresh one. The code is passed on as the kind of the list event, so
// listeners can tell which action led to the save.
void SelfStrategyInfo::SaveStrategy(StrategyEntry entry, int code, SaveHeard heard)
{
    // A view into the entry's own text, valid only until idText is assigned below.
    const std::string_view id = entry.head.idText.view();
    // The lambda limits the lock to this search, because UnusedId takes the same mutex.
    const bool taken = [&] {
        const std::scoped_lock lock(m_mutex);
        return std::ranges::any_of(m_strategies,
                                   [&](const StrategyEntry& kept) { return kept.head.idText.view() == id; });
    }();
    if (id.empty() || !IsDigits(id) || taken)
        entry.head.idText = UnusedId();
    if (entry.legs.size() > kMostStoredLegs)
        entry.legs.resize(kMostStoredLegs);
    entry.head.legCount = static_cast<std::int32_t>(entry.legs.size());
    // Written and subscribed before the entry is moved into the store, after which it may no
    // longer be read.
    WriteFile(entry, std::move(heard));
    AddLegQuotes(entry.legs);
    {
        const std::scoped_lock lock(m_mutex);
        m_strategies.push_back(std::move(entry));
    }
    if (onEvent)
        onEvent(STRATEGY_EVENT_LIST_CHANGED, code);
}

// Replaces the stored strategy of the same id and makes it the current one. An unknown id returns
// false before anything is written or announced.
bool SelfStrategyInfo::UpdateStrategy(const StrategyEntry& entry)
{
    StrategyEntry updated = entry;
    updated.head.legCount = static_cast<std::int32_t>(updated.legs.size());
    {
        const std::scoped_lock lock(m_mutex);
        const auto found = std::ranges::find_if(
            m_strategies, [&](const StrategyEntry& kept) { return kept.head.idText == updated.head.idText; });
        if (found == m_strategies.end())
            return false;
        *found = updated;
    }
    WriteFile(updated);
    AddLegQuotes(updated.legs);
    // The head goes first, so that listeners of the two events that follow find it handed over; on
    // the current event the manager copies only the legs of an own strategy.
    if (onCurrentHead)
        onCurrentHead(updated.head);
    if (onEvent)
        onEvent(STRATEGY_EVENT_LIST_CHANGED, 0);
    // Copies the updated entry from the store into the current head and legs and raises the
    // current event. It locks the store again, so the block above must have ended.
    LoadStrategy(updated.head.idText.view());
    return true;
}

// The idText is read again after the erase, so it must not be a view into a stored entry. The list
// event is raised even if no strategy had that id.
void SelfStrategyInfo::DeleteStrategy(std::string_view idText)
{
    {
        const std::scoped_lock lock(m_mutex);
        std::erase_if(m_strategies, [&](const StrategyEntry& kept) { return kept.head.idText.view() == idText; });
    }
    // The id names a file of this folder only. Removed as the writer's files are, so that a save of it that waits is
    // not written after.
    if (IsDigits(idText))
        static_cast<void>(RemoveFile(FileOf(idText)));
    if (onEvent)
        onEvent(STRATEGY_EVENT_LIST_CHANGED, 0);
}

// Copies the stored strategy, so later changes to the store do not reach the current head and legs
// until it is loaded again. An unknown id changes nothing and raises no event.
void SelfStrategyInfo::LoadStrategy(std::string_view idText)
{
    {
        const std::scoped_lock lock(m_mutex);
        const auto found = std::ranges::find_if(
            m_strategies, [&](const StrategyEntry& kept) { return kept.head.idText.view() == idText; });
        if (found == m_strategies.end())
            return;
        m_head = found->head;
        m_legs = found->legs;
    }
    if (onEvent)
        onEvent(STRATEGY_EVENT_CUR_CHANGED, CURRENT_OWN);
}

std::vector<StrategyEntry> SelfStrategyInfo::GetStrategies() const
{
    // Callers get a copy, since the load thread may still be appending to the list.
    return CopyUnder(m_mutex, m_strategies);
}

std::vector<OPSTRATEGYHEAD> SelfStrategyInfo::GetHeads() const
{
    return MembersUnder(m_mutex, m_strategies, &StrategyEntry::head);
}

std::optional<Path> SelfStrategyInfo::SelectImportFile(CWnd* parent)
{
    return ChooseFileToOpen(parent, "文件文本 (*.txt)|*.txt");
}

// A line holds a code with an optional market, then a quantity, then a side, separated by spaces
// or tabs. From "510050.sh 10 s" come code 510050, market SH, quantity 10 and side S. A missing
// quantity leaves the field's initial value, and a missing side means buy.
OPSTRATEGYLEG ParseImportLine(std::string_view line)
{
    OPSTRATEGYLEG leg;
    leg.side = SIDE_BUY;
    leg.weight = 1.0;
    const std::vector<std::string_view> fields = Split(Trim(line), " \t");
    if (!fields.empty()) {
        const std::string_view code = fields[0];
        // With a dot, up to 31 characters before it are the code and two after it the market.
        // Without one, the first six characters are the code and the market stays unset until the
        // quote supplies it.
        if (const std::size_t dot = code.find('.'); dot != std::string_view::npos) {
            leg.code = code.substr(0, std::min<std::size_t>(dot, 31));
            leg.market = ToUpper(code.substr(dot + 1, 2));
        } else {
            leg.code = code.substr(0, 6);
        }
    }
    // The field is copied to a string because atof needs a terminated text. Text that is no number
    // counts as 0.
    if (fields.size() > 1)
        leg.quantity = leg.quantityCopy = HeldQuantity(std::atof(std::string(fields[1]).c_str()));
    // Any first letter is taken here; ImportFromText turns down those that are neither buy nor
    // sell.
    if (fields.size() > 2 && !fields[2].empty())
        leg.side = ToUpper(fields[2].substr(0, 1))[0];
    return leg;
}

StrategyEntry SelfStrategyInfo::ImportFromText(const Path& path, std::string_view name, bool noSave,
                                               std::vector<std::string>* errors)
{
    std::vector<OPSTRATEGYLEG> legs;
    std::optional<OPSTRATEGYLEG> cash;
    std::string missing;
    const auto file = ReadFile(path);
    // The whole text is lowered, and ParseImportLine raises only market and side again, so codes
    // are looked up in lower case. A file that cannot be read counts as an empty text.
    const std::string text = file ? ToLower(TextOf(*file)) : std::string();
    for (std::string_view line : Split(text, "\r\n")) {
        // Lines after the fiftieth leg are dropped without an error. The cash leg is held apart
        // and does not count.
        if (legs.size() >= kMostImportedLegs)
            break;
        if (Trim(line).empty() || line.starts_with("//"))
            continue;
        OPSTRATEGYLEG leg = ParseImportLine(line);
        // A wrong side ends the import, but the legs read so far are kept; a code without a quote
        // further down only skips its own line.
        if (leg.side != SIDE_BUY && leg.side != SIDE_SELL) {
            if (errors)
                errors->push_back(Format("遇到非法格式[%s]，导入截断！", line));
            break;
        }
        // Lines are merged by code and side, whatever their market; buying and selling one code
        // stay two legs.
        const auto same = std::ranges::find_if(
            legs, [&](const OPSTRATEGYLEG& kept) { return kept.code == leg.code && kept.side == leg.side; });
        if (same != legs.end()) {
            // Added as doubles so that the sum cannot overflow: 2000000000 twice is held at
            // 2147483647.
            same->quantity = HeldQuantity(static_cast<double>(same->quantity) + leg.quantity);
            same->quantityCopy = same->quantity;
            continue;
        }
        // Matched by prefix and regardless of case, then set to the standard spelling that
        // AddLegQuotes compares with exactly. Cash never enters legs inside the loop, so a second
        // cash line replaces the first instead of adding to it.
        if (StartsWithNoCase(leg.code.view(), kCashCode)) {
            leg.code = kCashCode;
            leg.name = kCashCode;
            leg.accountType = 0;
            cash = leg;
            continue;
        }
        const auto quote = m_sources.quote(leg.code.view(), leg.market.view());
        if (!quote) {
            missing += Format("%s  %s\n", leg.code.view(), leg.market.view());
            continue;
        }
        leg.name = quote->name.view().substr(0, 23);
        // The quote's market replaces the one in the file, which also fills it in for codes
        // written without a market.
        leg.market = quote->market.view();
        leg.accountType = AccountTypeOfSecurity(quote->type);
        legs.push_back(leg);
    }
    if (!missing.empty() && errors)
        errors->push_back("因为格式或数据有问题，有如下代码未导入成功：\n" + missing);
    // Appended after the loop, so the cash leg comes last wherever it stood in the file.
    if (cash)
        legs.push_back(*cash);

    StrategyEntry entry;
    entry.head.name = name;
    StampHead(entry.head, m_sources);
    entry.head.kind = STRATEGY_OWN;
    entry.legs = std::move(legs);
    entry.head.legCount = static_cast<std::int32_t>(entry.legs.size());
    if (!noSave)
        SaveStrategy(entry, 0);
    return entry;
}

// The manager ----------------------------------------------------------------------------------------------------

Path OptionStrategyMgr::DefaultOwnFolder()
{
    return DataPath(Format("%s\\OptionArbitrageV1\\SelfStrategyInfo", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
}

OptionStrategyMgr::OptionStrategyMgr(StrategySources sources, Path ownFolder)
    : m_own(sources, std::move(ownFolder)), m_result(sources), m_detail(sources), m_post(sources.post)
{
    // Both callbacks hold this object's address, so the manager must stay where it was built.
    m_own.onEvent = [this](int event, int kind) { OnStrategyEvent(event, kind, 0, 0); };
    m_own.onCurrentHead = [this](const OPSTRATEGYHEAD& head) { SetCurStrategy(head); };
}

// Empties the current strategy along with the store, but sends no event, so the caller has to
// refresh what is displayed.
void OptionStrategyMgr::UseOwnFolder(Path folder)
{
    m_own.UseFolder(std::move(folder));
    m_current = {};
    m_currentLegs.clear();
    m_event = {};
}

OptionStrategyMgr::~OptionStrategyMgr()
{
    // The load thread calls Notify on this object when it ends, so it must be done before any
    // member goes.
    m_own.JoinLoad();
}

void OptionStrategyMgr::Notify(WPARAM event, StrategyEventPair pair)
{
    // The own store's load thread tells of its end too: the windows hear it on their thread.
    const auto deliver = [this, life = std::weak_ptr(m_life), event, pair] {
        // A posted action may run after the manager is gone. The check can be relied on only if
        // the manager is destroyed on the thread that runs the posted actions.
        if (life.expired())
            return;
        // Observers receive a pointer to this member, and the next event overwrites it, so they
        // must copy what they want to keep.
        m_event = pair;
        NotifyObservers(event, reinterpret_cast<LPARAM>(&m_event));
    };
    if (m_post)
        m_post(deliver);
    else
        deliver();
}

void OptionStrategyMgr::OnStrategyEvent(int event, int kind, int param, int extra)
{
    switch (event) {
    case STRATEGY_EVENT_LIST_CHANGED: Notify(STRATEGY_EVENT_LIST_CHANGED, {kind, extra}); return;
    case STRATEGY_EVENT_CUR_CHANGED: {
        // The direction is set before the load because LoadStrategy reads it for the sides and the
        // name. With no row selected, the table still gives what it loaded last.
        const auto take = [&](IStrategyInfo& table, int direction) {
            table.SetDirection(direction);
            table.LoadStrategy({});
            if (table.GetHead())
                m_current = *table.GetHead();
            m_currentLegs = table.GetLegs();
        };
        // Indexed by the distance from the first kind of each group: the first follows the row,
        // the next forces forward and the third reversed. Both groups must therefore stay three
        // consecutive values in this order.
        constexpr int kDirections[] = {0, 1, -1};
        if (kind == CURRENT_OWN) {
            m_currentLegs = m_own.GetLegs();
        } else if (kind >= CURRENT_PARITY && kind <= CURRENT_PARITY_REVERSED) {
            take(m_detail, kDirections[kind - CURRENT_PARITY]);
        } else if (kind >= CURRENT_SPREAD && kind <= CURRENT_SPREAD_REVERSED) {
            // The kind chooses the row source, so it is set before the load.
            m_result.SetKind(param);
            take(m_result, kDirections[kind - CURRENT_SPREAD]);
        }
        Notify(STRATEGY_EVENT_CUR_CHANGED, {kind, extra});
        return;
    }
    case STRATEGY_EVENT_SAVE_DETAIL:
    case STRATEGY_EVENT_SAVE_RESULT: {
        // Kind 0 saves the row forward and 1 saves it reversed; neither follows the row's own
        // direction.
        if (kind != 0 && kind != 1)
            return;
        IStrategyInfo& table = event == STRATEGY_EVENT_SAVE_DETAIL ? static_cast<IStrategyInfo&>(m_detail) : m_result;
        if (event == STRATEGY_EVENT_SAVE_RESULT)
            m_result.SetKind(param);
        table.SetDirection(kind == 0 ? 1 : -1);
        table.LoadStrategy({});
        if (!table.GetHead())
            return;
        // The store answers with a list event that comes back into this method, carrying the save
        // event as its kind, and goes on to the observers from there.
        m_own.SaveStrategy({*table.GetHead(), table.GetLegs()}, event);
        return;
    }
    default: return;
    }
}

std::vector<OPSTRATEGYHEAD> OptionStrategyMgr::GetStrategyList() const
{
    return m_own.GetHeads();
}

void OptionStrategyMgr::SetStrategyState(std::string_view idText, int kind)
{
    // Only kind 0 has an effect. The store then raises the current event, through which
    // OnStrategyEvent takes over the legs.
    if (kind == 0)
        m_own.LoadStrategy(idText);
}

}  // namespace tt::trading::optionarbitrage
