/*
 * Keeps the main window's tool bars, bands and status windows, and moves bands between the window,
 * the desktop and a screen's top edge. Where a band should be is data in `places`; `Arrange` turns
 * that into widgets and ends in `Show`, which applies the visibility. So a change of dock writes
 * the place first and calls `Arrange` after. The free functions below reach the frame through
 * `instance` and fall back to null, false or doing nothing while there is none.
 */
#include "platform/framework/FrameBars.h"

#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Menu.h"
#include "platform/framework/DesktopBand.h"
#include "platform/framework/FrameLook.h"
#include "platform/framework/LiveWindows.h"
#include "platform/framework/Workspace.h"
#include "platform/ui/QtBridge.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace tt {
namespace {

using platform::BandPlace;
using platform::FrameBars;

constexpr int kStatusWindowHeight = 18;
/// How near the top of a screen a band must be dropped to dock there.
constexpr int kEdgeReach = 16;
/// Where a band first floats, from the main window's corner.
constexpr QPoint kFirstFloat(48, 96);

// Not owned. It is set at the end of the constructor and cleared in the destructor, so functions
// that use it must test it or find a bar first.
FrameBars* instance = nullptr;

/// A tool bar is shown and hidden as a window of its own, and its place in the frame follows it.
class HolderFollowsBar : public QObject {
public:
    // The holder is the filter's parent, so the reference cannot outlive the bar it names.
    explicit HolderFollowsBar(QToolBar& holder) : QObject(&holder), m_holder(holder) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // The ToParent events tell of the bar's own state even while its parent is hidden. A plain
        // Show event would not reach a bar inside a hidden holder, and the holder would then stay
        // hidden.
        if (event->type() == QEvent::ShowToParent)
            m_holder.setVisible(true);
        else if (event->type() == QEvent::HideToParent)
            m_holder.setVisible(false);
        // The event is only watched: false lets it go on to the bar.
        return false;
    }

private:
    QToolBar& m_holder;
};

/// Calls back once the main window is on the screen: the show event comes before the window is mapped.
class WhenShown : public QObject {
public:
    WhenShown(QWidget& window, std::function<void()> shown) : QObject(&window), m_shown(std::move(shown))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            PostToUiThread([self = QPointer(this)] {
                // The window owns this filter, so the pointer is null if the window was destroyed
                // before the posted call ran.
                if (self)
                    self->m_shown();
            });
        return false;
    }

private:
    std::function<void()> m_shown;
};

// The result points into a map node: it stays good while other bars come and go, until this id is
// removed.
FrameBars::Bar* FindBar(int id)
{
    return instance && instance->bars.contains(id) ? &instance->bars.at(id) : nullptr;
}

// Only `Add` with a band height sets `body`, so a tool bar's id gives null here and the docking
// functions leave it alone.
FrameBars::Bar* FindBand(int id)
{
    FrameBars::Bar* bar = FindBar(id);
    return bar && bar->body ? bar : nullptr;
}

// Shrinks the width to the room and then shifts the rectangle inside. In a room 1920 wide from 0,
// a band 960 wide at left 1500 moves to 960, because `right()` is 1919 and 1919 + 1 - 960 is 960.
// The height is kept; the `std::max` keeps the clamp's bounds in order when the band is taller
// than the room, which then puts it at the room's top.
QRect Fitted(QRect rect, const QRect& room)
{
    rect.setWidth(std::min(rect.width(), room.width()));
    rect.moveTo(std::clamp(rect.left(), room.left(), room.right() + 1 - rect.width()),
                std::clamp(rect.top(), room.top(), std::max(room.top(), room.bottom() + 1 - rect.height())));
    return rect;
}

}  // namespace

bool platform::DocumentCommandRelay::OnCommand(UINT id, LPARAM argument)
{
    return Workspace::Get() && Workspace::Get()->SendToDocumentView(id, argument);
}

FrameBars::FrameBars(CWnd& owner, QMainWindow& window) : frame(owner), mainWindow(window)
{
    // Tool bars are given this window's handle as their command target, so it must exist before
    // one is loaded.
    relay.CreateMessageWindow();
    // A band outside the window is its tool window, which the desktop keeps above it only when it comes after it.
    new WhenShown(window, [this] {
        // `Show` holds back desktop windows while the main window is hidden, so the remembered
        // state of each bar is applied again here.
        for (auto& [id, bar] : bars)
            Show(bar, bar.shown);
    });
    instance = this;
}

FrameBars::~FrameBars()
{
    // This runs before the members are destroyed, so calls that come while the bars' windows go
    // away find no frame.
    instance = nullptr;
}

// Takes over the window; a null one adds nothing. The id must not be in `bars` yet, which both
// loaders check. A band goes to the bottom area with a grip and a fixed height, a tool bar to the
// top area without them.
void FrameBars::Add(int id, std::string_view title, OwnedWnd<CWnd> window, std::optional<int> bandHeight)
{
    if (!window)
        return;
    auto* holder = new QToolBar(ToQString(title));
    holder->setObjectName(QString("bar%1").arg(id));
    holder->setMovable(false);
    holder->layout()->setContentsMargins({});
    // Into the main window before its look and its window: a bar that has its style sheet as it moves in has its look
    // worked out again, with that of all it holds.
    holder->hide();
    const Qt::ToolBarArea area = bandHeight ? Qt::BottomToolBarArea : Qt::TopToolBarArea;
    // Bands lie in the order that the user's document lists them, whichever module makes its band first.
    if (QToolBar* next = bandHeight ? BandAfter(id) : nullptr) {
        // The holder goes in front of `next`, and a break in front of `next` then pushes that band
        // to the following line, so the two do not share one.
        mainWindow.insertToolBar(next, holder);
        mainWindow.insertToolBarBreak(next);
    } else {
        mainWindow.addToolBarBreak(area);
        mainWindow.addToolBar(area, holder);
    }
    DressBar(*holder);
    QWidget* widget = WidgetOf(window.get());
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Bar bar{.title = std::string(title), .holder = holder, .window = std::move(window)};
    if (bandHeight) {
        widget->setFixedHeight(*bandHeight);
        // The nesting is holder, slot, body, then grip and window side by side. The body is what
        // moves to the desktop, while the slot stays in the tool bar to take it back.
        bar.body = new QWidget;
        auto* row = new QHBoxLayout(bar.body);
        row->setContentsMargins({});
        row->setSpacing(0);
        row->addWidget(new BandGrip(
            [this, id](QPoint pointer, QPoint offset, bool dropped) { Drag(id, pointer, offset, dropped); }));
        row->addWidget(widget, 1);
        bar.slot = new QWidget;
        bar.slot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        (new QHBoxLayout(bar.slot))->setContentsMargins({});
        bar.slot->layout()->addWidget(bar.body);
        // A tool bar governs an added widget's visibility through the action that `addWidget`
        // returns, so the action is shown and not the widget.
        holder->addWidget(bar.slot)->setVisible(true);
    } else {
        holder->addWidget(widget)->setVisible(true);
    }
    // A band is shown at once; a tool bar waits until it is asked for.
    bar.window->ShowWindow(bandHeight.has_value());
    // Only a tool bar's holder follows its window. A band's holder is set by `Show`, since it must
    // stay hidden while the band is on the desktop, even though the band's window is shown.
    if (!bandHeight)
        widget->installEventFilter(new HolderFollowsBar(*holder));
    holder->setVisible(bandHeight.has_value());
    bar.shown = bandHeight.has_value();
    // Stored before `Arrange`, which looks the bar up by its id. The local `bar` is empty from
    // here on.
    bars[id] = std::move(bar);
    if (bandHeight)
        Arrange(id);
}

// Takes an entry's index in `places` as its order and picks the nearest band behind this one. With
// places 7, 3, 9 and bands 3 and 9 present, adding 7 compares index 0 with 1 and 2 and returns the
// holder of 3.
QToolBar* FrameBars::BandAfter(int id)
{
    // Gives an index and not a reference, because `PlaceOf` may append and so move the vector's
    // contents. Appending leaves earlier indexes as they were, and an id that was not listed comes
    // last.
    const auto placeOf = [this](int band) {
        const BandPlace& place = PlaceOf(band);
        return &place - places.data();
    };
    const std::ptrdiff_t own = placeOf(id);
    QToolBar* next = nullptr;
    std::ptrdiff_t nextPlace = 0;
    for (const auto& [other, bar] : bars) {
        // Tool bars have no slot; they lie in the other area and cannot be a neighbour.
        if (!bar.slot)
            continue;
        const std::ptrdiff_t place = placeOf(other);
        if (place > own && (!next || place < nextPlace)) {
            next = bar.holder;
            nextPlace = place;
        }
    }
    return next;
}

// The reference is into a vector: a later call that appends a place for another id can invalidate
// it. A new place starts in the frame.
platform::BandPlace& FrameBars::PlaceOf(int id)
{
    const auto found = std::ranges::find(places, id, &BandPlace::id);
    return found != places.end() ? *found : places.emplace_back(BandPlace{.id = id});
}

// The id must belong to a band in `bars`. Safe to call again for the same place: the body is moved
// to its new parent before the old desktop window is deleted.
void FrameBars::Arrange(int id)
{
    Bar& bar = bars.at(id);
    const BandPlace& place = PlaceOf(id);
    if (place.dock == BandDock::Frame) {
        // The body leaves the desktop window first; as its child it would be deleted along with it
        // in the next line.
        bar.slot->layout()->addWidget(bar.body);
        bar.desktop.reset();
        Show(bar, bar.shown);
        return;
    }
    const bool floating = place.dock == BandDock::Floating;
    // No screen holds the point when, for instance, a monitor has been unplugged since the place
    // was saved. The main window's screen is used then.
    const QScreen* screen = QGuiApplication::screenAt({place.left, place.top});
    const QRect room = (screen ? screen : mainWindow.screen())->availableGeometry();
    const int height = bar.body->sizeHint().height();
    // A screen band that is made again keeps its place: the room now leaves out what it reserved for itself.
    QRect rect = bar.desktop && bar.desktop->property("screenBand").toBool() && !floating
                     ? bar.desktop->geometry()
                     : QRect(room.left(), room.top(), room.width(), height);
    if (floating)
        rect = Fitted({place.left, place.top, place.width > 0 ? place.width : room.width() / 2, height}, room);

    // Made anew for each change: a desktop reads the kind of a window, and whether it stays on top, as it is shown.
    const Qt::WindowFlags onTop = place.topMost ? Qt::WindowStaysOnTopHint : Qt::WindowFlags();
    auto desktop = std::make_unique<QWidget>(&mainWindow, Qt::Tool | Qt::FramelessWindowHint | onTop);
    desktop->setObjectName(bar.holder->objectName());
    desktop->setWindowTitle(bar.holder->windowTitle());
    desktop->setAttribute(Qt::WA_ShowWithoutActivating);
    // `Show` and the next `Arrange` read this to tell a band on a screen's edge from a floating
    // one, as the place may have changed by then.
    desktop->setProperty("screenBand", !floating);
    DressBar(*desktop);
    (new QHBoxLayout(desktop.get()))->setContentsMargins({});
    desktop->layout()->addWidget(bar.body);
    desktop->setFixedHeight(height);
    desktop->setGeometry(rect);
    if (!floating) {
        // `winId` forces the native window into being, so that it can be marked before it is first
        // shown.
        desktop->winId();
        MarkAsDesktopBand(*desktop);
    }
    // The old desktop window is deleted here, already without the body.
    bar.desktop = std::move(desktop);
    Show(bar, bar.shown);
}

// Remembers the wish even when nothing can appear yet. The holder is empty while its band is on
// the desktop, so it is hidden then.
void FrameBars::Show(Bar& bar, bool show)
{
    bar.shown = show;
    bar.window->ShowWindow(show);
    bar.holder->setVisible(show && !bar.desktop);
    if (!bar.desktop)
        return;
    // Shown after the main window, whose tool window it is.
    bar.desktop->setVisible(show && mainWindow.isVisible());
    if (bar.desktop->isVisible() && bar.desktop->property("screenBand").toBool())
        ReserveTopEdge(*bar.desktop);
}

// `offset` is the way from the band's corner to the pointer: a pointer at (500, 300) with offset
// (4, 10) puts the corner at (496, 290). A floating band follows each move; one in the frame or on
// an edge stays until the drop. A drag does not return a band to the frame, which `DockOnScreen`
// can.
void FrameBars::Drag(int id, QPoint pointer, QPoint offset, bool dropped)
{
    Bar& bar = bars.at(id);
    BandPlace& place = PlaceOf(id);
    const QPoint corner = pointer - offset;
    if (place.dock == BandDock::Floating) {
        bar.desktop->move(corner);
        place.left = corner.x();
        place.top = corner.y();
    }
    if (!dropped)
        return;
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    const QRect room = (screen ? screen : mainWindow.screen())->availableGeometry();
    const BandDock was = place.dock;
    // With the available area starting at 0, a drop at 0 to 15 docks and one at 16 does not. The
    // pointer is stored instead of the corner, so that `Arrange` finds the screen under the
    // pointer even if the corner lies on another.
    if (pointer.y() < room.top() + kEdgeReach) {
        place.dock = BandDock::Screen;
        place.left = pointer.x();
        place.top = pointer.y();
    } else if (was == BandDock::Frame && mainWindow.frameGeometry().contains(pointer)) {
        return;
    } else {
        place.dock = BandDock::Floating;
        place.left = corner.x();
        place.top = corner.y();
        if (place.width <= 0)
            place.width = room.width() / 2;
    }
    // A floating band that stays floating was already moved above, so only a new kind of dock
    // needs a new window.
    if (place.dock != was)
        Arrange(id);
}

// The window stays owned by `m_statusWindows`; the caller gets a plain pointer, or null when the
// window could not be made.
CVQWnd* FrameBars::AddToStatusLine(CRuntimeClass<CVQWnd> windowClass, int width)
{
    auto window = CreateChild(windowClass, frame);
    if (!window)
        return nullptr;
    WidgetOf(window.get())->setFixedSize(width, kStatusWindowHeight);
    mainWindow.statusBar()->addPermanentWidget(WidgetOf(window.get()));
    window->Show();
    return m_statusWindows.emplace_back(std::move(window)).get();
}

// The entry leaves the map first, so the id is already unknown while its window is being
// destroyed. An unknown id does nothing.
void FrameBars::Remove(int id)
{
    auto removed = bars.extract(id);
    if (!removed)
        return;
    removed.mapped().window.reset();
    removed.mapped().desktop.reset();
    mainWindow.removeToolBarBreak(removed.mapped().holder);
    mainWindow.removeToolBar(removed.mapped().holder);
    // `removeToolBar` only takes the holder out of the layout. Its deletion, with a slot it may
    // hold, waits for the event loop.
    removed.mapped().holder->deleteLater();
}

void FrameBars::List(CMenu& menu) const
{
    for (const auto& [id, bar] : bars)
        menu.Add(bar.title, [id = id] { ShowFrameBar(id, !IsFrameBarShown(id)); }).Check(IsFrameBarShown(id));
}

// An id in use gives the bar it already has and ignores the new title, or null when that bar's
// window is of another class.
CVQToolBar* LoadToolBarToFrame(int id, std::string_view title)
{
    if (const FrameBars::Bar* taken = FindBar(id))
        return dynamic_cast<CVQToolBar*>(taken->window.get());
    if (!instance)
        return nullptr;
    auto window = CreateCVQWndObject(RuntimeClassOf<CVQToolBar>(), instance->frame, id);
    auto* bar = static_cast<CVQToolBar*>(window.get());
    bar->SetCommandTarget(instance->relay.GetSafeHwnd());
    instance->Add(id, title, std::move(window), std::nullopt);
    return bar;
}

// Unlike the tool bar loader, this gives null for an id in use. It also gives null when the window
// cannot be made, as `Add` then does nothing.
CVQWnd* LoadToolReBarToFrame(int id, std::string_view title, CRuntimeClass<CVQWnd> windowClass, int height)
{
    if (!instance || FindBar(id))
        return nullptr;
    auto window = platform::CreateChild(windowClass, instance->frame, id);
    CVQWnd* band = window.get();
    instance->Add(id, title, std::move(window), height);
    return band;
}

// Gives the first free id from `first` upwards. Nothing is reserved: a second call before a bar is
// loaded gives the same id.
int CreateFrameToolBarID(int first)
{
    while (FindBar(first))
        ++first;
    return first;
}

void ShowFrameBar(int id, bool show)
{
    if (FrameBars::Bar* bar = FindBar(id))
        instance->Show(*bar, show);
}

bool IsFrameBarShown(int id)
{
    return FindBar(id) && FindBar(id)->shown;
}

void DockOnScreen(int id, BandDock dock)
{
    if (!FindBand(id) || dock == GetFrameBarDock(id))
        return;
    BandPlace& place = instance->PlaceOf(id);
    // A band that leaves the frame starts near the main window's corner: with the window at (100,
    // 50) it gets (148, 146). For a screen dock the same point chooses the screen.
    if (place.dock == BandDock::Frame) {
        const QPoint corner = instance->mainWindow.geometry().topLeft() + kFirstFloat;
        place.left = corner.x();
        place.top = corner.y();
    }
    place.dock = dock;
    instance->Arrange(id);
}

BandDock GetFrameBarDock(int id)
{
    return FindBand(id) ? instance->PlaceOf(id).dock : BandDock::Frame;
}

void SetFrameBarTopMost(int id, bool topMost)
{
    if (!FindBand(id) || topMost == IsFrameBarTopMost(id))
        return;
    // Kept for a band in the frame too, and used when it next leaves. On the desktop the window
    // must be made anew to take the flag.
    instance->PlaceOf(id).topMost = topMost;
    if (GetFrameBarDock(id) != BandDock::Frame)
        instance->Arrange(id);
}

bool IsFrameBarTopMost(int id)
{
    return FindBand(id) && instance->PlaceOf(id).topMost != 0;
}

void DestroyFrameBar(int id)
{
    if (instance)
        instance->Remove(id);
}

CVQWnd* AddTeleMonitorWnd(CRuntimeClass<CVQWnd> windowClass, int width)
{
    return instance ? instance->AddToStatusLine(windowClass, width) : nullptr;
}

void SetSystemMessage(std::string_view text)
{
    if (instance)
        instance->mainWindow.statusBar()->showMessage(platform::ToQString(text));
}

}  // namespace tt
