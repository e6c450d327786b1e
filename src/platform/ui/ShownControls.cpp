#include "platform/ui/ShownControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QTabBar>
#include <QTimer>

namespace tt::platform {
namespace {

/// How often the file is looked for: about as often as a tool clicks.
constexpr int kLookEveryMilliseconds = 200;

/// A text of several lines (a button that shows its price under its name) stays on one, its lines between blanks.
QString OnOneLine(QString text)
{
    return text.remove('&').replace('\n', ' ').replace('\t', ' ');
}

void AddLine(QByteArray& lines, const QWidget& window, const QString& text, QPoint middle)
{
    lines += QStringLiteral("%1\t%2\t%3\t%4\n")
                 .arg(OnOneLine(window.windowTitle()), OnOneLine(text))
                 .arg(middle.x())
                 .arg(middle.y())
                 .toUtf8();
}

/// Only what a click can reach: not what is hidden, nor scrolled out of its page or cut off by its parent's edge.
bool Reachable(const QWidget& widget)
{
    return widget.isVisible() && !widget.visibleRegion().isEmpty();
}

QByteArray ShownControls()
{
    QByteArray lines;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->text().isEmpty() && Reachable(*button))
                AddLine(lines, *window, button->text(),
                        button->mapToGlobal(button->visibleRegion().boundingRect().center()));
        }
        for (const QTabBar* bar : window->findChildren<QTabBar*>()) {
            if (!Reachable(*bar))
                continue;
            for (int tab = 0; tab < bar->count(); ++tab) {
                if (bar->visibleRegion().contains(bar->tabRect(tab).center()))
                    AddLine(lines, *window, bar->tabText(tab), bar->mapToGlobal(bar->tabRect(tab).center()));
            }
        }
    }
    return lines;
}

}  // namespace

void ListShownControlsWhereAsked(QObject& application)
{
    const QString file = qEnvironmentVariable("TRADETERM_CONTROLS_FILE");
    if (file.isEmpty())
        return;
    auto* timer = new QTimer(&application);
    QObject::connect(timer, &QTimer::timeout, [file] {
        if (QFileInfo::exists(file))
            return;
        // Put in place whole: the tool reads it as soon as it is there.
        QSaveFile listed(file);
        if (listed.open(QIODevice::WriteOnly)) {
            listed.write(ShownControls());
            listed.commit();
        }
    });
    timer->start(kLookEveryMilliseconds);
}

}  // namespace tt::platform
