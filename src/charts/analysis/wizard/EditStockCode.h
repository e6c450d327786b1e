#pragma once

#include "charts/analysis/api/StockCodeEdit.h"
#include "charts/analysis/wizard/KeyCommandWnd.h"
#include "frameworkapi/ui/Application.h"

namespace tt::charts {

/// A box for a security's code, with the keyboard wizard as its drop-down.
class CVQEditStockCode : public StockCodeEdit {
public:
    void SetCode(const SecurityKey& security) override;
    std::optional<SecurityKey> GetCurrentStockCode() override;

    CVQWndKeyCommand& DropDown() { return m_wizard; }
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;
    void OnShowWindow(bool shown) override;
    DropEffect OnDragDropOver(const DragData& drag, CPoint point) override;
    void OnDragDrop(const DragData& drag, CPoint point) override;

private:
    void OnTextChanged();
    void ShowDropDown();
    void HideDropDown();
    void TakeChoice();
    /// True when the parent acted on the notice.
    bool TellParent(UINT notice);

    CVQWndKeyCommand m_wizard;
    Timer m_following;
    std::optional<SecurityKey> m_current;
    std::string m_lastText;
    bool m_openAlways = false;
};

}  // namespace tt::charts
