// How a window's pixels are painted and reach the screen.

#include "platform/ui/window/Canvas.h"

#include "frameworkapi/ui/NextPaint.h"
#include "frameworkapi/ui/PaintAround.h"
#include "frameworkapi/ui/PaintingHeld.h"
#include "platform/ui/draw/ImageReserve.h"
#include "platform/ui/draw/Surface.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPointer>
#include <QTabBar>

#include <algorithm>
#include <set>

namespace tt::platform {
namespace {

/// In order of creation, so that a parent paints before its children.
std::set<HWND> invalidWindows;
bool paintingScheduled = false;
/// How many `PaintingHeld` live, and whether the windows are painting what they held back meanwhile.
int paintingHolds = 0;
bool paintingInvalid = false;

/// The most parts that a window painting around its children paints one by one.
constexpr std::size_t kMostParts = 12;

/// The panes that the start's first screen is for, while the other windows wait for its first paint.
std::vector<HWND> panesFirst;

/// Lets the other windows paint once a window has first painted, and Qt's text bars once that paint is on the screen,
/// or both at the user's first key or click where that comes first.
class FirstScreenHold : public QObject {
public:
    using QObject::QObject;

    static void End()
    {
        panesFirst.clear();
        if (hold) {
            QCoreApplication::instance()->removeEventFilter(hold);
            hold->ReleaseBars(&QWidget::repaint);
            hold->deleteLater();
        }
        SchedulePainting();
    }

    static inline QPointer<FirstScreenHold> hold;

private:
    static constexpr auto kFirstPaintOver = QEvent::Type(QEvent::User + 2);

    /// Qt's menu and tab bars, whose text Qt shapes and draws glyph by glyph the first time: they paint just after the
    /// program's first paint, so that the pane waited for is on the screen first.
    static bool IsTextBar(const QObject* target)
    {
        return qobject_cast<const QMenuBar*>(target) || qobject_cast<const QTabBar*>(target);
    }

    /// Paints the bars held back, at once before a key or click is handled, else on a later turn.
    void ReleaseBars(void (QWidget::*paint)())
    {
        for (const QPointer<QWidget>& bar : std::exchange(m_barsHeld, {}))
            if (bar)
                (bar->*paint)();
    }

    bool eventFilter(QObject* target, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            if (!m_firstPaint) {
                // Posted from inside the first paint, it comes once that paint has gone to the screen.
                m_firstPaint = true;
                QCoreApplication::postEvent(this, new QEvent(kFirstPaintOver), Qt::HighEventPriority);
                panesFirst.clear();
                SchedulePainting();
            } else if (IsTextBar(target)) {
                m_barsHeld.emplace_back(static_cast<QWidget*>(target));
                return true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu: End(); break;
        default: break;
        }
        return false;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != kFirstPaintOver)
            return QObject::event(event);
        QCoreApplication::instance()->removeEventFilter(this);
        ReleaseBars(&QWidget::update);
        deleteLater();
        return true;
    }

    bool m_firstPaint = false;
    std::vector<QPointer<QWidget>> m_barsHeld;
};

/// Whether a window waits for the first paint: a pane that the first screen is for is shown, and the window neither is
/// one nor lies in one or around one.
bool WaitsForTheFirstPaint(const CWnd& window)
{
    bool held = false;
    for (const HWND handle : panesFirst) {
        const CWnd* pane = CWnd::FromHandle(handle);
        if (!pane || !pane->IsWindowVisible())
            continue;
        if (pane == &window || pane->IsChild(&window) || window.IsChild(pane))
            return false;
        held = true;
    }
    return held;
}

void PaintInvalidWindows()
{
    paintingScheduled = false;
    const bool wasPainting = std::exchange(paintingInvalid, true);
    for (const HWND handle : std::set(invalidWindows)) {
        if (CWnd* window = CWnd::FromHandle(handle)) {
            if (!WaitsForTheFirstPaint(*window))
                window->UpdateWindow();
        } else {
            invalidWindows.erase(handle);
        }
    }
    paintingInvalid = wasPainting;
}

void ShowChangedPixels(HWND handle)
{
    const Window* window = FindWindow(handle);
    if (!window)
        return;
    // One pixel more, for rounding at fractional scales.
    if (const CRect dirty = window->surface->TakeDirty(); !dirty.IsRectEmpty())
        window->widget->update(ToQRect(dirty.Inflated(1, 1)));
}

/// The parts of a window that paints around its children that it paints: the part that they leave uncovered, where
/// that is less than half of it, as a view whose windows fill it but for the lines between them; where the parts'
/// bounds are not less, as the frame lines around the panes of a panel, each part apart while they are few.
std::vector<CRect> PartsAroundChildren(const Window& window)
{
    const std::vector<CRect> parts = UncoveredParts(window);
    CRect bounds;
    std::int64_t uncovered = 0;
    const auto area = [](const CRect& rect) { return static_cast<std::int64_t>(rect.Width()) * rect.Height(); };
    for (const CRect& part : parts) {
        bounds = bounds.United(part);
        uncovered += area(part);
    }
    const CRect whole = CRect::At({}, window.rect.Size());
    if (2 * area(bounds) < area(whole))
        return {bounds};
    if (2 * uncovered < area(whole) && parts.size() <= kMostParts)
        return parts;
    return {whole};
}

/// A window that keeps its pixels and paints around its children keeps only those of the parts that it paints, which
/// would otherwise be an image of its whole size that nobody sees.
void FrameUncovered(Window& window)
{
    Surface& surface = *window.surface;
    const std::vector<CRect> was = surface.Parts();
    surface.Confine(PartsAroundChildren(window));
    // What a part takes in anew was not kept.
    for (const CRect& part : surface.Parts()) {
        if (std::ranges::none_of(was, [&](const CRect& old) { return old.Contains(part); }))
            window.invalid = window.invalid.United(part);
    }
}

/// The parts of a window shown straight after its painting that it paints: what is invalid, of the parts that it
/// paints around its children where it does so.
std::vector<CRect> PaintedParts(const Window& window, const CRect& invalid)
{
    if (!window.paintsAroundChildren)
        return {invalid};
    const std::vector<CRect> around = PartsAroundChildren(window);
    // What lies under the children is not seen, and its texts are not read.
    window.surface->ForgetTextsOutside(around);
    std::vector<CRect> parts;
    for (const CRect& part : around) {
        if (const CRect painted = part.Intersected(invalid); !painted.IsRectEmpty())
            parts.push_back(painted);
    }
    return parts;
}

void PaintNow(Window& window, bool aroundChildren = true);

/// Takes from a region of a window what its visible child windows cover, whose pixels are theirs.
void LeaveOutChildWindows(const Window& window, QRegion& region)
{
    for (const HWND handle : window.children) {
        const Window* child = FindWindow(handle);
        // A child may lie in a widget of Qt's inside the window, as a list in a group box.
        if (child && child->surface && child->widget && !child->IsTopLevel() && child->widget->isVisible() &&
            window.widget->isAncestorOf(child->widget))
            region -= QRect(child->widget->mapTo(window.widget, QPoint()), child->widget->size());
    }
}

/// The windows whose pixels wait for Qt to put them on the screen, once the thread's turn is over.
std::set<HWND> windowsToShow;
bool showingScheduled = false;

/// What a window painted that waits for the screen, less what its child windows cover.
QRegion HeldPixels(const Window& window)
{
    QRegion held = window.painted;
    LeaveOutChildWindows(window, held);
    return held;
}

/// Has Qt put into the backing store at once what a window shown straight after its painting holds.
void ShowPixelsNow(Window& window)
{
    window.widget->repaint(HeldPixels(window));
    // Qt paints later a window that is not on the screen yet. Until then it holds its pixels whole, so that what is
    // drawn on it meanwhile finds them.
    const CRect whole = CRect::At({}, window.rect.Size());
    Surface& surface = *window.surface;
    if (surface.HasImage() && (surface.PartCount() > 1 || surface.Bounds() != whole) && window.object) {
        window.invalid = whole;
        PaintNow(window, false);
    }
}

void ShowWaitingPixels()
{
    showingScheduled = false;
    // Qt paints each top-level window once for all that waits in it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    for (const HWND handle : std::exchange(windowsToShow, {})) {
        Window* window = FindWindow(handle);
        if (window && ShowsPixelsOnly(*window) && window->surface->HasImage())
            ShowPixelsNow(*window);
    }
}

/// Has Qt put what a window shown straight after its painting has just painted into the backing store as the thread's
/// turn ends, with what other windows painted meanwhile.
void ShowPainted(Window& window)
{
    window.surface->TakeDirty();
    const QRegion held = HeldPixels(window);
    if (held.isEmpty()) {
        window.painted = {};
        window.surface->PaintOnly({});
        return;
    }
    window.surface->SetWaiting(true);
    window.widget->update(held);
    windowsToShow.insert(window.handle);
    if (!std::exchange(showingScheduled, true))
        PostToUiThread(ShowWaitingPixels);
}

/// Whether Qt's own widgets lie in a window: its controls, or widgets that are not windows at all.
bool HasControlsInside(const Window& window)
{
    return std::ranges::any_of(window.widget->children(), [](const QObject* child) {
        if (!child->isWidgetType() || !static_cast<const QWidget*>(child)->isVisible())
            return false;
        const Window* inside = FindWindow(static_cast<const QWidget*>(child));
        return !inside || inside->IsControl();
    });
}

/// Gives a window shown straight after its painting images for the parts of `invalid` that it paints, beside what
/// waits for the screen; false when it paints none.
bool MakePartsToShow(Window& window, const CRect& invalid, bool aroundChildren)
{
    Surface& surface = *window.surface;
    const std::vector<CRect> painted = aroundChildren ? PaintedParts(window, invalid) : std::vector{invalid};
    if (painted.empty())
        return false;
    if (!surface.HasImage()) {
        surface.PaintOnly(painted);
        return true;
    }
    const std::vector<CRect> held = surface.Parts();
    const auto isHeld = [&](const CRect& part) {
        return std::ranges::any_of(held, [&](const CRect& was) { return was.Contains(part); });
    };
    if (std::ranges::all_of(painted, isHeld))
        return true;
    // What waits is kept, in one image around it and what is painted now.
    CRect around;
    for (const CRect& part : held)
        around = around.United(part);
    for (const CRect& part : painted)
        around = around.United(part);
    surface.Confine(around);
    return true;
}

/// Paints what is invalid in a window, now; one shown straight after paints around its children if it does so and
/// `aroundChildren`.
void PaintNow(Window& window, bool aroundChildren)
{
    if (ShowsPixelsOnly(window) && HasControlsInside(window)) {
        // Qt paints its controls over the window's pixels, which it needs at each of their paints: it keeps them.
        window.keepsPixels = true;
        window.surface->PaintOnly({});
        window.invalid = CRect::At({}, window.rect.Size());
    }
    const bool showsOnly = ShowsPixelsOnly(window);
    if (window.paintsAroundChildren && !showsOnly)
        FrameUncovered(window);
    CRect invalid = std::exchange(window.invalid, {});
    const std::shared_ptr<Surface> surface = window.surface;
    if (showsOnly) {
        invalid = invalid.Intersected(CRect::At({}, window.rect.Size()));
        if (invalid.IsRectEmpty() || !MakePartsToShow(window, invalid, aroundChildren))
            return;
    }
    const std::vector<CRect> parts = surface->Parts();
    if (std::ranges::none_of(parts, [&](const CRect& part) { return part.Intersects(invalid); }))
        return;
    const DispatchScope scope;
    window.painting = true;
    surface->SetPainting(true);
    {
        const PainterHeld onePainter(*surface);
        // Each part that the window keeps is painted in turn; a painting may end the window.
        for (int part = 0; part < std::ssize(parts) && window.object; ++part) {
            if (!parts[part].Intersects(invalid))
                continue;
            surface->ChoosePart(part);
            CDC dc = CDC(*window.object).Clipped(invalid);
            window.object->OnPaint(dc);
        }
        surface->ChoosePart(0);
    }
    surface->SetPainting(false);
    window.painting = false;
    window.pixelsGivenBack = false;
    if (showsOnly && window.object && ShowsPixelsOnly(window)) {
        // What it drew on, which the screen is to show.
        surface->ForEachPart([&](const CRect& frame, const QImage& image) {
            if (!image.isNull())
                window.painted += ToQRect(frame.Intersected(invalid));
        });
        ShowPainted(window);
    }
    if (!window.invalid.IsRectEmpty())
        SchedulePainting();
}

}  // namespace

bool ShowsPixelsOnly(const Window& window)
{
    return window.surface && window.object && window.created && !window.destroying && !window.keepsPixels &&
           window.widget && window.widget->isVisible();
}

void KeepPixels(HWND handle)
{
    Window* window = FindWindow(handle);
    if (!window || window->painting || !ShowsPixelsOnly(*window))
        return;
    window->keepsPixels = true;
    Surface& surface = *window->surface;
    std::vector<std::pair<CRect, QImage>> waiting;
    surface.ForEachPart([&](const CRect& frame, const QImage& image) {
        if (!image.isNull())
            waiting.emplace_back(frame, image);
    });
    const QRegion painted = std::exchange(window->painted, {});
    surface.PaintOnly({});
    const CRect whole = CRect::At({}, window->rect.Size());
    // What the screen shows of it is what it drew last; painting it anew now could show a state half changed.
    QPainter painter(&surface.Pixels());
    painter.scale(surface.Scale(), surface.Scale());
    if (window->onScreen) {
        // Not what its child windows show there, which is theirs.
        QRegion own(ToQRect(whole));
        LeaveOutChildWindows(*window, own);
        static_cast<const Canvas&>(*window->widget).DrawFromStore(painter, own);
    } else {
        // Nothing of it has reached the screen: it starts black, as a new window does, and paints whole.
        window->object->Invalidate();
    }
    // With what it painted since, which goes to the screen with the rest.
    painter.setClipRegion(painted);
    for (const auto& [frame, image] : waiting)
        painter.drawImage(QRectF(ToQRect(frame).topLeft(), QSizeF(image.size()) / surface.Scale()), image);
    painter.end();
    if (!painted.isEmpty())
        surface.Touch(FromQRect(painted.boundingRect()));
}

void DrawAsPainting(CWnd& window, const std::function<void(CDC&)>& draw)
{
    Window* state = FindWindow(window.GetSafeHwnd());
    if (!state || state->painting || !ShowsPixelsOnly(*state)) {
        CDC dc(window);
        draw(dc);
        return;
    }
    Surface& surface = *state->surface;
    // One image of its whole size, blank but for what waits to be shown, of which it shows only what is drawn.
    if (!surface.HasImage())
        surface.PaintOnly({});
    else
        surface.Confine(CRect::At({}, state->rect.Size()));
    QRegion touched;
    state->painting = true;
    surface.SetPainting(true);
    surface.NoteTouches(&touched);
    {
        CDC dc(window);
        draw(dc);
    }
    surface.NoteTouches(nullptr);
    surface.SetPainting(false);
    state->painting = false;
    if (!state->object || !ShowsPixelsOnly(*state))
        return;
    state->painted += touched;
    ShowPainted(*state);
}

void RepaintInNewStore(QWidget& topLevel)
{
    for (const QWidget* widget : topLevel.findChildren<QWidget*>()) {
        Window* window = FindWindow(widget);
        if (window && widget->window() == &topLevel && ShowsPixelsOnly(*window)) {
            window->onScreen = false;
            window->object->Invalidate();
        }
    }
}

void GiveBackPixels(Window& window)
{
    // A painter may still be drawing on the image.
    if (window.surface && !window.painting && window.object &&
        (window.surface->HasImage() || window.onScreen || window.keepsPixels)) {
        window.surface->PaintOnly({});
        window.painted = {};
        window.keepsPixels = false;
        window.onScreen = false;
        window.pixelsGivenBack = true;
        // All of it is painted again before it is seen.
        window.invalid = CRect::At({}, window.rect.Size());
        invalidWindows.insert(window.handle);
    }
    for (const HWND handle : window.children) {
        Window* child = FindWindow(handle);
        if (child && child->widget && !child->IsTopLevel())
            GiveBackPixels(*child);
    }
}

void PaintShownAgain(Window& window)
{
    // Its record stays readable should the painting end it.
    const DispatchScope scope;
    if (window.pixelsGivenBack && window.object)
        window.object->UpdateWindow();
    if (!window.object)
        return;
    for (const HWND handle : std::vector(window.children)) {
        Window* child = FindWindow(handle);
        if (child && child->widget && !child->IsTopLevel() && child->style & WS_VISIBLE)
            PaintShownAgain(*child);
    }
}

void SchedulePainting()
{
    if (!invalidWindows.empty() && !std::exchange(paintingScheduled, true))
        PostToUiThread(PaintInvalidWindows);
}

Canvas::Canvas()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    // Else it would inherit whatever shape its parent last set.
    setCursor(Qt::ArrowCursor);
}

bool Canvas::event(QEvent* event)
{
    // The window draws its own look of being active, as of the focus: Qt paints nothing again for it, which for a
    // window shown straight after its painting would be a painting anew. Its widgets are told as Qt would.
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        for (QObject* child : children()) {
            auto* widget = child->isWidgetType() ? static_cast<QWidget*>(child) : nullptr;
            if (widget && widget->isVisible() && !widget->isWindow())
                QCoreApplication::sendEvent(widget, event);
        }
        return true;
    default: return QWidget::event(event);
    }
}

void Canvas::Serve(Window& window)
{
    window.surface = std::make_shared<Surface>(window.rect.Size(), Surface::ScreenScale(), false);
    window.surface->onDirty = [handle = window.handle] { PostToUiThread([handle] { ShowChangedPixels(handle); }); };
    window.surface->onFirstUse = [handle = window.handle] { KeepPixels(handle); };
    window.object->Invalidate();
    setFocusPolicy(window.style & WS_TABSTOP ? Qt::StrongFocus : Qt::NoFocus);
    if (window.style & WS_CAPTION && !(window.style & WS_THICKFRAME))
        setFixedSize(size());
}

void Canvas::focusInEvent(QFocusEvent*) {}

void Canvas::focusOutEvent(QFocusEvent*) {}

void Canvas::paintEvent(QPaintEvent* event)
{
    // Nothing of the window's own runs here: a loop that its painting ran would make Qt paint inside its painting.
    Window* window = FindWindow(this);
    if (!window || !window->object)
        return;
    Surface& surface = *window->surface;
    // What the window drew is read whole.
    surface.EndPainting();
    QPainter painter(this);
    const bool toStore = IsBackingStore(painter);
    QRegion region = event->region();
    const bool showsOnly = ShowsPixelsOnly(*window);
    // What its own windows show is theirs, whether Qt leaves it out of the region or not.
    if (toStore)
        LeaveOutChildWindows(*window, region);
    // What it holds beside what it painted lately is blank, while it keeps nothing.
    QRegion held = showsOnly ? window->painted : QRegion();
    if (!showsOnly) {
        surface.ForEachPart([&](const CRect& frame, const QImage& image) {
            if (!image.isNull())
                held += ToQRect(frame);
        });
    }
    const QRegion bare = region - held;
    if (showsOnly && window->onScreen) {
        // The backing store holds what the window painted there last.
        if (!toStore)
            DrawFromStore(painter, bare);
    } else if (!bare.isEmpty()) {
        // Pixels are made at the first drawing, and they start black, as does what lies outside the parts kept.
        painter.setClipRegion(bare);
        painter.fillRect(rect(), Qt::black);
        painter.setClipping(false);
    }
    // A rectangle of the region at a time: the region of a window around its children has holes, and under such a
    // clip Qt hands the copy of an image to its own threads in pieces and waits for each, which a busy machine may
    // leave waiting; under a clip of one rectangle the rows are copied straight.
    for (const QRect& shown : region& held) {
        painter.setClipRect(shown);
        surface.ForEachPart([&](const CRect& frame, const QImage& image) {
            const QRectF target(ToQRect(frame).topLeft(), QSizeF(image.size()) / surface.Scale());
            if (!image.isNull() && target.intersects(shown))
                painter.drawImage(target, image);
        });
    }
    painter.setClipping(false);
    if (window->style & WS_BORDER) {
        painter.setPen(ToQColor(COLOR_3DDKSHADOW));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // A painting that runs a loop may be under way.
    if (showsOnly && toStore && !window->painting) {
        // On the screen now, its pixels are the backing store's alone; what Qt did not ask for is not seen.
        window->onScreen = window->onScreen || !held.isEmpty();
        window->painted = {};
        surface.PaintOnly({});
    }
    if (surface.Scale() != devicePixelRatioF()) {
        // The window has moved to a screen with another pixel ratio.
        surface.Resize(surface.Size(), devicePixelRatioF());
        window->object->Invalidate();
    }
}

bool Canvas::IsBackingStore(const QPainter& painter) const
{
    QBackingStore* store = backingStore();
    return store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
}

void Canvas::DrawFromStore(QPainter& painter, const QRegion& region) const
{
    QBackingStore* store = backingStore();
    const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    const double scale = image ? image->devicePixelRatio() : 1;
    const QPoint place = mapTo(window(), QPoint());
    // A rectangle at a time, as in the paint.
    for (const QRect& shown : region) {
        if (!image) {
            painter.fillRect(shown, Qt::black);
            continue;
        }
        const QRectF source(QPointF(shown.topLeft() + place) * scale, QSizeF(shown.size()) * scale);
        painter.setClipRect(shown);
        painter.drawImage(QRectF(shown), *image, source);
    }
    painter.setClipping(false);
}

}  // namespace tt::platform

namespace tt {

using namespace platform;

void CWnd::Invalidate()
{
    InvalidateRect(GetClientRect());
}

void CWnd::InvalidateRect(const CRect& rect)
{
    Window* window = FindWindow(m_hWnd);
    if (!window)
        return;
    if (window->IsControl()) {
        window->widget->update(ToQRect(rect));
        return;
    }
    window->invalid = window->invalid.United(rect.Intersected(GetClientRect()));
    if (window->invalid.IsRectEmpty())
        return;
    invalidWindows.insert(m_hWnd);
    SchedulePainting();
}

void CWnd::UpdateWindow()
{
    Window* window = FindWindow(m_hWnd);
    if (!window || window->painting || !window->created || window->destroying)
        return;
    if (!IsWindowVisible() || (window->pixelsGivenBack && !window->widget->isVisible())) {
        // What was drawn on it straight since it was hidden is drawn again when it is shown.
        if (window->pixelsGivenBack)
            window->surface->Release();
        return;
    }
    if (paintingHolds > 0 && !paintingInvalid) {
        if (!window->invalid.IsRectEmpty())
            invalidWindows.insert(m_hWnd);
        return;
    }
    invalidWindows.erase(m_hWnd);
    PaintNow(*window);
}

void PaintBeforeTheRest(HWND handle)
{
    if (!IsFirstPaintAhead() || !FindWindow(handle))
        return;
    panesFirst.push_back(handle);
    if (!FirstScreenHold::hold) {
        FirstScreenHold::hold = new FirstScreenHold(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(FirstScreenHold::hold);
    }
}

void PaintAroundChildren(HWND handle)
{
    if (Window* window = FindWindow(handle))
        window->paintsAroundChildren = true;
}

void CWnd::RedrawWindow()
{
    Invalidate();
    UpdateWindow();
}

PaintingHeld::PaintingHeld()
{
    ++paintingHolds;
}

PaintingHeld::~PaintingHeld()
{
    if (--paintingHolds == 0)
        SchedulePainting();
}

}  // namespace tt
