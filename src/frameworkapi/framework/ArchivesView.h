#pragma once

#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Bitmap.h"

namespace tt {

/// A page of the archives view.
struct ArchivesPage {
    int id = 0;
    std::string label;  ///< on its tab
    std::string title;  ///< of the view while the page shows
    CRuntimeClass<CVQWnd> windowClass;
    std::string tip = {};
};

/// A button of a tool box.
struct VQTOOLSBOX_BUTTON {
    std::string name;
    UINT command = 0;
    CBitmap icon = {};  ///< shown before the name
};

/// The dock view that holds the plug-ins' trees and tool boxes, one to a tab. It lives as long as the main frame.
class TT_API CVQArchivesView : public CVQView {
public:
    CVQArchivesView();
    ~CVQArchivesView() override;

    /// Creates the page's window and returns it; an id that is taken returns its window.
    CVQWnd* AddArchivesWnd(const ArchivesPage& page);
    /// The window of that page, or null.
    CVQWnd* GetArchivesWnd(int id) const;
    /// Selects the page; with `activate` also shows the view.
    void ShowArchivesWnd(int id, bool activate = true);

    /// Adds a page of buttons. A click sends the command to the main window of the document view that was active last.
    void AddToolsBox_Buttons(std::string_view name, std::vector<VQTOOLSBOX_BUTTON> buttons);
    /// Greys the buttons of that page, or lets them work again. While this view is the active one, greying waits
    /// until it is left: a press on a button makes it active, and the buttons must not die under the pointer.
    void EnableToolsBox(std::string_view name, bool enable);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC& dc) override;
    void OnActivateVQView(bool active) override;

private:
    struct Pages;
    std::unique_ptr<Pages> m_pages;
};

/// The archives view; null without a main frame.
TT_API CVQArchivesView* GetArchivesView();

}  // namespace tt
