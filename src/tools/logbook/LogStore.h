#pragma once

#include "base/Paths.h"
#include "tools/logbook/RingBuffer.h"
#include "tools/logbook/api/LogEntry.h"

#include <cstdint>
#include <mutex>
#include <span>

namespace tt::logbook {

/// One line of the log as the store keeps it and the list shows it.
struct LOGMODULE_ROW {
    std::int32_t time = 0;  ///< hhmmss
    FixedText<16> id;
    FixedText<512> text;
    FixedText<48> source;
    std::int32_t date = 0;  ///< yyyymmdd
    std::int32_t level = 0;
};
static_assert(sizeof(LOGMODULE_ROW) == 588);

/// The name of a sending module by its number, the log's own or the one that the module left (`NameLogSource`); empty
/// for a number that nobody named.
std::string GetLogSourceName(std::uint32_t source);

/// What a forward of an entry carries: its text, or for an account entry the account, broker and online values.
LOGMODULE_FORWARD MakeForward(const LOGMODULE_ITEM& entry);

/// The lines of this run: the history that the list shows and the pending rows, which wait for the trade log file.
/// Any thread.
class CLog {
public:
    /// Pending rows are written out when this many are waiting, or sooner when asked.
    static constexpr std::size_t kFlushAt = 500;
    /// The history stays below this many rows: a flush that would reach it drops as many of the oldest as it adds.
    static constexpr std::size_t kHistoryLimit = 2000;

    /// The one store of the process, made on first use.
    static CLog& Instance();
    /// A store whose trade log file is named after this moment.
    CLog();
    /// Writes what is pending.
    ~CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    /// Keeps the entries, and forwards those that ask for it to the registered window after the lock is let go.
    void Write(std::span<const LOGMODULE_ITEM> entries);
    /// Writes the pending rows to the trade log file and moves them to the history; unless forced, only once
    /// `kFlushAt` of them are waiting.
    void Flush(bool force);
    /// Forwarded entries go to this window from now on; 0 stops forwarding.
    void SetForwardWindow(HWND window);

    /// The history followed by the pending rows, copied under the lock.
    std::vector<LOGMODULE_ROW> Rows() const;
    /// Changes whenever the rows change, so that a reader copies only then.
    std::uint64_t Version() const;
    std::size_t PendingCount() const;
    std::size_t HistoryCount() const;

    /// The trade log file.
    const Path& File() const { return m_file; }

private:
    /// Under the lock: moves the pending rows to the history and hands them over for the file.
    std::vector<LOGMODULE_ROW> TakePending(bool force);
    static void WriteToFile(const std::vector<LOGMODULE_ROW>& rows);

    Path m_file;
    mutable std::mutex m_mutex;
    RingBuffer<LOGMODULE_ROW> m_pending{kFlushAt};
    RingBuffer<LOGMODULE_ROW> m_history{kHistoryLimit};
    std::uint64_t m_version = 0;
    HWND m_forwardWindow = 0;
    /// The file is written in the order in which rows left the pending buffer.
    std::mutex m_fileMutex;
};

}  // namespace tt::logbook
