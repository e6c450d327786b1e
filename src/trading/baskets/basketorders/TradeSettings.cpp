/*
 * Keeps the trade rules of stock and credit accounts in one file and the chase settings in
 * another. Load reads both and falls back to DefaultTradeSet when the trade file cannot be loaded.
 * In the trade file block 0 is the stock set and block 1 the credit set, an order that loading and
 * saving must share.
 */
#include "trading/baskets/basketorders/TradeSettings.h"

#include "common/SaveDataFile.h"

namespace tt::trading::basketorders {
namespace {

constexpr std::string_view kTradeFile = "CombTrade.Set";
constexpr std::string_view kChaseFile = "CombZDBD.Set";
constexpr std::string_view kFileTitle = "设置文件";
constexpr std::int32_t kNoOffset = 7;
constexpr std::int32_t kLendingSell = 1;

// A missing or empty block leaves `record` as it was, so the caller's earlier value stands.
template <class Record>
void ReadBlock(const SaveDataFile& file, std::uint32_t id, Record& record)
{
    if (const SaveDataBlock* block = file.blocks.Find(id))
        if (const auto records = block->Array<Record>(1); !records.empty())
            record = records.front();
}

}  // namespace

COMBTRADESET DefaultTradeSet(int acctType)
{
    COMBTRADESET set;
    set.acctType = acctType;
    COMBTRADERULE rules;
    rules.buyOffset = rules.sellOffset = kNoOffset;
    if (acctType == ACCT_TYPE_CREDIT) {
        set.firstWord = 1;
        rules.buyDirection = rules.sellDirection = 1;
        set.open = set.close = rules;
        // Must follow the copy into both sets: opening keeps direction 1 and only closing changes
        // to 2.
        set.close.buyDirection = set.close.sellDirection = 2;
    } else {
        rules.notAboveAvailable = 1;
        set.open = set.close = rules;
    }
    return set;
}

void ApplyCreditRule(COMBTRADERULE& rules)
{
    // A lending sell does not draw on the shares held, so the cap at the available quantity is
    // lifted.
    if (rules.sellDirection == kLendingSell)
        rules.notAboveAvailable = 0;
}

CombTradeSettings::CombTradeSettings(Path folder) : m_folder(std::move(folder)) {}

void CombTradeSettings::Load()
{
    if (!LoadTradeSet()) {
        m_stock = DefaultTradeSet(ACCT_TYPE_STOCK);
        m_credit = DefaultTradeSet(ACCT_TYPE_CREDIT);
    }
    LoadChaseSet();
}

bool CombTradeSettings::LoadTradeSet()
{
    const auto file = SaveDataFile::Load(m_folder / kTradeFile);
    if (!file)
        return false;
    ReadBlock(*file, 0, m_stock);
    ReadBlock(*file, 1, m_credit);
    // Applied after reading, so a stored set that combines the cap with a lending sell is
    // corrected in memory.
    ApplyCreditRule(m_credit.open);
    ApplyCreditRule(m_credit.close);
    return true;
}

void CombTradeSettings::LoadChaseSet()
{
    if (const auto file = SaveDataFile::Load(m_folder / kChaseFile))
        ReadBlock(*file, 0, m_chase);
}

void CombTradeSettings::SaveTradeSet(SaveHeard heard) const
{
    SaveDataFile file{std::string(kFileTitle), {}};
    // The file is built whole each time, so both sets go in even if one changed.
    file.blocks.Put(SaveDataBlock::FromValue(0, m_stock));
    file.blocks.Put(SaveDataBlock::FromValue(1, m_credit));
    SaveDeskFile(m_folder / kTradeFile, file, std::move(heard));
}

void CombTradeSettings::SaveChaseSet(SaveHeard heard) const
{
    SaveDataFile file{std::string(kFileTitle), {}};
    file.blocks.Put(SaveDataBlock::FromValue(0, m_chase));
    SaveDeskFile(m_folder / kChaseFile, file, std::move(heard));
}

}  // namespace tt::trading::basketorders
