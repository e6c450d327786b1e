#pragma once

// The host's rows, made from what the counter answers.

#include "bridges/ctpbridge/Bridge.h"

namespace tt::ctpbridge {

void FillOrderRow(MidOrderRow& row, const ctp::Order& order, const SessionBlock& session, bool push);
void FillCancellableRow(MidCancellableRow& row, const ctp::Order& order, const SessionBlock& session);
void FillDealRow(MidDealRow& row, const ctp::Trade& trade);
void FillFundsRow(MidFundsRow& row, const ctp::TradingAccount& funds);
void FillPositionRow(MidPositionRow& row, const ctp::InvestorPosition& position);
void FillQuoteRow(MidQuoteRow& row, const ctp::DepthMarketData& quote);
void FillTransferRow(MidTransferRow& row, const ctp::TransferSerial& serial);
InstrumentRecord RecordOf(const ctp::Instrument& instrument);

/// The host's price mode of an order type and condition.
char HostPriceMode(char priceType, char condition);
/// The host's hedge code: '0' speculation, '1' hedge, '2' arbitrage.
char HostHedge(char hedge);
/// '0' yuan, '1' Hong Kong dollars, '2' US dollars.
char CurrencyCode(std::string_view currencyId);
/// A message cut into pieces of 46 or 47 bytes, each ending between characters.
std::vector<std::string> MessagePieces(std::string_view message, std::size_t count);

}  // namespace tt::ctpbridge
