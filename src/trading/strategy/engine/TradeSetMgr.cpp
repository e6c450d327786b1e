/*
 * Keeps one trade settings record in memory behind a lock and mirrors it to a file on disk. Load
 * creates the file object and fills the record; a record set before that stays in memory only, and
 * the next Load reads over it.
 */
#include "trading/strategy/engine/api/TradeSetMgr.h"

#include "base/Format.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "trading/core/api/LockedCopy.h"

namespace tt::strategy {

namespace {
constexpr int kTradeSetBlock = 0;
}

StrategyTradeSets::StrategyTradeSets() = default;
StrategyTradeSets::~StrategyTradeSets() = default;

void StrategyTradeSets::Load()
{
    const std::scoped_lock lock(m_lock);
    m_file = std::make_unique<CVQDataChannelCtrl>();
    m_file->SetSaveDataFileName(
        Format("%s\\TradeSet\\StrategyDesk\\Trade.Set", GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR)));
    // Registration has to come first: the read takes no target of its own and fills what was
    // registered.
    m_file->RegisterSaveData(kTradeSetBlock, m_record);
    m_file->ReadRegistSaveData();
}

TRADESET_RECORD StrategyTradeSets::GetTradeSet() const
{
    return trading::CopyUnder(m_lock, m_record);
}

void StrategyTradeSets::SetTradeSet(const TRADESET_RECORD& record)
{
    const std::scoped_lock lock(m_lock);
    m_record = record;
    if (m_file)
        SaveRegistSaveDataBehind(*m_file);
}

}  // namespace tt::strategy
