#pragma once

// Preset batches ("批单组合"): named sets of orders over several accounts and securities that the user prepares once
// and places whenever wanted, each time as a new batch priced by the market of the moment. They are kept in
// "GroupAccounts/PresetBatches.db".

#include "trading/accounts/groupaccounts/Records.h"
#include "trading/accounts/groupaccounts/Sqlite.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace tt::trading::groupaccounts {

class AccountDirectory;
class CAccount;

/// What an order of a preset does: the side and the open/close or credit flag, with the text that names it.
struct PresetKind {
    char side;
    char flag;
    std::string_view text;
    bool futures;  ///< only a futures order can be of this kind
};
/// The kinds that a preset's order may be of, in the order the editor offers them.
TT_API std::span<const PresetKind> PresetKinds();

/// One preset batch. Its orders are group orders with an account, a security, a side, a volume and a price mode
/// ("自动盘口" ... or "定价" with its price); figures of the moment are filled in when it is shown or placed.
class TT_API CPreInstallTask {
public:
    std::string id;  ///< fixed for its life, the key of its rows
    std::string name;
    std::vector<CGroupOrder> orders;

    /// SIDE_BUY or SIDE_SELL when every order buys or sells, SIDE_MIXED when they differ, 0 without orders.
    char Side() const;
    /// What the buys and the sales come to at the prices of the moment, in 10,000 yuan: the fixed price, or the
    /// price of the mode, or the last price; a contract counted with its multiplier.
    double BuyAmount(const DeskQuotes& quotes) const;
    double SellAmount(const DeskQuotes& quotes) const;
    /// How many securities its orders trade.
    int SecurityCount() const;
};

/// The amount of one order of a preset at the prices of the moment, in yuan.
TT_API double PresetOrderAmount(const DeskQuotes& quotes, const CGroupOrder& order);
/// Fills in what the accounts and the market say of an order now: its account, found among the desk's accounts by
/// broker and id, its funds, position, last price, and the price of its mode.
TT_API void RefreshPresetOrder(const DeskQuotes& quotes, CGroupOrder& order, const AccountDirectory& accounts);

/// The store of the presets: a table of presets and one of their orders. Values are bound as parameters.
class TT_API CPresetDataBase : public CSQLiteStore {
public:
    static Path DefaultFile();

    bool CreateTables();

    /// Its rows anew, in one transaction; false, and the old rows kept, when one fails.
    bool Save(const CPreInstallTask& preset, int place);
    bool Delete(const CPreInstallTask& preset);
    /// Every preset in its place, with its orders; nothing when the store cannot be read.
    std::optional<std::vector<CPreInstallTask>> Load();
};

/// The user's presets, in their order, with their store.
class TT_API CPresetBatches {
public:
    /// Opens the store and reads its presets; a store that cannot be opened leaves none, and keeps no change.
    bool Open(const Path& file);
    void Close();

    const std::vector<CPreInstallTask>& Presets() const { return m_presets; }
    const CPreInstallTask* Find(std::string_view id) const;

    /// Why a preset cannot be kept as it is: no name, a ';' in it, the name of another preset, no order.
    std::optional<std::string> Check(const CPreInstallTask& preset) const;
    /// Keeps a new or changed preset, in its place or at the end; the reason when it is refused or not stored.
    std::optional<std::string> Save(CPreInstallTask preset);
    std::optional<std::string> Remove(std::string_view id);

private:
    CPresetDataBase m_store;
    std::vector<CPreInstallTask> m_presets;
};

/// The message of a preset that could not be stored.
inline constexpr std::string_view kPresetSaveFailed = "保存批单组合失败!";

/// A new batch of a preset's ticked orders, over the desk's accounts and its group of all, priced by their modes now.
/// Orders of accounts that are not logged in are left out, and a sale or a close takes at most what is available;
/// null when nothing is left.
TT_API std::shared_ptr<CTask> BuildPresetBatch(const DeskQuotes& quotes, const CPreInstallTask& preset,
                                               std::span<const CGroupOrder> ticked, CAccount& all,
                                               const AccountDirectory& accounts);

}  // namespace tt::trading::groupaccounts
