#pragma once

// Texts, colours and bars that the option pages share.

#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/StockLists.h"

namespace tt::trading::option {

std::string_view SideText(char side);
std::string_view OpenCloseText(char openClose);
std::string_view CoveredText(char covered);
/// `other` for any kind but a call or a put.
std::string_view CallPutText(char callPut, std::string_view other);
std::string_view PositionKindText(char kind);
/// A lock or unlock among today's orders is named as such.
std::string_view OrderSideText(char orderKind, char side);

/// The quote of a row's contract.
template <class Row>
std::optional<stock_hq> QuoteOf(const Row& row)
{
    return quotes::GetQuoteByCode(row.szCode, GetQuoteMarketCode(row.cMarket));
}

/// The price decimals of a row's contract; 1 for a contract that the quotes do not know.
template <class Row>
int ContractDecimals(const Row& row)
{
    const auto quote = QuoteOf(row);
    return quote ? quote->decimals : 1;
}

}  // namespace tt::trading::option
