#include "frameworkapi/ui/Application.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/ui/ShownControls.h"
#include "platform/ui/UserScript.h"
#include "platform/ui/WindowSystemFiles.h"
#include "platform/ui/draw/FontFace.h"
#include "platform/ui/draw/FontFiles.h"
#include "platform/ui/window/Input.h"
#include "platform/ui/window/ScreenPlace.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QImageReader>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tt {

using namespace platform;

namespace {

// The actions that other threads post wait in our own queue, not inside Qt's: their hand-over then goes through a
// lock that every part of the program, and every checker, can see. Qt only carries the signal to take the next one.
std::mutex postMutex;
QObject* postTarget = nullptr;             ///< guarded by postMutex; null while there is no application
std::deque<std::function<void()>> posted;  ///< guarded by postMutex
std::atomic<Qt::HANDLE> uiThread = nullptr;
std::optional<int> exitCode;
bool running = false;
const UserScript* userScript = nullptr;

void RunNextPosted()
{
    std::function<void()> action;
    {
        const std::scoped_lock lock(postMutex);
        if (posted.empty())
            return;
        action = std::move(posted.front());
        posted.pop_front();
    }
    const DispatchScope scope;
    action();
}

/// Sees every Qt event before its widget does, and turns those that concern our windows into messages.
class EventRouter : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!receiver->isWidgetType())
            return false;
        auto& widget = static_cast<QWidget&>(*receiver);
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const DispatchScope scope;
            return RouteKey(widget, static_cast<QKeyEvent&>(*event));
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: {
            const DispatchScope scope;
            return RouteMouse(widget, static_cast<QSinglePointEvent&>(*event));
        }
        case QEvent::Leave: RouteLeave(widget); return false;
        case QEvent::Move:
            if (event->spontaneous() && widget.isWindow())
                ConfirmPlace(widget);
            [[fallthrough]];
        case QEvent::Resize:
            // A top-level window of a new size gets a new backing store.
            if (event->type() == QEvent::Resize && widget.isWindow())
                RepaintInNewStore(widget);
            [[fallthrough]];
        default:
            Window* window = FindWindow(&widget);
            return window && !window->destroying && FollowWidget(*window, *event);
        }
    }

private:
    static bool FollowWidget(Window& window, QEvent& event)
    {
        switch (event.type()) {
        case QEvent::Move:
        case QEvent::Resize: SetGeometry(window, FromQRect(window.widget->geometry())); return false;
        case QEvent::ShowToParent:
        case QEvent::HideToParent: SetShown(window, !window.widget->isHidden()); return false;
        // A widget around it that is not a window of ours, as a dock or a page, hid or showed it with itself.
        case QEvent::Hide:
            if (!window.widget->isVisible())
                GiveBackPixels(window);
            return false;
        case QEvent::Show: {
            // Qt tells the children first: the windows shown with this one paint from the outermost, parents first.
            Window* outermost = &window;
            for (Window* up = FindWindow(EnclosingWindow(window.handle));
                 up && up->pixelsGivenBack && up->widget->isVisible(); up = FindWindow(EnclosingWindow(up->handle)))
                outermost = up;
            PaintShownAgain(*outermost);
            return false;
        }
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (window.IsTopLevel())
                SendMessage(window.handle, WM_ACTIVATE, event.type() == QEvent::WindowActivate);
            return false;
        case QEvent::Close:
            if (!event.spontaneous())
                return false;
            event.ignore();
            PostMessage(window.handle, WM_CLOSE);
            return true;
        default: return false;
        }
    }
};

void FollowFocus(const QWidget*, const QWidget* now)
{
    // While another program is active, the focus stays with the window that it will return to.
    if (now && KeysFollowQtFocus(*now)) {
        const CWnd* window = WindowOf(now);
        MoveFocus(window ? window->GetSafeHwnd() : 0);
    }
}

void FollowActivation(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive && !userScript) {
        CWnd::ReleaseCapture();
        CWnd::HideToolTip();
    }
}

/// Fusion, whose extension buttons of menu and tool bars take their pictures as PNG by name. Qt's own way of adding
/// them asks every image plug-in (GIF, ICO, JPEG...) to look at each file, and the first menu bar would load them all.
class FusionStyle : public QProxyStyle {
public:
    FusionStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const override
    {
        // Each tool bar asks as it is made, and each band of the frame is one.
        if (picture == SP_ToolBarHorizontalExtensionButton)
            return Once(m_horizontalExtension, QLatin1StringView("toolbar-ext-h-"));
        if (picture == SP_ToolBarVerticalExtensionButton)
            return Once(m_verticalExtension, QLatin1StringView("toolbar-ext-v-"));
        return QProxyStyle::standardIcon(picture, option, widget);
    }

private:
    static QIcon Once(std::optional<QIcon>& icon, QLatin1StringView prefix)
    {
        if (!icon)
            icon = ExtensionIcon(prefix);
        return *icon;
    }

    /// The window runs left to right, so the pictures drawn for right to left are left out: those named `prefix`, a
    /// size and ".png". Smallest first, as Qt has them. Names are matched by hand, since a wildcard would compile a
    /// regular expression, whose per-thread stack waits for any library that is being opened meanwhile.
    static QIcon ExtensionIcon(QLatin1StringView prefix)
    {
        const QDir folder(":/qt-project.org/styles/commonstyle/images");
        std::vector<QPixmap> pictures;
        for (const QString& name : folder.entryList(QDir::Files)) {
            if (!name.startsWith(prefix) || name.size() <= prefix.size() || !name[prefix.size()].isDigit() ||
                !name.endsWith(QLatin1StringView(".png")))
                continue;
            QImageReader picture(folder.filePath(name), "png");
            picture.setAutoDetectImageFormat(false);
            pictures.push_back(QPixmap::fromImage(picture.read()));
        }
        std::ranges::sort(pictures, {}, &QPixmap::width);
        QIcon icon;
        for (const QPixmap& picture : pictures)
            icon.addPixmap(picture);
        return icon;
    }

    // The style is the window thread's.
    mutable std::optional<QIcon> m_horizontalExtension, m_verticalExtension;
};

/// Maps once each font file that holds both of the terminal's families, for both. The faces that the window thread took
/// up before, from the files as the catalogue had them, are let go: it takes them up again, from the files given, as it
/// next draws.
void MapFontFilesOnce()
{
    if (MapSharedFontFilesOnce({kProportionalFamily, kFixedPitchFamily}))
        PostToUiThread([] {
            // Empties the window thread's cache of fonts, as the toolkit does as a thread ends.
            QFont::cleanup();
        });
}

/// Does something once the first window has painted, on the turn after.
class AfterTheFirstPaint : public QObject {
public:
    explicit AfterTheFirstPaint(std::function<void()> then) : m_then(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_then) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(m_then, {}));
        }
        return false;
    }

    std::function<void()> m_then;
};

}  // namespace

struct CWinApp::Toolkit {
    Toolkit(int& argc, char** argv) : application(argc, argv) {}

    QApplication application;
    QTranslator standardTexts;
    EventRouter router;
    // The workers are declared after the application, so that they end before the application does.
    /// Connects to the session's message bus, which the accessibility bridge asks for as the first widget is named or
    /// shown. The connection has a thread of Qt's own, which, started while the libraries are being opened, would wait
    /// for each of them, and the window thread with it.
    std::jthread messageBus{[] { QDBusConnection::sessionBus(); }};
    /// Reads the system's font catalogue, which the first text that Qt measures would otherwise read on the window
    /// thread (the frame's status line, long before the first screen). Qt keeps one catalogue, under a lock, for all
    /// threads.
    std::jthread fontCatalogue{[] { QFontDatabase::families(); }};
    /// The locale is the one that the application has just taken, read here: the window thread sets a part of it next.
    std::jthread keyCompositions{ReadKeyCompositions, std::string(std::setlocale(LC_CTYPE, nullptr))};
    /// The theme is asked for here: the window system's connection is the window thread's.
    std::jthread cursors{ReadCursors, ChosenCursorTheme()};
    /// Started once the first screen is painted: Qt takes each file in under the catalogue's lock, which every text
    /// that the window thread lays out waits for, some ten milliseconds a file.
    std::jthread fontFiles;
    AfterTheFirstPaint fontFilesStarter{[this] { fontFiles = std::jthread(MapFontFilesOnce); }};
};

CWinApp::CWinApp(int& argc, char** argv) : m_toolkit(std::make_unique<Toolkit>(argc, argv))
{
    QApplication& application = m_toolkit->application;
    // Qt adopts the user's locale, but files and packets need numbers with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setStyle(new FusionStyle);
    QApplication::setQuitOnLastWindowClosed(false);
    // The frame's menus stay in its own bar, on every desktop. Asking the desktop for a bar of its own would connect
    // to the session's message bus from the window thread as the first menu bar is made.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QFont font;
    font.setFamilies({ToQString(kProportionalFamily), "Microsoft YaHei"});
    font.setPixelSize(CFont().Height());
    QApplication::setFont(font);
    if (m_toolkit->standardTexts.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&m_toolkit->standardTexts);

    application.installEventFilter(&m_toolkit->router);
    QObject::connect(&application, &QApplication::focusChanged, &m_toolkit->router, FollowFocus);
    QObject::connect(&application, &QApplication::applicationStateChanged, &m_toolkit->router, FollowActivation);
    // Each program keeps the glyphs of its own screens.
    FontFace::OpenGlyphStore(DataPath("tmp\\" + PathText(ProgramFile().stem()) + ".glyphs"));
    uiThread = QThread::currentThreadId();
    RefuseSentMessages(false);
    SetDamagedFileTeller(
        [](const std::string& text) { ShowSystemMessageInfo(text, "文件错误", kFileErrorNoticeMilliseconds); });
    ListShownControlsWhereAsked(application);
    const std::scoped_lock lock(postMutex);
    postTarget = &m_toolkit->router;
}

CWinApp::~CWinApp()
{
    SetDamagedFileTeller({});
    FontFace::SaveGlyphs();
    RefuseSentMessages(true);
    DestroyAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::deque<std::function<void()>> dropped;
    {
        const std::scoped_lock lock(postMutex);
        postTarget = nullptr;
        dropped.swap(posted);
    }
    // Outside the lock: an action's captures may post again as they are destroyed.
    dropped.clear();
}

void CWinApp::FinishReadying()
{
    for (std::jthread* worker : {&m_toolkit->messageBus, &m_toolkit->fontCatalogue, &m_toolkit->keyCompositions,
                                 &m_toolkit->cursors, &m_toolkit->fontFiles}) {
        if (worker->joinable())
            worker->join();
    }
}

int CWinApp::Run()
{
    running = true;
    if (!exitCode)
        QApplication::exec();
    running = false;
    return exitCode.value_or(0);
}

void PostQuitMessage(int code)
{
    if (!exitCode)
        exitCode = code;
    if (running)
        QCoreApplication::exit(*exitCode);
}

bool IsApplicationActive()
{
    return QApplication::activeWindow() != nullptr;
}

bool IsUiThread()
{
    const Qt::HANDLE thread = uiThread;
    return !thread || thread == QThread::currentThreadId();
}

void PostToUiThread(std::function<void()> action)
{
    const std::scoped_lock lock(postMutex);
    if (!postTarget)
        return;
    posted.push_back(std::move(action));
    // One signal for each action, queued under the same lock, keeps them in order with the posted messages. It
    // carries nothing, not even a function's address, so that nothing of ours crosses the threads inside Qt.
    QMetaObject::invokeMethod(
        postTarget, [] { RunNextPosted(); }, Qt::QueuedConnection);
}

void PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool PumpMessagesUntil(const std::function<bool()>& done, int milliseconds)
{
    // The condition may be met by another thread without any event, so the wait is cut into short pieces.
    constexpr int pollInterval = 2;
    QTimer poll;
    poll.start(pollInterval);
    for (const QDeadlineTimer deadline(std::max(0, milliseconds)); !done();) {
        if (deadline.hasExpired() || (exitCode && running))
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void platform::RunLoopUntil(const std::function<bool()>& done)
{
    while (!done() && !exitCode)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void platform::SetUserScript(const UserScript* script)
{
    userScript = script;
    exitCode.reset();
}

const UserScript* platform::ActiveUserScript()
{
    return userScript;
}

void platform::ReportUnhandledCommand(UINT id)
{
    if (userScript && userScript->sawUnhandledCommand)
        userScript->sawUnhandledCommand(id);
}

bool platform::HasPostedWork()
{
    const std::scoped_lock lock(postMutex);
    return !posted.empty();
}

}  // namespace tt
