// The driver's life, its time and its answers.

#include "support/ui/UiTest.h"

#include "base/Clock.h"
#include "platform/framework/SavedState.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/UserScript.h"
#include "platform/ui/draw/Surface.h"
#include "support/main/Pace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryFile>
#include <QWidget>

namespace tt::test {

using namespace platform;

namespace {

/// The window system of a test program. It starts with the first driver and ends after the last test.
class WindowSystem : public ::testing::Environment {
public:
    void Start()
    {
        // The application is made once per process: the first driver gets past this check, and
        // later drivers find `qApp` set and share it.
        if (qApp)
            return;
        QTemporaryFile screens;
        screens.open();
        screens.write(
            R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 3840, "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
        // The platform plug-in opens the file by its name, so the text must have left the buffer
        // before the application is constructed.
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
        qInstallMessageHandler(ReportUnlessHarmless);
        m_application = std::make_unique<CWinApp>(m_argumentCount, m_arguments);
        // A program that runs no tests, such as a benchmark, never tears the environment down. Ended at exit by a
        // handler registered after the toolkit made its statics, the application ends before they do.
        s_started = this;
        std::atexit([] { s_started->TearDown(); });
        // The temporary file is deleted when this function returns, so the variable must stop
        // naming it for whatever reads the environment later.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        Surface::KeepTexts(true);
    }

    // May run twice, from GoogleTest and again from the exit handler; the second reset finds a
    // null pointer and does nothing.
    void TearDown() override { m_application.reset(); }

private:
    static void ReportUnlessHarmless(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (!message.startsWith("This plugin does not support") && !message.contains("XDG_RUNTIME_DIR"))
            std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    }

    // Qt needs argc and argv to stay valid for as long as the application lives, so they are
    // members, declared before it and thus destroyed after it.
    char m_name[5] = "test";
    char* m_arguments[2] = {m_name, nullptr};
    int m_argumentCount = 1;
    std::unique_ptr<CWinApp> m_application;
    static inline WindowSystem* s_started = nullptr;
};

// GoogleTest owns the environment and deletes it; this pointer only lets the drivers call `Start`.
auto* const windowSystem = static_cast<WindowSystem*>(::testing::AddGlobalTestEnvironment(new WindowSystem));

template <class T>
std::optional<T> TakeFirst(std::deque<T>& queue)
{
    if (queue.empty())
        return std::nullopt;
    T first = std::move(queue.front());
    queue.pop_front();
    return first;
}

const MenuItem* FindEnabled(const CMenu& menu, const std::function<bool(const MenuItem&)>& wanted)
{
    for (const MenuItem& item : menu.items) {
        if (!item.enabled)
            continue;
        // Searches depth first in menu order. A popup is never a match itself, only what lies in
        // it, and a disabled popup hides its whole content. The result points into `menu`.
        if (const MenuItem* found = !item.isPopup && wanted(item) ? &item : FindEnabled(item.popup, wanted))
            return found;
    }
    return nullptr;
}

}  // namespace

UiDriver::UiDriver()
{
    // Windows outside a frame keep their settings with the user's root, which lives as long as the process: each test
    // gives it a file in its own data root, so that nothing that an earlier test set is read back.
    platform::SavedState::UserRoot().SetChosenSaveDataFile(DataPath("windows.xpim"));
    windowSystem->Start();
    FreezeTimers(true);
    InstallScript();
    LetGoOfTheMouse();
}

UiDriver::~UiDriver()
{
    // The window goes while the script is still installed, so that messages of its closing find
    // their callbacks. The script must go before the members do, since its callbacks use `this`.
    m_host.DestroyWindow();
    Pump();
    SetUserScript(nullptr);
    FreezeTimers(false);
}

void UiDriver::InstallScript()
{
    // One script serves all drivers in turn; each new driver points every callback at itself, so
    // two must not live at once.
    static UserScript script;
    script.playNext = [this] { return PlayNext(); };
    script.chooseFromMenu = [this](const CMenu& menu) { return PickFrom(menu); };
    script.readNotice = [this](std::string_view text) { m_notices.emplace_back(text); };
    script.sawUnhandledCommand = [this](UINT id) { m_unhandledCommands.push_back(id); };
    script.actInModal = [this](CWnd& window) {
        // Pumping may destroy the window before its act runs. The act is taken off the queue even
        // then, and is not kept for the next window.
        const WndRef<CWnd> alive = &window;
        Pump();
        if (const auto act = TakeFirst(m_modalActs); act && alive)
            (*act)(window);
        Pump();
    };
    script.answerBox = [this](std::string_view text, std::string_view caption, UINT flags) {
        m_boxes.push_back({std::string(text), std::string(caption), flags});
        // Leaves only the button bits: `MB_YESNO | MB_ICONQUESTION` is 0x24, masked with 7 gives
        // 4, which is `MB_YESNO`, so an unanswered box gets `IDNO`.
        const UINT buttons = flags & (MB_OKCANCEL | MB_YESNOCANCEL | MB_YESNO);
        // Taken before `whileOpen` runs, so a box opened from there gets the next answer, not this
        // one again.
        const auto answer = TakeFirst(m_boxAnswers);
        if (!answer)
            return buttons == MB_OK ? IDOK : buttons == MB_YESNO ? IDNO : IDCANCEL;
        if (answer->whileOpen)
            answer->whileOpen();
        return answer->button;
    };
    SetUserScript(&script);
}

CWnd& UiDriver::Host()
{
    if (!m_host.GetSafeHwnd()) {
        m_host.Create(nullptr, CRect::At({40, 40}, {1024, 768}), WS_CAPTION | WS_THICKFRAME | WS_VISIBLE);
        Pump();
    }
    return m_host;
}

void UiDriver::Pump()
{
    // A bound on the rounds, so that work which keeps posting more work cannot hang the test.
    constexpr int mostRounds = 1000;
    int rounds = 0;
    do {
        QCoreApplication::processEvents();
        // `processEvents` alone leaves `deleteLater` objects waiting for the event loop, so they
        // are deleted explicitly here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (HasPostedWork() && ++rounds < mostRounds);
}

void UiDriver::StepTimers(int milliseconds)
{
    // Delivers pending messages before time moves, so that a timer started by one of them counts
    // the whole stretch.
    Pump();
    AdvanceTimers(milliseconds, [](int stretch) { Clock::Advance(std::chrono::milliseconds(stretch)); });
    Pump();
}

void UiDriver::SetOtherProgramActive(bool active)
{
    // Becomes null if the window is deleted meanwhile; coming back then activates nothing.
    static QPointer<QWidget> left;
    if (active) {
        left = QApplication::activeWindow();
        QApplication::setActiveWindow(nullptr);
    } else if (left) {
        QApplication::setActiveWindow(std::exchange(left, nullptr));
    }
    Pump();
}

bool UiDriver::WaitUntil(const std::function<bool()>& done, int milliseconds)
{
    FreezeTimers(false);
    // The result is fixed before the last `Pump`, whose messages may change the state again.
    const bool reached = PumpMessagesUntil(done, Paced(milliseconds));
    FreezeTimers(true);
    Pump();
    return reached;
}

bool UiDriver::PlayNext()
{
    // The step leaves the queue before it runs: if it opens a modal loop that asks for the next
    // step, that loop must not get the same one.
    const auto step = TakeFirst(m_steps);
    if (step)
        (*step)();
    return step.has_value();
}

void UiDriver::Play(std::vector<std::function<void()>> steps)
{
    // A step may open a modal window, in which other steps are played before the rest of these.
    auto outer = std::exchange(m_steps, {steps.begin(), steps.end()});
    ++m_playing;
    // Pumps before the first step and after each one, so two steps give three pumps.
    do
        Pump();
    while (PlayNext());
    m_steps = std::move(outer);
    // Optional choices outlive nested inputs: with `m_playing` at 2, the inner end brings it to 1
    // and keeps them, and the outer end reaches 0 and drops them.
    if (--m_playing == 0)
        std::erase_if(m_menuChoices, [](const MenuChoice& choice) { return !choice.required; });
}

void UiDriver::AnswerBox(int button)
{
    m_boxAnswers.push_back({button, {}});
}

void UiDriver::AnswerBox(int button, std::function<void()> whileOpen)
{
    m_boxAnswers.push_back({button, std::move(whileOpen)});
}

void UiDriver::ChooseMenu(UINT id)
{
    m_menuChoices.push_back({id, {}});
}

void UiDriver::ChooseMenu(std::string text)
{
    // An id of 0 tells `PickFrom` to match by the start of the text.
    m_menuChoices.push_back({0, std::move(text)});
}

void UiDriver::TryMenu(UINT id)
{
    m_menuChoices.push_back({id, {}, false});
}

void UiDriver::TryMenu(std::string text)
{
    m_menuChoices.push_back({0, std::move(text), false});
}

void UiDriver::AnswerModal(std::function<void(CWnd&)> act)
{
    m_modalActs.push_back(std::move(act));
}

const MenuItem* UiDriver::PickFrom(const CMenu& menu)
{
    m_lastMenu = menu;
    // One choice is used up per menu, even when the menu does not offer it.
    const auto choice = TakeFirst(m_menuChoices);
    if (!choice)
        return nullptr;
    const MenuItem* item = FindEnabled(menu, [&](const MenuItem& each) {
        return choice->id != 0 ? each.id == choice->id : each.text.starts_with(choice->text);
    });
    EXPECT_TRUE(item || !choice->required)
        << "the menu offers no " << (choice->id != 0 ? std::to_string(choice->id) : choice->text);
    return item;
}

CWnd* UiDriver::ToolTip() const
{
    return VisibleToolTip();
}

std::vector<std::string> UiDriver::ShownWindowTitles() const
{
    std::vector<std::string> titles;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            titles.push_back(FromQString(window->windowTitle()));
    }
    return titles;
}

}  // namespace tt::test
