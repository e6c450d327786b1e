/*
 * Runs a whole terminal inside the test's process, from settings and plug-in list to a logged-in
 * user with an open document. Construction saves the options to the settings file and then calls
 * Start, which builds the frame, loads plug-ins, registers the test's own resources and logs in,
 * in that order. A restart drops the frame and goes through Start again with the same options.
 * Menu choices and text searches act on whichever frame is current.
 */
#include "support/terminal/LiveTerminal.h"

#include "base/Codec.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/login/PracticeSettings.h"
#include "launcher/loginclient/api/KrvClientFrame.h"

namespace tt::test {
namespace {

// WritePluginList puts these in front and ProgramPlugins leaves them out, so the result of the
// latter can be passed as options without naming them twice.
const std::vector<std::string> kAlwaysLoaded = {"PracticeLogin", "LandingPage"};

/// The lines of the program's own list, each a library's file name and perhaps when it is opened.
std::vector<std::vector<std::string_view>> ProgramListLines(const Bytes& list)
{
    // The words are views, not copies: the caller keeps the bytes alive while it uses them.
    std::vector<std::vector<std::string_view>> lines;
    for (const std::string_view line : Split(TextOf(list), "\r\n"))
        lines.push_back(Split(line, " "));
    return lines;
}

/// `waiting` keeps the program's word for the libraries that it opens after the first screen.
Path WritePluginList(std::vector<std::string> plugins, bool waiting)
{
    plugins.insert(plugins.begin(), kAlwaysLoaded.begin(), kAlwaysLoaded.end());
    const Result<Bytes> program = ReadFile(ProgramFolder() / "plugins" / "plugins.list");
    // If the program's list can't be read, each plug-in is written without a second word.
    const auto programLines = program ? ProgramListLines(*program) : std::vector<std::vector<std::string_view>>();
    // The list must lie beside the plug-ins. Tests that run at the same time write the same bytes to the same name.
    std::string lines;
    for (const std::string& name : plugins) {
        const std::string file = Format("lib%s.so", name);
        const auto line = std::ranges::find_if(programLines, [&](const auto& words) { return words.front() == file; });
        // Only a program line of exactly two words passes its second word on; otherwise the file
        // name stands alone.
        lines += waiting && line != programLines.end() && line->size() == 2 ? Format("%s %s\n", file, line->back())
                                                                            : file + "\n";
    }
    // The checksum of the content in the name keeps tests with different plug-ins from overwriting
    // each other's list.
    const Path list = ProgramFolder() / "plugins" / Format("test-%08x.list", Crc32(BytesOfAll(lines)));
    EXPECT_TRUE(ReplaceFile(list, BytesOfAll(lines), Durability::Unsynced));
    return list;
}

}  // namespace

bool LiveTerminal::Sees(std::string_view text, int milliseconds)
{
    return m_driver.WaitUntil([&] { return m_driver.Shows(Frame(), text); }, milliseconds);
}

void LiveTerminal::Choose(std::initializer_list<std::string_view> path)
{
    CMenu menu = Frame().GetMenu(*path.begin());
    // A path that names only the menu leaves nothing here, so no action runs; an empty path is not
    // allowed.
    const std::span items(path.begin() + 1, path.end());
    for (std::size_t level = 0; level < items.size(); ++level) {
        const auto item = std::ranges::find(menu.items, items[level], &MenuItem::text);
        ASSERT_NE(item, menu.items.end()) << items[level];
        ASSERT_TRUE(item->enabled) << items[level];
        if (level + 1 == items.size()) {
            item->action();
            m_driver.Pump();
        } else {
            // The item lives inside the menu being replaced, so its popup is first taken into a
            // variable of its own.
            CMenu below = item->popup;
            menu = std::move(below);
        }
    }
}

std::vector<std::string> ProgramPlugins()
{
    std::vector<std::string> plugins;
    const Result<Bytes> list = ReadFile(ProgramFolder() / "plugins" / "plugins.list");
    EXPECT_TRUE(list) << "the program's plug-in list is missing";
    for (const auto& words : list ? ProgramListLines(*list) : std::vector<std::vector<std::string_view>>()) {
        // The word after a name tells when the program opens it.
        std::string name(words.front());
        // "libQuoteHub.so" has 14 characters: 8 are kept from position 3, giving "QuoteHub".
        if (name.starts_with("lib") && name.ends_with(".so"))
            name = name.substr(3, name.size() - 6);
        if (!name.empty() && std::ranges::find(kAlwaysLoaded, name) == kAlwaysLoaded.end())
            plugins.push_back(std::move(name));
    }
    return plugins;
}

LiveTerminal::LiveTerminal(UiDriver& driver, Options options) : m_driver(driver), m_options(std::move(options))
{
    WriteSettings();
    if (m_options.beforeStart)
        m_options.beforeStart();
    // A failed assertion in Start returns from Start alone, so the object exists even when the
    // login failed.
    Start(Settle::Yes);
}

void LiveTerminal::Restart(const std::function<void()>& whileStopped, Settle settle)
{
    // The old frame is gone before whileStopped runs. Settings are not written again, so what
    // whileStopped changes in their file holds for the next start.
    m_frame.reset();
    m_driver.Pump();
    if (whileStopped)
        whileStopped();
    Start(settle);
}

void LiveTerminal::WriteSettings() const
{
    const Path path = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    IniFile settings = IniFile::LoadOrEmpty(path);
    settings.Set("Practice", "MarketOptions", m_options.marketOptions);
    settings.Set("Practice", "CarriedFutures", m_options.carriedFutures);
    settings.Set(kApplicationName, "QuoteServer", m_options.quoteServer);
    // The three settings above are written even when empty, replacing earlier values; this one
    // then keeps what the file had.
    if (!m_options.markets.empty())
        settings.Set("UserDef", "Markets", m_options.markets);
    EXPECT_TRUE(settings.Save(path));
}

void LiveTerminal::Start(Settle settle)
{
    m_frame = std::make_unique<CVQMainFrame>();
    ASSERT_TRUE(m_frame->InitilizeVQMainFrame("TradeTerm"));
    // A plug-in that fails to load marks the test as failed, but the start goes on.
    for (const PluginFailure& failure :
         m_frame->LoadPlugins(WritePluginList(m_options.plugins, m_options.waitingPlugins)))
        ADD_FAILURE() << failure.plugin << ": " << failure.reason;
    std::vector<ResourceRegistration> own;
    if (m_options.ownPlugin)
        m_options.ownPlugin(own);
    for (const ResourceRegistration& registration : own)
        RegistVQExtResource(registration);

    const PracticeSettings practice = PracticeSettings::Read();
    UserEntry user{practice.userName, practice.password};
    login::LoginOutcome outcome;
    ASSERT_EQ(login::CVQKrvClientFrame::Login(user, {}, outcome), login::CVQKrvClientFrame::LoggedIn) << outcome.error;
    m_frame->MoveWindow(CRect::At({}, m_options.size));
    ASSERT_TRUE(m_frame->OpenUserDocument({user.userName, user.displayName}, &outcome.answer));
    m_frame->ShowWindow();
    // Without this, posted work stays queued until the test pumps.
    if (settle == Settle::Yes)
        m_driver.Pump();
}

}  // namespace tt::test
