/*
 * Offers the trade types that a leg may use and keeps the user's choices for opening and closing.
 * A caption is the link between the two: settings hold the text, and GetTradeType finds the order
 * codes for it within the list of a leg kind and side. The settings live in one TLTRADESET, which
 * starts from defaults, is overlaid by the file if that can be read, and is written whole at each
 * save.
 */
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/core/api/DeskSaves.h"

#include <array>

namespace tt::trading::optionarbitrage {
namespace {

constexpr std::string_view kFileTitle = "设置文件";
constexpr std::uint32_t kSettingsBlock = 0;

// The text also serves as the lookup key, so a renamed caption no longer matches settings that
// hold the old one.
constexpr OPTRADETYPE Type(std::string_view text, char side, char kind, char covered, int function)
{
    OPTRADETYPE type;
    type.text = text;
    type.side = side;
    type.kind = kind;
    type.covered = covered;
    type.function = function;
    return type;
}

/// The lists by leg kind and side. On a credit account the plain buy is a stock order and the plain sell a credit one.
const std::array kStockBuy{Type("直接买入", SIDE_BUY, 0, 0, FUN_STOCK_ORDER)};
const std::array kStockSell{Type("直接卖出", SIDE_SELL, 0, 0, FUN_STOCK_ORDER)};
const std::array kCreditBuy{Type("直接买入", SIDE_BUY, 0, 0, FUN_STOCK_ORDER),
                            Type("融资买入", SIDE_BUY, CREDIT_FINANCING_BUY, 0, FUN_CREDIT_ORDER),
                            Type("买券还券", SIDE_BUY, CREDIT_BUY_TO_RETURN, 0, FUN_CREDIT_ORDER)};
const std::array kCreditSell{Type("直接卖出", SIDE_SELL, 0, 0, FUN_CREDIT_ORDER),
                             Type("融券卖出", SIDE_SELL, CREDIT_LENDING_SELL, 0, FUN_CREDIT_ORDER)};
const std::array kOptionBuy{Type("买入开仓", SIDE_BUY, OFFSET_OPEN, COVERED_NO, FUN_OPT_ORDER),
                            Type("买入平仓", SIDE_BUY, OFFSET_CLOSE, COVERED_NO, FUN_OPT_ORDER),
                            Type("备兑平仓", SIDE_BUY, OFFSET_CLOSE, COVERED_YES, FUN_OPT_ORDER)};
const std::array kOptionSell{Type("卖出开仓", SIDE_SELL, OFFSET_OPEN, COVERED_NO, FUN_OPT_ORDER),
                             Type("备兑开仓", SIDE_SELL, OFFSET_OPEN, COVERED_YES, FUN_OPT_ORDER),
                             Type("卖出平仓", SIDE_SELL, OFFSET_CLOSE, COVERED_NO, FUN_OPT_ORDER)};

// Sets only the two captions; the other fields keep the values that LEGKINDSET gives them.
LEGKINDSET KindSet(std::string_view buy, std::string_view sell)
{
    LEGKINDSET set;
    set.buyText = buy;
    set.sellText = sell;
    return set;
}

}  // namespace

Path OptionTradeSets::DefaultFile()
{
    return DataPath(
        Format("%s\\TradeSet\\OptionArbitrage\\TradeV2.Set", GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR)));
}

// Any side other than SIDE_BUY gets the sell list. Futures and unknown kinds get an empty span.
// The spans view constants of this file, so they stay valid after the call.
std::span<const OPTRADETYPE> OptionTradeTypes::List(int legKind, char side)
{
    const bool buy = side == SIDE_BUY;
    switch (static_cast<AcctType>(legKind)) {
    // The explicit span gives both branches one type, which is needed where the arrays differ in
    // length, such as three credit buys against two credit sells.
    case ACCT_TYPE_STOCK: return buy ? std::span<const OPTRADETYPE>(kStockBuy) : kStockSell;
    case ACCT_TYPE_CREDIT: return buy ? std::span<const OPTRADETYPE>(kCreditBuy) : kCreditSell;
    case ACCT_TYPE_OPTION: return buy ? std::span<const OPTRADETYPE>(kOptionBuy) : kOptionSell;
    case ACCT_TYPE_FUTURES: break;
    }
    return {};
}

// Every caption, the last included, ends with a semicolon: an option buy filtered by OFFSET_CLOSE
// gives "买入平仓;备兑平仓;". For other leg kinds `out` keeps its old content.
void OptionTradeTypes::GetTradeTypeList(std::string& out, int legKind, char side, char kindFilter)
{
    if (legKind != ACCT_TYPE_STOCK && legKind != ACCT_TYPE_CREDIT && legKind != ACCT_TYPE_OPTION)
        return;
    out.clear();
    for (const OPTRADETYPE& type : List(legKind, side)) {
        // A filter of 0 means no filter, so entries of kind 0, the plain buys and sells, appear
        // only in unfiltered lists.
        if (kindFilter && (type.kind != kindFilter || type.side != side))
            continue;
        out += type.text.view();
        out += ';';
    }
}

// Null when the caption is not in that list: "融资买入" is found for a credit buy but not for a stock
// buy. The pointer refers to a constant entry and is not to be freed.
const OPTRADETYPE* OptionTradeTypes::GetTradeType(std::string_view text, int legKind, char side)
{
    for (const OPTRADETYPE& type : List(legKind, side))
        if (type.text.view() == text)
            return &type;
    return nullptr;
}

// Works from the codes alone, without the leg kind, so an unknown kind reads as a plain buy or
// sell. Only an unknown side gives an empty string.
std::string OptionTradeTypes::GetTradeTypeText(char side, char kind, char covered)
{
    if (side == SIDE_BUY) {
        switch (kind) {
        case CREDIT_FINANCING_BUY: return "融资买入";
        case CREDIT_BUY_TO_RETURN: return "买券还券";
        case OFFSET_OPEN: return "买入开仓";
        case OFFSET_CLOSE: return covered == COVERED_YES ? "备兑平仓" : "买入平仓";
        default: return "直接买入";
        }
    }
    if (side == SIDE_SELL) {
        switch (kind) {
        case CREDIT_LENDING_SELL: return "融券卖出";
        case OFFSET_OPEN: return covered == COVERED_YES ? "备兑开仓" : "卖出开仓";
        case OFFSET_CLOSE: return "卖出平仓";
        default: return "直接卖出";
        }
    }
    return {};
}

// The defaults must be in place before Load, which leaves m_set alone when it cannot read the
// file.
OptionTradeSets::OptionTradeSets(Path file) : m_file(std::move(file)), m_set(Defaults())
{
    Load();
}

void OptionTradeSets::UseFile(Path file)
{
    m_file = std::move(file);
    // Without this reset, settings from the previous file would survive when the new one cannot be
    // read.
    m_set = Defaults();
    Load();
}

// These captions must also exist in the trade type lists, or GetTradeType returns null for an
// untouched setting.
TLTRADESET OptionTradeSets::Defaults()
{
    TLTRADESET set;
    set.open.stock = KindSet("直接买入", "直接卖出");
    set.open.option = KindSet("买入开仓", "卖出开仓");
    set.close.stock = KindSet("直接买入", "直接卖出");
    set.close.option = KindSet("买入平仓", "卖出平仓");
    return set;
}

void OptionTradeSets::Load()
{
    // A missing or unreadable file leaves the defaults, which are written at the first change: an unreadable one is
    // kept aside first.
    auto file = SaveDataFile::LoadOrKeepAside(m_file, "期权套利的委托设置恢复为默认。");
    if (!file)
        return;
    const SaveDataBlock* block = file->blocks.Find(kSettingsBlock);
    // The block must hold exactly one element of the current struct size. If TLTRADESET changes
    // size, older files fail this test and the defaults stay.
    if (!block || block->elementSize != sizeof(TLTRADESET) || block->Count() != 1) {
        LogWarning("期权套利委托设置无法读取: %s", PathText(m_file));
        return;
    }
    // The bytes replace the whole struct, so its memory layout is the file format.
    block->CopyElement(0, WritableBytesOf(m_set));
}

// Takes only the named half from `set`, then writes both halves; a value that is neither half just
// writes what m_set holds.
void OptionTradeSets::SaveTradeSet(const TLTRADESET& set, int half)
{
    if (half == HALF_OPEN)
        m_set.open = set.open;
    else if (half == HALF_CLOSE)
        m_set.close = set.close;
    SaveDataFile file{.title = std::string(kFileTitle), .blocks = {}};
    file.blocks.Put(SaveDataBlock::FromValue(kSettingsBlock, m_set));
    // The callback owns a copy of the path, so it names the right file even after UseFile has
    // switched to another.
    SaveDeskFile(m_file, file, {.failed = [path = m_file](const std::string&) {
                     LogWarning("期权套利委托设置无法保存: %s", PathText(path));
                 }});
}

// Stock and credit legs share one block. The pointer leads into m_set, so later saves or a change
// of file show through it.
const LEGKINDSET* OptionTradeSets::GetLegTradeSet(int legKind, int half) const
{
    if (half != HALF_OPEN && half != HALF_CLOSE)
        return nullptr;
    const LEGTRADESET& phase = half == HALF_OPEN ? m_set.open : m_set.close;
    if (legKind == ACCT_TYPE_STOCK || legKind == ACCT_TYPE_CREDIT)
        return &phase.stock;
    if (legKind == ACCT_TYPE_OPTION)
        return &phase.option;
    return nullptr;
}

void OptionTradeSets::SetLegKindText(const ACCTINFO& account, int half)
{
    if (half != HALF_OPEN && half != HALF_CLOSE)
        return;
    LEGKINDSET& block = half == HALF_OPEN ? m_set.open.stock : m_set.close.stock;
    if (block.account.nAcctType == account.nAcctType)
        return;
    // Back to the plain types, because a credit caption such as "融资买入" has no entry in the stock
    // lists.
    block.buyText = "直接买入";
    block.sellText = "直接卖出";
    block.buy.tradeType = 0;
    block.sell.tradeType = 0;
    // `block` refers into m_set, so the change is already made and this call only has to write it.
    SaveTradeSet(m_set, -1);
}

}  // namespace tt::trading::optionarbitrage
