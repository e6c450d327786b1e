// A connection's callbacks: each answer lands in the rows of the request that waits for it, and wakes it.

#include "base/Files.h"
#include "base/Format.h"
#include "bridges/ctpbridge/Bridge.h"
#include "bridges/ctpbridge/PushSubject.h"
#include "bridges/ctpbridge/Rows.h"

namespace tt::ctpbridge {

namespace {

constexpr std::size_t kSettlementPiece = 32768;

constexpr std::size_t RowSizeOf(RowKind kind)
{
    constexpr std::size_t sizes[] = {sizeof(MidTradingCode),    sizeof(MidFundsRow),         sizeof(MidOrderRow),
                                     sizeof(MidCancellableRow), sizeof(MidDealRow),          sizeof(MidPositionRow),
                                     sizeof(MidSettlementRow),  sizeof(MidQuoteRow),         sizeof(MidBankAccountRow),
                                     sizeof(MidTransferRow),    sizeof(MidInstrumentInfoRow)};
    return sizes[static_cast<int>(kind)];
}

/// The buffer of each kind: trading codes and positions go to buffer 2, the rest to buffer 1.
constexpr int BufferOf(RowKind kind)
{
    return kind == RowKind::TradingCode || kind == RowKind::Position ? 1 : 0;
}

}  // namespace

Instance::Instance(int index, int slotNumber) : m_index(index), slot(slotNumber)
{
    const Path folder = BridgeFolder() / "CTPFILE";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const auto settings = Current();
    m_api = ctp::CreateTraderApi(PathText(folder / Format("%s%03d", settings->brokerId, index)));
    m_api->RegisterSpi(this);
    m_api->SubscribePublicTopic(ctp::Resume::Restart);
    m_api->SubscribePrivateTopic(ctp::Resume::Restart);
    for (const std::string& front : FrontsToRegister())
        m_api->RegisterFront(front);
    m_api->Init();
}

Instance::~Instance()
{
    m_api->RegisterSpi(nullptr);
    m_api->Release();
}

SessionBlock Instance::Session()
{
    const std::scoped_lock lock(m_mutex);
    return m_session;
}

void Instance::SetSession(SessionBlock session)
{
    const std::scoped_lock lock(m_mutex);
    m_session = std::move(session);
}

void Instance::ClearSession()
{
    SetSession({});
}

bool Instance::Invalidate(const AccountKey& key)
{
    const std::scoped_lock lock(m_mutex);
    if (!m_session.Matches(key))
        return false;
    m_session.password.clear();
    return true;
}

bool Instance::SessionMatches(const AccountKey& key)
{
    const std::scoped_lock lock(m_mutex);
    return m_session.Matches(key);
}

bool Instance::LoggedIn()
{
    const std::scoped_lock lock(m_mutex);
    return m_session.loggedIn;
}

TradingCodeTable Instance::TradingCodes()
{
    const std::scoped_lock lock(m_mutex);
    return m_codes;
}

void Instance::SetDefaultTradingCodes()
{
    const std::scoped_lock lock(m_mutex);
    m_codes.clear();
    for (const Market market : {Market::IndexFutures, Market::Zhengzhou, Market::Shanghai, Market::Dalian}) {
        const MarketCodes codes = CodesOf(market);
        m_codes.push_back({.marketA = codes.codeA,
                           .marketB = codes.codeB,
                           .investorId = m_session.investor,
                           .userId = m_session.user});
    }
    m_result = true;
}

bool Instance::SettlementDue()
{
    const std::scoped_lock lock(m_mutex);
    return m_settlementDue;
}

void Instance::Bind(const Job& job, unsigned function)
{
    const std::scoped_lock lock(m_mutex);
    m_function = function;
    m_result = false;
    m_account = job.BodyAs<MidAccountBody>();
    m_slotOfRequest = job.context.slot;
    m_firstBuffer = job.rows[0].data;
    m_firstLength = job.rows[0].length;
    for (int kind = 0; kind < static_cast<int>(RowKind::Count); ++kind) {
        const RowBuffer& buffer = job.rows[BufferOf(static_cast<RowKind>(kind))];
        const std::size_t size = RowSizeOf(static_cast<RowKind>(kind));
        // A margin of rows is kept free as the host expects; what is left may be nothing at all.
        const long margin = static_cast<RowKind>(kind) == RowKind::Settlement ? 1 : 10;
        m_targets[kind] = {buffer.data, size, static_cast<long>(buffer.length / size) - margin, 0};
        if (!buffer.data)
            m_targets[kind].capacity = 0;
    }
}

void Instance::Unbind()
{
    const std::scoped_lock lock(m_mutex);
    m_function = 0;
    m_expected = 0;
    m_orderWait = m_cancelWait = false;
    m_firstBuffer = nullptr;
    m_firstLength = 0;
    for (Target& target : m_targets)
        target = {};
}

void Instance::Expect(int id)
{
    const std::scoped_lock lock(m_mutex);
    m_expected = id;
}

bool Instance::Result()
{
    const std::scoped_lock lock(m_mutex);
    return m_result;
}

void Instance::SetResult(bool result)
{
    const std::scoped_lock lock(m_mutex);
    m_result = result;
}

std::string Instance::StatusText()
{
    const std::scoped_lock lock(m_mutex);
    return m_status;
}

std::size_t Instance::RowCount(RowKind kind)
{
    const std::scoped_lock lock(m_mutex);
    return m_targets[static_cast<int>(kind)].count;
}

void Instance::ResetRows(RowKind kind)
{
    const std::scoped_lock lock(m_mutex);
    m_targets[static_cast<int>(kind)].count = 0;
    if (kind == RowKind::Settlement)
        m_chunk.clear();
}

void Instance::WaitForOrder(int number)
{
    const std::scoped_lock lock(m_mutex);
    m_orderWait = true;
    m_orderNumber = number;
}

void Instance::WaitForCancel(int number, std::string_view orderSysId, std::string_view exchangeId)
{
    const std::scoped_lock lock(m_mutex);
    m_cancelWait = true;
    m_cancelNumber = number;
    m_cancelSysId = std::string(orderSysId);
    m_cancelExchange = std::string(exchangeId);
    m_status.clear();
}

void Instance::ClearWaits()
{
    const std::scoped_lock lock(m_mutex);
    m_orderWait = m_cancelWait = false;
}

std::vector<ctp::TransferBank> Instance::TakeBanks()
{
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_banks, {});
}

template <class Row>
Row* Instance::NextRow(RowKind kind)
{
    Target& target = m_targets[static_cast<int>(kind)];
    if (!target.rows || target.capacity < 1)
        return nullptr;
    const std::size_t place = std::min<std::size_t>(target.count, static_cast<std::size_t>(target.capacity) - 1);
    return reinterpret_cast<Row*>(target.rows + place * target.rowSize);
}

bool Instance::IsOfRequest(int id) const
{
    return id == m_expected && m_expected != 0;
}

bool Instance::IsAnswer(int id, bool last, std::initializer_list<unsigned> functions) const
{
    return IsOfRequest(id) && last && std::ranges::find(functions, m_function) != functions.end();
}

void Instance::TakeError(const ctp::RspInfo* info)
{
    if (info && info->errorId != 0) {
        m_result = false;
        m_status = ErrorText(*info);
    } else {
        m_result = true;
    }
}

void Instance::Signal()
{
    if (SlotContext* context = SlotOf(m_slotOfRequest))
        context->event.Set();
}

// ---- Connection.

void Instance::Notify(bool up)
{
    if (!std::exchange(m_firstNotice, false))
        return;
    Pool& pool = Pool::Get();
    if (!pool.window || !pool.window->send)
        return;
    const std::string text = Format(up ? "Api[%d]连接上期柜台成功" : "Api[%d]连接上期柜台失败", m_index);
    // The APIs connect on threads of their own; each one's line and state reach the window as a pair.
    static std::mutex pairs;
    const std::scoped_lock lock(pairs);
    MidConnNotice notice{.kind = kNoticeText, .slot = 0, .text = text};
    pool.window->send(pool.window, pool.message, pool.wParam, &notice);
    notice = {.kind = up ? kNoticeConnected : kNoticeDisconnected, .slot = slot.load(), .text = text};
    pool.window->send(pool.window, pool.message, pool.wParam, &notice);
}

void Instance::OnFrontConnected()
{
    Pool::Get().SetConnected(*this, true);
    Notify(true);
    const std::scoped_lock lock(Pool::Get().mutex);
    if (std::exchange(connectWait, false))
        if (SlotContext* context = SlotOf(slot))
            context->event.Set();
}

void Instance::OnFrontDisconnected(int)
{
    Pool::Get().SetConnected(*this, false);
    Notify(false);
    // Logged out: the next request of the account logs in again.
    ClearSession();
}

void Instance::OnRspAuthenticate(const ctp::ReqAuthenticate*, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (!IsOfRequest(id))
        return;
    TakeError(info);
    if (last)
        Signal();
}

void Instance::OnRspUserLogin(const ctp::RspUserLogin* login, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (!IsOfRequest(id))
        return;
    TakeError(info);
    if (m_result && login) {
        m_session.loggedIn = true;
        m_session.sessionId = login->sessionId;
        m_session.user = m_session.investor = login->userId.str();
        m_session.broker = login->brokerId.str();
        m_session.tradingDay = DateNumber(login->tradingDay);
        m_session.previousTradingDay = PreviousTradingDay(m_session.tradingDay);
    }
    if (last)
        Signal();
}

void Instance::OnRspUserPasswordUpdate(const ctp::UserPasswordUpdate*, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (!IsOfRequest(id))
        return;
    TakeError(info);
    if (IsAnswer(id, last, {1003}))
        Signal();
}

void Instance::OnRspTradingAccountPasswordUpdate(const ctp::TradingAccountPasswordUpdate*, const ctp::RspInfo* info,
                                                 int id, bool last)
{
    OnRspUserPasswordUpdate(nullptr, info, id, last);
}

// ---- Orders and cancels.

void Instance::OnRspOrderInsert(const ctp::InputOrder* order, const ctp::RspInfo* info, int id, bool)
{
    const std::scoped_lock lock(m_mutex);
    if (!(id == m_expected && m_function == 1100 && m_orderWait && order && order->requestId == m_orderNumber))
        return;
    if (m_firstBuffer && m_firstLength >= sizeof(MidOrderAnswer)) {
        auto* row = reinterpret_cast<MidOrderAnswer*>(m_firstBuffer);
        row->orderSysId = order->orderRef;
        row->priceMode = HostPriceMode(order->orderPriceType, order->contingentCondition);
    }
    TakeError(info);
    if (!info || info->errorId == 0) {
        // An insert answer without an error only says that the order was taken: its report decides.
        m_result = false;
        return;
    }
    m_orderWait = false;
    Signal();
}

void Instance::OnRspOrderAction(const ctp::InputOrderAction* action, const ctp::RspInfo* info, int id, bool)
{
    const std::scoped_lock lock(m_mutex);
    if (m_function != 1101 || !m_cancelWait)
        return;
    // A refusal of another cancel of the session, one that timed out before, is no answer of this one.
    const bool error = info && info->errorId != 0;
    const bool ofSession = action && action->sessionId == m_session.sessionId;
    if ((error && IsOfRequest(id)) || (ofSession && action->orderSysId == m_cancelSysId)) {
        TakeError(info);
        m_cancelWait = false;
        Signal();
    }
}

void Instance::StoreOrderRow(const ctp::Order& order, bool push)
{
    MidOrderRow row{};
    FillOrderRow(row, order, m_session, push);
    if (push)
        CPushSubject::Get().Add(order.investorId.str(), 1113, &row, sizeof row);
}

void Instance::OnRtnOrder(const ctp::Order* order)
{
    if (!order || (order->orderSysId.empty() && order->orderStatus != ctp::kCanceled))
        return;
    const std::scoped_lock lock(m_mutex);
    StoreOrderRow(*order, true);

    if (m_orderWait && m_function == 1100 && order->sessionId == m_session.sessionId &&
        order->requestId == m_orderNumber) {
        const char status = order->orderStatus;
        if (status == ctp::kCanceled) {
            m_result = false;
            m_status = order->statusMsg.str();
        } else if (status == ctp::kAllTraded || status == ctp::kPartTradedQueueing || status == ctp::kNoTradeQueueing) {
            m_result = true;
            if (m_firstBuffer && m_firstLength >= sizeof(MidOrderAnswer)) {
                auto* row = reinterpret_cast<MidOrderAnswer*>(m_firstBuffer);
                row->orderSysId = order->orderSysId;
                row->priceMode = HostPriceMode(order->orderPriceType, order->contingentCondition);
            }
        } else {
            return;
        }
        m_orderWait = false;
        Signal();
        return;
    }
    // A cancel is done by the report of its own order: the exchange's order id on its exchange. A replayed report
    // of an older order that happens to carry the same number is no answer.
    if (m_cancelWait && m_function == 1101 && order->orderStatus == ctp::kCanceled &&
        order->orderSysId == m_cancelSysId && order->exchangeId == m_cancelExchange) {
        m_result = true;
        m_cancelWait = false;
        Signal();
    }
}

void Instance::OnRtnTrade(const ctp::Trade* trade)
{
    if (!trade)
        return;
    const std::scoped_lock lock(m_mutex);
    MidDealRow row{};
    FillDealRow(row, *trade);
    CPushSubject::Get().Add(trade->investorId.str(), 1121, &row, sizeof row);
}

void Instance::OnRspQueryMaxOrderVolume(const ctp::QueryMaxOrderVolume* answer, const ctp::RspInfo* info, int id,
                                        bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (!IsOfRequest(id))
        return;
    TakeError(info);
    if (m_result && answer && m_firstBuffer && m_firstLength >= 12) {
        const std::uint32_t volume = static_cast<std::uint32_t>(answer->maxVolume);
        const std::int64_t volume64 = answer->maxVolume;
        std::memcpy(m_firstBuffer, &volume, sizeof volume);
        std::memcpy(m_firstBuffer + 4, &volume64, sizeof volume64);
    }
    if (IsAnswer(id, last, {1104}))
        Signal();
}

void Instance::OnRspSettlementInfoConfirm(const ctp::SettlementInfoConfirm*, const ctp::RspInfo* info, int id,
                                          bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (!IsOfRequest(id))
        return;
    TakeError(info);
    if (IsAnswer(id, last, {1102}))
        Signal();
}

void Instance::OnRspQrySettlementInfoConfirm(const ctp::SettlementInfoConfirm* confirm, const ctp::RspInfo* info,
                                             int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (!IsOfRequest(id))
        return;
    TakeError(info);
    if (m_result) {
        const int date = confirm ? DateNumber(confirm->confirmDate) : 0;
        m_settlementDue = date != m_session.tradingDay && date != m_session.previousTradingDay;
    }
    if (IsAnswer(id, last, {1002}))
        Signal();
}

// ---- Queries.

void Instance::OnRspQryOrder(const ctp::Order* order, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (order && id == m_expected) {
        if (m_function == 1113) {
            if (auto* row = NextRow<MidOrderRow>(RowKind::Order)) {
                *row = {};
                FillOrderRow(*row, *order, m_session, false);
                ++m_targets[static_cast<int>(RowKind::Order)].count;
            }
        } else if (m_function == 1120) {
            if (auto* row = NextRow<MidCancellableRow>(RowKind::Cancellable)) {
                *row = {};
                FillCancellableRow(*row, *order, m_session);
                if (order->orderStatus == ctp::kPartTradedQueueing || order->orderStatus == ctp::kNoTradeQueueing)
                    ++m_targets[static_cast<int>(RowKind::Cancellable)].count;
            }
        }
    }
    if (IsAnswer(id, last, {1113, 1120})) {
        TakeError(info);
        Signal();
    }
}

void Instance::OnRspQryTrade(const ctp::Trade* trade, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (trade && id == m_expected && (m_function == 1114 || m_function == 1121)) {
        if (auto* row = NextRow<MidDealRow>(RowKind::Deal)) {
            *row = {};
            FillDealRow(*row, *trade);
            ++m_targets[static_cast<int>(RowKind::Deal)].count;
            if (m_function == 1121)
                CPushSubject::Get().Add(trade->investorId.str(), 1121, row, sizeof *row);
        }
    }
    if (IsAnswer(id, last, {1114, 1121})) {
        TakeError(info);
        Signal();
    }
}

void Instance::OnRspQryTradingAccount(const ctp::TradingAccount* funds, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (funds && id == m_expected) {
        if (m_function == 1110 || m_function == 1115) {
            if (auto* row = NextRow<MidFundsRow>(RowKind::Funds)) {
                *row = {};
                FillFundsRow(*row, *funds);
                ++m_targets[static_cast<int>(RowKind::Funds)].count;
            }
        } else if (m_function == 1103) {
            if (auto* row = NextRow<MidInstrumentInfoRow>(RowKind::InstrumentInfo)) {
                row->available = funds->available;
                row->withdrawQuota = funds->withdrawQuota;
            }
        }
    }
    if (IsAnswer(id, last, {1110, 1115, 1103})) {
        TakeError(info);
        Signal();
    }
}

void Instance::OnRspQryInvestorPosition(const ctp::InvestorPosition* position, const ctp::RspInfo* info, int id,
                                        bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (position && id == m_expected) {
        if (m_function == 1115) {
            if (auto* row = NextRow<MidPositionRow>(RowKind::Position)) {
                *row = {};
                FillPositionRow(*row, *position);
                if (position->position > 0)
                    ++m_targets[static_cast<int>(RowKind::Position)].count;
            }
        } else if (m_function == 1103) {
            if (auto* row = NextRow<MidInstrumentInfoRow>(RowKind::InstrumentInfo)) {
                row->instrument = position->instrumentId;
                row->hedge = HostHedge(position->hedgeFlag);
                if (position->posiDirection == ctp::kPosiLong) {
                    row->longPosition = position->position;
                    row->longToday = position->todayPosition;
                } else if (position->posiDirection == ctp::kPosiShort) {
                    row->shortPosition = position->position;
                    row->shortToday = position->todayPosition;
                }
            }
        }
    }
    if (IsAnswer(id, last, {1115, 1103})) {
        TakeError(info);
        Signal();
    }
}

void Instance::OnRspQryTradingCode(const ctp::TradingCode* code, const ctp::RspInfo* info, int id, bool last)
{
    constexpr std::size_t kHeldCodes = 10, kCountedCodes = 9;
    const std::scoped_lock lock(m_mutex);
    if (!IsOfRequest(id))
        return;
    if (code && m_codes.size() < kHeldCodes) {
        const MarketCodes codes = CodesOfExchange(code->exchangeId);
        if (m_codes.size() < kCountedCodes)
            m_codes.push_back({.marketA = codes.codeA,
                               .marketB = codes.codeB,
                               .clientId = code->clientId,
                               .investorId = code->investorId,
                               .userId = code->investorId});
    }
    TakeError(info);
    if (last)
        Signal();
}

void Instance::OnRspQryInstrument(const ctp::Instrument* instrument, const ctp::RspInfo*, int, bool last)
{
    InstrumentTable& table = Instruments();
    const std::scoped_lock lock(table.mutex);
    if (instrument && !instrument->instrumentId.empty() && !table.records.contains(instrument->instrumentId.view()))
        table.records.emplace(instrument->instrumentId.str(), RecordOf(*instrument));
    if (last)
        table.state = InstrumentTable::State::Complete;
}

void Instance::OnRspQryDepthMarketData(const ctp::DepthMarketData* quote, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (quote && id == m_expected && m_function == 1119) {
        if (auto* row = NextRow<MidQuoteRow>(RowKind::Quote)) {
            *row = {};
            FillQuoteRow(*row, *quote);
            ++m_targets[static_cast<int>(RowKind::Quote)].count;
        }
    }
    if (IsAnswer(id, last, {1119})) {
        TakeError(info);
        Signal();
    }
}

void Instance::OnRspQrySettlementInfo(const ctp::SettlementInfo* piece, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (piece && id == m_expected && m_function == 1116) {
        Target& target = m_targets[static_cast<int>(RowKind::Settlement)];
        const std::string_view text = piece->content.view();
        if (m_chunk.size() + text.size() >= kSettlementPiece) {
            // A full piece is kept as a row; at the last row the rest is dropped.
            if (auto* row = NextRow<MidSettlementRow>(RowKind::Settlement);
                row && static_cast<long>(target.count) + 1 < target.capacity) {
                row->text = m_chunk;
                ++target.count;
                m_chunk.clear();
                m_chunk += text;
            }
        } else {
            m_chunk += text;
        }
    }
    if (IsAnswer(id, last, {1116})) {
        TakeError(info);
        Target& target = m_targets[static_cast<int>(RowKind::Settlement)];
        if (!m_chunk.empty())
            if (auto* row = NextRow<MidSettlementRow>(RowKind::Settlement)) {
                row->text = m_chunk;
                target.count = std::min<std::size_t>(target.count + 1, static_cast<std::size_t>(target.capacity));
            }
        Signal();
    }
}

void Instance::OnRspQryTransferBank(const ctp::TransferBank* bank, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (!IsOfRequest(id))
        return;
    if (bank)
        m_banks.push_back(*bank);
    TakeError(info);
    if (last)
        Signal();
}

void Instance::OnRspQryAccountregister(const ctp::Accountregister* account, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (account && id == m_expected && (!info || info->errorId == 0) && m_function == 1130) {
        if (auto* row = NextRow<MidBankAccountRow>(RowKind::BankAccount)) {
            *row = {};
            row->bankId = account->bankId;
            row->bankAccount = account->bankAccount;
            row->currency = CurrencyCode(account->currencyId);
            ++m_targets[static_cast<int>(RowKind::BankAccount)].count;
        }
    }
    if (IsAnswer(id, last, {1130})) {
        TakeError(info);
        Signal();
    }
}

void Instance::OnRspQryTransferSerial(const ctp::TransferSerial* serial, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (serial && id == m_expected && (!info || info->errorId == 0) && m_function == 1134) {
        if (auto* row = NextRow<MidTransferRow>(RowKind::Transfer)) {
            *row = {};
            FillTransferRow(*row, *serial);
            ++m_targets[static_cast<int>(RowKind::Transfer)].count;
        }
    }
    if (IsAnswer(id, last, {1134})) {
        TakeError(info);
        Signal();
    }
}

// ---- Transfers.

void Instance::OnRtnFromBankToFutureByFuture(const ctp::RspTransfer* transfer)
{
    if (!transfer)
        return;
    const std::scoped_lock lock(m_mutex);
    if (m_function != 1132 || transfer->requestId != m_expected || m_expected == 0)
        return;
    if (transfer->transferStatus == ctp::kTransferNormal || transfer->transferStatus == ctp::kTransferRepealed) {
        if (m_firstBuffer && m_firstLength >= 36) {
            const std::string serial = std::to_string(transfer->futureSerial);
            std::memset(m_firstBuffer, 0, 36);
            std::memcpy(m_firstBuffer, serial.data(), serial.size());
        }
        m_result = true;
    } else {
        m_result = false;
        m_status = Format("%d,%s", transfer->errorId, transfer->errorMsg.view());
    }
    Signal();
}

void Instance::OnRtnFromFutureToBankByFuture(const ctp::RspTransfer* transfer)
{
    OnRtnFromBankToFutureByFuture(transfer);
}

void Instance::OnRspFromBankToFutureByFuture(const ctp::ReqTransfer*, const ctp::RspInfo* info, int id, bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (!IsOfRequest(id))
        return;
    TakeError(info);
    // Without an error the pushed outcome decides.
    if (IsAnswer(id, last, {1132}) && !m_result)
        Signal();
}

void Instance::OnRspFromFutureToBankByFuture(const ctp::ReqTransfer* request, const ctp::RspInfo* info, int id,
                                             bool last)
{
    OnRspFromBankToFutureByFuture(request, info, id, last);
}

void Instance::OnRtnQueryBankBalanceByFuture(const ctp::NotifyQueryAccount* balance)
{
    if (!balance)
        return;
    const std::scoped_lock lock(m_mutex);
    if (balance->requestId != m_expected || m_expected == 0 || m_function != 1133)
        return;
    if (m_firstBuffer && m_firstLength >= sizeof(MidBankBalanceRow)) {
        MidBankBalanceRow row;
        row.serial = std::to_string(balance->futureSerial);
        row.bankBalance = balance->bankUseAmount;
        std::memcpy(m_firstBuffer, &row, sizeof row);
    }
    m_result = true;
    Signal();
}

void Instance::OnRspQueryBankAccountMoneyByFuture(const ctp::ReqQueryAccount*, const ctp::RspInfo* info, int id,
                                                  bool last)
{
    const std::scoped_lock lock(m_mutex);
    if (!IsOfRequest(id))
        return;
    TakeError(info);
    if (IsAnswer(id, last, {1133}) && !m_result)
        Signal();
}

}  // namespace tt::ctpbridge
