#pragma once

// The engine's own trade layer: one request object per trade function and sub, all owned by the hub, which alone
// talks to the trade channel. Callers fill an object, send it with SendRequest and read copies of its answer rows
// with GetData; every object keeps its rows under its own lock.

#include "frameworkapi/tradechannel/CreditRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/OrderParams.h"
#include "trading/strategy/engine/api/Observer.h"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::strategy {

/// The key of a request object.
constexpr std::uint32_t MakeKey(int function, int sub)
{
    return (static_cast<std::uint32_t>(function) << 16) + static_cast<std::uint32_t>(sub);
}

/// The order objects' answer, as the observers get it (lParam of WM_TRADE_NOTIFY points to the object's copy, which
/// the next answer of that function replaces).
#pragma pack(push, 1)
struct TRADE_ORDER_NOTICE {
    tagANS_HEAD head;
    std::int32_t tag = 0;  ///< the sub of the request head: the caller's tag
    FixedText<36> text1;
    FixedText<16> text2;
    FixedText<32> text3;
    char flag = 0;
};
#pragma pack(pop)
static_assert(sizeof(TRADE_ORDER_NOTICE) == 185);

/// What the queries and single requests with parameters take (1014, 1051, 1057, 1058, 1059, 1066 sub 1, 1067);
/// each reads the fields it needs.
struct QueryParams {
    std::string code, market;
    int price = 0;  ///< × 10000
    char kind = 0;  ///< 1051: '0', '1' or '4'; 1057: the flag (-1 from the account); 1066, 1067: the query kind
    char second = 0;
    std::int64_t quantity = 0;                       ///< 1059
    double amount = 0;                               ///< 1058
    std::string contract;                            ///< 1059
    std::optional<trading::tagFun_Block_Ext> entry;  ///< 1057 without a code, 1058
};

class CUserInfoMgr;

class TT_API CData2TradeMgr {
public:
    /// Makes every request for the current account of `accounts`.
    explicit CData2TradeMgr(const CUserInfoMgr& accounts);
    ~CData2TradeMgr();

    /// Creates the hidden window that the channel answers, under the view, and registers it.
    void CreateWindow(HWND parent);
    /// 1 when the channel took the request (an order batch: at least one chunk), else 0. A non-zero tag goes into
    /// the request head and comes back in the order notice.
    int SendRequest(int function, int link, int sub, int tag);
    /// A copy of the object's rows; nothing for an unknown key. With refresh the object first reads its answer
    /// again, and the head receives the answer's head.
    template <class Row>
    std::vector<Row> GetData(int function, int sub, bool refresh = false, tagANS_HEAD* head = nullptr)
    {
        std::vector<Row> rows;
        CopyRows(function, sub, refresh, head, sizeof(Row), [&](std::span<const std::byte> bytes) {
            rows.resize(bytes.size() / sizeof(Row));
            // An answer without rows has no bytes to copy from, and memcpy takes no null even for nothing.
            if (!rows.empty())
                std::memcpy(rows.data(), bytes.data(), rows.size() * sizeof(Row));
        });
        return rows;
    }
    /// Whether the object has had an answer: before that, its rows are none whatever the account holds.
    bool Answered(int function, int sub) const;
    void RegObserver(int function, int sub, HWND window);
    void UnRegObserver(int function, int sub, HWND window);
    /// The parameters of the next send of an object that takes them.
    void SetQueryParams(int function, int sub, const QueryParams& params);

    /// Adds a stock order (1010) or a credit order (1050) to the batch of its function, built as the trading core
    /// builds every order; why it was left out, or nothing when it was added. Append false empties the batch first;
    /// silent keeps the answer from the observers.
    std::optional<trading::UnsentReason> AddOrder(const trading::TRADEPARAM& order, bool append, bool silent);
    /// Adds a cancel of a cancellable order; false when the account has no entry for its market.
    bool AddCancel(const tagAns_Fun1025& order, bool append, bool silent);

    /// Asks, in a request of its own numbered `number`, how much of a security the current account can lend and
    /// sell; the channel answers `replyTo` with WM_TRADE_DATA_RESPONSE, lParam (1051 << 16) + number. False when the
    /// account cannot ask it or the channel did not take it. Several such requests can be under way at once.
    bool AskLendable(std::string_view code, std::string_view market, int price, int number, HWND replyTo);
    /// The answer to that request; nothing when the broker refused it or sent no row.
    static std::optional<std::int64_t> ReadLendable(int link, int number);

    /// The channel's answers and pushes, as the hub window receives them.
    void OnAnswer(WPARAM wParam, LPARAM lParam);
    void OnPush(WPARAM wParam, LPARAM lParam);
    HWND Window() const;

    struct Objects;

private:
    void CopyRows(int function, int sub, bool refresh, tagANS_HEAD* head, std::size_t rowSize,
                  const std::function<void(std::span<const std::byte>)>& take);
    const CUserInfoMgr& m_accounts;
    std::unique_ptr<Objects> m_objects;
};

/// The hub's refusal rule: a request that is still unanswered is not sent again within 5 on the
/// yyyymmddhhmmss stamp (so 12:00:59 and 12:01:02, 43 apart, both go).
TT_API bool IsTooSoon(bool outstanding, std::int64_t lastStamp, std::int64_t now);
/// The local time as yyyymmddhhmmss.
TT_API std::int64_t NowStamp();

}  // namespace tt::strategy
