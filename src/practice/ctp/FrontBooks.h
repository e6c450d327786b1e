#pragma once

#include "practice/broker/BookSource.h"
#include "practice/ctp/FrontMarket.h"

namespace tt::practice::ctp {

/// The paper broker's prices: the front's contracts, by the clock.
class FrontBooks : public BookSource {
public:
    explicit FrontBooks(FrontMarket& market) : m_market(market) {}

    std::optional<Book> Find(const SecurityId& id) override;
    std::vector<Instrument> List(InstrumentKind kind) override;
    std::optional<EtfBasket> Basket(const SecurityId&) override { return std::nullopt; }

private:
    FrontMarket& m_market;
};

/// The exchange kind of the trade records: '0' index futures, '1' Zhengzhou, '2' Dalian, '3' Shanghai.
char ExchangeKindOf(std::string_view venue);

}  // namespace tt::practice::ctp
