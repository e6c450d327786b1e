#pragma once

#include "frameworkapi/framework/MainFrame.h"
#include "support/ui/UiTest.h"

namespace tt::test {

/// The terminal inside the test's own process: the main frame, the home page, the plug-ins that the test names, and the
/// practice user logged in to the practice market over TCP. Name those plug-ins and PracticeServer under NEEDS.
///
///     LiveTerminal terminal(*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL});
///     ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
class LiveTerminal {
public:
    struct Options {
        std::vector<std::string> plugins = {};
        /// The entry of the extension plug-in that the test is linked INSIDE, which must then not be loaded as well.
        void (*ownPlugin)(std::vector<ResourceRegistration>&) = nullptr;
        /// The setting "Markets", unless empty.
        std::string markets = {};
        /// For the practice server; a small market keeps tests quick.
        std::string marketOptions = "--stocks 200";
        /// The setting "CarriedFutures" of the practice broker: the product whose nearest month the second broker's
        /// futures account holds from the day before. The journeys start from empty accounts unless one names it.
        std::string carriedFutures = {};
        /// "host:port" of a server that the test runs itself, in place of the practice market.
        std::string quoteServer = {};
        CSize size{1600, 900};
        /// The plug-ins that the program opens after the first screen wait for it here too, once a start has seen them.
        bool waitingPlugins = false;
        /// Runs once the test's settings are written, as the terminal starts: for a test that watches the start alone.
        std::function<void()> beforeStart = {};
    };
    /// Whether a start runs what it posted before the test goes on.
    enum class Settle { Yes, No };

    LiveTerminal(UiDriver& driver, Options options);

    CVQMainFrame& Frame() { return *m_frame; }
    /// Waits until the frame shows the text.
    [[nodiscard]] bool Sees(std::string_view text, int milliseconds = 10000);
    /// Runs an item of the frame's menus as a user does: `path` names the menu, then each item down to the one run, as
    /// {"文件", "新建(&N)", "组合管理"}. Each must be there and enabled.
    void Choose(std::initializer_list<std::string_view> path);
    /// Saves and ends everything, then starts again on the same data root. `whileStopped` runs in between, to leave the
    /// files as an earlier moment had them: as a kill would have left them.
    void Restart(const std::function<void()>& whileStopped = {}, Settle settle = Settle::Yes);

private:
    void WriteSettings() const;
    void Start(Settle settle);

    UiDriver& m_driver;
    Options m_options;
    std::unique_ptr<CVQMainFrame> m_frame;
};

/// The plug-ins that the program itself loads, in its order, less the two that a LiveTerminal always loads first.
std::vector<std::string> ProgramPlugins();

}  // namespace tt::test

/// Defined by TT_EXTENSION_PLUGIN.
extern "C" void GetResourceClasses_DLL(std::vector<tt::ResourceRegistration>& classes);
