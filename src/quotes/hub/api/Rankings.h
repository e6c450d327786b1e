#pragma once

// The exchange's Level-2 rankings, and the alarms that the service raises over all securities.

#include "frameworkapi/quoteengine/Level2Statistics.h"
#include "quotes/feedwire/api/ServerAlarms.h"
#include "quotes/hub/api/Requests.h"

namespace tt::quotes {

/// A ranking of the market's A or B shares (`SecurityType`), as last received.
using RankingCommand = DataCommand<Level2Ranking(int market, int type)>;

/// The largest orders of side 'A' and 'B'.
inline constexpr RankingCommand GetTopOrdersA{DATA_GET_L2_TOP_ORDERS}, GetTopOrdersB{DATA_GET_L2_TOP_ORDERS_B};
/// The largest single cancellations.
inline constexpr RankingCommand GetTopCancelsA{DATA_GET_L2_TOP_CANCELS}, GetTopCancelsB{DATA_GET_L2_TOP_CANCELS_B};
/// The largest cancelled totals.
inline constexpr RankingCommand GetTopTotalCancelsA{DATA_GET_L2_TOP_TOTAL_CANCELS},
    GetTopTotalCancelsB{DATA_GET_L2_TOP_TOTAL_CANCELS_B};
/// The most traded industries.
inline constexpr RankingCommand GetTopIndustries{DATA_GET_L2_TOP_INDUSTRY};

/// The ranking that the head names.
inline Level2Ranking GetLevel2Ranking(const KrvLevel2DynStatData_Head& head)
{
    const bool b = head.side == 'B';
    switch (head.kind) {
    case RankingKind::Orders: return (b ? GetTopOrdersB : GetTopOrdersA)(head.market, head.type);
    case RankingKind::Cancels: return (b ? GetTopCancelsB : GetTopCancelsA)(head.market, head.type);
    case RankingKind::TotalCancels: return (b ? GetTopTotalCancelsB : GetTopTotalCancelsA)(head.market, head.type);
    default: return GetTopIndustries(head.market, head.type);
    }
}

/// Asks the server for a ranking and its updates.
inline constexpr DataCommand<RequestId(HWND, RequestId previous, const KrvLevel2DynStatData_Head&)>
    RequestLevel2Ranking{DATA_REQ_L2_T129, kNoRequest};

/// One alarm of the service, as its server raised it.
using feed::VQSystemAlarm_Result;

/// The alarms of set 0 or 1 and their new `serial`; none while the caller's serial is current.
inline constexpr DataCommand<std::vector<VQSystemAlarm_Result>(const GUID& source, int& serial, int set)>
    GetServerAlarms{DATA_GET_SERVER_ALARMS};
/// The name of a kind of alarm.
inline constexpr DataCommand<std::string(const GUID& source, int kind, int set)> GetServerAlarmName{
    DATA_GET_SERVER_ALARM_NAME};
/// Makes the open alarm views subscribe their lists again, and clears these bits of the alarm state.
inline constexpr DataCommand<void(std::uint32_t bits)> ResetAlarmBits{DATA_RESET_ALARM_BITS};

/// The members of an index, named by market and code ("SH000300"), as last received.
inline constexpr DataCommand<std::vector<KrvDynamicData_CSIIndexComponent_Stock>(std::string_view index)>
    GetIndexComponents{DATA_GET_CSI_COMPONENTS};

}  // namespace tt::quotes
