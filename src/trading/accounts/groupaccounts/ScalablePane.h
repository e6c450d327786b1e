#pragma once

// A pane with a one-line header that folds and unfolds it; unfolded, it shows one window below the header, such as
// the sums of a fills list.

#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::groupaccounts {

/// Told each time a pane is folded or unfolded.
class CVQWnd_Scalable_Observer {
public:
    virtual void OnScalableChanged(bool expanded) = 0;

protected:
    ~CVQWnd_Scalable_Observer() = default;
};

class TT_API CVQWnd_Scalable : public CVQWnd_Base {
public:
    /// The height of a folded pane.
    static constexpr int kFoldedHeight = 36;

    void SetObserver(CVQWnd_Scalable_Observer* observer) { m_observer = observer; }
    /// The window below the header; the owner keeps it.
    void SetChild(CWnd* child);
    void SetScalableTitle(std::string title);
    bool IsExpanded() const { return m_expanded; }
    /// Folds or unfolds it, as a click on the header does.
    void Toggle();
    std::string HeaderText() const;

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    CVQWnd_Scalable_Observer* m_observer = nullptr;
    CWnd* m_child = nullptr;
    bool m_expanded = false;
    std::string m_title = "可撤批单(0)";
    VQCtrlGroup_Item* m_header = nullptr;
};

}  // namespace tt::trading::groupaccounts
