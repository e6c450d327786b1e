#pragma once

// A new premium position in a manager of a test's own, over sources that answer nothing until a test says otherwise.

#include "trading/arbitrage/fundarbitrage/Position.h"

#include <string_view>
#include <vector>

namespace tt::trading::fundarbitrage {

/// Sources under which a position finds no quote, holding or funds and sends nothing; a test replaces what it needs.
inline PositionSources QuietSources()
{
    PositionSources sources;
    sources.record = [](std::string_view, std::string_view) -> std::optional<KrvDynamicData_Packet> { return {}; };
    sources.linkUsable = [](int) { return true; };
    sources.account = [](const ACCTINFO&, bool) -> std::optional<StockAccountRows> { return {}; };
    sources.fees = [] { return FEERATEALLDATA{}; };
    sources.now = [] { return DateTime{20261229, 100000}; };
    sources.tradable = [](const ACCTINFO&) { return true; };
    sources.send = [](const ACCTINFO&, unsigned, HWND, std::span<const TRADEPARAM>) { return SendResult{}; };
    sources.funds = [](const ACCTINFO&) { return std::optional(0.0); };
    sources.ask = [](CWnd*, std::string_view, std::string_view, UINT) { return IDNO; };
    return sources;
}

/// A new premium position of one unit, not started: 1,000 shares of `stock` bought, `unit` shares of the ETF sold.
struct NewPremium {
    STRATEGYTLHEAD head;
    std::vector<TLLEG> legs;
};

inline NewPremium NewPremiumPosition(std::string_view stock, std::string_view etfCode, std::string_view etfName,
                                     std::string_view market, int unit)
{
    TLLEG member;
    member.code = stock;
    member.market = market;
    member.unitQuantity = member.target = 1000;
    member.units = 1;
    member.kind = LEG_KIND_STOCK;
    member.side = SIDE_BUY;
    TLLEG etf;
    etf.code = etfCode;
    etf.name = etfName;
    etf.market = market;
    etf.unitQuantity = unit;
    etf.units = 1;
    etf.kind = LEG_KIND_ETF;
    etf.side = SIDE_SELL;
    NewPremium position{.head = {}, .legs = {member, etf}};
    position.head.state = STATE_NEW;
    position.head.direction = DIRECTION_PREMIUM;
    position.head.units = 1;
    position.head.legCount = 2;
    position.head.etfCode = etfCode;
    position.head.etfName = etfName;
    return position;
}

}  // namespace tt::trading::fundarbitrage
