#pragma once

// What an ETF is created from and redeemed for.

#include "base/FixedText.h"
#include "quotes/hub/api/DataCommands.h"

#include <vector>

namespace tt::quotes {

/// Whether cash stands in for a component. The numbers are those of the list files.
enum class EtfSubstitution : std::int32_t {
    Forbidden,
    Allowed,
    Required,
    ShenzhenRefundable,
    ShenzhenRequired,
    AbroadRefundable,
    AbroadRequired,
};

/// One component of a creation unit.
struct VQETFComponent {
    FixedText<8> code;
    FixedText<16> name;
    std::int32_t quantity = 0;
    EtfSubstitution substitution = EtfSubstitution::Forbidden;
    double premiumRatio = 0;
    double substitutionAmount = 0;
};

/// The creation and redemption list of one ETF. The quoted words are the keys of its file.
struct VQETFCreationRedemptionList {
    bool complete = false;       ///< every component was read
    FixedText<8> indexCode;      ///< "Index"
    FixedText<8> creationCode;   ///< "Fundid1"
    bool publishesIopv = false;  ///< "Publish"
    bool open = false;           ///< "CreationRedemption": allowed today
    std::int32_t tradingDay = 0;
    std::int32_t preTradingDay = 0;
    std::int32_t unit = 0;  ///< "CreationRedemptionUnit", in fund shares
    double maxCashRatio = 0;
    double estimateCashComponent = 0;
    double cashComponent = 0;  ///< of the day before, like the two below
    double navPerUnit = 0;     ///< "NAVperCU"
    double nav = 0;
    std::vector<VQETFComponent> components;
};

/// Reads an ETF's list file; without one the list has no components.
inline constexpr DataCommand<VQETFCreationRedemptionList(Code, MarketText)> ReadEtfList{DATA_READ_ETF_LIST};

}  // namespace tt::quotes
