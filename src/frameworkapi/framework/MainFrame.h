#pragma once

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt {

class CMenu;
class CVQToolBar;
namespace platform {
class FrameWindow;
}

/// The program's one main window. The loader's steps are `InitilizeVQMainFrame`, `LoadPlugins`, `OpenUserDocument`;
/// closing the window saves and ends the message loop, after which the loader calls `Shutdown`.
class TT_API CVQMainFrame : public CWnd {
public:
    CVQMainFrame();
    ~CVQMainFrame() override;

    /// Creates the window, hidden, with its own menus ("文件", "查看", "窗口") and the archives view.
    bool InitilizeVQMainFrame(std::string_view title);
    /// Loads and starts the plug-ins of a list file, and tells the user of those that failed.
    std::vector<PluginFailure> LoadPlugins(const std::filesystem::path& listFile);

    /// Opens the user's document, and with it the documents and views that were open; closes the previous user's first,
    /// its files written behind the window. A missing or damaged one gives the defaults. False when the user's folder
    /// is unusable.
    bool OpenUserDocument(const UserIdentity& user, const CKrvNode* loginAnswer = nullptr);
    /// Writes the user's document and all open documents; false when one of them could not be written.
    bool SaveUserDocument();
    void CloseUserDocument();
    /// Closes the user's document, destroys all views and releases the plug-ins. The destructor does it at the latest.
    void Shutdown();

    /// Switches the interface language and tells plug-ins, documents and windows.
    void ChangeLanguage(int code);
    /// Tells them, as a switch does, that texts of the present language changed: the language editor's work shows at
    /// once, before it is saved.
    void ApplyLanguageTexts();

    /// The user wants to leave; false stays.
    virtual bool OnQueryExit() { return true; }
    void OnClose() override;
    bool OnCommand(UINT id, LPARAM argument) override;

    /// The captions of the menu bar, and the items that one of its menus would show now.
    std::vector<std::string> GetMenuCaptions() const;
    CMenu GetMenu(std::string_view caption) const;

private:
    /// Closes the user's document as a change of user does, its files handed to the writer behind together.
    void CloseUserDocumentBehind();
    /// Saves the user's document and windows behind the window; false when one of them was not saved.
    bool SaveAtQuit();

    std::unique_ptr<platform::FrameWindow> m_window;
};

/// The main frame; null before it is created.
TT_API CVQMainFrame* GetVQMainFrame();

// The following do nothing, or give null, without a main frame.

/// Adds a menu to the menu bar that a resource fills through `GetResourceAppStudioMenu(name)` and serves.
TT_API void AddResourceAppStudioMenu(std::string_view resource, std::string_view name);
/// Adds an item to a menu of the menu bar ("文件", "交易"), making the menu if need be.
TT_API void SetMainFramePopupMenu(std::string_view menu, std::string_view text, std::function<void()> action);
/// The same with items that are described each time the menu opens, so that they say how things stand.
TT_API void SetMainFramePopupMenu(std::string_view menu, std::function<void(CMenu&)> fill);

/// Adds an empty tool bar to the frame, hidden; an id that is taken returns its bar. Its commands go to the document
/// view that was active last.
TT_API CVQToolBar* LoadToolBarToFrame(int id, std::string_view title);
/// Adds a band, as wide as the frame and shown, that holds a new window of the class; null when the id is taken.
TT_API CVQWnd* LoadToolReBarToFrame(int id, std::string_view title, CRuntimeClass<CVQWnd> windowClass, int height);
/// The lowest bar id from `first` on that is free.
TT_API int CreateFrameToolBarID(int first);
/// Shows or hides a tool bar or band.
TT_API void ShowFrameBar(int id, bool show);
TT_API bool IsFrameBarShown(int id);
/// Removes a tool bar or band and destroys its window.
TT_API void DestroyFrameBar(int id);

/// Where a band lies: in the main window, along the top of the screen outside it, or floating on the desktop, where
/// the user dragged it by its grip.
enum class BandDock : std::int32_t { Frame = 0, Screen = 1, Floating = 2 };
/// Puts a band into the main window or on the screen's edge. The place is kept in the user's document, by bar id.
TT_API void DockOnScreen(int id, BandDock dock);
TT_API BandDock GetFrameBarDock(int id);
/// Keeps a band that lies outside the main window above other windows. A band in the window ignores it until it
/// leaves.
TT_API void SetFrameBarTopMost(int id, bool topMost);
TT_API bool IsFrameBarTopMost(int id);

/// Where the views that stand in the screen's corner, where notices are looked for, come up when they are shown, on the
/// screen: a page that lays itself out keeps it free of what the user must reach. Empty when there are none.
TT_API CRect GetScreenCornerArea();

/// Adds a new window of the class to the right end of the status line, and returns it.
TT_API CVQWnd* AddTeleMonitorWnd(CRuntimeClass<CVQWnd> windowClass, int width);
/// Shows a text at the left of the status line until the next one.
TT_API void SetSystemMessage(std::string_view text);

/// A message that a resource raises for the user to open, such as news that has just arrived.
struct SystemMessage {
    std::string name;  ///< a registered name, optionally followed by ";" and a detail
    int kind = 0;
    std::string text;
    std::vector<std::uint8_t> packet = {};  ///< what the resource needs to open it
};
/// Registers a kind of system message of a resource: the text of the button that opens it, and the sound that
/// announces it (a stored path; none when it is missing).
TT_API void RegistSystemMessage(std::string_view resource, std::string_view name, std::string_view button,
                                std::string_view sound = {});
/// Raises a message of a registered kind; opening it calls the resource's `OnProcessSystemMessage`. False for a
/// kind that is not registered.
TT_API bool SetSystemMessage(std::string_view resource, SystemMessage message);

/// The frame's colours, for windows that blend in with it.
struct FrameColors {
    COLORREF gradientTop = 0x332D29;
    COLORREF gradientBottom = 0x26211E;
    COLORREF face = 0x2C2723;
    COLORREF text = 0xDCDCDC;  ///< what reads on the three others
};

/// The looks of the frame. A module whose windows come in colour schemes asks for the matching one with a command.
enum class FrameScheme : std::int32_t { Blue = 0, Silver = 1, Olive = 2 };

/// Commands (WM_COMMAND) that the main window takes from the modules.
namespace MainFrameCmd {
enum : UINT { BlueScheme = 9108, OliveScheme = 9109, SilverScheme = 9111 };
}

/// The colours of the frame's look.
TT_API FrameColors GetFrameColor();
TT_API FrameScheme GetFrameScheme();

}  // namespace tt
