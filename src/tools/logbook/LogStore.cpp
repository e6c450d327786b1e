#include "tools/logbook/LogStore.h"

#include "base/Clock.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/LogSink.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Wnd.h"
#include "trading/core/varietykit/api/ComfTools.h"

#include <charconv>
#include <iterator>

namespace tt::logbook {
namespace {

/// The sending modules that are not desks, by the numbers that they put in LOGMODULE_ITEM::source. Each desk names
/// its own as it loads (`NameLogSource`). The last number marks the end of the range, and no module sends it.
constexpr struct {
    std::uint32_t source;
    std::string_view name;
} kSourceNames[] = {
    {LOG_FROM_HOME, "首页"},
    {LOG_FROM_STOCK_TICKET, "沪深证券交易"},
    {LOG_FROM_CREDIT_TICKET, "融资融券交易"},
    {LOG_FROM_FUTURES_TICKET, "股指期货交易"},
    {LOG_FROM_OPTION_TICKET, "个股期权交易"},
    {LOG_FROM_WARRANT_TICKET, "期权涡轮交易"},
    {LOG_FROM_BASKET_STORE, "组合管理设置"},
    {LOG_SOURCE_END, "模块最大"},
};

constexpr std::string_view kProductTag = "Q7";

/// The value after `key` and one separator, up to the next ";"; empty when the key is missing.
std::string AccountValue(std::string_view text, std::string_view key)
{
    const std::size_t found = text.find(key);
    if (found == std::string_view::npos)
        return {};
    const std::string_view rest = text.substr(std::min(text.size(), found + key.size() + 1));
    return std::string(rest.substr(0, rest.find(';')));
}

/// Copies a text field up to its terminator, never past the end of either field.
template <std::size_t To, std::size_t From>
void CopyText(FixedText<To>& to, const FixedText<From>& from)
{
    varietykit::CComfTools::ExMemCopy(to.data(), from.data(), static_cast<int>(std::min(To, From + 1)));
}

LOGMODULE_ROW RowOf(const LOGMODULE_ITEM& entry)
{
    LOGMODULE_ROW row{.time = entry.time, .date = entry.date, .level = static_cast<std::int32_t>(entry.level)};
    CopyText(row.id, entry.id);
    CopyText(row.text, entry.text);
    CopyText(row.source, FixedText<48>(GetLogSourceName(entry.source)));
    return row;
}

void Deliver(HWND window, LOGMODULE_FORWARD& forward)
{
    SendMessage(window, WM_LOGMODULE_FORWARD, reinterpret_cast<WPARAM>(&forward));
}

}  // namespace

std::string GetLogSourceName(std::uint32_t source)
{
    for (const auto& known : kSourceNames)
        if (known.source == source)
            return std::string(known.name);
    return GetRegisterString(kLogModule, static_cast<int>(source)).value_or("");
}

LOGMODULE_FORWARD MakeForward(const LOGMODULE_ITEM& entry)
{
    LOGMODULE_FORWARD forward{.id = std::string(entry.id.view()), .tag = std::string(kProductTag)};
    const std::string_view text = entry.text.view();
    if (entry.flags & LOG_ACCOUNT)
        forward.fields.emplace_back("Account", Format("%s,Broker=%s,Online=%s", AccountValue(text, "Account"),
                                                      AccountValue(text, "Broker"), AccountValue(text, "Online")));
    else
        forward.fields.emplace_back("Info", std::string(text));
    return forward;
}

CLog& CLog::Instance()
{
    static CLog log;
    return log;
}

CLog::CLog()
{
    const DateTime now = Clock::Now();
    const std::string folder = Format("%s\\log\\TradeLog", GetVQKrvSystemInformation(SYSINFO_ROOT_DIR));
    const std::string name = Format("%08d%06d.log", now.date, now.time);
    m_file = DataPath(Format("%s\\%s", folder, name));
    InitialLog4cxxEx(folder, name);
}

CLog::~CLog()
{
    Flush(true);
}

void CLog::Write(std::span<const LOGMODULE_ITEM> entries)
{
    std::vector<LOGMODULE_FORWARD> forwards;
    std::unique_lock lock(m_mutex);
    const HWND window = m_forwardWindow;
    std::vector<LOGMODULE_ROW> written;
    for (const LOGMODULE_ITEM& entry : entries) {
        if ((entry.flags & LOG_FORWARD) && window)
            forwards.push_back(MakeForward(entry));
        m_pending.push_back(RowOf(entry));
        if (m_pending.size() >= kFlushAt) {
            // A batch longer than the pending buffer goes out in turns, in order.
            const std::lock_guard file(m_fileMutex);
            WriteToFile(TakePending(false));
        }
    }
    ++m_version;
    lock.unlock();

    // The window's thread may itself be waiting for the lock in a write of its own: never send while holding it.
    if (forwards.empty())
        return;
    if (IsUiThread()) {
        for (LOGMODULE_FORWARD& forward : forwards)
            Deliver(window, forward);
    } else {
        PostToUiThread([window, forwards = std::move(forwards)]() mutable {
            for (LOGMODULE_FORWARD& forward : forwards)
                Deliver(window, forward);
        });
    }
}

void CLog::Flush(bool force)
{
    std::unique_lock lock(m_mutex);
    std::vector<LOGMODULE_ROW> rows = TakePending(force);
    if (rows.empty())
        return;
    ++m_version;
    // Taken before the store is let go, so that batches reach the file in their order.
    const std::lock_guard file(m_fileMutex);
    lock.unlock();
    WriteToFile(rows);
}

std::vector<LOGMODULE_ROW> CLog::TakePending(bool force)
{
    const std::size_t count = m_pending.size();
    if (count < kFlushAt && !(force && count > 0))
        return {};
    if (m_history.size() + count >= kHistoryLimit)
        m_history.pop_front(count);
    std::vector<LOGMODULE_ROW> rows;
    rows.reserve(count);
    m_pending.AppendTo(rows);
    for (const LOGMODULE_ROW& row : rows)
        m_history.push_back(row);
    m_pending.clear();
    return rows;
}

void CLog::WriteToFile(const std::vector<LOGMODULE_ROW>& rows)
{
    // "[date-time] [id] text", put together by hand: a wave of orders logs hundreds of lines at once, and a checked
    // format takes three times as long for each.
    std::string line;
    const auto number = [&line](std::int32_t value) {
        char digits[16];
        line.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
    };
    for (const LOGMODULE_ROW& row : rows) {
        line = '[';
        number(row.date);
        line += '-';
        number(row.time);
        line.append("] [").append(row.id.view()).append("] ").append(row.text.view());
        WriteLog4cxxEx(row.level, row.source.view(), line);
    }
    FlushLog4cxxEx();
}

void CLog::SetForwardWindow(HWND window)
{
    const std::lock_guard lock(m_mutex);
    m_forwardWindow = window;
}

std::vector<LOGMODULE_ROW> CLog::Rows() const
{
    std::vector<LOGMODULE_ROW> rows;
    const std::lock_guard lock(m_mutex);
    rows.reserve(m_history.size() + m_pending.size());
    m_history.AppendTo(rows);
    m_pending.AppendTo(rows);
    return rows;
}

std::uint64_t CLog::Version() const
{
    const std::lock_guard lock(m_mutex);
    return m_version;
}

std::size_t CLog::PendingCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_pending.size();
}

std::size_t CLog::HistoryCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_history.size();
}

}  // namespace tt::logbook
