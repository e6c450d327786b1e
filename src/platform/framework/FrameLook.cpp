/*
 * Colours the frame's own widgets from a table of palettes, of which `currentScheme` picks one.
 * Menu bar, status bar, tabs and bars get style sheets made from templates by `Sheet`, while dock
 * titles and sign buttons read `Look` as they paint. Tabs, bars and dock titles are marked with a
 * property as they are dressed. `SetFrameLook` changes the scheme and then finds the marked
 * widgets again, wherever they are.
 */
#include "platform/framework/FrameLook.h"

#include "frameworkapi/framework/MainFrame.h"
#include "platform/ui/QtBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTabBar>

namespace tt::platform {
namespace {

/// The colours of one look of the frame: those that windows take from it, and those of its own parts.
struct Palette {
    // The part that `GetFrameColor` hands out. The first palette leaves it at the defaults of
    // `FrameColors`.
    FrameColors frame;
    COLORREF deep, line, hover, text, dimText;
    COLORREF strongText;  ///< of what is selected or under the pointer
};

// By `FrameScheme`: the dark blue of the terminal, silver, olive.
constexpr Palette kPalettes[] = {
    {.frame = {},
     .deep = RGB(18, 20, 24),
     .line = RGB(56, 62, 72),
     .hover = RGB(62, 70, 84),
     .text = RGB(214, 219, 226),
     .dimText = RGB(146, 154, 166),
     .strongText = RGB(255, 255, 255)},
    {.frame = {RGB(236, 238, 241), RGB(200, 204, 210), RGB(218, 221, 226), RGB(28, 32, 38)},
     .deep = RGB(246, 247, 249),
     .line = RGB(168, 174, 184),
     .hover = RGB(192, 200, 212),
     .text = RGB(28, 32, 38),
     .dimText = RGB(92, 98, 108),
     .strongText = RGB(0, 0, 0)},
    {.frame = {RGB(76, 80, 52), RGB(46, 50, 32), RGB(60, 64, 42), RGB(228, 230, 212)},
     .deep = RGB(28, 30, 18),
     .line = RGB(92, 98, 64),
     .hover = RGB(100, 108, 70),
     .text = RGB(228, 230, 212),
     .dimText = RGB(164, 168, 142),
     .strongText = RGB(255, 255, 255)},
};
// The same in each look, so it stands outside the palettes.
constexpr COLORREF kAccent = RGB(232, 72, 62);
/// The status line stops short of the frame's lower right corner, where the quote service shows its status icon.
constexpr int kStatusCornerRoom = 40;

/// Which dressing a widget had, so that a new look can dress it again.
constexpr const char* kDressing = "frameDressing";
// Starts at 1 because a widget without the property reads as 0, which must match none of these.
enum class Dressing { Tabs = 1, Bar, DockTitle };

FrameScheme currentScheme = FrameScheme::Blue;

// The index is not checked here. `SetFrameLook` refuses schemes beyond the table before it stores
// one, so a new scheme needs its palette in the table, in the same order as the enum.
const Palette& Look()
{
    return kPalettes[static_cast<std::size_t>(currentScheme)];
}

// Fills the colour names in a template by plain text replacement: with the second palette `color:
// $text` becomes `color: #1c2026`, from 28, 32, 38. No name may begin with another one, since
// `$text` would also be replaced inside a longer `$textSoft`. The templates are read as Latin-1.
QString Sheet(const char* rules)
{
    const Palette& look = Look();
    const std::pair<const char*, COLORREF> colors[] = {
        {"$deep", look.deep}, {"$line", look.line},       {"$hover", look.hover},
        {"$text", look.text}, {"$dim", look.dimText},     {"$strong", look.strongText},
        {"$accent", kAccent}, {"$face", look.frame.face}, {"$low", look.frame.gradientBottom},
    };
    QString sheet = QString::fromLatin1(rules);
    for (const auto& [name, color] : colors)
        sheet.replace(QLatin1String(name), ToQColor(color).name());
    return sheet;
}

/// A small flat button whose sign is drawn, so that it is sharp at any scale and needs no symbol font.
class SignButton : public QAbstractButton {
public:
    enum class Sign { Close, Float };

    SignButton(Sign sign, const std::function<void()>& action) : m_sign(sign)
    {
        setFixedSize(16, 16);
        setFocusPolicy(Qt::NoFocus);
        // Makes Qt repaint the button as the pointer enters and leaves, which the hover colours in
        // `paintEvent` depend on.
        setAttribute(Qt::WA_Hover);
        setToolTip(ToQString(sign == Sign::Close ? "关闭" : "浮动或停靠"));
        connect(this, &QAbstractButton::clicked, action);
    }

private:
    // The colours are looked up at each paint, so after a change of look a repaint is enough and
    // the button needs no marking.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (underMouse())
            painter.fillRect(rect(), ToQColor(Look().hover));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ToQColor(underMouse() ? Look().text : Look().dimText), 1.1));
        // Centred in the 16 pixel button: 4.5 on either side of 7.
        const QRectF sign(4.5, 4.5, 7, 7);
        if (m_sign == Sign::Float) {
            painter.drawRect(sign);
        } else {
            painter.drawLine(sign.topLeft(), sign.bottomRight());
            painter.drawLine(sign.topRight(), sign.bottomLeft());
        }
    }

    Sign m_sign;
};

// The mark must match the widget's real class, as `SetFrameLook` casts by it without a check.
void Mark(QWidget& widget, Dressing dressing)
{
    widget.setProperty(kDressing, static_cast<int>(dressing));
}

}  // namespace

void DressMainWindow(QMainWindow& window)
{
    const Palette& look = Look();
    // The constructor takes the button colour first and the window colour second, and derives the
    // other roles from them.
    QPalette palette(ToQColor(look.frame.face), ToQColor(look.frame.gradientBottom));
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(role, ToQColor(look.text));
        // Must follow the line above, which sets the role for all groups, the disabled one
        // included.
        palette.setColor(QPalette::Disabled, role, ToQColor(look.line).lighter());
    }
    palette.setColor(QPalette::Base, ToQColor(look.deep));
    // Child widgets inherit this palette. `ShieldFromFrameLook` is what stops it at a view.
    window.setPalette(palette);
    window.menuBar()->setStyleSheet(Sheet(R"(
        QMenuBar { background: $face; color: $text; padding: 1px 4px; }
        QMenuBar::item { background: transparent; padding: 4px 10px; }
        QMenuBar::item:selected { background: $hover; color: $strong; })"));
    window.statusBar()->setSizeGripEnabled(false);
    window.statusBar()->setContentsMargins(0, 0, kStatusCornerRoom, 0);
    window.statusBar()->setStyleSheet(Sheet(R"(
        QStatusBar { background: $face; color: $dim; border-top: 1px solid $line; }
        QStatusBar::item { border: none; })"));
}

// Can be called again on the same tabs: the new sheet replaces the old one, which is how a change
// of look reaches them.
void DressTabs(QTabBar& tabs)
{
    Mark(tabs, Dressing::Tabs);
    tabs.setDrawBase(false);
    tabs.setExpanding(false);
    tabs.setFocusPolicy(Qt::NoFocus);
    tabs.setStyleSheet(Sheet(R"(
        QTabBar::tab { background: $low; color: $dim; height: 24px; padding: 0 12px;
                       border-top: 2px solid transparent; border-right: 1px solid $deep; }
        QTabBar::tab:hover { background: $face; color: $text; }
        QTabBar::tab:selected { background: $deep; color: $strong; border-top-color: $accent; })"));
}

// Also used on the plain window of a band on the desktop. The `QToolBar` rules do not match that
// window itself; the ones for buttons and labels still reach what it holds.
void DressBar(QWidget& bar)
{
    Mark(bar, Dressing::Bar);
    bar.setStyleSheet(Sheet(R"(
        QToolBar { background: $face; border: none; padding: 0; spacing: 0; }
        QToolButton { color: $text; border: none; padding: 3px; }
        QToolButton:hover, QToolButton:checked { background: $hover; }
        QToolButton:disabled { color: $dim; }
        QLabel { color: $text; }
        QToolBar::separator { background: $line; width: 1px; margin: 4px 3px; })"));
}

/// A dock's title bar, which offers the menu of its view's title: the frame's face with a line below it, painted from
/// the look. (A style sheet of its own would have Qt make each dock a style of its own as it is shown.)
class DockTitleBar : public QWidget {
public:
    explicit DockTitleBar(std::function<void(QPoint)> titleMenu) : m_titleMenu(std::move(titleMenu))
    {
        // Qt no longer clears the background first, so `paintEvent` has to fill the whole
        // rectangle.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    /// Its title in the text colour of the look.
    void Recolour()
    {
        // The title has a palette of its own from the last look, so it must be set anew. The bar
        // and its buttons only need the repaint that follows.
        for (QLabel* title : findChildren<QLabel*>()) {
            QPalette palette = title->palette();
            palette.setColor(QPalette::WindowText, ToQColor(Look().text));
            title->setPalette(palette);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(Look().frame.face));
        // The lowest pixel row. The layout's bottom margin is 5 against 4 at the top, which leaves
        // room for it.
        painter.fillRect(QRect(0, height() - 1, width(), 1), ToQColor(Look().line));
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton && m_titleMenu)
            m_titleMenu(event->globalPosition().toPoint());
        else
            QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void(QPoint)> m_titleMenu;
};

void DressDock(QDockWidget& dock, std::function<void(QPoint)> titleMenu, std::function<void()> toggleFloating)
{
    // The lambdas here hold the dock by reference. The buttons that keep them sit in the dock's
    // own title bar and go with it.
    if (!toggleFloating)
        toggleFloating = [&dock] { dock.setFloating(!dock.isFloating()); };
    auto* bar = new DockTitleBar(std::move(titleMenu));
    bar->setObjectName("dockTitle");
    Mark(*bar, Dressing::DockTitle);
    auto* title = new QLabel(dock.windowTitle());
    // A title that contains something like markup is shown as it is written.
    title->setTextFormat(Qt::PlainText);
    QObject::connect(&dock, &QWidget::windowTitleChanged, title, &QLabel::setText);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 4, 5);
    row->setSpacing(2);
    row->addWidget(title, 1);
    row->addWidget(new SignButton(SignButton::Sign::Float, std::move(toggleFloating)));
    row->addWidget(new SignButton(SignButton::Sign::Close, [&dock] { dock.close(); }));
    // Only after the title has been laid out: the layout makes it a child of the bar, and
    // `Recolour` searches the children.
    bar->Recolour();
    dock.setTitleBarWidget(bar);
    // A floating dock is a window of its own, and windows do not take their parent's palette and
    // font unless this is set.
    dock.setAttribute(Qt::WA_WindowPropagation);
}

// The button has no parent yet; whoever places it in a widget gives it its owner.
QWidget* MakeCloseButton(const std::function<void()>& clicked)
{
    return new SignButton(SignButton::Sign::Close, clicked);
}

QWidget* MakeFloatAndCloseButtons(const std::function<void()>& floatIt, const std::function<void()>& close)
{
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins({});
    row->setSpacing(2);
    row->addWidget(new SignButton(SignButton::Sign::Float, floatIt));
    row->addWidget(new SignButton(SignButton::Sign::Close, close));
    return buttons;
}

void ShieldFromFrameLook(QWidget& view)
{
    QPalette ordinary = QApplication::palette();
    // Marks every role as set on purpose. Roles that are not marked would be filled in from the
    // parent, and the frame's colours would come through. The colours are those of the application
    // at the time of the call.
    ordinary.setResolveMask(~QPalette::ResolveMask());
    view.setPalette(ordinary);
}

// An unknown scheme or the present one changes nothing.
void SetFrameLook(FrameScheme scheme, QMainWindow& window)
{
    if (static_cast<std::size_t>(scheme) >= std::size(kPalettes) || scheme == currentScheme)
        return;
    // Stored before any dressing, because the functions called below read the colours through
    // `Look`.
    currentScheme = scheme;
    DressMainWindow(window);
    // Floating docks and bands are windows of their own: every dressed widget is looked for.
    for (QWidget* widget : QApplication::allWidgets()) {
        // Unmarked widgets give 0 and fall to the default. The main window is not marked either,
        // which is why it is dressed by name above.
        switch (static_cast<Dressing>(widget->property(kDressing).toInt())) {
        case Dressing::Tabs: DressTabs(*static_cast<QTabBar*>(widget)); break;
        case Dressing::Bar: DressBar(*widget); break;
        case Dressing::DockTitle: static_cast<DockTitleBar*>(widget)->Recolour(); break;
        default: break;
        }
    }
}

}  // namespace tt::platform

namespace tt {

FrameColors GetFrameColor()
{
    return platform::Look().frame;
}

FrameScheme GetFrameScheme()
{
    return platform::currentScheme;
}

}  // namespace tt
