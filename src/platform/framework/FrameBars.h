#pragma once

#include "frameworkapi/framework/MainFrame.h"

#include <map>
#include <memory>
#include <optional>

class QMainWindow;
class QPoint;
class QToolBar;
class QWidget;

namespace tt {
class CMenu;
}

namespace tt::platform {

/// Takes the commands of the frame's tool bars to the document view that was active last.
class DocumentCommandRelay : public CWnd {
    bool OnCommand(UINT id, LPARAM argument) override;
};

#pragma pack(push, 1)
/// Where the user put a band, as the user's document keeps it.
struct BandPlace {
    std::int32_t id = 0;
    BandDock dock = BandDock::Frame;
    std::int32_t topMost = 0;
    std::int32_t left = 0;  ///< floating, on the desktop
    std::int32_t top = 0;
    std::int32_t width = 0;  ///< 0 until it first floated
};
#pragma pack(pop)
static_assert(sizeof(BandPlace) == 24);

/// The main frame's tool bars, bands and status windows. There is one while the frame exists.
class FrameBars {
public:
    struct Bar {
        std::string title;
        QToolBar* holder = nullptr;
        OwnedWnd<CWnd> window;
        bool shown = false;
        /// A band's grip and window, which move between the holder and a window of their own on the desktop.
        QWidget* body = nullptr;
        QWidget* slot = nullptr;  ///< the body's place in the holder
        std::unique_ptr<QWidget> desktop;
    };

    FrameBars(CWnd& frame, QMainWindow& window);
    ~FrameBars();

    /// Puts the window into a new bar; a band has a line of its own and the given height.
    void Add(int id, std::string_view title, OwnedWnd<CWnd> window, std::optional<int> bandHeight);
    CVQWnd* AddToStatusLine(CRuntimeClass<CVQWnd> windowClass, int width);
    void Remove(int id);
    void Show(Bar& bar, bool show);
    /// Adds an item for each bar that shows or hides it.
    void List(CMenu& menu) const;

    /// The place that the user gave a band, made when there is none.
    BandPlace& PlaceOf(int id);
    /// Puts a band where its place says.
    void Arrange(int id);

    /// Where the bands were put, by the user's document; read before the bands are made.
    std::vector<BandPlace> places;

    CWnd& frame;
    QMainWindow& mainWindow;
    std::map<int, Bar> bars;
    DocumentCommandRelay relay;

private:
    /// The band made before this one that the user's document lists after it, before which it goes; null when none.
    QToolBar* BandAfter(int id);
    /// The user drags a band by its grip: onto the top edge of a screen, or anywhere else to float.
    void Drag(int id, QPoint pointer, QPoint offset, bool dropped);

    std::vector<OwnedWnd<CVQWnd>> m_statusWindows;
};

}  // namespace tt::platform
