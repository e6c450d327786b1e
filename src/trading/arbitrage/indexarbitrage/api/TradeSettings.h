#pragma once

// The plug-in's account registry and the order settings of the arbitrage legs. Block 0 (direction 0, the one in use)
// is kept in "IndexArbitrage\VQFut2StockSet\TradeV2.Set"; block 1 and the sizing values of the new-order window live
// in memory only.

#include "base/Paths.h"
#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/core/api/UserInfoMgr.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace tt::trading::indexarbitrage {

/// The plug-in's registry of stock, futures and credit accounts, with the one of the stock and credit accounts that the
/// stock side trades from.
class CFut2StockUserInfoMgr : public CUserInfoMgr {
public:
    /// The account type of the stock side, LEG_STOCK or LEG_CREDIT; only the account funds panel changes it.
    int StockAccountType() const { return m_stockType; }
    void SetStockAccountType(int type) { m_stockType = type; }

private:
    std::atomic<int> m_stockType = LEG_STOCK;
};

/// The folder of the plug-in's settings files, "IndexArbitrage\VQFut2StockSet" of the user's folder; made when missing.
Path SettingsFolder();

/// A setting unit before the user changes it; the switches start as given, the flag and the hedge at 0.
constexpr TRADESETUNIT UnitOf(std::string_view text, char side, char kind, int priceMode, int priceOffset,
                              int limitSwitch = 0, int holdSwitch = 0)
{
    return {.tradeType = text,
            .side = side,
            .kind = kind,
            .priceMode = priceMode,
            .priceOffset = priceOffset,
            .limitSwitch = limitSwitch,
            .holdSwitch = holdSwitch};
}

/// The price basis of the sizing.
enum PriceBasis : int { BASIS_PREVIOUS_CLOSE = 0, BASIS_CURRENT = 1 };

/// The legs' order settings, each direction's block starting from its defaults until it is read from its file.
class CTradeSetMgr {
public:
    /// Reads block 0 from its file, or takes the defaults; block 1 always takes them.
    void Load();
    /// The same from another file, for tests.
    void Load(const Path& file);
    static TRADESETBLOCK DefaultBlock(int direction);

    int GetCurDirection() const { return m_direction; }
    /// A copy of a block, taken under the lock; nothing for a direction other than 0 and 1.
    std::optional<TRADESETBLOCK> GetTradeSet(int direction) const;
    /// Replaces a block, and writes block 0 to the file.
    void SetTradeSet(const TRADESETBLOCK& block, int direction);
    const Path& File() const { return m_file; }

    /// The order-mode dialog "委托方式设置" on a block: mode 2 or 3 opens on its closing page; `other` is the block
    /// of the other direction. The settings window registers it; 1 after 确认.
    using SettingsDialog = std::function<int(int mode, int direction, TRADESETBLOCK& block, TRADESETBLOCK* other)>;
    void SetSettingsDialog(SettingsDialog dialog) { m_dialog = std::move(dialog); }
    /// Runs that dialog; 0 while none is registered. What it confirms is kept as the block of that direction.
    int ShowTradeSetDlg(int mode, int direction, TRADESETBLOCK& block);

    void SetUnitsAndLots(double units, double lots);
    void GetUnitsAndLots(double& units, double& lots) const;
    void SetFutAmount(double amount) { m_futAmount = amount; }
    double GetFutAmount() const { return m_futAmount; }
    void SetSpotAmount(double amount) { m_spotAmount = amount; }
    double GetSpotAmount() const { return m_spotAmount; }
    void SetWeightAutoMatch(int on) { m_weightAuto = on; }
    int GetWeightAutoMatch() const { return m_weightAuto; }
    void SetQtyAutoMatch(int on) { m_qtyAuto = on; }
    int GetQtyAutoMatch() const { return m_qtyAuto; }
    /// True when the basis changed.
    bool SetPriceBasis(int basis);
    int GetPriceBasis() const { return m_priceBasis; }

private:
    /// Behind the window thread; a file that cannot be written is logged, and the settings hold until the program ends.
    void Save() const;

    mutable std::mutex m_lock;
    Path m_file;
    int m_direction = ARB_FORWARD;
    std::array<TRADESETBLOCK, 2> m_blocks{DefaultBlock(0), DefaultBlock(1)};
    SettingsDialog m_dialog;
    std::atomic<double> m_units = 1.0, m_lots = 1.0, m_futAmount = 1.0, m_spotAmount = 1.0;
    std::atomic<int> m_weightAuto = 0, m_qtyAuto = 0, m_priceBasis = BASIS_PREVIOUS_CLOSE;
};

}  // namespace tt::trading::indexarbitrage
