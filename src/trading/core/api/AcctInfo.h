#pragma once

// Trading accounts, and the notices that tell windows about them.

#include "frameworkapi/tradechannel/LinkRecords.h"

#include <algorithm>
#include <span>

namespace tt::trading {

/// From the trading core to observers and requesters. wParam is ACCTNOTIFY_WPARAM (see AccountNotice), the
/// function of a query (lParam is its sub id) or the function of an order (see OrderAnswer).
inline constexpr unsigned WM_TRADE_NOTIFY = 0x5240;
/// The wParam of an account notice.
inline constexpr unsigned ACCTNOTIFY_WPARAM = 2000;

/// From the home page to the trading views. wParam is a LinkEvent; for lParam see EventLink.
inline constexpr unsigned WM_TRADE_LINK_EVENT = 0x5241;
/// What happened to a link.
enum LinkEvent : unsigned { LINK_EVENT_LOGOUT = 0, LINK_EVENT_LOGIN = 1, LINK_EVENT_REMOVED = 2 };

/// What an account notice announces.
enum AcctNotifyCode : int { ACCTNOTIFY_ADD = 2007, ACCTNOTIFY_DEL = 2008, ACCTNOTIFY_CURRENT = 2009 };

/// The nLoginState of a home page record that is logged in.
inline constexpr int LOGIN_STATE_LOGGED_IN = 1;

#pragma pack(push, 1)

/// A shareholder entry: what an account needs to trade on one market.
struct tagFun_Block_Ext {
    REQACCTINFO acct;
    FixedText<16> szHolderAcct;
    std::uint8_t cMarket = 0;
    FixedText<2> szMarketText;
    std::uint8_t reserved164[14] = {};
    FixedText<8> szHolderExt;
    FixedText<8> szAcctCode;
    char cHolderFlag = 0;  ///< HOLDER_USABLE, or not
    std::uint8_t reserved195[45] = {};
};
TT_LAYOUT(tagFun_Block_Ext, 240, (szHolderAcct, 145), (cMarket, 161), (szMarketText, 162), (szHolderExt, 178),
          (szAcctCode, 186), (cHolderFlag, 194));

/// One trading account of one link. Several plug-ins store it in their files.
struct ACCTINFO {
    std::int32_t nAcctKey = 0;  ///< never reused within an account list
    std::array<std::uint8_t, 286> linkSettings = {};
    FixedText<100> szLinkText;
    std::uint8_t reserved390[2] = {};
    std::uint32_t nLinkValue = 0;
    std::uint8_t reserved396[4] = {};
    tagFun_Block_Ext holders[20] = {};
    std::int32_t nHolderCount = 0;
    std::int32_t nAcctType = -1;  ///< ACCT_TYPE_...
    char cSpare = ' ';
    std::uint8_t reserved5209[3] = {};
    std::int32_t nLoginState = 0;  ///< kept only by the home page
    std::int32_t nLinkId = -1;
    FixedText<8> szAcctCode;
    FixedText<24> szHolderName;
    FixedText<128> szLoginText;  ///< the broker's name
    FixedText<16> szAcctText2;   ///< customer number
    FixedText<16> szAcctNo;      ///< the fund account, which the user sees
    char cAcctKind = 0;
    std::uint8_t reserved5413[7] = {};
    std::int32_t nBrokerId = 0;
    std::int32_t nGroup = -1;
    std::uint32_t nLinkParam = 0;
    std::uint8_t reserved5432[56] = {};
};
TT_LAYOUT(ACCTINFO, 5488, (linkSettings, 4), (szLinkText, 290), (nLinkValue, 392), (holders, 400), (nHolderCount, 5200),
          (nAcctType, 5204), (cSpare, 5208), (nLoginState, 5212), (nLinkId, 5216), (szAcctCode, 5220),
          (szHolderName, 5228), (szLoginText, 5252), (szAcctText2, 5380), (szAcctNo, 5396), (cAcctKind, 5412),
          (nBrokerId, 5420), (nGroup, 5424), (nLinkParam, 5428));

#pragma pack(pop)

/// Names a logged-in link.
struct ACCTLINKINFO {
    int nLinkId = -1;
    int nAcctType = 0;
};

/// Tells that an account came, went or became the current one.
struct ACCTNOTIFYINFO {
    int nLinkId = -1;
    int nAcctType = 0;
    int nCode = -1;  ///< an AcctNotifyCode
};

/// The broker's answer to a single order.
struct TRADEANSINFO {
    tagANS_HEAD head;
    int nSub = 0;
    FixedText<36> szContractNo;
    FixedText<16> szOrderGroup;
    FixedText<24> szText;
    char cFlag = 0;
};

/// The shareholder entries in use.
inline std::span<const tagFun_Block_Ext> Holders(const ACCTINFO& account)
{
    const int count = std::clamp(int{account.nHolderCount}, 0, static_cast<int>(std::size(account.holders)));
    return {account.holders, static_cast<std::size_t>(count)};
}

/// The first shareholder entry of a trade market kind and a market, or null.
inline const tagFun_Block_Ext* FindHolderEntry(const ACCTINFO& account, int kind, int market)
{
    for (const auto& entry : Holders(account)) {
        if (entry.acct.cKind == static_cast<std::uint8_t>(kind) && entry.cMarket == static_cast<std::uint8_t>(market))
            return &entry;
    }
    return nullptr;
}

/// The lParam of an account notice. Like the two below, it is valid only during the message.
inline const ACCTNOTIFYINFO& AccountNotice(std::intptr_t lParam)
{
    return *reinterpret_cast<const ACCTNOTIFYINFO*>(lParam);
}

/// The lParam of the notice that answers an order.
inline const TRADEANSINFO& OrderAnswer(std::intptr_t lParam)
{
    return *reinterpret_cast<const TRADEANSINFO*>(lParam);
}

/// The lParam of WM_TRADE_LINK_EVENT.
inline const ACCTLINKINFO& EventLink(std::intptr_t lParam)
{
    return *reinterpret_cast<const ACCTLINKINFO*>(lParam);
}

}  // namespace tt::trading
