/*
 * Keeps the settings in force, the order counters and the proxy, each under its own locks, and
 * moves the first two between memory and an INI file. Readers take an unchanging record from
 * Current(), while LoadSettings and ApplyServers replace it through Change(). The counters stay
 * outside that record because TakeOrderNumber moves and saves them by itself. SaveSettings takes
 * the counter lock before it reads the settings, so code that holds the settings' pointer lock
 * must not ask for the counter lock. FrontsToRegister joins addresses and proxy only when asked.
 */
#include "bridges/ctpbridge/Settings.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/WriteBehind.h"

#include <algorithm>
#include <mutex>

namespace tt::ctpbridge {
namespace {

constexpr std::string_view kSection = "后台处理方式";
constexpr std::string_view kCounterSection = "委托序号";
constexpr std::string_view kBranchSection = "其它营业部";
constexpr std::string_view kRedirectSection = "配置路径";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

/// A settings file as its user saved it: in GBK, as this library writes it, or in UTF-8, as many editors do. It is
/// written back in the form that it was read in.
struct SettingsText {
    IniFile file;
    bool utf8 = false;
    bool marked = false;  ///< UTF-8 with its byte order mark
};

/// A missing file reads as an empty one; one that is neither GBK nor UTF-8 fails.
Result<SettingsText> ReadSettingsText(const Path& path)
{
    // No file is a normal state, not a failure: the callers then work with their defaults.
    if (!FileExists(path))
        return SettingsText{};
    const auto bytes = ReadFile(path);
    if (!bytes)
        return Failure{bytes.Reason()};
    std::string_view text = TextOf(*bytes);
    const bool marked = text.starts_with(kUtf8Mark);
    if (marked)
        text.remove_prefix(kUtf8Mark.size());
    // Plain ASCII is the same in both encodings, so without a mark it takes the GBK branch below
    // and is written back as GBK, even if a change adds Chinese keys.
    if (marked || IsUtf8BeyondAscii(text))
        return SettingsText{IniFile(FromUtf8(text)), true, marked};
    if (!IsGbkText(text))
        return Failure{"既不是GBK也不是UTF-8文本"};
    return SettingsText{IniFile(text)};
}

// The text in memory is GBK whatever the file was, so only a UTF-8 file is converted on the way
// out, and it gets its mark back only if it had one.
Bytes SettingsBytes(const SettingsText& settings)
{
    const std::string text = settings.file.Text();
    const std::string written =
        settings.utf8 ? (settings.marked ? std::string(kUtf8Mark) : std::string()) + ToUtf8(text) : text;
    return Bytes(written.begin(), written.end());
}

/// Reads and changes the settings file; what it is to hold then, in its own encoding. A read sees what waits to be
/// written behind.
Result<Bytes> ChangedSettingsFile(const Path& path, const std::function<void(IniFile&)>& change)
{
    // Working on the whole file keeps the keys that the change does not name. A file that cannot
    // be read fails here, before anything could overwrite it.
    auto read = ReadSettingsText(path);
    if (!read)
        return Failure{Format("设置文件“%s”无法读取：%s", PathText(path), read.Reason())};
    change(read->file);
    return SettingsBytes(*read);
}

/// A text key of the file and the width of its field.
struct TextKey {
    std::string_view key;
    std::string MidSettings::*field;
    std::size_t width;
};

// Used for loading and saving alike, so a key added here works both ways. The widths count a
// terminator: 10 leaves 9 bytes of text. productId has no key, so a load sets it to its default.
constexpr TextKey kTextKeys[] = {
    {"营业部代码", &MidSettings::branchCode, 10},  {"营业部名称", &MidSettings::branchName, 30},
    {"经纪人代码", &MidSettings::brokerId, 16},    {"市场代码标志", &MidSettings::marketFlags, 10},
    {"前置地址", &MidSettings::frontAddress, 256}, {"认证码", &MidSettings::authCode, 17},
};
// In the order of the Market enum, whose values index both this table and the exchanges.
constexpr std::string_view kExchangeKeys[kMarkets] = {"期指市场", "郑州市场", "大连市场", "上海市场"};

struct NumberKey {
    std::string_view key;
    int MidSettings::*field;
};

// Read as they stand in the file; LoadSettings holds them to their ranges afterwards with
// ClampNumbers.
constexpr NumberKey kNumberKeys[] = {
    {"工作线程数", &MidSettings::workerThreads},    {"Api数量", &MidSettings::instanceCount},
    {"超时时间", &MidSettings::timeoutSeconds},     {"登出时间", &MidSettings::idleLogoutMinutes},
    {"最大在线会话数", &MidSettings::sessionLimit},
};

// Indexed by the kind of the proxy; kind 0 means none, so its entry is not used.
constexpr std::string_view kProxySchemes[] = {"", "sock4", "sock4a", "sock5", "http"};

/// What a fixed-width field of the file reads back as: at most width − 1 bytes, cut between characters.
std::string Fitted(std::string_view text, std::size_t width)
{
    return std::string(CutText(text, width - 1));
}

bool IsTcpAddress(std::string_view address)
{
    return ContainsText(ToLower(address), "tcp://");
}

// Keeps a counter within its slot's block of a million numbers: 0, a negative value or 1000000
// from the file starts again at 1.
int CounterOf(int value)
{
    return value < 1 || value > 999'999 ? 1 : value;
}

/// The record in force, and the lock that changes take turns under.
struct Published {
    // Guards only the pointer and is held just long enough to copy or swap it.
    std::mutex mutex;
    std::shared_ptr<const MidSettings> settings = std::make_shared<const MidSettings>();
    // Held for the whole of a change, so that two changes cannot start from the same record and
    // lose one another's edits.
    std::mutex changing;
};

// A function-local static is made on first use, thread-safely, so callers need not care about the
// order in which static objects of different files are set up.
Published& Store()
{
    static Published store;
    return store;
}

/// The order counter of each slot, apart from the settings: each slot's requests move their own, and a number is
/// given and saved under the lock, so that a load of the file in between never reads a count already given.
struct OrderCounters {
    std::mutex mutex;
    std::array<int, kSlots> slots;

    OrderCounters() { slots.fill(1); }
};

OrderCounters& Counters()
{
    static OrderCounters counters;
    return counters;
}

/// The proxy that the instances connect through, as the host's slot 0 last started with it.
struct Proxy {
    std::mutex mutex;
    MidProxySet proxy{};
};

Proxy& ProxyInUse()
{
    static Proxy inUse;
    return inUse;
}

}  // namespace

// An empty id passes, so a caller that needs one must test for that itself. Two dots are refused
// anywhere in the id, even in the middle of a name.
bool IsSafeBrokerId(std::string_view broker)
{
    return broker.find_first_of("/\\:") == std::string_view::npos && !ContainsText(broker, "..");
}

MidSettings::MidSettings()
{
    // Set here because the header declares kDefaultFront after the struct, out of sight of a
    // member initializer.
    frontAddress = kDefaultFront;
}

std::shared_ptr<const MidSettings> Current()
{
    Published& store = Store();
    const std::scoped_lock lock(store.mutex);
    return store.settings;
}

void Change(const std::function<void(MidSettings&)>& change)
{
    Published& store = Store();
    const std::scoped_lock changing(store.changing);
    auto changed = std::make_shared<MidSettings>(*Current());
    // Runs without the pointer lock, so the callback may call Current(), which still gives the old
    // record. It must not call Change(): the lock for changes is not recursive.
    change(*changed);
    std::shared_ptr<const MidSettings> replaced = std::move(changed);
    const std::scoped_lock lock(store.mutex);
    // The old record moves into replaced, which is declared before the lock and so outlives it: if
    // this was its last holder, it is freed after the readers can go on.
    store.settings.swap(replaced);
}

Path BridgeFolder()
{
    return DataRoot() / "CtpBridge";
}

Path SettingsFile()
{
    // Read again on every call, so a changed redirect counts from the next load, save or order
    // number on.
    const Path redirectFile = BridgeFolder() / "redirect.ini";
    const auto read = ReadSettingsText(redirectFile);
    if (!read)
        LogError("期货中间件：重定向文件“%s”无法读取（%s），改用默认位置", PathText(redirectFile), read.Reason());
    const IniFile redirect = read ? read->file : IniFile();
    const std::string chosen = Fitted(redirect.GetText(kRedirectSection, "绝对路径"), 128);
    // Both are needed: type 1 and a path. A path that does not resolve is logged and the default
    // place used instead.
    if (redirect.GetInt(kRedirectSection, "类型", 0) == 1 && !chosen.empty()) {
        if (const auto path = ResolvePath(chosen))
            return *path;
        LogWarning("期货中间件：重定向的设置文件“%s”不在数据目录下，改用默认位置", chosen);
    }
    return BridgeFolder() / "CtpBridge.INI";
}

// Two ways of correcting: threads and times go to the nearest bound, while instances and sessions
// return to their defaults. 80 threads become 50, but 3 or 101 instances become 10, and 60
// sessions become 6.
void ClampNumbers(MidSettings& settings)
{
    settings.workerThreads = std::clamp(settings.workerThreads, 1, 50);
    if (settings.instanceCount < 5 || settings.instanceCount > kMostInstances)
        settings.instanceCount = 10;
    settings.timeoutSeconds = std::max(settings.timeoutSeconds, 1);
    settings.idleLogoutMinutes = std::max(settings.idleLogoutMinutes, 1);
    if (settings.sessionLimit < 2 || settings.sessionLimit > 50)
        settings.sessionLimit = 6;
}

Status LoadSettings()
{
    OrderCounters& counters = Counters();
    std::unique_lock counting(counters.mutex);
    const Path path = SettingsFile();
    const auto read = ReadSettingsText(path);
    Status readable;
    // A failure does not end the load: it is kept for the return value, and an empty file lets the
    // settings below fall back to their defaults.
    if (!read) {
        readable = Failure{Format("设置文件“%s”无法读取（%s），各项设置取默认值", PathText(path), read.Reason())};
        LogError("期货中间件：%s", readable.Reason());
    }
    const IniFile file = read ? read->file : IniFile();
    for (int slot = 0; slot < kSlots; ++slot)
        counters.slots[slot] = CounterOf(file.GetInt(kCounterSection, Format("线程%d计数", slot), 1));
    // The rest reads only the local copy of the file, so order numbers can be given again from
    // here on.
    counting.unlock();

    MidSettings loaded;
    const MidSettings defaults;
    for (const TextKey& text : kTextKeys)
        loaded.*text.field = Fitted(file.GetText(kSection, text.key, defaults.*text.field), text.width);
    for (int market = 0; market < kMarkets; ++market)
        loaded.exchanges[market] =
            Fitted(file.GetText(kSection, kExchangeKeys[market], defaults.exchanges[market]), 10);

    // Each address is a key of the section: a count beyond them would only look for keys that are not there, for as
    // long as a spoilt count says.
    const int backups =
        std::min(file.GetInt(kSection, "备用地址个数", 0), static_cast<int>(file.Entries(kSection).size()));
    // A negative count runs no round, and entries that are no TCP address are skipped, so the list
    // may end up shorter than the count.
    for (int n = 0; n < backups; ++n) {
        const std::string address = Fitted(file.GetText(kSection, Format("备用地址%d", n)), 100);
        if (IsTcpAddress(address))
            loaded.backupAddresses.push_back(address);
    }
    if (!IsSafeBrokerId(loaded.brokerId)) {
        LogWarning("期货中间件：经纪人代码“%s”不能用作文件名，改用默认值", loaded.brokerId);
        loaded.brokerId = defaults.brokerId;
    }
    for (const NumberKey& number : kNumberKeys)
        loaded.*number.field = file.GetInt(kSection, number.key, defaults.*number.field);
    loaded.queryTradingCodes = file.GetInt(kSection, "查询交易编码", 0) != 0;
    ClampNumbers(loaded);

    // The cap keeps a spoilt count from filling the list with empty branches; a negative count
    // gives none.
    const int branches = std::min(file.GetInt(kBranchSection, "营业部数量", 0), kMostOtherBranches);
    for (int n = 0; n < branches; ++n)
        loaded.otherBranches.push_back({Fitted(file.GetText(kBranchSection, Format("营业部%d代码", n)), 6),
                                        Fitted(file.GetText(kBranchSection, Format("营业部%d名称", n)), 29),
                                        Fitted(file.GetText(kBranchSection, Format("营业部%d市场", n)), 9)});
    // Replaces the whole record: nothing set before by Change() or ApplyServers outlives a load.
    Change([&](MidSettings& settings) { settings = std::move(loaded); });
    return readable;
}

Status SaveSettings()
{
    OrderCounters& counters = Counters();
    // Held until the new text is handed to the writer, so that no number taken in between is
    // overwritten by an older counter.
    const std::scoped_lock counting(counters.mutex);
    const auto settings = Current();
    const MidSettings& live = *settings;
    const Path path = SettingsFile();
    const auto changed = ChangedSettingsFile(path, [&](IniFile& file) {
        for (const TextKey& text : kTextKeys)
            file.Set(kSection, text.key, live.*text.field);
        for (int market = 0; market < kMarkets; ++market)
            file.Set(kSection, kExchangeKeys[market], live.exchanges[market]);
        for (const NumberKey& number : kNumberKeys)
            file.Set(kSection, number.key, live.*number.field);
        file.Set(kSection, "查询交易编码", live.queryTradingCodes ? 1 : 0);
        // Keys of a formerly longer list are not removed, but the count makes them harmless: after
        // going from 3 addresses to 1, a load reads only number 0.
        file.Set(kSection, "备用地址个数", static_cast<int>(live.backupAddresses.size()));
        for (std::size_t n = 0; n < live.backupAddresses.size(); ++n)
            file.Set(kSection, Format("备用地址%d", n), live.backupAddresses[n]);
        for (int slot = 0; slot < kSlots; ++slot)
            file.Set(kCounterSection, Format("线程%d计数", slot), counters.slots[slot]);
    });
    if (!changed)
        return Failure{changed.Reason()};
    // Saved from the settings dialog, which goes on while the writer behind waits for the disk.
    WriteBehind::Shared().Write(path, *changed, Durability::Synced, [](const Failure& failure) {
        LogError("期货中间件：设置无法保存：%s", failure.reason);
    });
    return {};
}

// The slot indexes the array unchecked and must lie from 0 to kSlots - 1. The lock is held through
// the write to disk, so senders of all slots wait for one another here.
int TakeOrderNumber(int slot)
{
    OrderCounters& counters = Counters();
    const std::scoped_lock counting(counters.mutex);
    int& counter = counters.slots[slot];
    // Slot 3 with counter 17 gives 3000017. The largest number, 99999999 for slot 99, fits easily
    // in an int.
    const int number = slot * 1'000'000 + counter;
    // Moved before saving, so the file holds the next number, not the one just given. After 999999
    // it returns to 1, not 0, and the slot's numbers begin again.
    counter = counter >= 999'999 ? 1 : counter + 1;
    // Synced on the sender's own thread before the number goes out, so that not even a crash repeats it.
    const Path path = SettingsFile();
    const auto changed = ChangedSettingsFile(
        path, [&](IniFile& file) { file.Set(kCounterSection, Format("线程%d计数", slot), std::to_string(counter)); });
    const Status saved = changed ? ReplaceFile(path, *changed) : Status(Failure{changed.Reason()});
    // A failed save is only logged: the number is still returned, and the counter in memory has
    // moved on.
    if (!saved)
        LogError("期货中间件：委托序号无法保存：%s", saved.Reason());
    return number;
}

std::optional<std::string> AddressOf(const MidServerEntry& server)
{
    const std::string text = server.address.str();
    if (!StartsWithNoCase(text, "tcp://"))
        return std::nullopt;
    if (text.find(':', 6) != std::string::npos)
        return text;
    return Format("%s:%d", text, server.port);
}

// The list must not be empty, since its first record is read unchecked. That record gives the
// front, broker and authentication code; the others can only add backup addresses.
void ApplyServers(std::span<const MidServerEntry> servers)
{
    Change([servers](MidSettings& live) {
        // Starts from a fresh record, so other edits are dropped, while other branches and known
        // backup addresses carry over. ClampNumbers is not applied here; it would turn the 2
        // instances into 10.
        MidSettings fresh;
        fresh.brokerId = "3030";
        fresh.instanceCount = 2;
        fresh.sessionLimit = 2;
        fresh.otherBranches = std::move(live.otherBranches);
        fresh.backupAddresses = std::move(live.backupAddresses);
        live = std::move(fresh);

        const MidServerEntry& first = servers.front();
        // The exchanges are at their defaults here, so the swap puts "SHFE" under index futures
        // and "CFFEX" under Shanghai.
        if (first.layout == kSwappedMarkets)
            std::swap(live.exchanges[static_cast<int>(Market::IndexFutures)],
                      live.exchanges[static_cast<int>(Market::Shanghai)]);
        if (!first.brokerId.empty() && IsSafeBrokerId(first.brokerId))
            live.brokerId = first.brokerId.str();
        else if (!first.brokerId.empty())
            LogWarning("期货中间件：经纪人代码“%s”不能用作文件名，未采用", first.brokerId.view());
        if (!first.authCode.empty())
            live.authCode = first.authCode.str();
        if (const auto address = AddressOf(first))
            live.frontAddress = *address;
        for (const MidServerEntry& server : servers.subspan(1)) {
            const auto address = AddressOf(server);
            // Skips the front itself and addresses already listed, so applying the same records
            // again does not lengthen the list.
            if (address && *address != live.frontAddress &&
                std::ranges::find(live.backupAddresses, *address) == live.backupAddresses.end())
                live.backupAddresses.push_back(*address);
        }
    });
}

std::string ThroughProxy(std::string_view address, const MidProxySet& proxy)
{
    std::string through(address);
    // Tests the kind against the table before it is used as an index.
    if (proxy.kind == 0 || proxy.kind >= std::size(kProxySchemes) || proxy.port == 0 || proxy.host.empty())
        return through;
    through += Format(" %s://", kProxySchemes[proxy.kind]);
    if (!proxy.user.empty())
        through += proxy.user.view();
    through += ':';
    if (!proxy.password.empty())
        through += proxy.password.view();
    through += Format("@%s:%u", proxy.host.view(), proxy.port);
    return through;
}

void UseProxy(const MidProxySet& proxy)
{
    const std::scoped_lock lock(ProxyInUse().mutex);
    ProxyInUse().proxy = proxy;
}

std::vector<std::string> FrontsToRegister()
{
    MidProxySet proxy;
    {
        // Copied under the lock, so that the strings are built without holding up UseProxy and all
        // carry the same proxy.
        const std::scoped_lock lock(ProxyInUse().mutex);
        proxy = ProxyInUse().proxy;
    }
    const auto settings = Current();
    std::vector<std::string> fronts;
    // The main front comes first, then the backups in their order. With a proxy in use, each
    // string contains its password.
    if (!settings->frontAddress.empty())
        fronts.push_back(ThroughProxy(settings->frontAddress, proxy));
    for (const std::string& backup : settings->backupAddresses)
        fronts.push_back(ThroughProxy(backup, proxy));
    return fronts;
}

}  // namespace tt::ctpbridge
