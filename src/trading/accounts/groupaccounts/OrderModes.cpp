/*
 * Keeps, for each kind of order, the quote price to take and the units to move it by, as one block
 * of fixed-size records in a settings file. Loading fills the records; saving merges the chosen
 * rows into them and hands the whole set to the desk's file saver, so kinds left alone are written
 * again too. A chase lookup turns a matching record into a price mode code and its units. Records
 * are matched by side and qualifier together, while their text is just carried along. The offset
 * functions translate between a signed number and its wording in the list.
 */
#include "trading/accounts/groupaccounts/OrderModes.h"

#include "base/Format.h"
#include "base/Text.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/core/api/DeskSaves.h"
#include "trading/core/api/PriceModes.h"

#include <algorithm>
#include <charconv>

namespace tt::trading::groupaccounts {
namespace {

constexpr std::string_view kFileTitle = "设置文件";
constexpr std::uint32_t kRecordsBlock = 0;

// A side alone does not tell the rows apart. Two rows with the same side and qualifier would share
// one stored record, as Find and Save compare that pair and nothing else.
constexpr OrderKind kKinds[] = {
    {SIDE_BUY, 0, "买入"},
    {SIDE_SELL, 0, "卖出"},
    {SIDE_BUY, CREDIT_FINANCING_BUY, "融资买入"},
    {SIDE_SELL, CREDIT_LENDING_SELL, "融券卖出"},
    {SIDE_BUY, CREDIT_BUY_TO_RETURN, "买券还券"},
    {SIDE_SELL, CREDIT_SELL_TO_REPAY, "卖券还款"},
    {SIDE_BUY, OFFSET_OPEN, "买入开仓"},
    {SIDE_SELL, OFFSET_OPEN, "卖出开仓"},
    {SIDE_BUY, OFFSET_CLOSE, "买入平仓"},
    {SIDE_SELL, OFFSET_CLOSE, "卖出平仓"},
    {SIDE_BUY, OFFSET_CLOSE_TODAY, "买入平今仓"},
    {SIDE_SELL, OFFSET_CLOSE_TODAY, "卖出平今仓"},
    {SIDE_ETF_CREATE, 0, "ETF申购"},
    {SIDE_ETF_REDEEM, 0, "ETF赎回"},
    {KIND_REPO, REPO_LEG_REPURCHASE, "正回购回购"},
    {KIND_REPO, REPO_LEG_BUYBACK, "正回购购回"},
    {KIND_REVERSE_REPO, REPO_LEG_REPURCHASE, "逆回购回购"},
    {KIND_REVERSE_REPO, REPO_LEG_BUYBACK, "逆回购购回"},
};

}  // namespace

std::span<const OrderKind> OrderKindTable()
{
    return kKinds;
}

int PriceModeRecord::Mode() const
{
    // The file holds a row of the plain list, not a mode code. Reordering that list would change
    // what the saved records mean.
    return GetPriceModeText(source, PRICE_TABLE_PLAIN).nCode;
}

PriceModeRecord MakePriceModeRecord(const OrderKind& kind, int source, int offset)
{
    PriceModeRecord record;
    record.key[0] = kind.side;
    record.key[1] = kind.flag;
    record.text = kind.text;
    record.source = source;
    record.offset = offset;
    return record;
}

Path OrderModeSettings::DefaultFile()
{
    return DataPath("GroupAccounts\\OrderMode.Set");
}

OrderModeSettings OrderModeSettings::Load(const Path& file)
{
    OrderModeSettings settings;
    // Kept aside when damaged: the next chase's save would otherwise keep only the kinds that it offers.
    const auto loaded = SaveDataFile::LoadOrKeepAside(file, "追单补单的取价方式需重新选择。");
    if (!loaded)
        return settings;
    if (const SaveDataBlock* block = loaded->blocks.Find(kRecordsBlock))
        settings.m_records = block->Array<PriceModeRecord>(kMostRecords);
    return settings;
}

std::optional<PriceModeRecord> OrderModeSettings::Find(char side, char flag) const
{
    const auto found = std::ranges::find_if(m_records, [&](const auto& record) { return record.Is(side, flag); });
    // Gives back a copy, which stays valid when a later Save grows the vector and moves its
    // records.
    return found == m_records.end() ? std::nullopt : std::optional(*found);
}

// A kind already stored gets the new source and offset but keeps its text; an unknown one is
// appended. With buy and sell stored and buy alone chosen, the file gets both, and the buy row is
// given back.
std::vector<PriceModeRecord> OrderModeSettings::Save(const Path& file, std::span<const PriceModeRecord> chosen)
{
    std::vector<PriceModeRecord> taken;
    for (const PriceModeRecord& row : chosen) {
        const auto stored =
            std::ranges::find_if(m_records, [&](const auto& record) { return record.Is(row.key[0], row.key[1]); });
        if (stored != m_records.end()) {
            stored->source = row.source;
            stored->offset = row.offset;
            taken.push_back(*stored);
        } else {
            m_records.push_back(row);
            taken.push_back(row);
        }
    }
    if (taken.empty() || m_records.empty())
        return taken;
    // Cuts from the end, where the kinds new to this call were appended. The rows given back are
    // not cut.
    if (m_records.size() > kMostRecords)
        m_records.resize(kMostRecords);
    SaveDataFile out{.title = std::string(kFileTitle)};
    out.blocks.Put(SaveDataBlock::FromArray(kRecordsBlock, m_records, kMostRecords));
    // Behind the window thread, which goes on to the chase. A settings file that cannot be written is logged, and
    // leaves the choice for this chase only.
    SaveDeskFile(file, out);
    return taken;
}

// Both keys are chars and stand in the opposite order to Find and Is, so swapped arguments would
// still compile.
std::optional<ChasePriceSetting> FindChaseSetting(char flag, std::span<const PriceModeRecord> settings, char side)
{
    for (const PriceModeRecord& setting : settings)
        if (setting.Is(side, flag))
            return ChasePriceSetting{.mode = setting.Mode(), .units = setting.offset};
    return std::nullopt;
}

int ParseOffsetText(std::string_view text)
{
    const auto number = [](std::string_view digits) {
        int value = 0;
        // Reading stops at the first character that is no digit, so "3单位" gives 3. Without digits,
        // or with a number too large for an int, the value stays 0.
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return value;
    };
    if (text.starts_with("加"))
        return number(text.substr(std::string_view("加").size()));
    if (text.starts_with("减"))
        return -number(text.substr(std::string_view("减").size()));
    return 0;
}

std::string OffsetText(int offset)
{
    // The list's own wording comes first, so that a listed offset matches its entry exactly. An
    // unlisted -3 becomes "减3单位", which ParseOffsetText reads back as -3.
    if (const int index = GetPriceOffsetIndex(OFFSET_TABLE_ADD, offset); index >= 0)
        return std::string(GetPriceOffsetText(index, OFFSET_TABLE_ADD).szText);
    if (offset == 0)
        return "不浮动";
    // Widened first: a file's offset may be the one whose negation an int cannot hold.
    return offset > 0 ? Format("加%d单位", offset) : Format("减%lld单位", -static_cast<long long>(offset));
}

}  // namespace tt::trading::groupaccounts
