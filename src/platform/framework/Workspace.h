#pragma once

#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/View.h"
#include "platform/framework/ResourceRegistry.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <list>

class QDockWidget;
class QMainWindow;
class QTabBar;
class QWidget;

namespace tt::platform {

/// The views of the main frame: tabs in the middle, docks around them, and which of them the user works in.
class Workspace : public QObject {
public:
    /// The place of one dock view or document.
    struct Pane {
        DockViewInfo info;
        CVQDocument* document = nullptr;
        OwnedWnd<CVQView> view = {};
        QDockWidget* dock = nullptr;
        bool outlivesUser = false;     ///< its view was created before the user's document opened
        CSize least = {};              ///< that its view's windows need; kept while it floats
        bool placedByUser = false;     ///< floating where the user dragged it, which stands while it is on the screen
        bool dockedAmongTabs = false;  ///< a floating view that the user docked as a tab, from which it floats again
        QPointer<QDockWidget> owner;   ///< the floating view in front of which a document's own window stands
        /// When it was offered, and by which resource: a resource made late offers its views where they would have
        /// been had it been made with the others.
        ResourceCallback offered = {};

        CVQView* LiveView() const { return view && view->GetSafeHwnd() ? view.get() : nullptr; }
    };

    /// How the user left the frame. Stored.
    struct Arrangement {
        std::vector<char> docks;
        std::vector<std::int32_t> shownViews;
        std::vector<std::string> tabs;  ///< a document's file, or a dock view's id
        std::int32_t currentTab = 0;
    };

    Workspace(CWnd& frame, QMainWindow& window);
    ~Workspace() override;
    /// Null without a main frame.
    static Workspace* Get();

    void Offer(const DockViewInfo& info);
    Pane* Find(int id);
    /// The pane that is or holds a window, or null.
    Pane* PaneOf(const CWnd& window);
    /// The pane's view, created hidden if need be; null when its creation fails.
    CVQView* Realise(Pane& pane);
    void Show(Pane& pane, bool show);
    /// The least size that a dock view's windows need, which the view keeps while it floats.
    void SetLeastSize(const CVQView& view, CSize least);
    bool IsShown(const Pane& pane) const;
    /// Shows the pane and makes the view that holds the window the active one.
    void Activate(const CWnd& window);
    void SetTitle(const CVQView& view, std::string_view title);
    /// Destroys a dock view, or closes a document.
    void Close(Pane& pane);
    /// Closes the pane of that id once the call that asks has returned.
    static void CloseLater(int id);
    /// Destroys the views that belong to the user, or all.
    void DestroyViews(bool all);

    /// A tab for the document's view, or, opened from a floating view, a window of its own in front of that view.
    void AddDocumentView(CVQDocument& document, CRuntimeClass<CVQView> viewClass);
    void RemoveDocumentView(const CVQDocument& document);
    CVQView* ViewOf(const CVQDocument& document);
    /// Among the views of these documents, the one that was active last.
    CVQView* LastViewOf(const std::vector<CVQDocument*>& documents);
    /// Sends a command to the main window of the document view that was active last, and on to that view.
    bool SendToDocumentView(UINT command, LPARAM argument);
    CVQView* Active() const { return m_active; }
    /// The views that were active, the latest first.
    std::vector<CVQView*> History() const;
    /// The panes that have a tab, from the left.
    std::vector<Pane*> Tabs();
    /// The open documents whose views were put away, and so have no tab.
    std::vector<Pane*> PutAwayDocuments();
    Pane* CurrentTab();

    /// Where the views of the screen's corner come up, on the screen.
    QRect CornerArea() const;

    Arrangement GetArrangement();
    /// Restores where the docks lie; before their views are shown.
    void RestoreDocks(const Arrangement& arrangement);
    /// Shows the views that were shown, those that float once the first screen has been drawn, and puts the tabs in
    /// their order.
    void RestoreViews(const Arrangement& arrangement);

    std::list<Pane> panes;
    bool documentsOpen = false;

private:
    bool eventFilter(QObject* target, QEvent* event) override;
    /// A floating dock is shown only after the window: a desktop keeps a tool window above the window that it belongs
    /// to only when it knows that window already as the tool window comes.
    /// A notice in the screen's corner waits likewise while a question is open, which it would cover, as it covered a
    /// file chooser on a small screen.
    bool WaitsToBeShown(const Pane& pane) const;
    void ShowWaitingDocks();
    void MakeDock(Pane& pane);
    /// The floating dock of the view that the user works in, when it is shown.
    QDockWidget* FloatingDockOfActive();
    /// Gives a tab view that is not in the tabs a window of its own that the floating view owns, as large as that
    /// view and in front of it.
    void FloatInFrontOf(Pane& pane, QDockWidget& opener);
    /// The float button of a dock's title: floats or docks it; a floating view docks among the tabs.
    void ToggleFloating(Pane& pane);
    void DockAmongTabs(Pane& pane);
    /// A view docked among the tabs floats again where it was.
    void FloatFromTabs(Pane& pane);
    /// Calls `step` with the pane of that id once the call that asks has returned, as a tab's button that the step
    /// removes.
    static void LaterOnPane(int id, std::function<void(Workspace&, Pane&)> step);
    void ApplyLeastSize(const Pane& pane);
    void ApplyLeastSize(const Pane& pane, bool floating);
    /// A floating dock is hidden, which it is also as it is docked.
    void BeforeDocking(const QDockWidget& dock);
    /// A floating dock is shown: again after it was closed, or as it is torn out.
    void AfterFloating(const QDockWidget& dock);
    void AddTab(Pane& pane);
    int TabIndex(const Pane& pane) const;
    void OnTabChanged();
    void DestroyView(Pane& pane);
    /// The pane's view, or the split view in it that holds the window or is current.
    CVQView* WorkView(const Pane& pane, const CWnd& window) const;
    /// The user has clicked or moved the focus into a widget.
    void Follow(QWidget* widget, bool takeFocus);
    /// Into a dock that has moved into the main window or out of it, where Qt and the windows forget the keys.
    void GiveKeysBack(const Pane& pane);
    void MakeActive(CVQView* view);
    /// After a pane has gone or been hidden: activates the latest view that can be seen.
    void FallBack();
    /// `place` moved and shrunk as little as it takes to lie in the room that floating views have.
    QRect FloatingPlace(const QRect& place) const;
    /// Fits a floating dock into that room, or, where the user dragged it, onto the screen.
    void FitFloating(const Pane& pane);
    /// Fits a floating dock that the user has dragged and let go of onto the screen, where it may lie half off it.
    void FitDroppedLater(const QDockWidget& dock);
    /// Fits the floating docks that are shown, after the main window has moved or changed its size.
    void FitShownFloating();
    void FitShownFloatingLater();
    /// The dock that holds the widget, if any.
    static QDockWidget* DockOf(QWidget* widget);
    /// Whether the desktop may give a floating dock the keyboard; a notice that comes up by itself may not.
    static void TakeKeyboard(QDockWidget& dock, bool takes);
    /// Whether the pane's window may have the keyboard: a notice that came up by itself may not.
    static bool TakesKeyboard(const Pane& pane);
    /// Marks a floating dock that moves while the user holds the mouse button on it.
    void NoteDragged(const QDockWidget& dock);
    /// Shows a hidden dock, fitted, without taking the keyboard.
    void ShowDock(const Pane& pane);
    /// Raises the views in the screen's corner and the notices again after a floating view has been shown.
    void KeepCornerInFront(const Pane& shown);
    /// Raises the passing notices again after a window has come forward.
    static void KeepNoticesInFront();
    /// Hands a key that the desktop still gives to another of our windows to the floating dock that the user brought
    /// forward, until the desktop activates it; true when the key was handed on.
    bool ForwardToActivatedDock(QObject* target, QEvent* event);
    /// Keeps the keyboard with the floating dock that the desktop is to activate; null when none is to be.
    void AwaitActivation(QDockWidget* dock);

    CWnd& m_frame;
    QMainWindow& m_window;
    QTabBar* m_tabs;
    QWidget* m_pages;  ///< holds the views of all tabs; only the current one is shown
    std::vector<HWND> m_history;
    WndRef<CVQView> m_active;
    int m_nextDocumentViewId;
    bool m_rearranging = false;
    bool m_fitPending = false;  ///< the shown floating docks are to be fitted once the main window is laid out
    bool m_fitting = false;     ///< a floating dock is being moved into its room
    /// The floating views of the restored arrangement that are still to be shown behind the first screen.
    std::vector<int> m_shownAfterFirstScreen;
    /// The dock that the mouse button was pressed on, until it is released.
    QPointer<QDockWidget> m_pressedDock;
    /// A floating dock that was shown without the keyboard, until it is activated or clicked, and the window that was
    /// active before it.
    QPointer<QDockWidget> m_shownQuietly;
    QPointer<QWidget> m_keptActive;
    /// The widget that had the keyboard last, which Qt forgets as the window around it changes.
    QPointer<QWidget> m_lastKeys;
    /// A floating dock that was activated and that the desktop has not made the active window yet.
    QPointer<QDockWidget> m_activating;
};

}  // namespace tt::platform
