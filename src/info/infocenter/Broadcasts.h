#pragma once

// Broadcast information: the packets that the quote service pushes, and the day's file that keeps them.

#include "base/Bytes.h"
#include "base/Paths.h"
#include "info/infocenter/api/InfoRecords.h"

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

/// Keeps a packet dated `date` in the broadcast file; `today` decides when a file of an earlier day is started anew.
/// The file is written behind (see WriteBehind): it returns at once, and a write that fails later is logged.
AppendResult AppendBroadcastInfo(const Path& file, int date, ByteView packet, int today);

/// The content of a broadcast file.
struct BroadcastDay {
    int date = 0;
    std::vector<InfoItem> items;  ///< in arrival order; `typeCode` holds the count of codes
};
/// Nothing when the file is missing or its head is not a broadcast file's.
std::optional<BroadcastDay> ReadBroadcastFile(const Path& file);

}  // namespace tt::info
