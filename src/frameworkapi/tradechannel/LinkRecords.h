#pragma once

// What every trade function shares: request and answer heads, and the rows that describe a link.

#include "base/FixedText.h"
#include "frameworkapi/tradechannel/RecordLayout.h"
#include "frameworkapi/tradechannel/TradeCodes.h"

#include <array>
#include <cstdint>
#include <string>

namespace tt {

#pragma pack(push, 1)

/// The account block that begins every request record. It is the broker's, and is handed back unchanged.
struct REQACCTINFO {
    std::uint8_t cKind = 0;  ///< TRADE_KIND_...
    std::uint8_t reserved1[16] = {};
    FixedText<16> szFundAcct;
    std::uint8_t reserved33[24] = {};
    std::array<std::uint8_t, 64> session = {};  ///< renewed at every login
    FixedText<24> szPassword;                   ///< stored with account records, so the channel leaves it empty
};
TT_LAYOUT(REQACCTINFO, 145, (szFundAcct, 17), (session, 57), (szPassword, 121));

/// The head of every request.
struct tagREQ_HEAD {
    std::uint32_t nSize = 50;
    std::uint8_t reserved4[4] = {};
    std::int32_t nLinkId = 0;
    std::int32_t nSub = 0;
    std::uint32_t nFunction = 0;
    std::uint8_t reserved20[4] = {};
    std::int32_t nRecordCount = 0;
    std::int32_t nRecordSize = 0;
    FixedText<8> szAcctCode;
    std::uint32_t nReplyMessage = WM_TRADE_DATA_RESPONSE;
    std::uint32_t hReplyWnd = 0;
    std::uint8_t reserved48[2] = {};
};
TT_LAYOUT(tagREQ_HEAD, 50, (nLinkId, 8), (nSub, 12), (nFunction, 16), (nRecordCount, 24), (nRecordSize, 28),
          (szAcctCode, 32), (nReplyMessage, 40), (hReplyWnd, 44));

/// How a request ended.
struct tagANS_HEAD {
    std::uint32_t nSize = 96;
    std::uint8_t reserved4[16] = {};
    FixedText<4> szReturnCode;  ///< TRADE_RESULT_OK, or anything else for a failure
    FixedText<72> szMessage;    ///< why it failed
};
TT_LAYOUT(tagANS_HEAD, 96, (szReturnCode, 20), (szMessage, 24));

/// Asks for the rows that describe a link.
struct tagLINK_QUERY {
    std::uint32_t nSize = 126;
    std::uint8_t reserved4[4] = {};
    std::int32_t nLinkId = 0;
    std::uint8_t reserved12[24] = {};
    std::int32_t nRowSize = 0;
    std::uint8_t reserved40[80] = {};
    std::uint32_t hWnd = 0;
    std::uint8_t reserved124[2] = {};
};
TT_LAYOUT(tagLINK_QUERY, 126, (nLinkId, 8), (nRowSize, 36), (hWnd, 120));

/// Registers a window for pushes and link status.
struct TRADEREGINFO {
    std::uint32_t nSize = 4072;
    std::uint32_t hWnd = 0;
    std::uint32_t nFlags = 0;
    std::uint32_t nEventMessage = 0;
    std::uint32_t nStatusMessage = 0;
    std::uint32_t nPushMessage = 0;
    std::uint8_t reserved24[36] = {};
    std::uint32_t nTuning1 = 300;  ///< the three values are the channel's to interpret
    std::uint32_t nTuning2 = 5000;
    std::uint32_t nTuning3 = 200;
    std::uint32_t subscribed[500] = {};  ///< by function number less kFirstSubscribedFunction
    std::uint32_t subscribed2[500] = {};
};
TT_LAYOUT(TRADEREGINFO, 4072, (hWnd, 4), (nFlags, 8), (nEventMessage, 12), (nStatusMessage, 16), (nPushMessage, 20),
          (nTuning1, 60), (nTuning2, 64), (nTuning3, 68), (subscribed, 72), (subscribed2, 2072));

/// The settings of a link, and the credentials of a saved login.
struct TRADELINKINFO {
    std::uint8_t reserved0[3] = {};
    std::uint8_t bSavedLogin = 0;
    std::uint32_t nLinkParam = 0;
    std::array<std::uint8_t, 286> linkSettings = {};
    std::uint8_t reserved294[100] = {};
    FixedText<100> szLinkText;
    std::uint32_t nLinkValue = 0;
    std::uint8_t reserved498[190] = {};
    FixedText<16> szAcctNo;
    std::uint8_t reserved704[100] = {};
    FixedText<36> szLoginText;
    std::uint8_t reserved840[1] = {};
    FixedText<16> szPassword;
    std::uint8_t reserved857[99] = {};
};
TT_LAYOUT(TRADELINKINFO, 956, (bSavedLogin, 3), (nLinkParam, 4), (linkSettings, 8), (szLinkText, 394),
          (nLinkValue, 494), (szAcctNo, 688), (szLoginText, 804), (szPassword, 841));

/// The account of a link.
struct tagAns_Fun1002_0 {
    std::array<std::uint8_t, 64> session = {};
    FixedText<8> szAcctCode;  ///< the broker's id
    std::uint8_t reserved72[16] = {};
    FixedText<16> szAcctText2;  ///< customer number
    FixedText<16> szAcctNo;
    std::uint8_t reserved120[2] = {};
    char cAcctKind = 0;
    std::uint8_t reserved123[17] = {};
    FixedText<24> szHolderName;
    std::uint8_t reserved164[16] = {};
    std::int32_t nTradingDate = 0;
    std::uint8_t reserved184[2] = {};
    char cEditable = 0;  ///< ACCOUNT_EDITABLE, or not
    std::uint8_t reserved187[353] = {};
};
TT_LAYOUT(tagAns_Fun1002_0, 540, (szAcctCode, 64), (szAcctText2, 88), (szAcctNo, 104), (cAcctKind, 122),
          (szHolderName, 140), (nTradingDate, 180), (cEditable, 186));

/// A shareholder account of a link: one per market.
struct tagAns_Fun1020_Ext {
    std::int32_t nLinkId = 0;
    REQACCTINFO acct;
    std::uint8_t reserved149[36] = {};
    char cAcctClass = 0;   ///< ACCT_CLASS_...
    char cHolderFlag = 0;  ///< HOLDER_USABLE, or not
    std::uint8_t cMarket = 0;
    std::uint8_t reserved188[1] = {};
    FixedText<8> szAcctCode;
    FixedText<16> szHolderAcct;
    std::uint8_t reserved213[24] = {};
    FixedText<8> szHolderExt;
};
TT_LAYOUT(tagAns_Fun1020_Ext, 245, (acct, 4), (cAcctClass, 185), (cHolderFlag, 186), (cMarket, 187), (szAcctCode, 189),
          (szHolderAcct, 197), (szHolderExt, 237));

/// A shareholder account that is preferred to the others of its market.
struct HOLDERPRIORITYROW {
    char cAcctClass = 0;
    std::uint8_t reserved1[11] = {};
    FixedText<16> szHolderAcct;
    std::uint8_t reserved28[64] = {};
};
TT_LAYOUT(HOLDERPRIORITYROW, 92, (szHolderAcct, 12));

/// What became of one order that was sent on a link.
struct struExchangeOrderInfo {
    static constexpr QueryId kQuery{FUN_EXCHANGE_ORDER_INFO, 0};

    std::int32_t nSerial = 0;
    std::int32_t nFunction = 0;
    std::int32_t nDate = 0;
    std::int32_t nTime = 0;
    FixedText<4> szResult;  ///< TRADE_RESULT_OK, TRADE_RESULT_REFUSED, or empty while unknown
    FixedText<32> szCode;
    char cFlag = 0;  ///< credit kind, or open/close
    char cDirection = 0;
    std::uint8_t reserved54[6] = {};
    std::int32_t nOrderQty = 0;
    std::int32_t nOrderPrice = 0;
    FixedText<16> szOrderGroup;  ///< senders know their own orders by it
    FixedText<64> szErrorText;
    FixedText<36> szContractNo;
    std::uint8_t cMarket = 0;
};
TT_LAYOUT(struExchangeOrderInfo, 185, (nFunction, 4), (nDate, 8), (nTime, 12), (szResult, 16), (szCode, 20),
          (cFlag, 52), (cDirection, 53), (nOrderQty, 60), (nOrderPrice, 64), (szOrderGroup, 68), (szErrorText, 84),
          (szContractNo, 148), (cMarket, 184));

/// Asks for order reports.
struct struExchOrderInfoReq {
    std::uint8_t reserved0[4] = {};
    std::int32_t nRowSize = sizeof(struExchangeOrderInfo);
};
TT_LAYOUT(struExchOrderInfoReq, 8, (nRowSize, 4));

/// The user who is logged in to the service, and the proxy in use.
struct TRADEUSERENTRY {
    std::uint8_t reserved0[172] = {};
    FixedText<16> szLogin;
    std::uint8_t reserved188[168] = {};
    std::int32_t bUseProxy = 0;
    std::int32_t nProxyKind = 0;
    FixedText<64> szProxyHost;
    std::int32_t nProxyPort = 0;
    FixedText<32> szProxyUser;
    FixedText<16> szProxyPassword;
    FixedText<64> szProxyDomain;
    std::uint8_t reserved544[64] = {};
};
TT_LAYOUT(TRADEUSERENTRY, 608, (szLogin, 172), (bUseProxy, 356), (nProxyKind, 360), (szProxyHost, 364),
          (nProxyPort, 428), (szProxyUser, 432), (szProxyPassword, 464), (szProxyDomain, 480));

#pragma pack(pop)

/// The function that the subscription tables of TRADEREGINFO begin with.
inline constexpr unsigned kFirstSubscribedFunction = 1000;

/// Names the answer rows to read. It never leaves the process.
struct tagANS_DESC {
    int nLinkId = 0;
    int nSub = 0;
    int nPart = 0;  ///< 1 for the positions of a funds-and-positions answer
    unsigned nFunction = 0;
    int nRowSize = 0;              ///< may be less than the row's full size
    tagANS_HEAD* pHead = nullptr;  ///< receives the head of the answer
};

/// An account that can be logged in to.
struct BrokerAccount {
    int type = 0;        ///< an AcctType
    std::string number;  ///< the fund account, which names it in every call
    std::string holderName;
    std::string brokerName;
};

/// Whether the broker did what was asked.
inline bool Succeeded(const tagANS_HEAD& head)
{
    return head.szReturnCode == TRADE_RESULT_OK;
}

}  // namespace tt
