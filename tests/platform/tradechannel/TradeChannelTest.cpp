#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/tradechannel/RowTable.h"

#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"

#include <gmock/gmock.h>

namespace tt {
namespace {

using namespace tradechannel;
using testing::ElementsAre;

/// Speaks to the channel directly, as plug-ins without the trading core do.
class Channel : public test::TradingTest {
protected:
    struct Client : CWnd {
        LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            messages.emplace_back(message, wParam, lParam);
            return 0;
        }
        std::vector<std::tuple<UINT, WPARAM, LPARAM>> messages;
    };

    Channel()
    {
        client.CreateMessageWindow();
        const TRADEREGINFO registration{
            .hWnd = client.GetSafeHwnd(), .nStatusMessage = WM_TRADE_LINK_STATUS, .nPushMessage = WM_TRADE_PUSH_DATA};
        Send(TRADECTRL_REGISTER_WND, &registration);
    }

    bool Buy(int recordSize = sizeof(tagReq_Fun1010))
    {
        const tagReq_Fun1010 order{.cMarket = 1, .szCode = "600000", .nQty = 100, .nPrice = 99000, .cDirection = 'B'};
        return SendRequest({.nLinkId = link,
                            .nSub = 3,
                            .nFunction = 1010,
                            .nRecordCount = 1,
                            .nRecordSize = recordSize,
                            .hReplyWnd = client.GetSafeHwnd()},
                           &order);
    }

    const int link = Link(ACCT_TYPE_STOCK).nLinkId;
    Client client;
};

TEST_F(Channel, AnswersAfterTheCallAndMergesPushes)
{
    ASSERT_TRUE(Buy() && Buy());
    EXPECT_TRUE(client.messages.empty());
    Pump();
    const auto message = [&](UINT id, unsigned function, int sub) {
        return std::tuple<UINT, WPARAM, LPARAM>(id, link << 16, (function << 16) + sub);
    };
    EXPECT_THAT(client.messages,
                ElementsAre(message(0x5013, 1010, 3), message(0x5013, 1010, 3), message(0x5210, 1023, 0),
                            message(0x5210, 1024, 0), message(0x5210, 1025, 0), message(0x5210, 1027, 0)));
    EXPECT_FALSE(HoldsAnswer(link, {1010, 3})) << "unread answers must not stay";
    EXPECT_TRUE(HoldsAnswer(link, {FUN_TODAY_ORDERS}));
    EXPECT_EQ(ReadAnswer<tagAns_Fun1024>(link).size(), 2u);

    EXPECT_TRUE(Buy(100));
    EXPECT_EQ(ReadOrderReports(link).size(), 2u) << "a record of the wrong size is no order";
}

TEST_F(Channel, ReadsRowsAtTheCallersSize)
{
    // Rows cut before the account code: the second row's market still lies where that row begins.
    constexpr std::size_t kShortRow = offsetof(tagAns_Fun1020_Ext, szAcctCode);
    std::array<char, 2 * kShortRow + 1> buffer;
    buffer.fill('x');
    const tagLINK_QUERY shortRows{.nLinkId = link, .nRowSize = kShortRow};
    EXPECT_EQ(Send(TRADECTRL_READ_SHAREHOLDERS, &shortRows, {}, buffer.data(), 16), 2);
    EXPECT_EQ(buffer[kShortRow + offsetof(tagAns_Fun1020_Ext, cMarket)], TRADE_MARKET_SH);
    EXPECT_EQ(buffer.back(), 'x');

    const int credit = Link(ACCT_TYPE_CREDIT).nLinkId;
    const tagANS_DESC classes{.nLinkId = credit, .nPart = 1, .nFunction = FUN_ACCOUNT_LIST, .nRowSize = 92};
    EXPECT_EQ(ReadRows<HOLDERPRIORITYROW>(TRADECTRL_READ_ANSWER, &classes).at(0).cAcctClass, '2');
    EXPECT_THAT(ReadLinkRows<int>(TRADECTRL_READ_FUNCTIONS, credit), testing::IsSupersetOf({1010, 1050}));
    EXPECT_EQ(+ReadAccounts(credit).at(0).nTradingDate, kToday);
}

TEST_F(Channel, TellsOfLinksThatGoAndCome)
{
    SetConnected(ACCT_TYPE_STOCK, false);
    EXPECT_FALSE(IsLinkUsable(GetLinkStatus(link)) || Buy());
    SetConnected(ACCT_TYPE_STOCK, true);
    Pump();
    EXPECT_EQ(client.messages.at(1), (std::tuple<UINT, WPARAM, LPARAM>(0x5212, link, 5)));
    EXPECT_EQ(GetLinkStatus(link), 3);

    trading::ACCTINFO twin{.nAcctType = ACCT_TYPE_STOCK, .szAcctNo = Account(ACCT_TYPE_STOCK).szAcctNo};
    EXPECT_FALSE(trading::LogIn(twin));
    trading::LogOut(Account(ACCT_TYPE_STOCK));
    EXPECT_FALSE(Buy() || HoldsAnswer(link, {FUN_TODAY_ORDERS}));
    ASSERT_TRUE(trading::LogIn(twin));
    EXPECT_NE(+twin.nLinkId, link);
}

TEST(RowTable, AnEmptyAnswerCopiesNothingIntoAnEmptyTarget)
{
    // An answer without rows may still hold an empty block; the reader's target then has no storage.
    const RowTable table(8, {std::make_shared<const Bytes>()});
    EXPECT_EQ(table.CopyTo(nullptr, 8, 0), 0u);
}

}  // namespace
}  // namespace tt
