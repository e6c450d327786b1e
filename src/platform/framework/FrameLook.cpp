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

constexpr COLORREF kDeep = RGB(18, 20, 24);
constexpr COLORREF kLine = RGB(56, 62, 72);
constexpr COLORREF kHover = RGB(62, 70, 84);
constexpr COLORREF kText = RGB(214, 219, 226);
constexpr COLORREF kDimText = RGB(146, 154, 166);
constexpr COLORREF kAccent = RGB(232, 72, 62);
/// The status line stops short of the frame's lower right corner, where the quote service shows its status icon.
constexpr int kStatusCornerRoom = 40;

QString Sheet(const char* rules)
{
    const std::pair<const char*, COLORREF> colors[] = {
        {"$deep", kDeep},
        {"$line", kLine},
        {"$hover", kHover},
        {"$text", kText},
        {"$dim", kDimText},
        {"$accent", kAccent},
        {"$face", GetFrameColor().face},
        {"$low", GetFrameColor().gradientBottom},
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
        setAttribute(Qt::WA_Hover);
        setToolTip(ToQString(sign == Sign::Close ? "关闭" : "浮动或停靠"));
        connect(this, &QAbstractButton::clicked, action);
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (underMouse())
            painter.fillRect(rect(), ToQColor(kHover));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ToQColor(underMouse() ? kText : kDimText), 1.1));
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

}  // namespace

void DressMainWindow(QMainWindow& window)
{
    QPalette palette(ToQColor(GetFrameColor().face), ToQColor(GetFrameColor().gradientBottom));
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(role, ToQColor(kText));
        palette.setColor(QPalette::Disabled, role, ToQColor(kLine).lighter());
    }
    palette.setColor(QPalette::Base, ToQColor(kDeep));
    window.setPalette(palette);
    window.menuBar()->setStyleSheet(Sheet(R"(
        QMenuBar { background: $face; color: $text; padding: 1px 4px; }
        QMenuBar::item { background: transparent; padding: 4px 10px; }
        QMenuBar::item:selected { background: $hover; color: white; })"));
    window.statusBar()->setSizeGripEnabled(false);
    window.statusBar()->setContentsMargins(0, 0, kStatusCornerRoom, 0);
    window.statusBar()->setStyleSheet(Sheet(R"(
        QStatusBar { background: $face; color: $dim; border-top: 1px solid $line; }
        QStatusBar::item { border: none; })"));
}

void DressTabs(QTabBar& tabs)
{
    tabs.setDrawBase(false);
    tabs.setExpanding(false);
    tabs.setFocusPolicy(Qt::NoFocus);
    tabs.setStyleSheet(Sheet(R"(
        QTabBar::tab { background: $low; color: $dim; height: 24px; padding: 0 12px;
                       border-top: 2px solid transparent; border-right: 1px solid $deep; }
        QTabBar::tab:hover { background: $face; color: $text; }
        QTabBar::tab:selected { background: $deep; color: white; border-top-color: $accent; })"));
}

void DressBar(QWidget& bar)
{
    bar.setStyleSheet(Sheet(R"(
        QToolBar { background: $face; border: none; padding: 0; spacing: 0; }
        QToolButton { color: $text; border: none; padding: 3px; }
        QToolButton:hover, QToolButton:checked { background: $hover; }
        QToolButton:disabled { color: $dim; }
        QLabel { color: $text; }
        QToolBar::separator { background: $line; width: 1px; margin: 4px 3px; })"));
}

/// A dock's title bar, which offers the menu of its view's title.
class DockTitleBar : public QWidget {
public:
    explicit DockTitleBar(std::function<void(QPoint)> titleMenu) : m_titleMenu(std::move(titleMenu)) {}

protected:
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

void DressDock(QDockWidget& dock, std::function<void(QPoint)> titleMenu)
{
    auto* bar = new DockTitleBar(std::move(titleMenu));
    bar->setObjectName("dockTitle");
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        Sheet("#dockTitle { background: $face; border-bottom: 1px solid $line; } QLabel { color: $text; }"));
    auto* title = new QLabel(dock.windowTitle());
    title->setTextFormat(Qt::PlainText);
    QObject::connect(&dock, &QWidget::windowTitleChanged, title, &QLabel::setText);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 4, 5);
    row->setSpacing(2);
    row->addWidget(title, 1);
    row->addWidget(new SignButton(SignButton::Sign::Float, [&dock] { dock.setFloating(!dock.isFloating()); }));
    row->addWidget(new SignButton(SignButton::Sign::Close, [&dock] { dock.close(); }));
    dock.setTitleBarWidget(bar);
    dock.setAttribute(Qt::WA_WindowPropagation);
}

QWidget* MakeCloseButton(const std::function<void()>& clicked)
{
    return new SignButton(SignButton::Sign::Close, clicked);
}

void ShieldFromFrameLook(QWidget& view)
{
    QPalette ordinary = QApplication::palette();
    ordinary.setResolveMask(~QPalette::ResolveMask());
    view.setPalette(ordinary);
}

}  // namespace tt::platform
