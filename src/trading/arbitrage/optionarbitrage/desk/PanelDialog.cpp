/*
 * Runs a desk panel as the content of a modal dialog: the panel's onEnd callback ends the dialog,
 * and its MayLeave answers for the close box.
 */
#include "trading/arbitrage/optionarbitrage/desk/PanelDialog.h"

namespace tt::trading::optionarbitrage {
namespace {

class CVQDialog_Panel : public CVQDialog {
public:
    CVQDialog_Panel(std::string caption, CVQWnd_DeskPanel& panel, CSize size)
        : CVQDialog(std::move(caption)), m_panel(panel), m_size(size)
    {
        SetButtons({}, {});
        m_panel.onEnd = [this](int result) { EndDialog(result); };
    }
    // The callback holds this dialog's address, so it is cleared here: the panel can outlive the
    // dialog.
    ~CVQDialog_Panel() override { m_panel.onEnd = nullptr; }

private:
    void OnInitDialog(Form& form) override { form.Row().Window(m_panel, m_size); }
    bool OnCancel() override { return m_panel.MayLeave(); }

    CVQWnd_DeskPanel& m_panel;
    CSize m_size;
};

}  // namespace

int RunPanelDialog(CWnd* owner, std::string caption, CVQWnd_DeskPanel& panel, CSize size)
{
    CVQDialog_Panel dialog(std::move(caption), panel, size);
    return dialog.DoModal(owner);
}

}  // namespace tt::trading::optionarbitrage
