#pragma once

// "设置品种": the user composes the current list from the securities of a class.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectCtrl.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "trading/core/varietykit/api/VarietyKit.h"

#include <vector>

namespace tt::varietykit {

/// A security on offer or chosen.
struct SelectorRow {
    FixedText<40> code;
    FixedText<32> name;
    FixedText<8> market;
    std::int32_t totalShares = 0;
    std::int32_t floatShares = 0;

    bool operator==(const SelectorRow& other) const { return code == other.code && market == other.market; }
};

/// The class tree, the securities of the chosen class with a type-ahead search, the chosen ones, and "粘贴(P)".
class CVQWndSelectStocks : public CVQSelectCtrl<SelectorRow> {
public:
    /// Chooses these varieties; one that no quote table knows keeps its code and market.
    void SetTargetFromItems(std::span<const SVarietyKit> records);
    /// The chosen varieties: code and market only.
    std::vector<SVarietyKit> GetTargetItems();
    /// Offers the securities of the class whose code, initials or short code match the text; Enter changes
    /// nothing. The number of securities in the class.
    int SearchStocks(std::string_view text, UINT key = 0);
    /// Offers all securities of the current class.
    void LoadSourceStocks();
    /// Takes over the securities that the information module recognises in pasted text.
    void PasteStocks();

    const VQTradeData_StockClassType& CurrentClass() const { return m_info.classType; }

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSetSelectCtrlRect(CRect& rect) override;
    void OnChangeInput(const std::string& text) override;
    void OnDragSourceRecord(int record) override;
    bool AcceptsDropOnChosen(const DragData& data) const override;
    void OnDropOnChosen(const DragData& data) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnCommand(UINT id, LPARAM argument) override;

private:
    void OnClassChanged();
    std::optional<SelectorRow> RowOfCode(std::string_view code, std::string_view market) const;

    CVQComboBox_Tree m_classes;
    CButton m_paste;
    winInformation m_info;
    std::vector<StockPosition> m_sourceSet;  ///< the class's securities
};

/// The dialog that "增加(Insert)" opens over the window.
class CVQDlg_SettingClass : public CVQDialog {
public:
    explicit CVQDlg_SettingClass(std::vector<SVarietyKit> initial);

    /// The chosen varieties, after OK.
    const std::vector<SVarietyKit>& GetTargetItems() const { return m_chosen; }
    CVQWndSelectStocks& Selector() { return m_selector; }

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    CVQWndSelectStocks m_selector;
    std::vector<SVarietyKit> m_initial;
    std::vector<SVarietyKit> m_chosen;
};

}  // namespace tt::varietykit
