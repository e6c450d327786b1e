#pragma once

// What the tickets ask of the ETF lists, which the resource "FundBaskets" keeps.

#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/EtfList.h"

#include <optional>
#include <vector>

namespace tt::trading {

/// The name of that resource.
inline constexpr std::string_view kFundBaskets = "FundBaskets";
/// Its command for the ETFs that a trading link's broker creates and redeems.
inline constexpr std::uint32_t RESCMD_ETF_LINK_LIST = 5000;
/// Its command for the definition of an ETF.
inline constexpr std::uint32_t RESCMD_ETF_DEFINITION = 5001;
/// Its command that shows an ETF's list in its view "ETF清单".
inline constexpr std::uint32_t RESCMD_ETF_5004 = 5004;
/// Its command for the kind of an ETF.
inline constexpr std::uint32_t RESCMD_ETF_5009 = 5009;

/// Where the components of an ETF are listed.
enum EtfCodeKind : int {
    ETF_KIND_UNKNOWN = -1,
    ETF_KIND_ORDINARY = 0,
    ETF_KIND_CROSS_MARKET = 1,
    ETF_KIND_CROSS_BORDER = 2
};

/// The creation and redemption list of an ETF; nothing for an unknown one, or without the resource.
inline constexpr TypedCommand<std::optional<quotes::VQETFCreationRedemptionList>(quotes::Code, quotes::MarketText,
                                                                                 bool showMessages)>
    GetEtfDefinition{kFundBaskets, RESCMD_ETF_DEFINITION};
/// The code records of the ETFs that a link's broker offers, by code; none for an unknown link.
inline constexpr TypedCommand<std::vector<VQStockCode_Packet>(int linkId)> GetLinkEtfList{kFundBaskets,
                                                                                          RESCMD_ETF_LINK_LIST};
/// Shows an ETF in the view "ETF清单" and brings the view forward.
inline constexpr TypedCommand<int(quotes::Code)> ShowEtfList{kFundBaskets, RESCMD_ETF_5004};
/// The kind of an ETF; ETF_KIND_UNKNOWN without the resource.
inline constexpr TypedCommand<EtfCodeKind(quotes::Code)> GetEtfCodeKind{kFundBaskets, RESCMD_ETF_5009,
                                                                        ETF_KIND_UNKNOWN};

/// The cEtfKind of a creation or redemption order.
constexpr char GetEtfOrderKind(EtfCodeKind kind)
{
    return kind == ETF_KIND_CROSS_MARKET ? '7' : kind == ETF_KIND_CROSS_BORDER ? '5' : '3';
}

}  // namespace tt::trading
