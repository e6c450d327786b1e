#pragma once

#include "frameworkapi/ui/Application.h"
#include "platform/ui/QtBridge.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>

namespace tt::platform {

/// A key or character that sends a command.
struct Accelerator {
    UINT key = 0;
    UINT modifiers = 0;
    bool isCharacter = false;
    UINT command = 0;
    std::string description;
};

/// All that is known of a window. The record of a destroyed one stays readable while a `DispatchScope` lives.
struct Window {
    HWND handle = 0;
    CWnd* object = nullptr;  ///< null once the window is destroyed
    QPointer<QWidget> widget;
    std::shared_ptr<Surface> surface;  ///< null in a control, which Qt draws
    HWND parent = 0;
    std::vector<HWND> children;
    UINT style = 0;
    int controlId = 0;
    CRect rect;
    CRect invalid;
    bool created = false;
    bool destroying = false;
    bool widgetDying = false;
    bool widgetKept = false;  ///< the widget lives on after the window, to serve another (`ReleaseWidget`)
    QMetaObject::Connection widgetDeath;
    bool deleteOnDestroy = false;
    bool painting = false;
    bool pixelsGivenBack = false;  ///< while hidden, and until painted whole again
    /// Drew on itself or read its pixels outside its painting while shown, and so keeps its image until it is hidden;
    /// a shown window otherwise holds its pixels only until Qt has put them into its top-level window's backing store.
    bool keepsPixels = false;
    bool onScreen = false;  ///< the backing store holds what it painted last, since it was shown
    QRegion painted;        ///< what it painted that Qt has yet to put into the backing store, while it keeps nothing
    bool paintsAroundChildren = false;  ///< leaves unpainted what its child windows cover
    bool modal = false;
    std::optional<int> modalResult;
    std::optional<int> tipDelay;  ///< set while mouse moves ask for tool tips
    std::vector<UINT> commandsInProgress;
    std::vector<Accelerator> accelerators;
    std::map<UINT, Timer> timers;

    bool IsControl() const { return !surface; }
    bool IsTopLevel() const { return widget->isWindow(); }
};

/// The record of a live window, else null.
TT_API Window* FindWindow(HWND handle);
/// The record of the window whose own widget this is, else null.
Window* FindWindow(const QWidget* widget);
/// The window that input and commands pass on to: the parent, but not the owner of a top-level window.
HWND EnclosingWindow(HWND handle);
/// Ends the windows that are left when the program does.
void DestroyAllWindows();

/// The parts of a window that none of its visible child windows covers. Controls do not count: they may let their
/// parent's pixels show through.
TT_API std::vector<CRect> UncoveredParts(const Window& window);
/// A parent that paints around its children, or that is shown straight after its painting, paints again what a child
/// covered at `was`.
void UncoverInParent(const Window& child, const CRect& was);

/// Brings the record up to date after Qt has moved, resized, shown or hidden a widget, and tells the window.
void SetGeometry(Window& window, const CRect& rect);
void SetShown(Window& window, bool shown);
/// Paints every visible window that has something invalid, once the thread is idle.
void SchedulePainting();
/// Lets a window that is hidden, and those inside it, give back their pixels, which they paint again when shown: a
/// hidden tab or desk would otherwise keep an image of its whole size.
void GiveBackPixels(Window& window);
/// Paints again, before Qt shows them, the windows that gave back their pixels in a window just shown.
void PaintShownAgain(Window& window);
/// Whether a window holds its pixels only until Qt has put them on the screen: it is shown and does not keep them.
bool ShowsPixelsOnly(const Window& window);
/// Makes a shown window keep its pixels from now on, as the screen shows them with what it painted since: something
/// outside its painting draws on it or reads them.
void KeepPixels(HWND handle);
/// Draws on a window outside its painting as its painting would, where each thing drawn covers what lies beneath, as
/// the changed cells of a list: a window shown straight after its painting then keeps no pixels of its own for it.
void DrawAsPainting(CWnd& window, const std::function<void(CDC&)>& draw);
/// A top-level window whose size changed has a new backing store: its windows paint again what it lost.
void RepaintInNewStore(QWidget& topLevel);

/// Handles all events until `done` holds or the program quits.
void RunLoopUntil(const std::function<bool()>& done);
/// Makes `SendMessage` calls from other threads return 0 from now on, or deliver again.
void RefuseSentMessages(bool refuse);

}  // namespace tt::platform

namespace tt {

/// The platform layer's way into a window object.
struct WindowAccess {
    static void SetHandle(CWnd& window, HWND handle) { window.m_hWnd = handle; }
};

}  // namespace tt
