#include "frameworkapi/framework/MainFrame.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/framework/CurrentUser.h"
#include "platform/framework/DocumentSet.h"
#include "platform/framework/FrameBars.h"
#include "platform/framework/FrameLook.h"
#include "platform/framework/FrameMenus.h"
#include "platform/framework/LiveWindows.h"
#include "platform/framework/ResourceRegistry.h"
#include "platform/framework/SavedState.h"
#include "platform/framework/ScreenFit.h"
#include "platform/framework/TerminationRequest.h"
#include "platform/framework/WaitingPlugins.h"
#include "platform/framework/Workspace.h"
#include "platform/framework/WriterProgress.h"
#include "platform/ui/QtBridge.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace tt {
namespace platform {

#pragma pack(push, 1)
/// Where the main window stood when it was not maximised, and whether it was, as the user's document keeps it.
struct WindowPlacement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;  // 0 when nothing was kept
    std::int32_t height = 0;
    std::int32_t maximized = 0;
};
#pragma pack(pop)
static_assert(sizeof(WindowPlacement) == 20);

/// The parts of the main frame, and what the user's document says of them.
class FrameWindow {
public:
    FrameWindow(CVQMainFrame& frame, QMainWindow& window)
        : widget(window), bars(frame, window), workspace(frame, window),
          menus(frame, *window.menuBar(), [this](CMenu& menu) { bars.List(menu); })
    {
    }

    QMainWindow& widget;
    FrameBars bars;
    Workspace workspace;
    FrameMenus menus;

    std::vector<std::string> openDocuments;
    /// Documents whose plug-in is absent in this run. They stay on the list for the next.
    std::vector<std::string> dormantDocuments;
    /// Qt's form of the placement, which earlier versions kept.
    std::vector<char> geometry;
    WindowPlacement placement;
    FrameScheme scheme = FrameScheme::Blue;
    Workspace::Arrangement arrangement;
};

}  // namespace platform

namespace {

using namespace platform;

/// The blocks of the user's document.
enum UserBlock {
    kOpenDocuments = 1,
    kGeometry,
    kDocks,
    kShownViews,
    kTabs,
    kCurrentTab,
    kPlacement,
    kBandPlaces,
    kFrameScheme
};

/// The looks that the modules ask for by command.
constexpr std::pair<UINT, FrameScheme> kSchemeCommands[] = {
    {MainFrameCmd::BlueScheme, FrameScheme::Blue},
    {MainFrameCmd::SilverScheme, FrameScheme::Silver},
    {MainFrameCmd::OliveScheme, FrameScheme::Olive},
};

constexpr QSize kFirstSize(1440, 900);
constexpr CSize kArchivesSize{260, 500};

CVQMainFrame* mainFrame = nullptr;
FrameMenus* frameMenus = nullptr;

void DescribeText(SaveItems& items, std::string& text)
{
    items.Item(1, text);
}

WindowPlacement PlacementOf(const QMainWindow& window)
{
    const bool maximized = window.isMaximized() || window.isFullScreen();
    const QRect normal = maximized ? window.normalGeometry() : window.geometry();
    return {normal.x(), normal.y(), normal.width(), normal.height(), maximized};
}

/// Puts the window back where it stood. Its rectangle is the inside of the window, without the frame that a window
/// manager adds: Qt's own restoring makes room for a title bar that it guesses, which moves a window at the top of a
/// screen without one down at each start. Only a window that its screen would not show whole, frame and all, is moved
/// and shrunk onto the nearest screen, as one kept on a larger screen.
void Restore(QMainWindow& window, const WindowPlacement& placement)
{
    // A window that the window manager keeps maximised does not take another size: Qt would lay its contents out for
    // a size that it never gets.
    if (window.isMaximized() && placement.maximized)
        return;
    window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    QRect kept(placement.left, placement.top, placement.width, placement.height);
    const QScreen* screen = QGuiApplication::screenAt(kept.center());
    const QRect room = (screen ? screen : window.screen())->availableGeometry();
    window.setGeometry(FitInside(kept, window.isVisible() ? FrameOf(window) : QMargins(), room));
    if (placement.maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

/// Dresses the frame in a look and lets every window draw itself in it.
void ShowFrameScheme(FrameWindow& frame, FrameScheme scheme)
{
    if (std::ranges::find(kSchemeCommands, scheme, &std::pair<UINT, FrameScheme>::second) == std::end(kSchemeCommands))
        scheme = FrameScheme::Blue;
    frame.scheme = scheme;
    if (scheme == GetFrameScheme())
        return;
    SetFrameLook(scheme, frame.widget);
    NotifyWindows([](CVQWnd& window) { window.Invalidate(); });
}

/// The views that the user left shown come back with the first screen, also those of plug-ins that would wait for it.
void OpenPluginsOfViews(const Workspace::Arrangement& arrangement)
{
    for (const int id : arrangement.shownViews)
        OpenWaitingPluginOfView(id);
    for (const std::string& tab : arrangement.tabs) {
        if (const auto id = IsDigits(tab) ? ParseInt(tab) : std::nullopt)
            OpenWaitingPluginOfView(static_cast<int>(*id));
    }
}

void ReadUserDocument(FrameWindow& frame)
{
    frame.openDocuments = frame.dormantDocuments = {};
    frame.geometry = {};
    frame.placement = {};
    frame.scheme = FrameScheme::Blue;
    frame.arrangement = {};
    frame.bars.places = {};
    CVQDataChannelCtrl& file = SavedState::UserRoot();
    file.SetSaveDataFileName(Format("%s\\%s.xpim", GetUserDocumentPath(), GetCurrentUser().documentName));
    file.RegisterSaveDataStruct(kOpenDocuments, frame.openDocuments, kAnyCount, DescribeText);
    file.RegisterSaveDataAddress(kGeometry, frame.geometry);
    file.RegisterSaveData(kPlacement, frame.placement);
    file.RegisterSaveDataAddress(kDocks, frame.arrangement.docks);
    file.RegisterSaveDataAddress(kShownViews, frame.arrangement.shownViews);
    file.RegisterSaveDataStruct(kTabs, frame.arrangement.tabs, kAnyCount, DescribeText);
    file.RegisterSaveData(kCurrentTab, frame.arrangement.currentTab);
    file.RegisterSaveDataAddress(kBandPlaces, frame.bars.places);
    file.RegisterSaveData(kFrameScheme, frame.scheme);
    const bool read = file.ReadRegistSaveData();
    ShowFrameScheme(frame, frame.scheme);
    if (read) {
        if (frame.placement.width > 0)
            Restore(frame.widget, frame.placement);
        else if (!frame.geometry.empty())
            frame.widget.restoreGeometry(QByteArray(frame.geometry.data(), std::ssize(frame.geometry)));
        OpenPluginsOfViews(frame.arrangement);
        frame.workspace.RestoreDocks(frame.arrangement);
    }
}

void ReopenDocuments(FrameWindow& frame)
{
    DocumentSet& documents = DocumentSet::Get();
    documents.NotifyGroups(&CVQRegistVQFileType::OnOpenUserDocument);
    frame.workspace.documentsOpen = true;
    for (const std::string& file : std::vector(frame.openDocuments)) {
        // The kinds of document are not described with the plug-ins that wait: one of them may know this one.
        if (!documents.TypeOfFile(file))
            OpenWaitingPlugins();
        if (!documents.TypeOfFile(file))
            frame.dormantDocuments.push_back(file);
        else
            documents.Open(file);
    }
}

/// The files to open at the next start: those that could not be opened now, then the open ones in the user's order.
std::vector<std::string> DocumentsToReopen(const FrameWindow& frame)
{
    std::vector<std::string> files = frame.dormantDocuments;
    for (const auto& document : DocumentSet::Get().documents)
        files.push_back(document->GetFullFileName());
    return files;
}

/// Writes that list as soon as it changes, so that a crash forgets no document.
void RecordOpenDocuments(FrameWindow& frame)
{
    std::vector<std::string> files = DocumentsToReopen(frame);
    if (files == frame.openDocuments)
        return;
    frame.openDocuments = std::move(files);
    SaveRegistSaveDataBehind(SavedState::UserRoot());
}

void ReportFailures(const CWnd& frame, const std::vector<PluginFailure>& failures)
{
    std::string text;
    for (const PluginFailure& failure : failures)
        text += Format("\n%s: %s", failure.plugin, failure.reason);
    if (!text.empty())
        VQMessageBox(&frame, "以下插件未能加载，其余功能照常使用:" + text, "信息", MB_OK | MB_ICONWARNING);
}

/// From here on the saves go behind the window, and the plug-ins stop what would change a file after its save, such as
/// the alarms' tests: once a quit.
void BeginQuit()
{
    if (SavedState::BeginQuit())
        NotifyResources(&CVQResource::OnBeginQuit);
}

}  // namespace

CVQMainFrame::CVQMainFrame() = default;

CVQMainFrame::~CVQMainFrame()
{
    Shutdown();
}

bool CVQMainFrame::OnCommand(UINT id, LPARAM argument)
{
    const auto asked = std::ranges::find(kSchemeCommands, id, &std::pair<UINT, FrameScheme>::first);
    if (asked == std::end(kSchemeCommands) || !m_window)
        return CWnd::OnCommand(id, argument);
    ShowFrameScheme(*m_window, asked->second);
    return true;
}

bool CVQMainFrame::InitilizeVQMainFrame(std::string_view title)
{
    if (mainFrame)
        return false;
    // The phrases that the user edited and saved are those of this start, before any window asks for a text.
    SetVFCLanguageCode(GetVFCLanguageCode());
    auto* widget = new QMainWindow;
    widget->setContextMenuPolicy(Qt::NoContextMenu);
    widget->resize(kFirstSize.boundedTo(widget->screen()->availableSize()));
    FitOnScreenWhenFramed(*widget);
    DressMainWindow(*widget);
    if (!AttachWidget(*this, widget, nullptr, {}, WS_CAPTION | WS_THICKFRAME))
        return false;
    SetWindowText(title);
    SetMainWnd(this);
    m_window = std::make_unique<FrameWindow>(*this, *widget);
    mainFrame = this;
    frameMenus = &m_window->menus;
    // The session is ending: what the user would be asked to save is saved without the question.
    OnTerminationRequest(*widget, [this] {
        BeginQuit();
        if (const WriteBehind::Gathering together(WriteBehind::Shared()); IsUserDocumentOpened())
            SaveUserDocument();
        PostQuitMessage();
        // A box of the start has a loop of its own, and whatever the start would ask next is not asked.
        QCoreApplication::exit();
    });
    LoadDockView({kArchivesViewId, "工具箱", RuntimeClassOf<CVQArchivesView>(), DockPlace::Left, kArchivesSize});
    return GetVQView(kArchivesViewId) != nullptr;
}

std::vector<PluginFailure> CVQMainFrame::LoadPlugins(const Path& listFile)
{
    std::vector<PluginFailure> failures = LoadResourceLibrarys(listFile);
    std::ranges::copy(StartResources(), std::back_inserter(failures));
    ReportFailures(*this, failures);
    return failures;
}

bool CVQMainFrame::OpenUserDocument(const UserIdentity& user, const CKrvNode* loginAnswer)
{
    UserIdentity identity = user;
    if (identity.documentName.empty())
        identity.documentName = identity.name;
    if (!m_window || identity.name.empty() || !IsSafeFileName(identity.documentName))
        return false;
    CloseUserDocumentBehind();
    SetCurrentUser(identity);
    if (!CreateFolder(DataPath(GetUserDocumentPath()))) {
        SetCurrentUser({});
        return false;
    }
    ReadUserDocument(*m_window);
    OpenResourcesForUser(loginAnswer);
    NotifyWindows(&CVQWnd::OnOpenUserDocument);
    ReopenDocuments(*m_window);
    // The home page takes the first tab, after the documents: a workspace shows the first tab that it is given, and
    // the home page behind a reopened document is made when it is brought forward.
    if (Workspace::Pane* home = m_window->workspace.Find(kStudioViewId))
        m_window->workspace.Show(*home, true);
    DocumentSet::Get().onChange = [window = m_window.get()] { RecordOpenDocuments(*window); };
    SetUserDocumentOpened(true);
    NotifyResources(&CVQResource::OnAfterOpenUserDocument);
    m_window->workspace.RestoreViews(Workspace::Arrangement(m_window->arrangement));
    DescribeMarkedPlugins();
    OpenWaitingPluginsAfterFirstScreen();
    return true;
}

bool CVQMainFrame::SaveUserDocument()
{
    if (!m_window || !IsUserDocumentOpened())
        return false;
    const bool documentsSaved = DocumentSet::Get().SaveAll();
    NotifyWindows([](CVQWnd& window) {
        if (SavedState::Of(window).HasFile())
            SavedState::Of(window).SaveUnasked();
    });
    m_window->openDocuments = DocumentsToReopen(*m_window);
    m_window->placement = PlacementOf(m_window->widget);
    m_window->geometry.clear();
    m_window->arrangement = m_window->workspace.GetArrangement();
    return SavedState::UserRoot().SaveRegistSaveData() && documentsSaved;
}

bool CVQMainFrame::SaveAtQuit()
{
    // The window is served while the disk takes its time, and the question comes once the files are there or not.
    // They go to the disk together.
    BeginQuit();
    bool saved = false;
    {
        const WriteBehind::Gathering together(WriteBehind::Shared());
        saved = SaveUserDocument();
    }
    return SavedState::WaitForQuitSaves() && saved;
}

void CVQMainFrame::CloseUserDocument()
{
    if (!m_window || !IsUserDocumentOpened())
        return;
    // What the documents' start left for later belongs to them, and is saved with them.
    KeepPluginsWaiting();
    FinishFirstScreenSteps();
    // Closing them all at the end is no choice of the user's.
    DocumentSet::Get().onChange = nullptr;
    NotifyResourcesInReverse(&CVQResource::OnBeforeCloseUserDocument);
    NotifyWindows(&CVQWnd::OnCloseUserDocument);
    SaveUserDocument();
    SetUserDocumentOpened(false);
    m_window->workspace.documentsOpen = false;
    m_window->workspace.DestroyViews(false);
    DocumentSet::Get().CloseAll();
    DocumentSet::Get().NotifyGroups(&CVQRegistVQFileType::OnCloseUserDocument);
    CloseResourcesForUser();
    SavedState::UserRoot().UnregisterSaveData();
    SavedState::UserRoot().SetSaveDataFileName("");
    SetCurrentUser({});
}

void CVQMainFrame::CloseUserDocumentBehind()
{
    // The last user's files go to the writer behind the window, together, as a save of everything does; one that
    // cannot be written is told as it fails. While another such save is under way they are written at once.
    if (!IsUserDocumentOpened() || !SavedState::BeginHandOver()) {
        CloseUserDocument();
        return;
    }
    {
        const WriteBehind::Gathering together(WriteBehind::Shared());
        CloseUserDocument();
    }
    SavedState::EndHandOver([](bool) {});
}

void CVQMainFrame::Shutdown()
{
    if (!m_window)
        return;
    // What the windows and the plug-ins save as they go is written behind them, all together once they are gone.
    {
        const WriteBehind::Gathering together(WriteBehind::Shared());
        BeginQuit();
        CloseUserDocument();
        m_window->workspace.DestroyViews(true);
        DocumentSet::Get().CloseAll();
        DocumentSet::Get().imports.clear();
        DocumentSet::Get().groups.clear();
        // The windows of the plug-ins go while their resources still answer.
        frameMenus = nullptr;
        m_window->widget.menuBar()->clear();
        m_window.reset();
        ReleaseResources();
        mainFrame = nullptr;
        SavedState::EndQuit();
    }
    // What the windows and the plug-ins saved as they went lands while the frame is still served: it paints, and
    // shows the writer's progress, until the files are on disk, and whoever made the frame finds them there.
    ShowWriterProgressUntilIdle(this);
}

void CVQMainFrame::ChangeLanguage(int code)
{
    SetVFCLanguageCode(code);
    ApplyLanguageTexts();
}

void CVQMainFrame::ApplyLanguageTexts()
{
    NotifyResources(&CVQResource::OnChangeLanguage);
    DocumentSet::Get().NotifyGroups(&CVQRegistVQFileType::OnChangeLanguage);
    for (const auto& document : DocumentSet::Get().documents)
        document->OnChangeLanguage();
    NotifyWindows([](CVQWnd& window) {
        window.OnChangeLanguage();
        window.Invalidate();
    });
    if (m_window)
        m_window->menus.Retranslate();
}

void CVQMainFrame::OnClose()
{
    if (!OnQueryExit())
        return;
    if (IsUserDocumentOpened() && !SaveAtQuit() && !AskYesNo(this, "有文件未能保存。仍要退出吗?")) {
        SavedState::EndQuit();
        NotifyResources(&CVQResource::OnCancelQuit);
        return;
    }
    PostQuitMessage();
}

std::vector<std::string> CVQMainFrame::GetMenuCaptions() const
{
    return m_window ? m_window->menus.Captions() : std::vector<std::string>();
}

CMenu CVQMainFrame::GetMenu(std::string_view caption) const
{
    return m_window ? m_window->menus.Describe(caption) : CMenu();
}

CVQMainFrame* GetVQMainFrame()
{
    return mainFrame;
}

void AddResourceAppStudioMenu(std::string_view resource, std::string_view name)
{
    if (!frameMenus)
        return;
    frameMenus->Add(name, [resource = std::string(resource), name = std::string(name)](CMenu& menu) {
        FillResourceMenu(menu, resource, name);
    });
}

void SetMainFramePopupMenu(std::string_view menu, std::string_view text, std::function<void()> action)
{
    SetMainFramePopupMenu(menu, [text = std::string(text), action](CMenu& items) { items.Add(text, action); });
}

void SetMainFramePopupMenu(std::string_view menu, std::function<void(CMenu&)> fill)
{
    if (frameMenus)
        frameMenus->Add(menu, std::move(fill));
}

}  // namespace tt
