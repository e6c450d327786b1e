// The trade functions by number: each builds one counter request from the host's body, waits, and writes the
// answer head and rows.

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Text.h"
#include "bridges/ctpbridge/Bridge.h"
#include "bridges/ctpbridge/Rows.h"
#include "frameworkapi/quoteengine/Security.h"

#include <algorithm>
#include <unordered_map>

namespace tt::ctpbridge {
namespace {

using Outcome = Job::Outcome;

// AccountInformation copies this list out as its third block, as raw 32-bit numbers: 23 of them,
// 92 bytes. It doesn't decide what is answered. HandlerOf looks in Handlers(), which also holds
// 1104, 1118 and 1260, so a new function needs an entry there and, if the host is to be told of
// it, one here.
constexpr std::uint32_t kSupported[] = {1002, 1003, 1020, 1100, 1101, 1102, 1103, 1110, 1111, 1112, 1113, 1114,
                                        1115, 1116, 1119, 1120, 1121, 1130, 1131, 1132, 1133, 1134, 8999};

// The limit counts bytes, not characters, which matters for Chinese text. The result owns its
// text, so a request can keep it independently of the view it was cut from.
std::string Cut(std::string_view text, std::size_t bytes)
{
    return std::string(CutText(text, bytes));
}

/// The message of an outcome that is not success.
std::string FailureText(const Job& job, Outcome outcome, std::string_view notSent,
                        std::string_view timedOut = "等待应答超时")
{
    // Only the first two outcomes have a text chosen by the caller; for the rest the job's own
    // status text is used. The result is a new string, so it can be handed to job.Fail, which may
    // replace that status text.
    return std::string(outcome == Outcome::NotSent    ? notSent
                       : outcome == Outcome::TimedOut ? timedOut
                                                      : std::string_view(job.StatusText()));
}

// Null when the host gave no buffer or one shorter than a whole row, so a caller that gets a
// pointer may write every field. Callers must test the result, and they treat the row as optional.
template <class Row>
Row* FirstRow(Job& job, int buffer = 0)
{
    const RowBuffer& rows = job.rows[buffer];
    return rows.data && rows.length >= sizeof(Row) ? reinterpret_cast<Row*>(rows.data) : nullptr;
}

/// The rows collected of a kind, cut to a limit between 1 and their number.
std::size_t Collected(Job& job, RowKind kind, std::uint32_t limit = 0)
{
    // A limit of 0, the default, means no cut. With 10 rows collected, a limit of 3 gives 3, while
    // 0, 10 and 50 give 10.
    const std::size_t count = job.instance.RowCount(kind);
    return limit >= 1 && limit < count ? limit : count;
}

// Market 10 settles the exchange by itself, and the letter is read only for other markets. An
// unknown letter ends at the index futures exchange too, so a wrong letter raises no error here.
std::string ExchangeOf(std::uint8_t market, char exchange)
{
    const auto settings = Current();
    if (market == 10)
        return settings->Exchange(Market::IndexFutures);
    switch (exchange) {
    case '1': return settings->Exchange(Market::Zhengzhou);
    case '2': return settings->Exchange(Market::Dalian);
    case '3': return settings->Exchange(Market::Shanghai);
    default: return settings->Exchange(Market::IndexFutures);
    }
}

// Only 'S' sells. Any other byte, a zero byte included, becomes a buy, so the host's letter isn't
// validated by this step.
char DirectionOf(char host)
{
    return host == 'S' ? ctp::kDirectionSell : ctp::kDirectionBuy;
}

// The tests run from the most explicit letter to the default. 'K' opens and 'P' closes on every
// exchange. 'p' closes today's position if closeTodayByLetter is set; otherwise it falls to the
// last line with all other letters. So 'p' on exchange '1' is a close-today for PlaceOrder, which
// passes true, but a plain close for MaxVolume, which passes false. On exchange '3' outside market
// 10 both get close-today.
char OffsetOf(char host, char exchange, std::uint8_t market, bool closeTodayByLetter)
{
    if (host == 'K')
        return ctp::kOffsetOpen;
    if (host == 'P')
        return ctp::kOffsetClose;
    if (host == 'p' && closeTodayByLetter)
        return ctp::kOffsetCloseToday;
    // Shanghai closes today's positions by a flag of their own.
    return exchange == '3' && market != 10 ? ctp::kOffsetCloseToday : ctp::kOffsetClose;
}

// Anything but '1' and '2' counts as speculation, so an unset byte does too.
char HedgeOf(char host)
{
    return host == '1' ? ctp::kHedgeHedge : host == '2' ? ctp::kHedgeArbitrage : ctp::kHedgeSpeculation;
}

// ---- Account, password and orders.

void AccountInformation(Job& job)
{
    job.head.blockCount = 0;
    // The failure is set first, so the early return for a session that isn't logged in leaves a
    // complete refusal. The other functions here use the same pattern: set the failure, then
    // overwrite it.
    job.Fail("校验股东失败");
    const SessionBlock session = job.instance.Session();
    // The slot's copy is refreshed before the login test, so it also takes over the state of a
    // session that is not logged in.
    job.context.session = session;
    if (!session.loggedIn)
        return;
    // Success depends on the login alone. A host without room for the account row still gets a
    // success, but no block is set and no query is sent.
    job.Succeed();
    auto* account = FirstRow<MidAccountRow>(job);
    if (!account)
        return;
    account->brokerId = Cut(session.broker, 15);
    account->userId = Cut(session.user, 15);
    account->investorId = Cut(session.investor, 15);
    account->tradingDay = session.tradingDay;
    account->previousTradingDay = session.previousTradingDay;
    account->echoed = job.BodyAs<MidLoginBody>().echoed;
    const ctp::QrySettlementInfoConfirm query{.brokerId = session.broker, .investorId = session.investor};
    const Outcome outcome =
        job.Exchange(1002, true, [&](int id) { return job.api.ReqQrySettlementInfoConfirm(query, id); });
    // Only a successful query can clear the settlement flag. If it isn't sent, fails or times out,
    // the row says 1, so an unknown state counts as due. The login answer itself must not fail
    // because of this query, hence the second Succeed below.
    account->settlementDue = outcome == Outcome::Succeeded ? job.instance.SettlementDue() : 1;
    job.Succeed();

    const TradingCodeTable codes = job.instance.TradingCodes();
    std::size_t written = 0;
    // Whole rows only: with 3 codes and room for 2, two are copied and written stays 2. The copy
    // takes the first kLoginCodeRowSize bytes of each code, whereas TradingCodes copies the full
    // struct, so the leading fields of MidTradingCode are part of the login layout.
    if (const RowBuffer& buffer = job.rows[1]; buffer.data)
        for (; written < codes.size() && (written + 1) * kLoginCodeRowSize <= buffer.length; ++written)
            std::memcpy(buffer.data + written * kLoginCodeRowSize, &codes[written], kLoginCodeRowSize);
    const auto functions = SupportedFunctions();
    // Unlike the codes above, the function list is copied whole or not at all.
    if (const RowBuffer& buffer = job.rows[2]; buffer.data && buffer.length >= functions.size_bytes())
        std::memcpy(buffer.data, functions.data(), functions.size_bytes());
    job.SetBlock(1, 1, sizeof(MidAccountRow));
    job.SetBlock(2, written, kLoginCodeRowSize);
    job.SetBlock(3, functions.size(), sizeof(std::uint32_t));
}

void ChangePassword(Job& job)
{
    const auto body = job.BodyAs<MidPasswordBody>();
    job.Fail("修改密码失败");
    if (body.kind != '0' && body.kind != '1')
        return;  // no password of that kind: nothing is sent, so it is no failure to send
    Outcome outcome = Outcome::NotSent;
    // Kind '0' changes the user's password and sends the investor id as the user id. Kind '1'
    // changes the trading account's password and sends the account id, which has a shorter limit
    // of 12 bytes. The check above leaves no third kind for the else branch.
    if (body.kind == '0') {
        const ctp::UserPasswordUpdate request{.brokerId = body.brokerId,
                                              .userId = Cut(body.investorId, 15),
                                              .oldPassword = body.password.view(),
                                              .newPassword = body.newPassword.view()};
        outcome = job.Exchange(1003, false, [&](int id) { return job.api.ReqUserPasswordUpdate(request, id); });
    } else {
        const ctp::TradingAccountPasswordUpdate request{.brokerId = body.brokerId,
                                                        .accountId = Cut(body.accountId, 12),
                                                        .oldPassword = body.password.view(),
                                                        .newPassword = body.newPassword.view()};
        outcome =
            job.Exchange(1003, false, [&](int id) { return job.api.ReqTradingAccountPasswordUpdate(request, id); });
    }
    if (outcome != Outcome::Succeeded) {
        job.Fail(FailureText(job, outcome, "发送修改密码指令失败"));
        return;
    }
    // The key is built from the old password, since the account was known by that one until now.
    // This point is reached only after the counter has accepted the change, so a refused change
    // leaves the pool and the session as they were.
    const AccountKey old{Cut(body.brokerId, 15), Cut(body.investorId, 15), Cut(body.password, 23)};
    Pool::Get().Invalidate(old, job.instance);
    // This is a copy of the session block; the new password takes effect on the instance only
    // through SetSession.
    SessionBlock session = job.instance.Session();
    session.password = Cut(body.newPassword, 23);
    job.instance.SetSession(session);
    job.Succeed();
    if (job.rows[0].data && job.rows[0].length >= 69)
        std::memset(job.rows[0].data, 0, 4);
    job.SetBlock(1, 1, 69);
}

void TradingCodes(Job& job)
{
    // Nothing is sent to the counter: the answer comes from the codes the instance already holds.
    // No codes at all is a failure, while codes without a buffer give a success with 0 rows.
    job.Fail("期货股东查询失败");
    const TradingCodeTable codes = job.instance.TradingCodes();
    if (codes.empty())
        return;
    std::size_t written = 0;
    if (const RowBuffer& buffer = job.rows[0]; buffer.data)
        for (; written < codes.size() && (written + 1) * sizeof(MidTradingCode) <= buffer.length; ++written)
            std::memcpy(buffer.data + written * sizeof(MidTradingCode), &codes[written], sizeof(MidTradingCode));
    job.Succeed();
    job.SetBlock(1, written, sizeof(MidTradingCode));
}

// PlaceOrder refuses modes '3' to '6' before it calls this, so the default stands for the
// remaining letters. '1' and '7' both become an order at any price.
char PriceTypeOf(char mode)
{
    switch (mode) {
    case '1':
    case '7': return ctp::kPriceAny;
    case '2': return ctp::kPriceBest;
    default: return ctp::kPriceLimit;
    }
}

// An unknown or unset letter gives a day order, the default for every host that doesn't choose a
// condition.
char TimeConditionOf(char host)
{
    switch (host) {
    case '3': return ctp::kTimeTillDate;
    case '4': return ctp::kTimeTillCancelled;
    case '5': return ctp::kTimeImmediate;
    case '6': return ctp::kTimeSection;
    case '7': return ctp::kTimeAuction;
    default: return ctp::kTimeDay;
    }
}

void PlaceOrder(Job& job)
{
    const auto body = job.BodyAs<MidOrderBody>();
    job.Fail("期货买卖委托失败");
    // The answer row repeats the order before anything is checked or sent, so refused and failed
    // orders carry it as well.
    if (auto* row = FirstRow<MidOrderAnswer>(job)) {
        // The copy starts at market and runs for the size of kind. If kind is wider than one byte
        // it takes in the fields that follow, so their order in MidOrderBody must not change.
        std::memcpy(row->kind, &body.market, sizeof row->kind);
        row->instrument = body.instrument;
        row->volume = body.volume;
        row->price = body.price;
    }
    job.SetBlock(1, 1, sizeof(MidOrderAnswer));
    // The number is taken before the price mode is tested, so a refused conditional order uses one
    // up too.
    const int number = TakeOrderNumber(job.context.slot);
    if (body.priceMode >= '3' && body.priceMode <= '6') {
        job.Fail("暂时不支持止损止盈条件单");
        return;
    }
    const char priceType = PriceTypeOf(body.priceMode);
    // An order at any price carries a limit price of 0, whatever price the host sent; other types
    // carry the host's price converted by PriceValue. The requestId field holds the order number
    // from TakeOrderNumber, which is separate from the id that Exchange passes to the call.
    const ctp::InputOrder order{.brokerId = body.brokerId,
                                .investorId = Cut(body.investorId, 12),
                                .instrumentId = body.instrument,
                                .userId = Cut(body.userId, 15),
                                .orderPriceType = priceType,
                                .direction = DirectionOf(body.direction),
                                .combOffsetFlag =
                                    std::string(1, OffsetOf(body.offset, body.exchange, body.market, true)),
                                .combHedgeFlag = std::string(1, HedgeOf(body.hedge)),
                                .limitPrice = priceType == ctp::kPriceAny ? 0 : PriceValue(body.price),
                                .volumeTotalOriginal = body.volume,
                                .timeCondition = TimeConditionOf(body.timeCondition),
                                .volumeCondition = '1',
                                .minVolume = 1,
                                .contingentCondition = ctp::kConditionImmediately,
                                .forceCloseReason = '0',
                                .requestId = number};
    // The wait is registered before the order goes out, because the answer can arrive before
    // Exchange has begun to wait. A registration after the send could miss it.
    job.instance.WaitForOrder(number);
    // The second argument is false for the requests that change something at the counter, 1003,
    // 1100, 1101, 1102 and 1132, and true for the queries. Keep to this split when adding a
    // function.
    const Outcome outcome = job.Exchange(1100, false, [&](int id) { return job.api.ReqOrderInsert(order, id); });
    // Cleared on every outcome, so that the wait doesn't outlive this job and catch an answer
    // while a later one runs.
    job.instance.ClearWaits();
    if (outcome == Outcome::Succeeded)
        job.Succeed();
    else
        job.Fail(FailureText(job, outcome, "发送下单请求失败"));
}

void CancelOrder(Job& job)
{
    const auto body = job.BodyAs<MidOrderBody>();
    const SessionBlock session = job.instance.Session();
    job.Fail("期货委托撤单失败");
    // The row is written before the request, so a failed cancel still names its order. Zeroing all
    // 36 bytes first leaves no old buffer content behind the id.
    if (job.rows[0].data && job.rows[0].length >= 36) {
        std::memset(job.rows[0].data, 0, 36);
        std::memcpy(job.rows[0].data, body.orderSysId.data(), body.orderSysId.size());
    }
    job.SetBlock(1, 1, 36);
    // Kept in a variable because the action and the wait below must use the same cut text;
    // otherwise the wait could look for an exchange that was never sent.
    const std::string exchange = Cut(ExchangeOf(body.market, body.exchange), 8);
    // The host sends the order number as text. The converted number serves both as the action's
    // request id and as the key of the wait.
    const int number = ToInt(body.orderNumber);
    const ctp::InputOrderAction action{.brokerId = body.brokerId,
                                       .investorId = Cut(body.investorId, 12),
                                       .userId = Cut(body.investorId, 15),
                                       .requestId = number,
                                       .sessionId = session.sessionId,
                                       .exchangeId = exchange,
                                       .orderSysId = Cut(body.orderSysId, 20),
                                       .actionFlag = ctp::kActionDelete,
                                       .instrumentId = body.instrument};
    // Registered before the send, as for a new order. The system id is read back from the action,
    // so it has the same 20-byte cut as the one the counter receives.
    job.instance.WaitForCancel(number, action.orderSysId, exchange);
    const Outcome outcome = job.Exchange(1101, false, [&](int id) { return job.api.ReqOrderAction(action, id); });
    job.instance.ClearWaits();
    if (outcome == Outcome::Succeeded)
        job.Succeed();
    else
        job.Fail(FailureText(job, outcome, "发送撤单请求失败"));
}

void ConfirmSettlement(Job& job)
{
    const auto body = job.BodyAs<MidConfirmBody>();
    job.Fail("期货账单确认失败");
    // The date goes out as plain decimal digits without separators, and the time as the text
    // TimeText makes of the body's number.
    const ctp::SettlementInfoConfirm confirm{.brokerId = body.brokerId,
                                             .investorId = Cut(body.investorId, 12),
                                             .confirmDate = Format("%d", body.date),
                                             .confirmTime = TimeText(body.time)};
    const Outcome outcome =
        job.Exchange(1102, false, [&](int id) { return job.api.ReqSettlementInfoConfirm(confirm, id); });
    if (outcome == Outcome::Succeeded)
        job.Succeed();
    else
        job.Fail(FailureText(job, outcome, "发送帐单确认请求失败"));
}

void MaxVolume(Job& job)
{
    const auto body = job.BodyAs<MidMaxVolumeBody>();
    job.Fail("期货最大可买数查询失败");
    // The offset is worked out with closeTodayByLetter false, so the letter 'p' alone doesn't ask
    // for today's position; exchange '3' outside market 10 still does.
    const ctp::QueryMaxOrderVolume query{.brokerId = body.brokerId,
                                         .investorId = Cut(body.investorId, 12),
                                         .instrumentId = body.instrument,
                                         .direction = DirectionOf(body.direction),
                                         .offsetFlag = OffsetOf(body.offset, body.exchange, body.market, false),
                                         .hedgeFlag = HedgeOf(body.hedge)};
    const Outcome outcome = job.Exchange(1104, true, [&](int id) { return job.api.ReqQueryMaxOrderVolume(query, id); });
    if (outcome != Outcome::Succeeded) {
        job.Fail(FailureText(job, outcome, ""));
        return;
    }
    job.Succeed();
    job.SetBlock(1, 1, 188);
}

// ---- Orders and deals.

template <RowKind kind, class Row, auto send>
void ListRows(Job& job, std::string_view failure)
{
    // The shared path of the order and deal lists. The template arguments fix which rows are
    // counted, their size and who builds the query. Orders (1113) and cancellable orders (1120)
    // send the same query and differ in the row kind; 1114 and 1121 differ only in the failure
    // text.
    const auto body = job.BodyAs<MidQueryBody>();
    job.head.blockCount = 0;
    job.Fail(failure);
    // The reset must come before the request: Collected reads the instance's row count, which
    // would otherwise still include the rows of an earlier query.
    job.instance.ResetRows(kind);
    const Outcome outcome = job.Exchange(job.request.function, true, [&](int id) { return send(job, body, id); });
    if (outcome != Outcome::Succeeded) {
        job.Fail(FailureText(job, outcome, ""));
        return;
    }
    job.Succeed();
    // The host's limit cuts only the number announced here, after all rows have been collected. It
    // doesn't shorten the query itself.
    job.SetBlock(1, Collected(job, kind, body.rowLimit), sizeof(Row));
}

int SendOrderQuery(Job& job, const MidQueryBody& body, int id)
{
    // Shared by 1113 and 1120. Without a filter the query covers the whole account; one filter
    // value narrows it by instrument, another by the order's system id.
    ctp::QryOrder query{.brokerId = Cut(body.brokerId, 10), .investorId = Cut(body.investorId, 12)};
    if (body.filter == kFilterByInstrument)
        query.instrumentId = Cut(body.instrument, 30);
    if (body.filter == kFilterByOrder)
        query.orderSysId = body.orderSysId;
    // A start time shorter than 8 characters is ignored, not refused: "09:30:00" has 8 and is
    // used, "9:30:00" has 7 and is dropped, which leaves the list without a lower time bound.
    if (body.startTime.size() >= 8)
        query.insertTimeStart = body.startTime;
    return job.api.ReqQryOrder(query, id);
}

int SendTradeQuery(Job& job, const MidQueryBody& body, int id)
{
    // Only the instrument filter is applied to deals. With kFilterByOrder the query isn't narrowed
    // by order.
    ctp::QryTrade query{.brokerId = Cut(body.brokerId, 10), .investorId = Cut(body.investorId, 12)};
    if (body.filter == kFilterByInstrument)
        query.instrumentId = Cut(body.instrument, 30);
    if (body.startTime.size() >= 8)
        query.tradeTimeStart = body.startTime;
    return job.api.ReqQryTrade(query, id);
}

void SubscribeDeals(Job& job)
{
    const auto body = job.BodyAs<MidAccountBody>();
    job.Answer(kResultOk, "期货增量成交查询失败");
    job.head.blockCount = 1;
    job.instance.ResetRows(RowKind::Deal);
    const ctp::QryTrade query{.brokerId = Cut(body.brokerId, 10), .investorId = Cut(body.investorId, 12)};
    // No answer ends this wait: the deals it brings are pushed.
    job.Exchange(1260, true, [&](int id) { return job.api.ReqQryTrade(query, id); });
    // The outcome of Exchange is dropped on purpose of the flow above, so this acknowledgement
    // depends only on the buffer having room for a whole row, not on whether the query went out.
    if (job.rows[0].data && job.rows[0].length >= sizeof(MidSubscribeRow)) {
        MidSubscribeRow row;
        row.acknowledgement = "SUB OK";
        std::memcpy(job.rows[0].data, &row, sizeof row);
    }
}

// ---- Funds and positions.

Outcome QueryFunds(Job& job)
{
    // Funds, FundsAndPositions and InstrumentInformation all come through here. The body is read
    // as MidAccountBody whatever type the caller uses, so the account fields must lie at the same
    // offsets in MidQueryBody and MidOrderBody. The exchange runs under the function the host
    // asked for: 1110, 1115 or 1103.
    const auto body = job.BodyAs<MidAccountBody>();
    job.instance.ResetRows(RowKind::Funds);
    const ctp::QryAccount query{.brokerId = body.brokerId, .investorId = Cut(body.investorId, 12)};
    const Outcome outcome =
        job.Exchange(job.request.function, true, [&](int id) { return job.api.ReqQryTradingAccount(query, id); });
    // The collected rows already lie in the first buffer; only the host's own investor and account
    // ids are added. The loop trusts RowCount not to exceed the rows that buffer can hold.
    if (outcome == Outcome::Succeeded && job.rows[0].data)
        for (std::size_t n = 0; n < job.instance.RowCount(RowKind::Funds); ++n) {
            auto* row = reinterpret_cast<MidFundsRow*>(job.rows[0].data) + n;
            row->investorId = body.investorId;
            row->accountId = body.accountId;
        }
    return outcome;
}

void Funds(Job& job)
{
    job.Fail("期货资金查询失败");
    const Outcome outcome = QueryFunds(job);
    if (outcome != Outcome::Succeeded) {
        job.Fail(FailureText(job, outcome, ""));
        return;
    }
    job.Succeed();
    job.SetBlock(1, job.instance.RowCount(RowKind::Funds), sizeof(MidFundsRow));
}

/// Yesterday's and today's rows of one instrument, side and hedge flag become one. Speculation, hedging and
/// arbitrage stay apart, as the exchange keeps them.
std::size_t MergePositions(MidPositionRow* rows, std::size_t count)
{
    // Merging happens in place. The rows before kept are the finished ones, no two with the same
    // instrument, direction and hedge flag. As kept never passes n, moving a row forward can't
    // overwrite one that hasn't been read.
    std::size_t kept = 0;
    for (std::size_t n = 0; n < count; ++n) {
        MidPositionRow& row = rows[n];
        MidPositionRow* same = std::find_if(rows, rows + kept, [&](const MidPositionRow& earlier) {
            return earlier.instrument == row.instrument && earlier.direction == row.direction &&
                   earlier.hedge == row.hedge;
        });
        if (same == rows + kept) {
            if (kept != n)
                rows[kept] = row;
            ++kept;
            continue;
        }
        // The sums are made in 64 bits because price times position can exceed 32 bits.
        const std::int64_t total = static_cast<std::int64_t>(same->position) + row.position;
        // The price is the average weighted by position: 2 at 3000 and 3 at 3100 give (6000 +
        // 9300) / 5 = 3060. The division drops any fraction. A total of 0 or less gives price 0
        // and avoids dividing by zero. This must run before same->position is updated below, since
        // it needs the old position as its weight.
        same->holdingPrice =
            total > 0 ? static_cast<std::int32_t>((static_cast<std::int64_t>(same->holdingPrice) * same->position +
                                                   static_cast<std::int64_t>(row.holdingPrice) * row.position) /
                                                  total)
                      : 0;
        same->position = static_cast<std::int32_t>(total);
        same->ydPosition += row.ydPosition;
        same->closable += row.closable;
        same->todayPosition += row.todayPosition;
        same->closeProfitByDate += row.closeProfitByDate;
        same->positionProfit += row.positionProfit;
        same->useMargin += row.useMargin;
    }
    return kept;
}

/// The trading code of the position's market.
void DescribePosition(MidPositionRow& row, const TradingCodeTable& codes)
{
    // A known instrument overwrites the market bytes, and the code search below reads them back.
    // For an unknown instrument the search uses the bytes the row already has.
    if (const auto instrument = Instruments().Find(row.instrument)) {
        row.name = instrument->name;
        // 0x0B0A becomes 10, any other market that isn't zero becomes 7, and zero stays 0. The
        // value 10 is what the selection below tests for.
        row.marketBytes[0] = static_cast<std::uint8_t>(instrument->market == 0x0B0A ? 10 : instrument->market ? 7 : 0);
        row.marketBytes[1] = static_cast<std::uint8_t>(instrument->exchange);
    }
    const std::uint8_t market = row.marketBytes[0];
    const char exchange = static_cast<char>(row.marketBytes[1]);
    const MarketCodes wanted = market == 10      ? CodesOf(Market::IndexFutures)
                               : exchange == '1' ? CodesOf(Market::Zhengzhou)
                               : exchange == '2' ? CodesOf(Market::Dalian)
                               : exchange == '3' ? CodesOf(Market::Shanghai)
                                                 : MarketCodes{};
    // The test of codeA keeps a position with no recognised market from matching a code entry
    // whose market codes are blank. The first match wins; without one, clientId keeps what it had.
    for (const MidTradingCode& code : codes)
        if (wanted.codeA && code.marketA == wanted.codeA && code.marketB == wanted.codeB) {
            row.clientId = code.clientId;
            break;
        }
}

void FundsAndPositions(Job& job)
{
    const auto body = job.BodyAs<MidQueryBody>();
    const Outcome funds = QueryFunds(job);
    // A query that succeeds without a single funds row is treated as a failure. It needs its own
    // message, because FailureText has no text for a success and would return the job's status
    // text.
    if (funds != Outcome::Succeeded || job.instance.RowCount(RowKind::Funds) == 0) {
        job.Fail(funds == Outcome::Succeeded ? std::string("期货资金查询失败") : FailureText(job, funds, ""));
        return;
    }
    // The funds block is set before the positions are asked for, so it is already in place if that
    // second query fails.
    job.SetBlock(1, job.instance.RowCount(RowKind::Funds), sizeof(MidFundsRow));
    job.instance.ResetRows(RowKind::Position);
    ctp::QryAccount query{.brokerId = body.brokerId, .investorId = Cut(body.investorId, 12)};
    if (body.filter == kFilterByInstrument)
        query.instrumentId = body.instrument;
    const Outcome positions =
        job.Exchange(1115, true, [&](int id) { return job.api.ReqQryInvestorPosition(query, id); });
    // Positions have a time-out text of their own, so the host can tell which of the two queries
    // stalled.
    if (positions != Outcome::Succeeded) {
        job.Fail(FailureText(job, positions, "", "查询持仓等待应答超时"));
        return;
    }
    job.Succeed();
    std::size_t kept = 0;
    // Funds use the first buffer and positions the second. Merging comes first, so each remaining
    // row is described once, and the codes are fetched once for all rows. Without a buffer the
    // answer is a success with 0 positions.
    if (auto* rows = reinterpret_cast<MidPositionRow*>(job.rows[1].data)) {
        kept = MergePositions(rows, job.instance.RowCount(RowKind::Position));
        const TradingCodeTable codes = job.instance.TradingCodes();
        for (std::size_t n = 0; n < kept; ++n)
            DescribePosition(rows[n], codes);
    }
    job.SetBlock(2, kept, sizeof(MidPositionRow));
}

void InstrumentInformation(Job& job)
{
    const auto body = job.BodyAs<MidOrderBody>();
    job.Fail("期货买卖查询失败");
    // Cleared before either query, so old buffer content isn't taken for an answer.
    if (auto* row = FirstRow<MidInstrumentInfoRow>(job))
        *row = {};
    // Two queries in turn, both under 1103: QueryFunds takes the number from the request and the
    // position query names it. If the first fails, the second isn't sent.
    const Outcome funds = QueryFunds(job);
    if (funds != Outcome::Succeeded) {
        job.Fail(FailureText(job, funds, ""));
        return;
    }
    const ctp::QryAccount query{
        .brokerId = body.brokerId, .investorId = Cut(body.investorId, 12), .instrumentId = body.instrument};
    const Outcome positions =
        job.Exchange(1103, true, [&](int id) { return job.api.ReqQryInvestorPosition(query, id); });
    if (positions != Outcome::Succeeded) {
        job.Fail(FailureText(job, positions, "", "买卖查询等待应答超时"));
        return;
    }
    job.Succeed();
    job.SetBlock(1, 1, sizeof(MidInstrumentInfoRow));
}

void Statement(Job& job)
{
    const auto body = job.BodyAs<MidConfirmBody>();
    job.Fail("期货账单查询失败");
    // Reset before the request, because the count taken afterwards decides how many rows are
    // stamped and announced.
    job.instance.ResetRows(RowKind::Settlement);
    const ctp::QrySettlementInfo query{
        .brokerId = body.brokerId, .investorId = Cut(body.investorId, 12), .tradingDay = Format("%d", body.date)};
    const Outcome outcome = job.Exchange(1116, true, [&](int id) { return job.api.ReqQrySettlementInfo(query, id); });
    if (outcome != Outcome::Succeeded) {
        job.Fail(FailureText(job, outcome, ""));
        return;
    }
    const std::size_t count = job.instance.RowCount(RowKind::Settlement);
    // The host's ids are written into each collected row, cut to 15 bytes, while the query itself
    // allows the investor id only 12.
    if (job.rows[0].data)
        for (std::size_t n = 0; n < count; ++n) {
            auto* row = reinterpret_cast<MidSettlementRow*>(job.rows[0].data) + n;
            row->investorId = Cut(body.investorId, 15);
            row->accountId = Cut(body.accountId, 15);
        }
    job.Succeed();
    job.SetBlock(1, count, sizeof(MidSettlementRow));
}

void ContractRowOf(MidContractRow& row, const InstrumentRecord& record)
{
    // Clearing the whole row first leaves no old buffer content in fields that aren't set below.
    row = {};
    // Only the high byte of the record's market is sent: 0x0B0A gives 0x0B. DescribePosition uses
    // a different mapping for positions, so the two market bytes aren't interchangeable.
    row.market = static_cast<std::uint8_t>(record.market >> 8);
    row.exchange = record.exchange;
    row.instrument = CutText(record.id, 23);
    row.name = CutText(record.name, 23);
    row.productClass = record.productClass;
    row.tradingFlag = record.tradingFlag;
    row.volumeMultiple = record.volumeMultiple;
    row.priceTick = record.priceTick;
    row.maxMarketOrderVolume = record.maxMarketOrderVolume;
    row.maxLimitOrderVolume = record.maxLimitOrderVolume;
    row.longMarginRatio = record.longMarginRatio;
    row.shortMarginRatio = record.shortMarginRatio;
}

void Contracts(Job& job)
{
    // Answered from the shared instrument table; no request goes to the counter.
    const auto body = job.BodyAs<MidContractQueryBody>();
    job.Answer(kResultOk, "期货合约保证金查询失败");
    job.head.blockCount = 0;
    auto* rows = reinterpret_cast<MidContractRow*>(job.rows[0].data);
    // Ten rows of the buffer are always left unused. The number is signed because a small buffer
    // makes it negative: room for 12 rows gives 2, room for 4 gives -6, and then nothing is
    // written. In unsigned arithmetic -6 would wrap to a huge capacity. No buffer gives 0.
    const long capacity = rows ? static_cast<long>(job.rows[0].length / sizeof(MidContractRow)) - 10 : 0;
    std::size_t count = 0;
    InstrumentTable& table = Instruments();
    // Held until the function ends, since the rows are copied straight from records inside the
    // table.
    const std::scoped_lock lock(table.mutex);
    if (body.oneContract == '1') {
        if (const auto found = table.records.find(body.contract.view()); found != table.records.end() && capacity >= 1)
            ContractRowOf(rows[count++], found->second);
    } else {
        // When the buffer is full the list simply ends; the host sees only the number of rows
        // written.
        for (const auto& [id, record] : table.records) {
            if (static_cast<long>(count) >= capacity)
                break;
            ContractRowOf(rows[count++], record);
        }
    }
    job.SetBlock(1, count, sizeof(MidContractRow));
}

void Quotes(Job& job)
{
    const auto body = job.BodyAs<MidQuoteQueryBody>();
    job.Fail("期货行情查询失败");
    job.instance.ResetRows(RowKind::Quote);
    ctp::QryDepthMarketData query;
    if (body.filter == kFilterByInstrument)
        query.instrumentId = body.instrument;
    const Outcome outcome = job.Exchange(1119, true, [&](int id) { return job.api.ReqQryDepthMarketData(query, id); });
    if (outcome != Outcome::Succeeded) {
        job.Fail(FailureText(job, outcome, ""));
        return;
    }
    job.Succeed();
    job.SetBlock(1, job.instance.RowCount(RowKind::Quote), sizeof(MidQuoteRow));
}

void Logout(Job& job)
{
    // The account's sessions are ended, not only answered: none may be reused by its next request, whichever of the
    // account's connections that request is given.
    const SessionBlock ended = job.instance.Session();
    // The key is built before ClearSession, while the broker, user and password are still at hand;
    // the pool finds the account's sessions by it.
    const AccountKey account{ended.broker, ended.user, ended.password};
    job.instance.ClearSession();
    job.context.session = {};
    Pool::Get().LogOut(account);
    job.Answer(kResultOk, "帐号退出失败");
    job.head.blockCount = 0;
}

// ---- Bank and futures transfers.

/// Loads the shared bank list once; a failed load is tried again by the next function that needs it.
void LoadBanks(Job& job)
{
    {
        // The lock covers only the check and is released before the exchange, so other jobs don't
        // wait on this one's network answer. Two jobs may therefore both load the list, and the
        // later one replaces it. An empty list counts as not loaded.
        const std::scoped_lock lock(Banks().mutex);
        if (!Banks().banks.empty())
            return;
    }
    // The result is thrown away: this empties the instance of banks left over from an earlier
    // load, so they don't mix with the new ones.
    job.instance.TakeBanks();
    const Outcome outcome = job.Exchange(0, true, [&](int id) { return job.api.ReqQryTransferBank({}, id); });
    // Taken on every outcome, so a partial list doesn't stay in the instance, but it is shared
    // only after a success.
    auto banks = job.instance.TakeBanks();
    if (outcome == Outcome::Succeeded) {
        const std::scoped_lock lock(Banks().mutex);
        Banks().banks = std::move(banks);
    }
}

// anyIsYuan decides what an unknown letter means: Transfer passes true and gets "CNY", BankBalance
// passes false and leaves the currency unnamed.
std::string CurrencyOf(char host, bool anyIsYuan)
{
    switch (host) {
    case '0': return "CNY";
    case '1': return "HKD";
    case '2': return "USD";
    default: return anyIsYuan ? "CNY" : "";
    }
}

void BankAccounts(Job& job)
{
    const auto body = job.BodyAs<MidAccountBody>();
    job.Fail("查询转帐银行信息请求失败");
    job.head.blockCount = 0;
    job.instance.ResetRows(RowKind::BankAccount);
    // Loaded before the accounts are asked for, so the names are there when the rows are filled.
    // Its outcome isn't checked: the query goes on even if the bank list couldn't be loaded.
    LoadBanks(job);
    const Outcome outcome = job.Exchange(1130, true, [&](int id) { return job.api.ReqQryAccountregister({}, id); });
    if (outcome != Outcome::Succeeded) {
        job.Fail(FailureText(job, outcome, ""));
        return;
    }
    const std::size_t count = job.instance.RowCount(RowKind::BankAccount);
    for (std::size_t n = 0; n < count; ++n) {
        auto* row = reinterpret_cast<MidBankAccountRow*>(job.rows[0].data) + n;
        row->investorId = Cut(body.investorId, 15);
        row->accountId = Cut(body.accountId, 15);
        row->bankName = CutText(Banks().NameOf(row->bankId), 23);
    }
    job.Succeed();
    job.SetBlock(1, count, sizeof(MidBankAccountRow));
}

void Transfer(Job& job)
{
    const auto body = job.BodyAs<MidTransferBody>();
    job.Fail("期银转入转出失败");
    job.head.blockCount = 0;
    // Any other letter is refused before a request is built. The choices below rely on this, as
    // they treat everything that isn't 'I' as a transfer out.
    if (body.direction != 'I' && body.direction != 'O') {
        job.Fail("发送期银转入转出请求失败");
        return;
    }
    // The session that carries the request: the slot's copy is that of its last login, which may be another's.
    const SessionBlock session = job.instance.Session();
    const ctp::ReqTransfer request{.tradeCode =
                                       body.direction == 'I' ? ctp::kTradeBankToFuture : ctp::kTradeFutureToBank,
                                   .bankId = Cut(body.bankId, 3),
                                   .bankBranchId = "0000",
                                   .brokerId = session.broker,
                                   .accountId = session.investor,
                                   .password = body.futuresPassword.view(),
                                   .bankPassWord = body.bankPassword.view(),
                                   .currencyId = CurrencyOf(body.currency, true),
                                   .tradeAmount = body.amount,
                                   .verifyCertNoFlag = '1',
                                   .bankPwdFlag = '0',
                                   .secuPwdFlag = '1'};
    // The request carries its id inside as well as in the call, and the id is known only once
    // Exchange runs this function. So the prepared request is copied and completed here, and both
    // ids agree.
    const Outcome outcome = job.Exchange(1132, false, [&](int id) {
        ctp::ReqTransfer sent = request;
        sent.requestId = id;
        return body.direction == 'I' ? job.api.ReqFromBankToFutureByFuture(sent, id)
                                     : job.api.ReqFromFutureToBankByFuture(sent, id);
    });
    if (outcome == Outcome::Succeeded)
        job.Succeed();
    else
        job.Fail(FailureText(job, outcome, "发送期银转入转出请求失败"));
}

void BankBalance(Job& job)
{
    const auto body = job.BodyAs<MidBankQueryBody>();
    job.Fail("期货银行余额查询失败");
    job.head.blockCount = 0;
    // Broker and account come from the host's body here, whereas Transfer takes them from the
    // session.
    const ctp::ReqQueryAccount request{.tradeCode = ctp::kTradeQueryBankBalance,
                                       .bankId = Cut(body.bankId, 4),
                                       .bankBranchId = "0000",
                                       .brokerId = body.brokerId,
                                       .accountId = body.accountId,
                                       .password = body.password.view(),
                                       .bankPassWord = body.bankPassword.view(),
                                       .currencyId = CurrencyOf(body.currency, false),
                                       .verifyCertNoFlag = '1',
                                       .bankPwdFlag = '0',
                                       .secuPwdFlag = '1'};
    const Outcome outcome = job.Exchange(1133, true, [&](int id) {
        ctp::ReqQueryAccount sent = request;
        sent.requestId = id;
        return job.api.ReqQueryBankAccountMoneyByFuture(sent, id);
    });
    if (outcome == Outcome::Succeeded)
        job.Succeed();
    else
        job.Fail(FailureText(job, outcome, ""));
}

void Transfers(Job& job)
{
    const auto body = job.BodyAs<MidAccountBody>();
    job.Fail("期货转账查询失败");
    job.head.blockCount = 0;
    // The bank list comes first, since its own exchange must be over before the transfers are
    // asked for and the names are looked up.
    LoadBanks(job);
    job.instance.ResetRows(RowKind::Transfer);
    const ctp::QryTransferSerial query{.brokerId = body.brokerId, .accountId = body.accountId};
    const Outcome outcome = job.Exchange(1134, true, [&](int id) { return job.api.ReqQryTransferSerial(query, id); });
    const std::size_t count = job.instance.RowCount(RowKind::Transfer);
    // Rows are stamped before the outcome is judged, so those that arrived ahead of a time-out
    // also get the host's ids. Bank names are added only after a success, and a failed query
    // announces no rows.
    for (std::size_t n = 0; n < count && job.rows[0].data; ++n) {
        auto* row = reinterpret_cast<MidTransferRow*>(job.rows[0].data) + n;
        row->investorId = Cut(body.investorId, 15);
        row->accountId = Cut(body.accountId, 15);
        if (outcome == Outcome::Succeeded)
            row->bankName = CutText(Banks().NameOf(row->bankId), 23);
    }
    if (outcome != Outcome::Succeeded) {
        job.Fail(FailureText(job, outcome, ""));
        return;
    }
    job.Succeed();
    job.SetBlock(1, count, sizeof(MidTransferRow));
}

// ---- Refused and empty functions.

void AcceptNothing(Job&) {}

void RefuseHistory(Job& job)
{
    // Answered at once, without a request to the counter.
    job.Fail("期货历史成交查询不支持");
    job.head.blockCount = 0;
}

void RefuseBankInformation(Job& job)
{
    job.Fail("银行业务信息查询暂不支持");
    job.head.blockCount = 0;
}

const std::unordered_map<std::uint32_t, Handler>& Handlers()
{
    // Built on the first call and then only read; the language makes that first initialisation
    // thread-safe. 1112 has an entry that does nothing, so HandlerOf treats it as a known
    // function.
    static const std::unordered_map<std::uint32_t, Handler> handlers = {
        {1002, AccountInformation},
        {1003, ChangePassword},
        {1020, TradingCodes},
        {1100, PlaceOrder},
        {1101, CancelOrder},
        {1102, ConfirmSettlement},
        {1103, InstrumentInformation},
        {1104, MaxVolume},
        {1110, Funds},
        {1111, Contracts},
        {1112, AcceptNothing},
        {1113, [](Job& job) { ListRows<RowKind::Order, MidOrderRow, SendOrderQuery>(job, "期货委托查询失败"); }},
        {1114, [](Job& job) { ListRows<RowKind::Deal, MidDealRow, SendTradeQuery>(job, "期货成交查询失败"); }},
        {1115, FundsAndPositions},
        {1116, Statement},
        {1118, RefuseHistory},
        {1119, Quotes},
        {1120,
         [](Job& job) {
             ListRows<RowKind::Cancellable, MidCancellableRow, SendOrderQuery>(job, "期货可撤单查询失败");
         }},
        {1121, [](Job& job) { ListRows<RowKind::Deal, MidDealRow, SendTradeQuery>(job, "期货增量成交查询失败"); }},
        {1130, BankAccounts},
        {1131, RefuseBankInformation},
        {1132, Transfer},
        {1133, BankBalance},
        {1134, Transfers},
        {1260, SubscribeDeals},
        {8999, Logout},
    };
    return handlers;
}

}  // namespace

Handler HandlerOf(std::uint32_t function)
{
    // An unknown number gives a null handler, which the caller must test before calling it.
    const auto found = Handlers().find(function);
    return found == Handlers().end() ? nullptr : found->second;
}

std::span<const std::uint32_t> SupportedFunctions()
{
    // The span refers to a constant that lives as long as the program, so callers may keep it.
    return kSupported;
}

}  // namespace tt::ctpbridge
