// What the futures counter answers, cut into messages as the trader interface reads them, and made into the host's
// rows as the bridge makes them.

#include "bridges/ctpbridge/Rows.h"
#include "driver/Fuzz.h"
#include "practice/ctp/Wire.h"

namespace tt::fuzz {
namespace {

using namespace practice::ctp;

// Passes the message's body to `fill` as a Record. A body that As() cannot turn into one is
// dropped without a word, so the fillers below can rely on having a whole record.
template <class Record>
void Take(const Message& message, auto fill)
{
    if (const std::optional<Record> record = message.As<Record>())
        fill(*record);
}

// Picks the record type by the call number and makes the matching row. The rows are thrown away,
// since the run only has to show that making them neither crashes nor hangs.
void Deliver(const Message& message)
{
    using namespace ctpbridge;
    // Comes before the switch because the head carries its error info whatever the call, even one
    // that ends in the default branch.
    static_cast<void>(ErrorText(message.head.info));
    const SessionBlock session{};
    switch (message.head.call) {
    case Call::UserLogin:
        return Take<RspUserLogin>(message, [](const RspUserLogin& login) {
            static_cast<void>(PreviousTradingDay(DateNumber(login.tradingDay)));
        });
    case Call::SettlementInfoConfirm:
    case Call::QrySettlementInfoConfirm:
        return Take<SettlementInfoConfirm>(
            message, [](const SettlementInfoConfirm& confirm) { static_cast<void>(DateNumber(confirm.confirmDate)); });
    case Call::QryOrder:
    case Call::RtnOrder:
        // Queried and pushed orders share one record type; the last argument of FillOrderRow tells
        // them apart. Each order also goes through the cancellable row, whatever its status.
        return Take<Order>(message, [&](const Order& order) {
            MidOrderRow row{};
            FillOrderRow(row, order, session, message.head.call == Call::RtnOrder);
            MidCancellableRow cancellable{};
            FillCancellableRow(cancellable, order, session);
            static_cast<void>(MessagePieces(order.statusMsg, 3));
        });
    case Call::QryTrade:
    case Call::RtnTrade:
        return Take<Trade>(message, [](const Trade& trade) {
            MidDealRow row{};
            FillDealRow(row, trade);
        });
    case Call::QryTradingAccount:
        return Take<TradingAccount>(message, [](const TradingAccount& funds) {
            MidFundsRow row{};
            FillFundsRow(row, funds);
        });
    case Call::QryInvestorPosition:
        return Take<InvestorPosition>(message, [](const InvestorPosition& position) {
            MidPositionRow row{};
            FillPositionRow(row, position);
        });
    case Call::QryInstrument:
        return Take<Instrument>(message, [](const Instrument& instrument) {
            InstrumentTable& table = Instruments();
            // Held until the lambda returns, so it covers the insertion below.
            const std::scoped_lock lock(table.mutex);
            // An empty id would make a useless key and is skipped. A second record with the same
            // id replaces the first.
            if (!instrument.instrumentId.empty())
                table.records.insert_or_assign(instrument.instrumentId.str(), RecordOf(instrument));
        });
    case Call::QryDepthMarketData:
        return Take<DepthMarketData>(message, [](const DepthMarketData& quote) {
            MidQuoteRow row{};
            FillQuoteRow(row, quote);
        });
    case Call::QryTransferSerial:
        return Take<TransferSerial>(message, [](const TransferSerial& serial) {
            MidTransferRow row{};
            FillTransferRow(row, serial);
        });
    default: return;
    }
}

}  // namespace

std::vector<Bytes> Seeds()
{
    const Instrument future{.instrumentId = "IF2406",
                            .exchangeId = "CFFEX",
                            .instrumentName = "沪深300指数2406",
                            .productClass = '1',
                            .volumeMultiple = 300,
                            .priceTick = 0.2};
    // The numbers agree with each other: of 2 lots 1 is traded and 1 still open, which is what the
    // part-traded status says.
    const Order order{.investorId = "8001",
                      .instrumentId = "IF2406",
                      .orderPriceType = kPriceLimit,
                      .direction = kDirectionBuy,
                      .combOffsetFlag = "0",
                      .combHedgeFlag = "1",
                      .limitPrice = 3500.2,
                      .volumeTotalOriginal = 2,
                      .exchangeId = "CFFEX",
                      .orderSysId = "   12",
                      .orderStatus = kPartTradedQueueing,
                      .volumeTraded = 1,
                      .volumeTotal = 1,
                      .insertDate = "20240612",
                      .insertTime = "09:30:01",
                      .statusMsg = "部分成交"};
    const Trade trade{.instrumentId = "IF2406", .exchangeId = "CFFEX", .price = 3500.2, .volume = 1};
    // One lot at 3500.2 with the instrument's multiplier of 300 costs 3500.2 * 300 = 1050060.
    const InvestorPosition position{
        .instrumentId = "IF2406", .posiDirection = kPosiLong, .position = 1, .positionCost = 1050060};
    const DepthMarketData quote{
        .tradingDay = "20240612", .instrumentId = "IF2406", .exchangeId = "CFFEX", .lastPrice = 3500.2};
    const RspUserLogin login{.tradingDay = "20240612"};
    const RspInfo refused{.errorId = 31, .errorMsg = "资金不足"};

    Bytes stream;
    // All messages go into one stream, so that a mutation can also shift the border between two of
    // them. The last has no record, only a refusal in its head: it exercises ErrorText and then
    // falls to the default branch. Its template argument is spelled out because nullptr gives
    // nothing to deduce it from.
    for (const Bytes& message :
         {Encode(Call::UserLogin, 1, &login), Encode(Call::QryInstrument, 2, &future),
          Encode(Call::RtnOrder, 0, &order), Encode(Call::QryTrade, 3, &trade),
          Encode(Call::QryInvestorPosition, 4, &position), Encode(Call::QryDepthMarketData, 5, &quote),
          Encode<Order>(Call::OrderInsert, 6, nullptr, refused)})
        stream.insert(stream.end(), message.begin(), message.end());
    return {stream};
}

void Run(ByteView input)
{
    // In pieces of a size that the first byte gives, as a socket hands them over.
    const std::size_t piece = input.empty() ? 1 : input[0] % 97 + 1;
    MessageReader reader;
    // The first byte sets the piece size but is still part of the stream, so the seeds remain
    // well-formed. A first byte of 100 gives pieces of 100 % 97 + 1 = 4 bytes; the range is 1 to
    // 97, never 0, which would loop forever.
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const ByteView next = input.subspan(at, std::min(piece, input.size() - at));
        if (!reader.Add(next.data(), static_cast<int>(next.size())))
            break;
        // A piece may complete no message, one or several, so the reader is emptied before the
        // next piece is added.
        while (const std::optional<Message> message = reader.Next())
            Deliver(*message);
    }
    // The table outlives this call. Left filled, it would make a run depend on the inputs before
    // it, and a crash might not repeat from its own input.
    ctpbridge::Instruments().records.clear();
}

}  // namespace tt::fuzz
