#pragma once

// The trade channel holds the links to the broker. Everything here may be called from any thread; without the
// channel nothing is sent and nothing is read. Its messages arrive on the window thread, never inside a call.

#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/tradechannel/LinkRecords.h"

#include <algorithm>
#include <initializer_list>

namespace tt {

/// The name of the channel's resource.
inline constexpr std::string_view kTradeChannel = "RARidoRide";

/// The channel's commands. Those that read take a buffer and its capacity in rows, and give the number of rows
/// written; without a buffer, the number there is.
enum TradeCommand : std::int32_t {
    TRADECTRL_GET_USER_ENTRY = -23,   ///< buffer TRADEUSERENTRY
    TRADECTRL_REGISTER_MODULE = -11,  ///< wParam a plug-in's id, buffer its caption
    TRADECTRL_LINK_DISCONNECT = 2,    ///< wParam the link
    TRADECTRL_LINK_INFO = 4,          ///< wParam the link, buffer TRADELINKINFO
    TRADECTRL_REGISTER_WND = 5,       ///< wParam TRADEREGINFO
    TRADECTRL_LOGIN_SAVED = 8,        ///< wParam TRADELINKINFO; gives the link, negative for a failure
    TRADECTRL_LINK_RELEASE = 9,       ///< wParam the link
    TRADECTRL_SEND_REQUEST = 10,      ///< wParam tagREQ_HEAD, lParam the records; positive when sent
    TRADECTRL_READ_ANSWER = 11,       ///< wParam tagANS_DESC
    /// wParam tagANS_DESC, buffer a RowTable that takes the answer's rows without copying them; 0 when the channel
    /// cannot share them, and they must be read
    TRADECTRL_SHARE_ANSWER = 12,
    TRADECTRL_LOGIN_INTERACTIVE = 14,    ///< gives the link, negative for a failure
    TRADECTRL_CHECK_LOGIN = 15,          ///< wParam the link; 0 when it is not logged in
    TRADECTRL_QUERY_CACHED = 18,         ///< wParam the link, lParam a QueryId::Key(); -1 when no answer is held
    TRADECTRL_PREPARE_LOGIN = 27,        ///< wParam a LoginKind
    TRADECTRL_LINK_STATUS = 41,          ///< wParam the link; gives a LinkStatus
    TRADECTRL_READ_ORDER_REPORTS = 101,  ///< wParam the link, lParam struExchOrderInfoReq
    TRADECTRL_LIST_ACCOUNTS = 200,       ///< buffer std::vector<BrokerAccount>
    TRADECTRL_SET_USER_ENTRY = 201,      ///< buffer TRADEUSERENTRY
    TRADECTRL_READ_ACCOUNTS = 16387,     ///< wParam tagLINK_QUERY, as for the three below
    TRADECTRL_READ_PREFERRED_HOLDERS = 16388,
    TRADECTRL_READ_FUNCTIONS = 16389,
    TRADECTRL_READ_SHAREHOLDERS = 16416,
};

/// What kind of account the next login without saved settings is for.
enum LoginKind : int { LOGIN_KIND_SECURITIES = 0, LOGIN_KIND_FUTURES = 1, LOGIN_KIND_CREDIT = 2 };

/// Link ids run from 1 to this.
inline constexpr int kLastLinkId = 0xFFF;

namespace tradechannel {

/// Sends a raw command.
inline int Send(TradeCommand command, CommandValue wParam = {}, CommandValue lParam = {}, CommandValue buffer = {},
                int length = 0)
{
    return GetResourceData(kTradeChannel, static_cast<std::uint32_t>(command), wParam, lParam, buffer, length).Int();
}

/// Runs a reading command once for the count and once for the rows.
template <class Row>
std::vector<Row> ReadRows(TradeCommand command, CommandValue wParam, CommandValue lParam = {})
{
    std::vector<Row> rows(std::max(0, Send(command, wParam, lParam)));
    if (const int count = static_cast<int>(rows.size()); count > 0)
        rows.resize(std::clamp(Send(command, wParam, lParam, rows.data(), count), 0, count));
    return rows;
}

/// The rows of a link that one of the four tagLINK_QUERY commands gives.
template <class Row>
std::vector<Row> ReadLinkRows(TradeCommand command, int link)
{
    const tagLINK_QUERY query{.nLinkId = link, .nRowSize = sizeof(Row)};
    return ReadRows<Row>(command, &query);
}

/// The account of a link.
inline std::vector<tagAns_Fun1002_0> ReadAccounts(int link)
{
    return ReadLinkRows<tagAns_Fun1002_0>(TRADECTRL_READ_ACCOUNTS, link);
}

/// The shareholder accounts of a link.
inline std::vector<tagAns_Fun1020_Ext> ReadShareholders(int link)
{
    return ReadLinkRows<tagAns_Fun1020_Ext>(TRADECTRL_READ_SHAREHOLDERS, link);
}

/// One report for each of today's orders.
inline std::vector<struExchangeOrderInfo> ReadOrderReports(int link)
{
    const struExchOrderInfoReq request;
    return ReadRows<struExchangeOrderInfo>(TRADECTRL_READ_ORDER_REPORTS, link, &request);
}

/// The rows of the latest answer to a query, whoever asked it.
template <class Row>
std::vector<Row> ReadAnswer(int link, tagANS_HEAD* head = nullptr, int sub = Row::kQuery.sub)
{
    const tagANS_DESC answer{
        .nLinkId = link, .nSub = sub, .nFunction = Row::kQuery.function, .nRowSize = sizeof(Row), .pHead = head};
    return ReadRows<Row>(TRADECTRL_READ_ANSWER, &answer);
}

/// Whether the channel holds an answer to a query.
inline bool HoldsAnswer(int link, QueryId query)
{
    return GetResourceClass(kTradeChannel) && Send(TRADECTRL_QUERY_CACHED, link, query.Key()) != -1;
}

/// Sends the head's nRecordCount records. False: nothing was sent. True: the head's window gets one message.
inline bool SendRequest(const tagREQ_HEAD& head, const void* records)
{
    return Send(TRADECTRL_SEND_REQUEST, &head, records) > 0;
}

/// A LinkStatus.
inline int GetLinkStatus(int link)
{
    return Send(TRADECTRL_LINK_STATUS, link);
}

/// The settings of a link; all zero for an unknown one.
inline TRADELINKINFO GetLinkInfo(int link)
{
    TRADELINKINFO info;
    Send(TRADECTRL_LINK_INFO, link, {}, &info, sizeof info);
    return info;
}

/// The accounts that the user can log in to.
inline std::vector<BrokerAccount> ListAccounts()
{
    std::vector<BrokerAccount> accounts;
    Send(TRADECTRL_LIST_ACCOUNTS, {}, {}, &accounts);
    return accounts;
}

/// Ends a link. Its id is not soon used again.
inline void CloseLink(int link)
{
    Send(TRADECTRL_LINK_DISCONNECT, link);
    Send(TRADECTRL_LINK_RELEASE, link);
}

/// Registers a window for the channel's events, link states and pushes, and for the pushes of these functions.
inline void RegisterWindow(std::uint32_t window, std::initializer_list<unsigned> subscribed)
{
    constexpr std::uint32_t kWantsEventsStatusAndPushes = 0x111;
    TRADEREGINFO registration{.hWnd = window,
                              .nFlags = kWantsEventsStatusAndPushes,
                              .nEventMessage = WM_TRADE_EVENT,
                              .nStatusMessage = WM_TRADE_LINK_STATUS,
                              .nPushMessage = WM_TRADE_PUSH_DATA,
                              .nTuning1 = 1200,
                              .nTuning2 = 30000,
                              .nTuning3 = 300};
    for (const unsigned function : subscribed) {
        registration.subscribed[function - kFirstSubscribedFunction] = 1;
        registration.subscribed2[function - kFirstSubscribedFunction] = 1;
    }
    Send(TRADECTRL_REGISTER_WND, &registration);
}

/// Tells the channel that a trading plug-in is there.
inline void RegisterModule(int resourceId, const char* caption)
{
    Send(TRADECTRL_REGISTER_MODULE, resourceId, {}, caption);
}

/// The service's user and proxy, as the loader has set them.
inline TRADEUSERENTRY GetUserEntry()
{
    TRADEUSERENTRY entry;
    Send(TRADECTRL_GET_USER_ENTRY, {}, {}, &entry, sizeof entry);
    return entry;
}

/// For the loader, after the login to the service.
inline void SetUserEntry(const TRADEUSERENTRY& entry)
{
    Send(TRADECTRL_SET_USER_ENTRY, {}, {}, &entry, sizeof entry);
}

}  // namespace tradechannel
}  // namespace tt
