#pragma once

#include "chartkernel/api/IndicatorEntry.h"
#include "chartkernel/lists/IndicatorList.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/TreeCtrl.h"

namespace tt::chartkernel {

/// Lets the user choose an indicator from the class tree.
class CDialog_KChartLine : public CVQDialog {
public:
    /// `classMask` picks the classes on offer.
    explicit CDialog_KChartLine(int classMask = -1);

    /// Says which buttons are shown; with neither the dialog inserts a pane.
    void SetSelectMode(bool offerReplace, bool offerOverlay);
    /// After IDOK: the chosen indicator.
    VQPRICE_KCHARTLINEID Chosen() const { return m_chosen; }
    /// After IDOK: its name.
    const std::string& ChosenName() const { return m_name; }
    /// After IDOK: whether it is to lie over the main indicator.
    bool IsOverlay() const { return m_overlay; }

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow& row) override;
    /// Enter in the tree or the list presses the default button.
    void OnEnter() override;
    /// Tab, Shift+Tab and the arrows walk round the tree, the list and the buttons; the list keeps Up and Down for its
    /// rows.
    bool PreTranslateMessage(MSG& message) override;

private:
    void Choose(std::optional<bool> overlay);
    /// The button that the keys reached becomes the one that Enter presses.
    void MakeDefault(CButton* button);

    int m_classMask;
    bool m_offerReplace = true;
    bool m_offerOverlay = true;
    CTreeCtrl m_tree;
    CVQWndChartLineList m_list;
    CButton* m_chooseButton = nullptr;
    CButton* m_overlayButton = nullptr;
    CButton* m_cancelButton = nullptr;
    CButton* m_defaultButton = nullptr;
    VQPRICE_KCHARTLINEID m_chosen;
    std::string m_name;
    bool m_overlay = false;
};

}  // namespace tt::chartkernel
