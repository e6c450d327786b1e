#pragma once

// The commands of the home page's resource. Its account records are read through trading/core/api/AccountLogin.h.

#include "base/FixedText.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/ui/Types.h"

namespace tt::startpage {

inline constexpr std::string_view kResource = "StartPage";

/// What RESCMD_STARTPAGE_0 answers: this program is a terminal.
inline constexpr std::uint32_t kTerminalMode = 0x80000001;
inline constexpr std::uint32_t RESCMD_STARTPAGE_0 = 0, RESCMD_STARTPAGE_2 = 2, RESCMD_STARTPAGE_3 = 3,
                               RESCMD_STARTPAGE_1000 = 1000;
inline constexpr std::uint32_t kFirstScreenStyle = 0x200003, kLastScreenStyle = 0x20000A;

/// The servers of a broker's own services.
struct BrokerRecord {
    FixedText<8> brokerId;
    FixedText<20> strategyHost;
    std::uint32_t strategyPort = 0;
    FixedText<20> backupHost;
    std::uint32_t backupPort = 0;
    std::uint8_t reserved[640] = {};
};
static_assert(sizeof(BrokerRecord) == 696);

/// The data mode; 0 without a home page. Fills in the edition flag, the markets to open and the product's name, each
/// of which may be null.
inline constexpr TypedCommand<std::uint32_t(int* edition, FixedText<64>* markets, FixedText<13>* product)> GetMode{
    kResource, RESCMD_STARTPAGE_0};
/// Gives the id of the chart view that was active last, and its document's kind; false when there is none.
inline constexpr TypedCommand<bool(int* viewId, int* viewType)> GetActiveChartView{kResource, RESCMD_STARTPAGE_2};
/// Pops up a security's attention menu.
inline constexpr TypedCommand<void(std::string_view code, std::string_view market, const CPoint& screenPoint)>
    PopUpAttentionMenu{kResource, RESCMD_STARTPAGE_3};

/// The stored path of the display scheme that a screen-style command stands for; empty when none is installed.
inline std::string GetScreenStyleFile(std::uint32_t command)
{
    const char* path = GetResourceData(kResource, command).As<const char*>();
    return path ? path : "";
}

}  // namespace tt::startpage
