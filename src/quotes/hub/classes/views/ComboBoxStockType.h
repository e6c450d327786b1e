#pragma once

#include "frameworkapi/controls/TreeCtrl.h"
#include "quotes/hub/service/ServicePart.h"

namespace tt::quotes {

/// The data service's drop-down, from which a window's user picks a class, markets or a report date.
class CVQComboBox_StockType : public ServicePart {
public:
    void AddCommands(CommandTable& commands) override;
    void OnCloseUserDocument() override { HideAll(); }

private:
    bool ShowClassTree(HWND owner, std::intptr_t selected, const CRect& anchor);
    bool ShowSmallTree(HWND owner, const CRect& anchor);
    bool ShowLargeTree(HWND owner, const CRect& anchor);
    void HideAll();
    bool Open(HWND owner, const CRect& anchor, CSize size);
    void Choose(HTREEITEM item);

    CPopupTree m_tree;
    HWND m_owner = 0;
};

}  // namespace tt::quotes
