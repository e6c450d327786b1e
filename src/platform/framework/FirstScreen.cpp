// Work of the start that the first screen does not show, kept until the main window has drawn it.
#include "frameworkapi/framework/FirstScreen.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Application.h"
#include "platform/ui/QtBridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <deque>

namespace tt {
namespace {

/// A main window that is not shown draws nothing: its steps run anyway, this long after the first was asked.
constexpr int kPatienceMs = 500;

/// What the user does, which must find all of the start's work done.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::Drop: return true;
    default: return false;
    }
}

/// Watches the application's events while steps wait: the main window's first paint lets them go, one a turn of the
/// event loop, and the user's first input runs all that are left before it is handled.
class FirstScreenSteps : public QObject {
public:
    static FirstScreenSteps& Instance()
    {
        // Owned by the application, and so made again for the next one.
        static QPointer<FirstScreenSteps> steps;
        if (!steps)
            steps = new FirstScreenSteps(QCoreApplication::instance());
        return *steps;
    }

    void Add(std::function<void()> step)
    {
        m_waiting.push_back(std::move(step));
        if (m_waiting.size() > 1)
            return;
        QCoreApplication::instance()->installEventFilter(this);
        if (m_drawn)
            RunSoon();
        else
            m_patience.StartOnce(kPatienceMs, [this] { RunSoon(); });
    }

    void RunAll()
    {
        while (!m_waiting.empty())
            RunNext();
    }

    /// The next user's documents have a first screen of their own.
    void Close()
    {
        RunAll();
        m_drawn = false;
    }

private:
    explicit FirstScreenSteps(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_drawn && IsOnMainWindow(target)) {
            // Posted from inside the paint, they run once the whole window has been drawn.
            m_drawn = true;
            RunSoon();
        } else if (IsUserInput(event->type())) {
            RunAll();
        }
        return false;
    }

    static bool IsOnMainWindow(const QObject* target)
    {
        const auto* widget = qobject_cast<const QWidget*>(target);
        const QWidget* frame = platform::WidgetOf(GetVQMainFrame());
        return widget && frame && widget->window() == frame;
    }

    void RunSoon()
    {
        if (m_scheduled || m_waiting.empty())
            return;
        m_scheduled = true;
        PostToUiThread([this] {
            m_scheduled = false;
            if (m_waiting.empty())
                return;
            RunNext();
            RunSoon();
        });
    }

    void RunNext()
    {
        const std::function<void()> step = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (m_waiting.empty())
            QCoreApplication::instance()->removeEventFilter(this);
        step();
    }

    std::deque<std::function<void()>> m_waiting;
    Timer m_patience;
    bool m_drawn = false;
    bool m_scheduled = false;
};

}  // namespace

void AfterFirstScreen(std::function<void()> step)
{
    if (!QCoreApplication::instance()) {
        step();
        return;
    }
    FirstScreenSteps::Instance().Add(std::move(step));
}

void FinishFirstScreenSteps()
{
    if (QCoreApplication::instance())
        FirstScreenSteps::Instance().Close();
}

}  // namespace tt
