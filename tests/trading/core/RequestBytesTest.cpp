// The bytes that reach the broker, written out by offset so that they do not lean on the record declarations.

#include "support/trading/TradingTest.h"

namespace tt::trading {
namespace {

using Value = std::variant<std::string, char, int, std::int64_t, double>;
using Fields = std::vector<std::pair<std::size_t, Value>>;

constexpr int kStock = ACCT_TYPE_STOCK, kCredit = ACCT_TYPE_CREDIT, kFutures = ACCT_TYPE_FUTURES,
              kOption = ACCT_TYPE_OPTION;

class RequestBytes : public test::TradingTest {
protected:
    /// The one request that was sent has this size and these fields after its account block; all else is zero. When
    /// given, the record that a sender built itself is the same.
    void ExpectSent(int type, unsigned function, std::size_t size, const Fields& fields,
                    const std::optional<Bytes>& built = {})
    {
        Bytes expected = ToBytes(BytesOf(Account(type).holders[0].acct));
        expected.resize(size);
        for (const auto& [offset, value] : fields) {
            std::visit(
                [&, at = offset]<class T>(const T& field) {
                    if constexpr (std::is_same_v<T, std::string>)
                        std::ranges::copy(field, expected.begin() + at);
                    else
                        std::ranges::copy(BytesOf(field), expected.begin() + at);
                },
                value);
        }
        const auto requests = TakeRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].function, function);
        ASSERT_EQ(requests[0].records.size(), size);
        EXPECT_EQ(std::ranges::mismatch(expected, requests[0].records).in1 - expected.begin(), std::ssize(expected));
        if (built) {
            EXPECT_EQ(*built, requests[0].records);
        }
    }
};

TEST_F(RequestBytes, OfEveryQuery)
{
    const REQACCTINFO block = Account(kCredit).holders[0].acct;
    const struct {
        int type;
        unsigned function;
        std::vector<int> subs;
        DATAPARAM parameters;
        std::size_t size;
        Fields fields;
    } cases[] = {
        {kStock,
         1014,
         {0, 1},
         StockMaxQtyParam{"600000", "SH", 'B', 101200},
         274,
         {{145, '\1'}, {146, "A088010001"}, {162, "600000"}, {194, 'B'}, {195, 101200}}},
        {kStock, 1015, {0}, StockCodeParam{"600000", "SH"}, 197, {{146, "A088010001"}, {162, "600000"}}},
        {kStock, 1023, {0, 1}, {}, 236, {{145, '0'}, {195, '1'}}},
        {kStock, 1024, {0}, {}, 272, {{145, "00088010001"}, {231, '1'}}},
        {kStock, 1025, {0}, {}, 272, {{145, "00088010001"}, {231, '1'}}},
        {kStock, 1027, {0}, {}, 272, {{145, "00088010001"}, {231, '1'}}},
        {kStock,
         1031,
         {0},
         HistoryDealsParam{'0', 20260201, 20260301},
         280,
         {{145, '0'}, {231, 20260201}, {235, 20260301}, {239, '1'}}},
        {kStock, 1262, {0}, {}, 161, {}},
        {kCredit,
         1051,
         {0},
         CreditMaxQtyParam{"600000", "SH", 9, '0'},
         313,
         {{145, '\1'}, {154, "A088040001"}, {170, "600000"}, {234, 9}, {238, "B00"}}},
        {kCredit,
         1051,
         {0},
         CreditMaxQtyParam{"000001", "SZ", 0, '4'},
         313,
         {{154, "0088040001"}, {170, "000001"}, {239, "04"}}},
        {kCredit,
         1051,
         {1},
         CreditMaxQtyParam{"000001", "SZ", 0, '1'},
         313,
         {{154, "0088040001"}, {170, "000001"}, {238, "S01"}}},
        {kCredit, 1055, {0}, {}, 162, {{145, "00088040001"}}},
        {kCredit, 1056, {0}, {}, 162, {{145, "00088040001"}}},
        {kCredit, 1057, {0}, RepayAmountParam{.acct = block}, 147, {{145, "00"}}},
        {kCredit, 1057, {0}, RepayAmountParam{.szCode = "600000", .cCurrency = '1'}, 147, {{145, "01"}}},
        {kCredit, 1060, {0}, {}, 223, {{145, '0'}}},
        {kCredit, 1066, {0}, {}, 286, {{145, '0'}, {155, "0088040001"}, {235, "11"}}},
        {kCredit,
         1066,
         {1},
         DebtBySecurityParam{'2', "600000", "SH"},
         286,
         {{145, "2\1"}, {171, "600000"}, {235, "11"}}},
        {kCredit,
         1066,
         {1},
         DebtBySecurityParam{'1', "600000", "SH"},
         286,
         {{145, "1\1"}, {155, "A088040001"}, {235, "11"}}},
        {kCredit, 1067, {0}, CreditContractsParam{'0', "", '1'}, 374, {{145, '0'}, {271, "11011"}}},
        {kCredit,
         1067,
         {0},
         CreditContractsParam{'2', "600000", '0'},
         374,
         {{145, '2'}, {155, "A088040001"}, {171, "600000"}, {271, "11001"}}},
        {kFutures,
         1104,
         {0, 1, 2},
         FuturesMaxQtyParam{10, '0', 'S', 'K', '1', "IF2603", 7, '1'},
         252,
         {{145, "\n0SK10088020001"}, {166, "IF2603"}, {190, 7}, {250, '1'}}},
        {kFutures, 1110, {0}, FuturesFundsParam{'7'}, 146, {{145, '7'}}},
        {kFutures, 1113, {0}, {}, 265, {{145, '0'}, {224, '1'}}},
        {kFutures, 1114, {0}, {}, 265, {{145, '0'}, {224, '1'}}},
        {kFutures, 1115, {0, 1}, {}, 229, {{145, "00088020001"}}},
        {kFutures,
         1116,
         {0},
         SettlementParam{20260227, 20260302},
         155,
         {{145, 20260227}, {149, 20260302}, {153, "00"}}},
        {kFutures, 1120, {0}, {}, 265, {{145, "00088020001"}, {224, '1'}}},
        {kFutures, 1121, {0}, {}, 265, {{145, '0'}, {224, '1'}}},
        {kOption,
         1332,
         {0, 1, 2, 3, 4, 5},
         OptionMaxQtyParam{{'S', 'K', '0', '1', 'C', '0'}, "10000001", "SH", 1500},
         303,
         {{145, "\1SK01C010000001"}, {224, "A088080001"}, {299, 1500}}},
        {kOption, 1335, {0, 1}, {}, 245, {{145, '0'}, {148, '1'}, {189, "0088080001"}}},
        {kOption, 1336, {0}, {}, 312, {{145, '0'}, {147, "10088080001"}}},
        {kOption,
         1339,
         {0},
         OptionHistoryParam{'0', "", std::string(70, 'x'), 1, 2},
         320,
         {{145, '0'}, {147, "0088080001"}, {203, std::string(67, 'x')}, {307, '1'}, {308, 1}, {312, 2}}},
        {kOption, 1340, {0}, {}, 312, {{145, "00088080001"}, {271, '1'}}},
        {kOption, 1342, {0}, {}, 312, {{145, '0'}, {147, "10088080001"}}},
        {kOption, 1343, {0}, {}, 235, {{145, "010088080001"}}},
        {kOption,
         1344,
         {0},
         LockQueryParam{1, 'B', "x", "510050", {'a', 'b'}},
         350,
         {{145, "\1Bx"}, {187, "510050"}, {219, "0088080001"}, {235, "abB"}}},
    };
    TakeRequests();
    for (const auto& query : cases) {
        for (const int sub : query.subs) {
            SCOPED_TRACE(std::to_string(query.function) + "/" + std::to_string(sub));
            test::NoticeWindow asker;
            EXPECT_TRUE(Queries(query.type).SendRequestEx(query.function, sub, query.parameters, asker.GetSafeHwnd()));
            ExpectSent(query.type, query.function, query.size, query.fields);
            Pump();
            EXPECT_EQ(asker.queries, (std::vector<QueryId>{{query.function, sub}}));
        }
    }
}

TEST_F(RequestBytes, OfEveryOrder)
{
    const REQACCTINFO block = Account(kCredit).holders[0].acct;
    const struct {
        int type;
        unsigned function;
        TRADEPARAM order;
        std::size_t size;
        Fields fields;
        bool answered = true;
    } cases[] = {
        {kStock,
         1010,
         StockOrderParam{"600000", "SH", "g", 100, 101200, 'S'},
         274,
         {{145, 'g'}, {161, "\1A088010001"}, {178, "600000"}, {210, 100}, {214, 101200}, {218, 'S'}}},
        {kStock,
         1013,
         EtfOrderParam{"g", "510050", "SH", 0, 0, 'G', '3'},
         274,
         {{145, 'g'}, {161, "\1A088010001"}, {178, "510050"}, {218, "G3"}}},
        {kStock,
         1011,
         StockCancelParam{1, 'B', '0', {'x', 'y'}, 1, 2, 3, 4, "OWN", "600000", "77", "e8", "e12"},
         318,
         {{145, 1},
          {149, 2},
          {169, "77"},
          {205, "\1OWN"},
          {222, "600000"},
          {254, 3},
          {258, 4},
          {262, "B0xye8"},
          {274, "e12"}}},
        {kCredit,
         1050,
         CreditOrderParam{"600000", "SH", "g", 5'000'000'000, 9, 'S', '1'},
         373,
         {{145, 'g'},
          {161, '\1'},
          {170, "A088040001"},
          {186, "600000"},
          {250, std::int64_t{5'000'000'000}},
          {258, 9},
          {262, 'S'},
          {264, '1'}}},
        {kCredit,
         1058,
         DirectRepayParam{block, '1', 12.5, "H", 'f'},
         237,
         {{145, "01"}, {147, 12.5}, {203, 'f'}, {212, 'H'}}},
        {kCredit,
         1059,
         DirectReturnParam{"600000", "", -3},
         408,
         {{145, '\1'}, {154, "A088040001"}, {170, "600000"}, {234, std::int64_t{-3}}, {243, '2'}}},
        {kFutures,
         1100,
         FuturesOrderParam{"IF2603", "CF", "g", 2, 0, 'B', 'K', '0', '1'},
         328,
         {{145, "\n0BK0"}, {152, "0088020001"}, {168, "IF2603"}, {192, 2}, {200, 'g'}, {316, '1'}}},
        {kFutures,
         1101,
         FuturesCancelParam{10, '0', 'B', 'K', '0', "IF2603", 2, 3, "77", "e8", "e12", 'a', 'b', '1'},
         339,
         {{145, "\n0BK0"},
          {152, "0088020001"},
          {168, "IF2603"},
          {192, 2},
          {196, 3},
          {200, "77"},
          {236, "e8"},
          {244, "e12"},
          {336, "ab1"}}},
        {kFutures, 1102, FuturesCommandParam{5, 6}, 201, {{145, 5}, {149, 6}}, false},
        {kOption,
         1330,
         OptionOrderParam{{'B', 'K', '0', '0', 'C', '0'}, "10000001", "SH", "u", "g", 1500, 2},
         367,
         {{145, "\1BK00C0"}, {155, "A088080001"}, {171, "10000001"}, {211, 'u'}, {243, 'g'}, {351, 1500}, {355, 2}}},
        {kOption,
         1331,
         OptionCancelParam{1, 'S', 'K', 'h', 'c', 'k', 'f', "H", "10000001", "77", "g", "e8", "e12", 4, 5},
         351,
         {{145, "\1SKhckf"},
          {179, 'H'},
          {195, "10000001"},
          {235, "77"},
          {271, "e8"},
          {279, "e12"},
          {339, 4},
          {343, std::int64_t{5}}},
         false},
        {kOption,
         1345,
         CoverLockParam{1, 'B', "", "unknown", {}, 9, "a", "b", "c"},
         378,
         {{145, "\1B"}, {187, "unknown"}, {219, "A088080001"}, {310, 9}, {322, 'a'}, {338, 'b'}, {354, 'c'}}},
    };
    TakeRequests();
    for (const auto& order : cases) {
        SCOPED_TRACE(order.function);
        test::NoticeWindow sender;
        // A sender with request heads of its own builds the record that the manager sends.
        const auto built = OrderRecord(Orders(order.type).GetBindAcctInfo(), order.order);
        ASSERT_TRUE(std::holds_alternative<Bytes>(built));
        EXPECT_TRUE(Orders(order.type).SendRequestEx(order.function, sender.GetSafeHwnd(), order.order));
        ExpectSent(order.type, order.function, order.size, order.fields, std::get<Bytes>(built));
        Pump();
        EXPECT_EQ(sender.answers.size(), order.answered ? 1u : 0u);
    }
}

}  // namespace
}  // namespace tt::trading
