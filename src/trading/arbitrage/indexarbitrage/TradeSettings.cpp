/*
 * Keeps the order settings of the two directions in memory and on disk. Load fills both from the
 * defaults and then lays the stored block over direction 0; direction 1 is not stored and begins
 * at its defaults after each load. A change, made directly or confirmed in the dialog, goes
 * through SetTradeSet, which updates the memory and then writes the file. The blocks are read and
 * written under m_lock.
 */
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"

#include "base/Files.h"
#include "base/Format.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/framework/Environment.h"
#include "trading/core/api/DeskSaves.h"

namespace tt::trading::indexarbitrage {
namespace {

constexpr std::string_view kSettingsTitle = "设置文件";

/// The units of each direction, before the user changes them.
constexpr TRADESETBLOCK kDefaults[2] = {
    {{UnitOf("买入", SIDE_BUY, 0, 0, 7), UnitOf("买入", SIDE_BUY, 0, 0, 7),
      UnitOf("卖出开仓", SIDE_SELL, OFFSET_OPEN, 7, 10), UnitOf("卖出", SIDE_SELL, 0, 0, 7),
      UnitOf("卖出", SIDE_SELL, 0, 0, 7), UnitOf("买入平仓", SIDE_BUY, OFFSET_CLOSE, 5, 4)}},
    {{UnitOf("卖出", SIDE_SELL, 0, 0, 7), UnitOf("卖出", SIDE_SELL, 0, 0, 7),
      UnitOf("卖出平仓", SIDE_SELL, OFFSET_CLOSE, 0, 4), UnitOf("买入", SIDE_BUY, 0, 0, 7),
      UnitOf("买入", SIDE_BUY, 0, 0, 7), UnitOf("买入开仓", SIDE_BUY, OFFSET_OPEN, 0, 10)}},
};

}  // namespace

Path SettingsFolder()
{
    const Path folder =
        DataPath(Format("%s\\IndexArbitrage\\VQFut2StockSet", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
    // Done on every call, with the result ignored: the caller gets the path whether or not the
    // folder could be made.
    static_cast<void>(CreateFolder(folder));
    return folder;
}

TRADESETBLOCK CTradeSetMgr::DefaultBlock(int direction)
{
    // Any direction other than 1 gets the defaults of direction 0.
    return kDefaults[direction == 1 ? 1 : 0];
}

void CTradeSetMgr::Load()
{
    Load(SettingsFolder() / "TradeV2.Set");
}

void CTradeSetMgr::Load(const Path& file)
{
    const std::scoped_lock lock(m_lock);
    m_file = file;
    m_blocks[0] = DefaultBlock(0);
    m_blocks[1] = DefaultBlock(1);
    // An unreadable file is kept aside: the defaults are written at the first change.
    const auto stored = SaveDataFile::LoadOrKeepAside(file, "期现套利的委托设置恢复为默认。");
    const SaveDataBlock* block = stored ? stored->blocks.Find(0) : nullptr;
    // Read into a local block, so that a missing or unreadable element leaves the default in
    // place.
    TRADESETBLOCK read;
    if (block && block->CopyElement(0, WritableBytesOf(read)))
        m_blocks[0] = read;
}

std::optional<TRADESETBLOCK> CTradeSetMgr::GetTradeSet(int direction) const
{
    if (direction != 0 && direction != 1)
        return std::nullopt;
    const std::scoped_lock lock(m_lock);
    return m_blocks[direction];
}

void CTradeSetMgr::SetTradeSet(const TRADESETBLOCK& block, int direction)
{
    if (direction != 0 && direction != 1)
        return;
    {
        // The lock ends with this inner scope because Save takes it again.
        const std::scoped_lock lock(m_lock);
        m_blocks[direction] = block;
    }
    Save();
}

int CTradeSetMgr::ShowTradeSetDlg(int mode, int direction, TRADESETBLOCK& block)
{
    if (!m_dialog || (direction != 0 && direction != 1))
        return 0;
    // A copy of the opposite direction's block goes to the dialog, by a pointer that is good only
    // during the call.
    std::optional<TRADESETBLOCK> other = GetTradeSet(1 - direction);
    const int result = m_dialog(mode, direction, block, other ? &*other : nullptr);
    // Only a result of 1 stores the block; any other result is handed back with the settings
    // untouched.
    if (result == 1)
        SetTradeSet(block, direction);
    return result;
}

void CTradeSetMgr::Save() const
{
    SaveDataFile file{.title = std::string(kSettingsTitle)};
    {
        // The lock covers only the copying of the block, so the disk write does not hold up
        // readers.
        const std::scoped_lock lock(m_lock);
        file.blocks.Put(SaveDataBlock::FromValue(0, m_blocks[0]));
    }
    SaveDeskFile(m_file, file);
}

void CTradeSetMgr::SetUnitsAndLots(double units, double lots)
{
    m_units = units;
    m_lots = lots;
}

void CTradeSetMgr::GetUnitsAndLots(double& units, double& lots) const
{
    units = m_units;
    lots = m_lots;
}

bool CTradeSetMgr::SetPriceBasis(int basis)
{
    // The exchange sets the basis and returns the former one in a single step, so the answer is
    // true only for the call that changed it.
    return m_priceBasis.exchange(basis) != basis;
}

}  // namespace tt::trading::indexarbitrage
