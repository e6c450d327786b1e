#pragma once

// "批单组合" in the trade panel: the list of the user's preset batches with "+ 新建", "修改", "删除" and "批单委托",
// the orders of the chosen one below it, and the dialog that makes and changes a preset.

#include "frameworkapi/controls/Dialog.h"
#include "trading/accounts/groupaccounts/OrderEntry.h"
#include "trading/accounts/groupaccounts/Presets.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::groupaccounts {

/// The orders of a preset, each ticked to be placed: account, security, what it does, volume, price mode, and what
/// the account has of it now.
class TT_API CVQList_PresetOrders : public CVQList_Base {
public:
    CVQList_PresetOrders();

    /// Shows the orders of a preset, every one ticked.
    void SetOrders(std::vector<CGroupOrder> orders);
    /// The ticked ones, in their order.
    std::vector<CGroupOrder> TickedOrders() const;
    /// Those not selected by the cursor or the selection; the shown orders without them.
    std::vector<CGroupOrder> OrdersWithoutSelected() const;
    /// The line above the orders; none in the dialog.
    void SetTitle(std::string title);

protected:
    void LayOutBands(CDC& dc, CRect& area) override;

private:
    std::string m_title;
};

/// One line of the preset list.
struct PresetLine {
    std::string id;
    std::string name;
    char side = 0;
    double buyAmount = 0;   ///< in 10,000 yuan
    double sellAmount = 0;  ///< in 10,000 yuan
    int securities = 0;
};

/// The presets, one line each.
class TT_API CVQList_PreInstallTask : public CVQList_Base {
public:
    CVQList_PreInstallTask();

    void SetPresets(const DeskQuotes& quotes, const std::vector<CPreInstallTask>& presets);
    /// The line under the cursor, or null.
    const PresetLine* Chosen() const { return GetSelectedData<PresetLine>(); }
    /// Puts the cursor on a preset's line.
    void Choose(std::string_view id);

    std::function<void()> onChosen;
    std::function<void()> onOpen;

protected:
    void OnChangedSelectItem(int line) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
};

/// Makes or changes a preset: its name, and its orders added one security at a time for an account or every
/// member of a group.
class TT_API CVQDialog_PresetTask : public CVQDialog {
public:
    /// `presets` checks and keeps what the dialog ends with.
    CVQDialog_PresetTask(const DeskServices& desk, CPresetBatches& presets, CPreInstallTask preset);

    const CPreInstallTask& Preset() const { return m_preset; }

    /// What the form's row "加入委托" does, for the keys and the tests: the orders of the typed security for the
    /// chosen accounts; the reason when none can be made.
    std::optional<std::string> AddOrders();
    void RemoveSelected();
    /// The form's fields, for the tests.
    void SetEntry(int account, std::string code, int kind, double volume, int mode, double price = 0);

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    void OnEnter() override;

private:
    void ShowOrders();
    void AddOrdersOrSayWhy();
    bool HasFocus(const CWnd* field) const;

    CPresetBatches& m_presets;
    CPreInstallTask m_preset;
    /// The desk's accounts, where an order finds its account by broker and id.
    const AccountDirectory& m_directory;
    const DeskQuotes& m_quotes;
    std::vector<AccountChoice> m_accounts;
    CVQList_PresetOrders m_lines;
    CEdit* m_codeBox = nullptr;
    CNumberEdit* m_volumeBox = nullptr;
    CNumberEdit* m_priceBox = nullptr;
    std::string m_code;
    int m_account = 0;
    int m_kind = 0;
    double m_volume = 0;
    int m_mode = 0;
    double m_price = 0;
};

/// The preset mode of the trade panel.
class TT_API CVQWnd_PreInstallTask : public CVQWnd_Base {
public:
    /// `orders` shows the chosen preset's orders; it belongs to the panel.
    CVQWnd_PreInstallTask(const DeskServices& desk, CVQList_PresetOrders& orders);

    /// Reads the presets again and shows the chosen one's orders with the figures of the moment.
    void Reload();
    CVQList_PreInstallTask& List() { return m_list; }

    /// The buttons, for the keys and the tests.
    void NewPreset();
    void EditPreset();
    void DeletePreset();
    /// Opens the ticked orders of the chosen preset in the execute window, as a new batch.
    void PlacePreset();

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnShowWindow(bool shown) override;

private:
    void ShowChosen();
    /// Runs the dialog on a preset; true when it was kept.
    bool Edit(CPreInstallTask preset);

    DeskServices m_desk;
    CVQList_PresetOrders& m_orders;
    CVQList_PreInstallTask m_list;
    VQCtrlGroup_Item* m_place = nullptr;
    std::vector<VQCtrlGroup_Item*> m_buttons;
};

}  // namespace tt::trading::groupaccounts
