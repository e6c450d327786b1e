#include "platform/framework/Workspace.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/NextPaint.h"
#include "platform/framework/FrameLook.h"
#include "platform/framework/PropertyOwners.h"
#include "platform/framework/SavedState.h"
#include "platform/framework/ScreenFit.h"
#include "platform/ui/QtBridge.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <array>
#include <utility>

namespace tt::platform {
namespace {

/// Far above the ids that plug-ins choose, and within the 24 bits that they pass on.
constexpr int kFirstDocumentViewId = 0x100000;
constexpr int kLeastDockLength = 60;
constexpr CPoint kTransientMargin{6, 30};
/// How far a view placed in the screen's corner keeps from its right and bottom edges.
constexpr QPoint kScreenCornerMargin{30, 60};

Workspace* instance = nullptr;

/// Is filled by the view in it, and asks for the size that the view was offered with, docked at most for `docked`.
class ViewHolder : public QWidget {
public:
    explicit ViewHolder(CSize size) : m_size(size.cx, size.cy)
    {
        (new QVBoxLayout(this))->setContentsMargins({});
        setMinimumSize(kLeastDockLength, kLeastDockLength);
    }
    QSize sizeHint() const override { return m_docked.isValid() ? m_size.boundedTo(m_docked) : m_size; }
    void SetDockedSize(QSize most) { m_docked = most; }

private:
    QSize m_size;
    QSize m_docked;
};

/// What a floating dock adds around its view: its frame on every side, and its title bar above.
QSize Chrome(const QDockWidget& dock)
{
    const int frame = dock.style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, &dock);
    const int title = dock.titleBarWidget() ? dock.titleBarWidget()->sizeHint().height() : 0;
    return {2 * frame, 2 * frame + title};
}

Qt::DockWidgetArea AreaOf(DockPlace place)
{
    switch (place) {
    case DockPlace::Left: return Qt::LeftDockWidgetArea;
    case DockPlace::Right: return Qt::RightDockWidgetArea;
    default: return Qt::BottomDockWidgetArea;
    }
}

std::string TabKey(const Workspace::Pane& pane)
{
    return pane.document ? pane.document->GetFullFileName() : std::to_string(pane.info.id);
}

QString TabText(std::string_view title)
{
    return ToQString(title).replace('&', "&&");
}

/// Puts a view's window into the holder of its tab or dock. Qt forgets which of the view's widgets has the focus as the
/// view goes into another window, as a floating dock is, while the view keeps it, as an order ticket keeps its code's
/// entry: that entry is the window's focus again, for the keys handed on to the dock before the desktop activates it,
/// and for the desktop's activation.
void Hold(QWidget& holder, QWidget& view)
{
    holder.layout()->addWidget(&view);
    QWidget* focus = WidgetOf(CWnd::GetFocus());
    if (focus && view.isAncestorOf(focus) && focus->window()->focusWidget() != focus)
        focus->setFocus();
}

/// Qt restores a floating dock as it is while being dragged, out of the window manager's hands: it would never get the
/// keyboard, and the questions of its own view would open beneath it.
void LeaveToWindowManager(QDockWidget& dock)
{
    if (dock.isFloating() && dock.windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
        dock.setWindowFlag(Qt::X11BypassWindowManagerHint, false);
}

/// Where a floating view opens: on the screen, below the frame's menu bar and its tab strip, whose tabs stay in reach,
/// and above the bars along the bottom of the main window, the alarm ticker and the status line, which it would
/// otherwise cover. A view at `placed` keeps clear only of the bars beside it: beside a smaller main window it can go
/// down to the screen's edge, and one that stands wholly above the main window can stand above its menu bar.
QRect FloatingRoom(const QMainWindow& window, const QTabBar& tabs, const QRect& placed = {})
{
    QRect room = window.screen()->availableGeometry();
    const auto besidePlaced = [&](const QRect& bar) {
        return placed.isNull() || (bar.left() <= placed.right() && bar.right() >= placed.left());
    };
    const auto globalRect = [](const QWidget& bar) { return QRect(bar.mapToGlobal(QPoint()), bar.size()); };
    int bottom = room.bottom();
    const auto barTop = [&](const QWidget& bar) {
        if (bar.isVisible() && besidePlaced(globalRect(bar)))
            bottom = std::min(bottom, globalRect(bar).top() - 1);
    };
    for (const QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (window.toolBarArea(bar) == Qt::BottomToolBarArea)
            barTop(*bar);
    if (const QStatusBar* status = window.findChild<QStatusBar*>({}, Qt::FindDirectChildrenOnly))
        barTop(*status);
    room.setBottom(std::max(bottom, room.top()));
    const std::array<const QWidget*, 2> topBars{window.menuWidget(), &tabs};
    for (const QWidget* bar : topBars) {
        if (!bar || !bar->isVisible())
            continue;
        const QRect place = globalRect(*bar);
        if (besidePlaced(place) && (placed.isNull() || placed.bottom() >= place.top()))
            room.setTop(std::clamp(place.bottom() + 1, room.top(), room.bottom()));
    }
    return room;
}

/// The room of the main window that the tabs and the docked views share.
QRect PaneRoom(const QMainWindow& window)
{
    QRect room = window.centralWidget()->geometry();
    for (const QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (!dock->isFloating() && dock->isVisible())
            room |= dock->geometry();
    return room;
}

}  // namespace

Workspace::Workspace(CWnd& frame, QMainWindow& window)
    : m_frame(frame), m_window(window), m_tabs(new QTabBar), m_pages(new ViewHolder({})),
      m_nextDocumentViewId(kFirstDocumentViewId)
{
    auto* centre = new QWidget;
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(m_tabs);
    column->addWidget(m_pages, 1);
    window.setCentralWidget(centre);
    window.setDockOptions(QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    DressTabs(*m_tabs);
    m_tabs->setMovable(true);

    connect(m_tabs, &QTabBar::currentChanged, this, &Workspace::OnTabChanged);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The desktop activating the window behind the view that it is to activate moves Qt's focus there, but the
        // keys still go to the view, which stays the active one.
        if (now && m_activating && now->window() != m_activating && !QApplication::activeModalWidget())
            return;
        if (now)
            m_lastKeys = now;
        Follow(now, false);
    });
    // A screen that becomes smaller, or goes, can leave floating views off it.
    const auto watch = [this](const QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, &Workspace::FitShownFloatingLater);
    };
    std::ranges::for_each(QGuiApplication::screens(), watch);
    connect(qApp, &QGuiApplication::screenAdded, this, watch);
    connect(qApp, &QGuiApplication::screenRemoved, this, &Workspace::FitShownFloatingLater);
    qApp->installEventFilter(this);
    instance = this;
}

Workspace::~Workspace()
{
    DestroyViews(true);
    instance = nullptr;
}

Workspace* Workspace::Get()
{
    return instance;
}

void Workspace::Offer(const DockViewInfo& info)
{
    if (Find(info.id))
        return;
    const ResourceCallback now = CurrentResourceCallback();
    const auto place = PlaceOfStage(panes, now.stage, [](const Pane& pane) { return pane.offered.stage; });
    panes.insert(place, {.info = info, .offered = now});
}

Workspace::Pane* Workspace::Find(int id)
{
    const auto pane = std::ranges::find_if(panes, [id](const Pane& p) { return p.info.id == id; });
    return pane == panes.end() ? nullptr : &*pane;
}

Workspace::Pane* Workspace::PaneOf(const CWnd& window)
{
    const auto pane = std::ranges::find_if(
        panes, [&](const Pane& p) { return p.LiveView() && (p.view.get() == &window || p.view->IsChild(&window)); });
    return pane == panes.end() ? nullptr : &*pane;
}

CVQView* Workspace::Realise(Pane& pane)
{
    if (pane.LiveView())
        return pane.view.get();
    DestroyView(pane);
    pane.view.reset(pane.info.viewClass.CreateObject().release());
    if (!pane.view)
        return nullptr;
    pane.outlivesUser = GetCurrentUser().name.empty();
    if (pane.document)
        SavedState::Of(*pane.view).SetKeeper(*pane.document, "view");

    const bool isTab = pane.info.place == DockPlace::Tab;
    const CSize size = isTab ? CSize{m_pages->width(), m_pages->height()} : pane.info.size;
    const UINT style = pane.info.transient ? WS_POPUP | WS_BORDER : WS_CHILD;
    pane.view->CWnd::Create(&m_frame, CRect::At({}, size), style, pane.info.id);
    QWidget* widget = WidgetOf(pane.LiveView());
    if (!widget)
        return nullptr;
    if (pane.view->GetWindowText().empty())
        pane.view->SetWindowText(pane.info.title);
    ShieldFromFrameLook(*widget);
    if (isTab) {
        Hold(*m_pages, *widget);
    } else if (!pane.info.transient) {
        MakeDock(pane);
        Hold(*pane.dock->widget(), *widget);
    }
    pane.view->ShowWindow(false);
    return pane.LiveView();
}

void Workspace::MakeDock(Pane& pane)
{
    if (pane.dock)
        return;
    auto* dock = pane.dock = new QDockWidget(ToQString(pane.info.title), &m_window);
    // The name under which the main window keeps its place. A document's window number is given anew on each start,
    // to whichever document opens first: the place is that of the document.
    dock->setObjectName(ToQString(TabKey(pane)));
    dock->setWidget(new ViewHolder(pane.info.size));
    // The menu of the title is that of the view's main window.
    const auto titleMenu = [&pane](QPoint at) {
        CVQView* view = pane.LiveView();
        if (CVQWnd* main = view ? view->GetMainVQWnd() : nullptr)
            main->OnPopupTitleMenu(FromQPoint(at));
        else if (view)
            view->OnPopupTitleMenu(FromQPoint(at));
    };
    DressDock(*dock, titleMenu, [this, &pane] { ToggleFloating(pane); });
    if (!m_window.restoreDockWidget(dock)) {
        m_window.addDockWidget(AreaOf(pane.info.place), dock);
        dock->hide();
        if (pane.info.place == DockPlace::Floating || pane.info.place == DockPlace::ScreenCorner) {
            dock->setFloating(true);
            // Whole in its room: a view larger than that keeps its title bar and close box in reach. One that opens
            // over the main window opens within it too, where the main window is smaller than the screen; what its
            // windows need still widens it.
            QSize size = dock->sizeHint().boundedTo(FloatingRoom(m_window, *m_tabs).size());
            if (pane.info.place == DockPlace::Floating && !pane.owner)
                size = size.boundedTo(m_window.geometry().size());
            QRect place({}, size);
            if (pane.info.place == DockPlace::ScreenCorner)
                place.moveBottomRight(m_window.screen()->geometry().bottomRight() - kScreenCornerMargin);
            else
                place.moveCenter((pane.owner ? pane.owner->geometry() : m_window.geometry()).center());
            dock->setGeometry(FloatingPlace(place));
        }
    }
    LeaveToWindowManager(*dock);
    dock->hide();
    ApplyLeastSize(pane);
    connect(dock, &QDockWidget::topLevelChanged, this, [this, &pane] {
        pane.placedByUser = false;
        ApplyLeastSize(pane);
        GiveKeysBack(pane);
    });
    // The view hears of its dock being closed, or opened, as of its own hiding and showing.
    connect(dock->toggleViewAction(), &QAction::toggled, this, [this, &pane](bool shown) {
        if (m_rearranging || pane.dock->isHidden() == shown)
            return;
        // A document's own window closes the document, as its tab's close button would. Docking it, or tearing it out,
        // hides it for a moment too: only a window that is still hidden afterwards was closed.
        if (pane.document && !shown)
            PostToUiThread([id = pane.info.id] {
                const Pane* closed = instance ? instance->Find(id) : nullptr;
                if (closed && closed->dock && closed->dock->isHidden())
                    instance->CloseLater(id);
            });
        else
            Show(pane, shown);
    });
}

void Workspace::ToggleFloating(Pane& pane)
{
    QDockWidget& dock = *pane.dock;
    if (pane.info.place == DockPlace::Floating && dock.isFloating())
        DockAmongTabs(pane);
    else
        dock.setFloating(!dock.isFloating());
}

void Workspace::DockAmongTabs(Pane& pane)
{
    // Beside the tabs a floating view such as a desk would squeeze them and its own windows, on a small screen to a
    // strip: it takes the room of a tab, and the float button of its tab floats it again where it was.
    QWidget* view = WidgetOf(pane.LiveView());
    if (!view)
        return;
    {
        const QScopedValueRollback quiet(m_rearranging, true);
        pane.dock->hide();
    }
    pane.info.place = DockPlace::Tab;
    pane.dockedAmongTabs = true;
    pane.owner = nullptr;
    Hold(*m_pages, *view);
    Activate(*pane.view);
}

void Workspace::FloatFromTabs(Pane& pane)
{
    QWidget* view = WidgetOf(pane.LiveView());
    if (!view)
        return;
    pane.info.place = DockPlace::Floating;
    pane.dockedAmongTabs = false;
    m_tabs->removeTab(TabIndex(pane));
    MakeDock(pane);
    Hold(*pane.dock->widget(), *view);
    pane.dock->setFloating(true);
    Activate(*pane.view);
}

void Workspace::SetLeastSize(const CVQView& view, CSize least)
{
    const auto pane = std::ranges::find_if(panes, [&](const Pane& p) { return p.view.get() == &view; });
    if (pane == panes.end() || pane->least == least)
        return;
    pane->least = least;
    ApplyLeastSize(*pane);
}

/// A docked view takes what the main window gives it; a floating one can be made only so small that its windows still
/// show what they hold, but never larger than the room that floating views have: a view whose windows ask for more
/// than that gets the room, and its windows make do with it.
void Workspace::ApplyLeastSize(const Pane& pane)
{
    if (pane.dock)
        ApplyLeastSize(pane, pane.dock->isFloating());
}

void Workspace::ApplyLeastSize(const Pane& pane, bool floating)
{
    if (!pane.dock || !pane.dock->widget())
        return;
    QSize least(kLeastDockLength, kLeastDockLength);
    if (floating)
        least = least.expandedTo({pane.least.cx, pane.least.cy})
                    .boundedTo(FloatingRoom(m_window, *m_tabs).size() - Chrome(*pane.dock));
    QWidget& holder = *pane.dock->widget();
    if (holder.minimumSize() == least)
        return;
    holder.setMinimumSize(least);
    // A floating dock grows from its top left, which can take it over the bars.
    if (floating && pane.dock->isVisible())
        FitShownFloatingLater();
}

void Workspace::BeforeDocking(const QDockWidget& dock)
{
    // The main window lays a docked view out as soon as it has taken it in, before the dock tells that it is docked:
    // with the least size of a floating view still on it, the main window would give it that, squeeze the views docked
    // beside it and, on a small screen, grow off it, and keep those sizes. A floating dock that is only closed has its
    // least size back as it is shown again.
    const auto pane = std::ranges::find(panes, &dock, &Pane::dock);
    if (pane == panes.end())
        return;
    ApplyLeastSize(*pane, false);
    // Taken in at the size that it floated at, a desk would leave the tabs a strip: it asks for half of the room that
    // the tabs and the docked views share at most, and the user can give it more. Its float button docks it among the
    // tabs instead; this is the main window's own docking, as the dock is dropped on its edge.
    static_cast<ViewHolder*>(pane->dock->widget())->SetDockedSize(PaneRoom(m_window).size() / 2);
    FitShownFloatingLater();
}

void Workspace::AfterFloating(const QDockWidget& dock)
{
    const auto pane = std::ranges::find(panes, &dock, &Pane::dock);
    if (pane != panes.end())
        ApplyLeastSize(*pane);
}

int Workspace::TabIndex(const Pane& pane) const
{
    for (int index = 0; index < m_tabs->count(); ++index) {
        if (m_tabs->tabData(index).toInt() == pane.info.id)
            return index;
    }
    return -1;
}

std::vector<Workspace::Pane*> Workspace::PutAwayDocuments()
{
    std::vector<Pane*> documents;
    for (Pane& pane : panes) {
        if (pane.document && pane.info.place == DockPlace::Tab && pane.LiveView() && TabIndex(pane) < 0)
            documents.push_back(&pane);
    }
    return documents;
}

std::vector<Workspace::Pane*> Workspace::Tabs()
{
    std::vector<Pane*> tabs;
    for (int index = 0; index < m_tabs->count(); ++index)
        tabs.push_back(Find(m_tabs->tabData(index).toInt()));
    return tabs;
}

Workspace::Pane* Workspace::CurrentTab()
{
    return m_tabs->count() == 0 ? nullptr : Find(m_tabs->tabData(m_tabs->currentIndex()).toInt());
}

void Workspace::AddTab(Pane& pane)
{
    {
        const QSignalBlocker quiet(m_tabs);
        const int id = pane.info.id;
        const int index = m_tabs->insertTab(id == kStudioViewId ? 0 : -1, TabText(pane.info.title));
        m_tabs->setTabData(index, id);
        if (pane.dockedAmongTabs) {
            // Closed, a view is put away, as its floating window is; a document closes.
            const auto floatIt = [id] { LaterOnPane(id, &Workspace::FloatFromTabs); };
            const auto close = [id, document = pane.document != nullptr] {
                if (document)
                    CloseLater(id);
                else
                    LaterOnPane(id, [](Workspace& workspace, Pane& view) { workspace.Show(view, false); });
            };
            m_tabs->setTabButton(index, QTabBar::RightSide, MakeFloatAndCloseButtons(floatIt, close));
        } else if (id != kStudioViewId) {
            m_tabs->setTabButton(index, QTabBar::RightSide, MakeCloseButton([id] { CloseLater(id); }));
        }
    }
    if (m_tabs->count() == 1)
        OnTabChanged();
}

void Workspace::OnTabChanged()
{
    const DispatchScope scope;
    Pane* current = CurrentTab();
    for (Pane& pane : panes) {
        if (&pane != current && pane.info.place == DockPlace::Tab && pane.LiveView())
            pane.view->ShowWindow(false);
    }
    if (!current || !current->LiveView() || m_rearranging)
        return;
    current->view->ShowWindow();
    CVQView* view = WorkView(*current, *current->view);
    MakeActive(view);
    view->SetFocus();
}

bool Workspace::IsShown(const Pane& pane) const
{
    if (!pane.LiveView())
        return false;
    return pane.info.place == DockPlace::Tab ? TabIndex(pane) >= 0 : (pane.view->GetStyle() & WS_VISIBLE) != 0;
}

void Workspace::Show(Pane& pane, bool show)
{
    const DispatchScope scope;
    CVQView* view = show ? Realise(pane) : pane.LiveView();
    if (!view)
        return;
    if (pane.info.place == DockPlace::Tab) {
        // A document's view can be put away too: the document stays open, and showing its view brings the tab back.
        if (show && TabIndex(pane) < 0)
            AddTab(pane);
        else if (!show && TabIndex(pane) >= 0)
            m_tabs->removeTab(TabIndex(pane));
    } else {
        if (pane.info.transient && show) {
            const CPoint corner = m_frame.GetWindowRect().BottomRight() - kTransientMargin;
            view->MoveWindow(CRect::Between(corner, corner - view->GetClientRect().BottomRight()));
        }
        if (pane.dock && pane.dock->isHidden() == show && !(show && WaitsToBeShown(pane))) {
            if (show)
                ShowDock(pane);
            else
                pane.dock->hide();
        }
        view->ShowWindow(show);
    }
    if (!show) {
        // A closed view's settings would stay open, editing a window that is no longer in sight.
        DropPropertiesWithin(*view);
        FallBack();
    }
}

void Workspace::Activate(const CWnd& window)
{
    const DispatchScope scope;
    Pane* pane = PaneOf(window);
    if (!pane)
        return;
    CVQView* view = WorkView(*pane, window);
    const int id = pane->info.id;
    // The tabs lie beneath the floating views: a view that a floating one opens comes in front of it, in a window of
    // its own, as a document does. A view that has its tab already keeps it, where the user left it.
    if (QDockWidget* opener = FloatingDockOfActive();
        opener && pane->info.place == DockPlace::Tab && id != kStudioViewId && TabIndex(*pane) < 0)
        FloatInFrontOf(*pane, *opener);
    Show(*pane, true);
    m_shownQuietly = nullptr;
    if (pane->dock)
        TakeKeyboard(*pane->dock, true);
    if (!(pane = Find(id)) || !view->GetSafeHwnd()) {
        AwaitActivation(nullptr);
        return;
    }
    QDockWidget* awaited = nullptr;
    if (pane->info.place == DockPlace::Tab)
        m_tabs->setCurrentIndex(TabIndex(*pane));
    else if (pane->dock) {
        // The view that the user asks for comes before all the others, also before one in the screen's corner.
        pane->dock->raise();
        KeepNoticesInFront();
        if (pane->dock->isFloating() && QApplication::activeWindow() != pane->dock)
            awaited = pane->dock;
        // A window that comes forward by itself, as on a new refused order, must not hide a question that waits.
        if (QWidget* question = QApplication::activeModalWidget())
            question->raise();
    }
    AwaitActivation(awaited);
    MakeActive(view);
    if (!view->HasFocus())
        view->SetFocus();
}

void Workspace::AwaitActivation(QDockWidget* dock)
{
    // Asked again for the view that it awaits, the keyboard stays where it is.
    if (dock && dock == m_activating)
        return;
    m_activating = dock;
    platform::AwaitActivation(dock);
}

CVQView* Workspace::WorkView(const Pane& pane, const CWnd& window) const
{
    const auto* frame = dynamic_cast<const CVQSuperFrameWnd*>(pane.view.get());
    if (!frame || !frame->GetCurrentSplitView())
        return pane.view.get();
    for (CVQView* split : frame->GetSplitViews()) {
        if (split == &window || split->IsChild(&window))
            return split;
    }
    return frame->GetCurrentSplitView();
}

bool Workspace::eventFilter(QObject* target, QEvent* event)
{
    // A floating dock is hidden as it is docked, before the main window takes it in, whether its window goes with it
    // or, native as on X11, stays as a child window; and shown again once it floats once more.
    if (const auto* dock = qobject_cast<QDockWidget*>(target); dock && dock->isFloating()) {
        if (event->type() == QEvent::Hide)
            BeforeDocking(*dock);
        else if (event->type() == QEvent::Show)
            AfterFloating(*dock);
    }
    if (ForwardToActivatedDock(target, event))
        return true;
    if (event->type() == QEvent::MouseButtonPress && target->isWidgetType()) {
        // A notice that came up by itself leaves the keyboard where it is, clicked or not: only asking for its view
        // hands it the keys.
        if (!m_shownQuietly || m_shownQuietly->windowHandle() == nullptr ||
            !(m_shownQuietly->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus))
            m_shownQuietly = nullptr;
        AwaitActivation(nullptr);
        Follow(static_cast<QWidget*>(target), true);
    }
    if (event->type() == QEvent::WindowActivate && target == m_shownQuietly) {
        m_shownQuietly = nullptr;
        if (m_keptActive && m_keptActive->isVisible())
            m_keptActive->activateWindow();
    }
    if (event->type() == QEvent::MouseButtonPress && target->isWidgetType())
        m_pressedDock = DockOf(static_cast<QWidget*>(target));
    // The notices that waited for the question come once it has gone.
    if (event->type() == QEvent::Hide && target->isWidgetType() && static_cast<QWidget*>(target)->isModal())
        PostToUiThread([] {
            if (instance)
                instance->ShowWaitingDocks();
        });
    if (event->type() == QEvent::MouseButtonRelease)
        if (QDockWidget* dropped = std::exchange(m_pressedDock, nullptr))
            FitDroppedLater(*dropped);
    if (event->type() == QEvent::Move && target == m_pressedDock && !m_fitting)
        NoteDragged(*m_pressedDock);
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && target == &m_window)
        FitShownFloatingLater();
    // Once the window's first frame is on the screen, behind what its painting queued: the show event comes before
    // the window is mapped, and the docks that float are windows of their own, which that frame need not wait for.
    if (event->type() == QEvent::Show && target == &m_window) {
        if (const CWnd* frame = WindowOf(&m_window))
            AfterNextPaint(frame->GetSafeHwnd(), [] {
                PostToUiThread([] {
                    if (instance)
                        instance->ShowWaitingDocks();
                });
            });
    }
    return false;
}

QDockWidget* Workspace::DockOf(QWidget* widget)
{
    while (widget && !qobject_cast<QDockWidget*>(widget))
        widget = widget->parentWidget();
    return static_cast<QDockWidget*>(widget);
}

void Workspace::NoteDragged(const QDockWidget& dock)
{
    // Also as the user tears a docked view out: it floats before it follows the mouse.
    if (!dock.isFloating() || !dock.isVisible())
        return;
    const auto pane = std::ranges::find(panes, &dock, &Pane::dock);
    if (pane != panes.end())
        pane->placedByUser = true;
}

bool Workspace::WaitsToBeShown(const Pane& pane) const
{
    const QDockWidget& dock = *pane.dock;
    const bool notice = pane.info.place == DockPlace::ScreenCorner;
    return dock.isFloating() && (!m_window.isVisible() || (notice && QApplication::activeModalWidget()));
}

QRect Workspace::FloatingPlace(const QRect& place) const
{
    return FitInside(place, {}, FloatingRoom(m_window, *m_tabs, place));
}

void Workspace::FitFloating(const Pane& pane)
{
    // Where it was left may be off a smaller screen now, or under the bars of a main window that has grown or shrunk.
    QDockWidget& dock = *pane.dock;
    if (!dock.isFloating())
        return;
    const QRect place = dock.geometry();
    const QRect fitted =
        pane.placedByUser ? FitInside(place, {}, dock.screen()->availableGeometry()) : FloatingPlace(place);
    if (fitted != place) {
        const QScopedValueRollback fitting(m_fitting, true);
        dock.setGeometry(fitted);
    }
}

void Workspace::FitDroppedLater(const QDockWidget& dock)
{
    // Once the dock has ended the drag that it follows the mouse in, which would move it back.
    PostToUiThread([dock = QPointer<const QDockWidget>(&dock)] {
        if (!instance || !dock || !dock->isVisible())
            return;
        const auto pane = std::ranges::find(instance->panes, dock.get(), &Pane::dock);
        if (pane != instance->panes.end() && pane->placedByUser)
            instance->FitFloating(*pane);
    });
}

void Workspace::FitShownFloating()
{
    m_fitPending = false;
    for (const Pane& pane : panes) {
        if (pane.dock && pane.dock->isVisible()) {
            // The room may have shrunk below what the view was allowed to ask for.
            ApplyLeastSize(pane);
            FitFloating(pane);
        }
    }
}

void Workspace::FitShownFloatingLater()
{
    // Once the main window has laid its bars out anew; a drag of its edge fits them once for many steps.
    if (std::exchange(m_fitPending, true))
        return;
    PostToUiThread([] {
        if (instance)
            instance->FitShownFloating();
    });
}

void Workspace::ShowDock(const Pane& pane)
{
    QDockWidget& dock = *pane.dock;
    // A notice comes up where notices are looked for on the screen as it is now, not where it was left on another
    // (a smaller one, before a restart), unless the user has put it somewhere.
    if (pane.info.place == DockPlace::ScreenCorner && dock.isFloating() && !pane.placedByUser) {
        QRect place = dock.geometry();
        place.moveBottomRight(m_window.screen()->geometry().bottomRight() - kScreenCornerMargin);
        dock.setGeometry(FloatingPlace(place));
    }
    FitFloating(pane);
    // A floating view is a window of its own, which Qt would make the active one as it shows: the keyboard stays with
    // the view that the user works in, unless the view is activated.
    const bool quiet = dock.testAttribute(Qt::WA_ShowWithoutActivating);
    dock.setAttribute(Qt::WA_ShowWithoutActivating);
    // Some desktops activate a new window all the same: the window that was active then gets the keyboard back.
    m_shownQuietly = dock.isFloating() ? &dock : nullptr;
    m_keptActive = QApplication::activeWindow();
    // A notice in the screen's corner is not a window to type in: the desktop is asked not to give it the keyboard.
    const bool notice = pane.info.place == DockPlace::ScreenCorner && dock.isFloating();
    if (notice)
        dock.winId();
    TakeKeyboard(dock, !notice);
    dock.show();
    dock.setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    // A desktop keeps a window in front of the one that owns it.
    if (pane.owner && pane.owner->windowHandle() && dock.windowHandle())
        dock.windowHandle()->setTransientParent(pane.owner->windowHandle());
    KeepCornerInFront(pane);
}

QRect Workspace::CornerArea() const
{
    QRect area;
    for (const Pane& pane : panes) {
        if (pane.info.place != DockPlace::ScreenCorner)
            continue;
        const bool floats = pane.dock && pane.dock->isFloating();
        QRect place = floats ? pane.dock->frameGeometry() : QRect(0, 0, pane.info.size.cx, pane.info.size.cy);
        if (!floats || !pane.placedByUser)
            place.moveBottomRight(m_window.screen()->geometry().bottomRight() - kScreenCornerMargin);
        area |= place;
    }
    return area;
}

void Workspace::TakeKeyboard(QDockWidget& dock, bool takes)
{
    if (QWindow* window = dock.isFloating() ? dock.windowHandle() : nullptr)
        window->setFlag(Qt::WindowDoesNotAcceptFocus, !takes);
}

bool Workspace::TakesKeyboard(const Pane& pane)
{
    const QWindow* window = pane.dock && pane.dock->isFloating() ? pane.dock->windowHandle() : nullptr;
    return !window || !(window->flags() & Qt::WindowDoesNotAcceptFocus);
}

void Workspace::KeepCornerInFront(const Pane& shown)
{
    // The screen's corner is where notices are looked for: a floating view that is shown without the user asking for
    // it, as one that a restart shows again, stands behind the views and the notices there rather than hide them, and
    // a view there behind the passing notices.
    if (!shown.dock || !shown.dock->isFloating())
        return;
    if (shown.info.place != DockPlace::ScreenCorner)
        for (const Pane& pane : panes)
            if (pane.info.place == DockPlace::ScreenCorner && pane.dock && pane.dock->isFloating() &&
                pane.dock->isVisible())
                pane.dock->raise();
    KeepNoticesInFront();
}

void Workspace::KeepNoticesInFront()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::ToolTip && window->isVisible())
            window->raise();
}

bool Workspace::ForwardToActivatedDock(QObject* target, QEvent* event)
{
    // The desktop activates a window a moment after it is asked to, longer when the machine is busy, and a desktop
    // without a window manager never does. Meanwhile it gives what the user types to the window that was active
    // before, as often the chart behind the new view: until the view is activated, or the user clicks elsewhere.
    const QEvent::Type type = event->type();
    if (!m_activating)
        return false;
    if (type == QEvent::WindowActivate && target == m_activating) {
        AwaitActivation(nullptr);
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto* receiver = qobject_cast<QWidget*>(target);
    if (!receiver || receiver->window() == m_activating || QApplication::activeModalWidget())
        return false;
    QWidget* focus = m_activating->focusWidget();
    if (!focus || !m_activating->isVisible()) {
        AwaitActivation(nullptr);
        return false;
    }
    const std::unique_ptr<QKeyEvent> key(static_cast<QKeyEvent*>(event)->clone());
    QCoreApplication::sendEvent(focus, key.get());
    event->setAccepted(key->isAccepted());
    return true;
}

void Workspace::ShowWaitingDocks()
{
    for (const Pane& pane : panes) {
        // A view docked among the tabs keeps its floating dock, hidden.
        if (pane.dock && pane.dock->isHidden() && pane.info.place != DockPlace::Tab && IsShown(pane) &&
            !WaitsToBeShown(pane)) {
            ShowDock(pane);
        }
    }
}

void Workspace::Follow(QWidget* widget, bool takeFocus)
{
    const CWnd* window = widget && !m_rearranging ? WindowOf(widget) : nullptr;
    const Pane* pane = window ? PaneOf(*window) : nullptr;
    // A view's dialogs and pop-ups count as its children, but working in them changes nothing.
    if (!pane || !IsShown(*pane) || !WidgetOf(pane->view.get())->isAncestorOf(widget))
        return;
    // A notice that is not given the keyboard is read, not worked in: a click on it leaves the view that has the keys
    // active, and a transient one such as the keyboard wizard open.
    if (takeFocus && !TakesKeyboard(*pane))
        return;
    const DispatchScope scope;
    CVQView* view = WorkView(*pane, *window);
    MakeActive(view);
    if (takeFocus && !view->HasFocus())
        view->SetFocus();
}

void Workspace::GiveKeysBack(const Pane& pane)
{
    // Qt takes the keyboard from a view whose dock moves into the main window or out of it, and gives it to no widget,
    // nor do the windows keep their record: the view that had it has it again, where it had it.
    QWidget* keys = m_lastKeys;
    const CVQView* view = pane.LiveView();
    if (!keys || QApplication::focusWidget() || !view || !WidgetOf(view)->isAncestorOf(keys) || !keys->isVisible())
        return;
    if (CWnd* window = WindowOf(keys); window && !window->HasFocus())
        window->SetFocus();
    if (QApplication::focusWidget() != keys)
        keys->setFocus();
}

void Workspace::MakeActive(CVQView* view)
{
    CVQView* previous = m_active;
    if (view == previous)
        return;
    m_active = view;
    if (view) {
        std::erase_if(m_history, [&](HWND old) { return old == view->GetSafeHwnd() || !IsWindow(old); });
        m_history.insert(m_history.begin(), view->GetSafeHwnd());
        if (CVQSuperFrameWnd* frame = view->GetParentFrame(); frame && frame->m_current != view->GetVQWndID()) {
            frame->m_current = view->GetVQWndID();
            // The lines around the current view move with it.
            if (frame->m_splitLines.flags & CVQSuperFrameWnd::SplitLines::CustomActiveBorder)
                frame->Invalidate();
        }
    }
    if (previous)
        previous->OnActivateVQView(false);
    if (view && m_active == view)
        view->OnActivateVQView(true);
}

void Workspace::FallBack()
{
    if (m_rearranging)
        return;
    const auto isSeen = [this](const CVQView* view) {
        const Pane* pane = PaneOf(*view);
        return pane && IsShown(*pane) && (pane->info.place != DockPlace::Tab || pane == CurrentTab());
    };
    if (m_active && isSeen(m_active))
        return;
    const auto history = History();
    const auto latest = std::ranges::find_if(history, isSeen);
    if (latest != history.end())
        Activate(**latest);
    else
        MakeActive(nullptr);
}

std::vector<CVQView*> Workspace::History() const
{
    std::vector<CVQView*> views;
    for (const HWND handle : m_history) {
        if (CWnd* view = CWnd::FromHandle(handle))
            views.push_back(static_cast<CVQView*>(view));
    }
    return views;
}

void Workspace::SetTitle(const CVQView& view, std::string_view title)
{
    Pane* pane = PaneOf(view);
    if (!pane || pane->view.get() != &view)
        return;
    // A dock view keeps the name it was offered under, which menus and the home page list; the caption that it shows
    // may change with its content.
    if (pane->document)
        pane->info.title = title;
    m_tabs->setTabText(TabIndex(*pane), TabText(title));
    if (pane->dock)
        pane->dock->setWindowTitle(ToQString(title));
}

void Workspace::DestroyView(Pane& pane)
{
    if (!pane.view)
        return;
    const DispatchScope scope;
    if (m_active && PaneOf(*m_active) == &pane)
        MakeActive(nullptr);
    {
        const QScopedValueRollback quiet(m_rearranging, true);
        pane.view->DestroyWindow();
        pane.view.reset();
        if (pane.dock)
            pane.dock->hide();
    }
    m_tabs->removeTab(TabIndex(pane));
    FallBack();
}

void Workspace::LaterOnPane(int id, std::function<void(Workspace&, Pane&)> step)
{
    PostToUiThread([id, step = std::move(step)] {
        if (Pane* pane = instance ? instance->Find(id) : nullptr)
            step(*instance, *pane);
    });
}

void Workspace::CloseLater(int id)
{
    // Not inside the handler of the button or the window that asks: closing destroys them.
    PostToUiThread([id] {
        Pane* closed = instance ? instance->Find(id) : nullptr;
        if (!closed)
            return;
        instance->Close(*closed);
        // A document that could not be saved stays open, and its window comes back.
        if ((closed = instance->Find(id)) && closed->document && closed->dock)
            instance->Show(*closed, true);
    });
}

void Workspace::Close(Pane& pane)
{
    if (pane.document)
        pane.document->CloseVQDocument();
    else
        DestroyView(pane);
}

void Workspace::DestroyViews(bool all)
{
    const QScopedValueRollback quiet(m_rearranging, true);
    for (Pane& pane : panes | std::views::reverse) {
        if (all || !pane.outlivesUser)
            DestroyView(pane);
    }
}

QDockWidget* Workspace::FloatingDockOfActive()
{
    const Pane* pane = m_active ? PaneOf(*m_active) : nullptr;
    QDockWidget* dock = pane ? pane->dock : nullptr;
    return dock && dock->isFloating() && dock->isVisible() ? dock : nullptr;
}

void Workspace::FloatInFrontOf(Pane& pane, QDockWidget& opener)
{
    pane.info.place = DockPlace::Floating;
    pane.info.size = {opener.widget()->width(), opener.widget()->height()};
    pane.owner = &opener;
    MakeDock(pane);
    Hold(*pane.dock->widget(), *WidgetOf(pane.LiveView()));
}

void Workspace::AddDocumentView(CVQDocument& document, CRuntimeClass<CVQView> viewClass)
{
    // The tabs lie beneath the floating views: a document opened from one, as an entry from the floating diary, gets
    // a window of its own that the floating view owns, as large as that view and in front of it.
    QDockWidget* opener = FloatingDockOfActive();
    DockViewInfo info{m_nextDocumentViewId++, document.GetFileName(), viewClass, DockPlace::Tab};
    if (opener) {
        info.place = DockPlace::Floating;
        info.size = {opener->widget()->width(), opener->widget()->height()};
    }
    Pane& pane = panes.emplace_back(Pane{.info = info, .offered = CurrentResourceCallback()});
    pane.document = &document;
    pane.owner = opener;
    Show(pane, true);
}

void Workspace::RemoveDocumentView(const CVQDocument& document)
{
    const auto pane = std::ranges::find(panes, &document, &Pane::document);
    if (pane == panes.end())
        return;
    DestroyView(*pane);
    if (QDockWidget* dock = std::exchange(pane->dock, nullptr)) {
        // Its handlers know the pane, which goes now.
        disconnect(dock, nullptr, this, nullptr);
        disconnect(dock->toggleViewAction(), nullptr, this, nullptr);
        m_window.removeDockWidget(dock);
        dock->deleteLater();
    }
    panes.erase(pane);
}

CVQView* Workspace::ViewOf(const CVQDocument& document)
{
    const auto pane = std::ranges::find(panes, &document, &Pane::document);
    return pane == panes.end() ? nullptr : pane->LiveView();
}

CVQView* Workspace::LastViewOf(const std::vector<CVQDocument*>& documents)
{
    for (CVQView* view : History()) {
        if (std::ranges::find(documents, view->GetVQDocument()) != documents.end())
            return view;
    }
    for (const CVQDocument* document : documents) {
        if (const CVQView* view = ViewOf(*document))
            return WorkView(*PaneOf(*view), *view);
    }
    return nullptr;
}

bool Workspace::SendToDocumentView(UINT command, LPARAM argument)
{
    const auto history = History();
    const auto view = std::ranges::find_if(history, &CVQView::GetVQDocument);
    if (view == history.end())
        return false;
    Activate(**view);
    const CVQWnd* main = (*view)->GetMainVQWnd();
    return (main ? main : *view)->SendCommand(command, argument);
}

Workspace::Arrangement Workspace::GetArrangement()
{
    const QByteArray docks = m_window.saveState();
    Arrangement arrangement{{docks.begin(), docks.end()}, {}, {}, m_tabs->currentIndex()};
    for (const Pane& pane : panes) {
        const bool shown =
            IsShown(pane) || std::ranges::find(m_shownAfterFirstScreen, pane.info.id) != m_shownAfterFirstScreen.end();
        if (!pane.document && pane.info.listed && !pane.info.transient && shown)
            arrangement.shownViews.push_back(pane.info.id);
    }
    std::ranges::transform(Tabs(), std::back_inserter(arrangement.tabs),
                           [](const Pane* pane) { return TabKey(*pane); });
    return arrangement;
}

void Workspace::RestoreDocks(const Arrangement& arrangement)
{
    const QScopedValueRollback quiet(m_rearranging, true);
    m_window.restoreState(QByteArray(arrangement.docks.data(), std::ssize(arrangement.docks)));
    // Only their places: the plug-ins are not ready for their views yet.
    for (const Pane& pane : panes) {
        if (pane.dock) {
            LeaveToWindowManager(*pane.dock);
            pane.dock->setVisible(IsShown(pane) && !WaitsToBeShown(pane));
        }
    }
}

void Workspace::RestoreViews(const Arrangement& arrangement)
{
    for (const int id : arrangement.shownViews) {
        Pane* pane = Find(id);
        if (!pane)
            continue;
        // A floating view that the user docked among the tabs, the only kind with a tab, comes back as one.
        if (pane->info.place == DockPlace::Floating &&
            std::ranges::find(arrangement.tabs, TabKey(*pane)) != arrangement.tabs.end()) {
            pane->info.place = DockPlace::Tab;
            pane->dockedAmongTabs = true;
        }
        // A view that floats is a window of its own, whose dock is shown after the main window's first frame anyway:
        // it is made then too. Its dock is made now, as only the dock's restored place tells whether it floats.
        if (pane->info.place != DockPlace::Tab && !pane->info.transient && !pane->LiveView()) {
            MakeDock(*pane);
            if (pane->dock->isFloating()) {
                m_shownAfterFirstScreen.push_back(id);
                AfterFirstScreen([id] {
                    if (!instance || !std::erase(instance->m_shownAfterFirstScreen, id))
                        return;
                    if (Pane* floating = instance->Find(id))
                        instance->Show(*floating, true);
                });
                continue;
            }
        }
        Show(*pane, true);
    }
    if (Pane* home = Find(kStudioViewId))
        Show(*home, true);
    // The tabs ahead that the arrangement does not name keep their places: the home page, after a run of a build
    // that has none, stays first rather than going behind the tabs of that run.
    int placed = 0;
    for (const Pane* pane : Tabs()) {
        if (std::ranges::find(arrangement.tabs, TabKey(*pane)) != arrangement.tabs.end())
            break;
        ++placed;
    }
    for (int saved = 0; saved < std::ssize(arrangement.tabs); ++saved) {
        const auto tabs = Tabs();
        const auto tab =
            std::ranges::find_if(tabs, [&](const Pane* pane) { return TabKey(*pane) == arrangement.tabs[saved]; });
        if (tab == tabs.end())
            continue;
        m_tabs->moveTab(static_cast<int>(tab - tabs.begin()), placed);
        if (saved == arrangement.currentTab)
            m_tabs->setCurrentIndex(placed);
        ++placed;
    }
    // A hidden tab bar that is given a current tab lays its tabs out without asking its layout for their height: the
    // row would be shown with none.
    m_tabs->updateGeometry();
    OnTabChanged();
}

}  // namespace tt::platform

namespace tt {

CRect GetScreenCornerArea()
{
    const platform::Workspace* workspace = platform::Workspace::Get();
    const QRect area = workspace ? workspace->CornerArea() : QRect();
    return area.isEmpty() ? CRect{} : platform::FromQRect(area);
}

}  // namespace tt
