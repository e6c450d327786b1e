#pragma once

#include "frameworkapi/framework/VQWnd.h"

#include <map>
#include <optional>

class QMainWindow;
class QToolBar;

namespace tt {
class CMenu;
}

namespace tt::platform {

/// Takes the commands of the frame's tool bars to the document view that was active last.
class DocumentCommandRelay : public CWnd {
    bool OnCommand(UINT id, LPARAM argument) override;
};

/// The main frame's tool bars, bands and status windows. There is one while the frame exists.
class FrameBars {
public:
    struct Bar {
        std::string title;
        QToolBar* holder = nullptr;
        OwnedWnd<CWnd> window;
    };

    FrameBars(CWnd& frame, QMainWindow& window);
    ~FrameBars();

    /// Puts the window into a new bar; a band has a line of its own and the given height.
    void Add(int id, std::string_view title, OwnedWnd<CWnd> window, std::optional<int> bandHeight);
    CVQWnd* AddToStatusLine(CRuntimeClass<CVQWnd> windowClass, int width);
    void Remove(int id);
    /// Adds an item for each bar that shows or hides it.
    void List(CMenu& menu) const;

    CWnd& frame;
    QMainWindow& mainWindow;
    std::map<int, Bar> bars;
    DocumentCommandRelay relay;

private:
    std::vector<OwnedWnd<CVQWnd>> m_statusWindows;
};

}  // namespace tt::platform
