#pragma once

// Broadcast information: the packets that the quote service pushes, and the day's file that keeps them.

#include "base/Bytes.h"
#include "base/Paths.h"
#include "base/ReadBehind.h"
#include "info/infocenter/api/InfoRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tt::info {

/// Where the day's broadcasts are kept, as the server names it.
inline constexpr std::string_view kBroadcastFile = "..\\NEWS\\NMemInfo.htb";
/// The show text that marks important information, which rolls as a marquee.
inline constexpr std::string_view kMarqueeShow = "走马灯";

/// A packet whose lengths have been checked against its size.
struct MemInfoPacket {
    stru_MemInfoIdxHead head;
    std::string_view title, path, category, show;
    std::vector<BroadcastCode> codes;

    /// Nothing for a packet shorter than its head, a negative length, or parts that do not fit in it.
    static std::optional<MemInfoPacket> Parse(ByteView packet);

    /// Shown in the marquee, as important information.
    bool IsEmergenciesMsg() const { return show == kMarqueeShow; }
    /// The item that lists show for it.
    InfoItem MemInfoMakeToPack() const;
    /// "title (category yyyy-mm-dd hh:mm)".
    std::string MessageText() const;
};

/// The banner of the broadcast file.
inline constexpr std::string_view kBroadcastBanner = "澄岚KRV播报信息文件";

/// Why a packet was not stored.
enum class AppendResult { Stored, Older, Duplicate, Unwritable };

/// Keeps a packet dated `date` in the content of a broadcast file; `today` decides when a file of an earlier day is
/// started anew.
AppendResult AppendBroadcastInfo(Bytes& content, int date, ByteView packet, int today);

/// The content of a broadcast file.
struct BroadcastDay {
    int date = 0;
    std::vector<InfoItem> items;  ///< in arrival order; `typeCode` holds the count of codes
};
/// Nothing when the content's head is not a broadcast file's.
std::optional<BroadcastDay> ReadBroadcastDay(ByteView content);
/// The same of a file; nothing when it is missing.
std::optional<BroadcastDay> ReadBroadcastFile(const Path& file);

/// The day's broadcast file as this program keeps it, on the window thread, which must not wait for a busy disk
/// (a read of it took 297 ms in a soak): read once on a worker, then kept, and each packet stored in what is kept and
/// handed to the program's writer. What is asked while the read is out is done in its turn once the file has come,
/// as if it had been read at once.
class BroadcastFile {
public:
    /// Told when the packet has been stored.
    using OnStored = std::function<void()>;

    BroadcastFile();
    ~BroadcastFile();
    BroadcastFile(const BroadcastFile&) = delete;
    BroadcastFile& operator=(const BroadcastFile&) = delete;

    /// Keeps the packet as `AppendBroadcastInfo` does, and tells `stored` if it was kept.
    void Append(const Path& file, int date, ByteView packet, int today, OnStored stored);
    /// The broadcasts of the file, or nothing while it is being read, after which `loaded` is told.
    std::optional<BroadcastDay> Day(const Path& file, std::function<void()> loaded = {});

private:
    struct Kept;

    /// Starts the read of the file, unless it is kept or out.
    void Read(const Path& file);
    void Store(const Path& file, int date, ByteView packet, int today, const OnStored& stored);

    std::shared_ptr<Kept> m_kept;
    std::unique_ptr<ReadBehind> m_reader;  ///< made at the first read
};

}  // namespace tt::info
