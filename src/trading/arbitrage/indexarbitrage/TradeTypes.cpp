/*
 * Translates between the texts, sides, kinds and order functions of trade types, and between
 * market texts and codes. The constructor spreads kTypeTables over m_tables by account type and
 * side, and the member lookups all start from GetTradeTypes, so they agree on entries and order.
 * GetTradeTypeText needs no account type and uses tables of its own, which have to be kept in step
 * by hand. The shared instance is const and does not change once built.
 */
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"

namespace tt::trading::indexarbitrage {
namespace {

/// The tables by account type and side, as the trade-type combo boxes list them.
struct TypeTable {
    int accountType;
    char side;
    std::initializer_list<TRADETYPE> entries;
};

// The order of entries matters: GetTradeTypeIndex returns positions in it, and the first entry is
// also its answer when nothing matches.
const TypeTable kTypeTables[] = {
    {LEG_STOCK, SIDE_BUY, {{"买入", SIDE_BUY, 0, 0, 0, FUN_STOCK_ORDER}}},
    {LEG_STOCK, SIDE_SELL, {{"卖出", SIDE_SELL, 0, 0, 0, FUN_STOCK_ORDER}}},
    {LEG_CREDIT,
     SIDE_BUY,
     {{"买入", SIDE_BUY, 0, 0, 0, FUN_STOCK_ORDER},
      {"融资买入", SIDE_BUY, CREDIT_FINANCING_BUY, 0, 0, FUN_CREDIT_ORDER},
      {"买券还券", SIDE_BUY, CREDIT_BUY_TO_RETURN, 0, 0, FUN_CREDIT_ORDER}}},
    {LEG_CREDIT,
     SIDE_SELL,
     {{"卖出", SIDE_SELL, 0, 0, 0, FUN_CREDIT_ORDER},
      {"融券卖出", SIDE_SELL, CREDIT_LENDING_SELL, 0, 0, FUN_CREDIT_ORDER},
      {"卖券还款", SIDE_SELL, CREDIT_SELL_TO_REPAY, 0, 0, FUN_CREDIT_ORDER}}},
    {LEG_FUTURES,
     SIDE_BUY,
     {{"买入平仓", SIDE_BUY, OFFSET_CLOSE, '0', 0, FUN_FUT_ORDER},
      {"买入开仓", SIDE_BUY, OFFSET_OPEN, '0', 0, FUN_FUT_ORDER}}},
    {LEG_FUTURES,
     SIDE_SELL,
     {{"卖出开仓", SIDE_SELL, OFFSET_OPEN, '0', 0, FUN_FUT_ORDER},
      {"卖出平仓", SIDE_SELL, OFFSET_CLOSE, '0', 0, FUN_FUT_ORDER}}},
};

// An account type used in kTypeTables needs a case here, because the constructor uses the result
// as an index without checking for -1.
int TableIndex(int accountType)
{
    switch (accountType) {
    case LEG_STOCK: return 0;
    case LEG_FUTURES: return 1;
    case LEG_CREDIT: return 2;
    default: return -1;
    }
}

/// The credit trade codes of the deal rows, which carry a side and a kind in one.
struct CreditCode {
    int type;
    char side;
    char kind;
};
// Codes listed here replace the plain reading of a deal's type in TypeToSideKind.
constexpr CreditCode kCreditCodes[] = {
    {SIDE_FINANCING_BUY, SIDE_BUY, CREDIT_FINANCING_BUY},
    {SIDE_LENDING_SELL, SIDE_SELL, CREDIT_LENDING_SELL},
    {SIDE_BUY_TO_RETURN, SIDE_BUY, CREDIT_BUY_TO_RETURN},
    {SIDE_SELL_TO_REPAY, SIDE_SELL, CREDIT_SELL_TO_REPAY},
};

}  // namespace

CTradeTypeMgr::CTradeTypeMgr()
{
    // A second table for the same account type and side would replace the first, not add to it.
    for (const TypeTable& table : kTypeTables)
        m_tables[TableIndex(table.accountType)][table.side == SIDE_BUY ? 0 : 1] = table.entries;
}

const CTradeTypeMgr& CTradeTypeMgr::GetInstance()
{
    // Built at the first call; the language guarantees that this happens once, even with several
    // threads calling.
    static const CTradeTypeMgr types;
    return types;
}

std::span<const TRADETYPE> CTradeTypeMgr::GetTradeTypes(int accountType, char side) const
{
    const int table = TableIndex(accountType);
    if (table < 0)
        return {};
    // Every side other than SIDE_BUY reads the sell table.
    return m_tables[table][side == SIDE_BUY ? 0 : 1];
}

std::string CTradeTypeMgr::GetTradeTypeList(int accountType, char side, bool sameSideOnly) const
{
    std::string list;
    // Each text is followed by a semicolon, the last one too: a credit account's buys give
    // "买入;融资买入;买券还券;". As the entries carry their table's side, the filter matters only for a side
    // that is neither buy nor sell: it reads the sell table and ends with an empty list.
    for (const TRADETYPE& type : GetTradeTypes(accountType, side))
        if (!sameSideOnly || type.side == side)
            list.append(type.text.view()).push_back(';');
    return list;
}

const TRADETYPE* CTradeTypeMgr::GetTradeTypeByText(std::string_view text, int accountType, char side) const
{
    // Texts must match in full. The pointer leads to the manager's own entry and is null when no
    // text matches or the account type is unknown.
    for (const TRADETYPE& type : GetTradeTypes(accountType, side))
        if (type.text == text)
            return &type;
    return nullptr;
}

int CTradeTypeMgr::GetTradeTypeIndex(int accountType, char side, char kind, char flag) const
{
    const auto types = GetTradeTypes(accountType, side);
    for (std::size_t index = 0; index < types.size(); ++index)
        if (types[index].kind == kind && types[index].flag == flag)
            return static_cast<int>(index);
    // No match also gives 0, so a caller cannot tell it from a match on the first entry.
    return 0;
}

std::string_view CTradeTypeMgr::GetTradeTypeText(char side, char kind, int& function)
{
    struct Named {
        char kind;
        std::string_view text;
        int function;
    };
    static constexpr Named kBuys[] = {{CREDIT_FINANCING_BUY, "融资买入", FUN_CREDIT_ORDER},
                                      {CREDIT_BUY_TO_RETURN, "买券还券", FUN_CREDIT_ORDER},
                                      {OFFSET_OPEN, "买入开仓", FUN_FUT_ORDER},
                                      {OFFSET_CLOSE, "买入平仓", FUN_FUT_ORDER}};
    static constexpr Named kSells[] = {{CREDIT_LENDING_SELL, "融券卖出", FUN_CREDIT_ORDER},
                                       {OFFSET_OPEN, "卖出开仓", FUN_FUT_ORDER},
                                       {OFFSET_CLOSE, "卖出平仓", FUN_FUT_ORDER}};
    // An unknown side returns an empty text and leaves `function` as the caller had it.
    if (side != SIDE_BUY && side != SIDE_SELL)
        return {};
    // The two tables differ in length and so in type; as spans they can share one conditional
    // expression.
    for (const Named& named : side == SIDE_BUY ? std::span<const Named>(kBuys) : std::span<const Named>(kSells))
        if (named.kind == kind) {
            function = named.function;
            return named.text;
        }
    // A kind that the side's table does not list counts as a plain stock order.
    function = FUN_STOCK_ORDER;
    return side == SIDE_BUY ? "买入" : "卖出";
}

void TypeToSideKind(char& kind, int type, char& side, char defaultKind)
{
    // For an ordinary deal the low byte of the type is the side itself, so 66 gives 'B', and the
    // kind is the caller's default. A credit code holds both in one number, so a match below
    // overwrites the two.
    side = static_cast<char>(type & 0xFF);
    kind = defaultKind;
    for (const CreditCode& code : kCreditCodes)
        if (code.type == type) {
            side = code.side;
            kind = code.kind;
        }
}

baskets::CVQBasketStore* GetBasketStore()
{
    return baskets::GetBasketStore();
}

std::uint8_t MarketCodeOf(std::string_view market)
{
    if (market == "SH")
        return TRADE_MARKET_SH;
    if (market == "SP")
        return TRADE_MARKET_COMMODITY;
    if (market == "CF")
        return TRADE_MARKET_FUTURES;
    // Any other text, an empty one included, counts as Shenzhen; the comparisons above are exact,
    // so "sh" would end here as well.
    return TRADE_MARKET_SZ;
}

}  // namespace tt::trading::indexarbitrage
