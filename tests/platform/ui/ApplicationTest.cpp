#include "frameworkapi/ui/Application.h"

#include "base/Format.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tt::test {
namespace {

/// What the child ends with when the toolkit complains: during its teardown, of a lock that a worker still holds.
constexpr int kToolkitComplained = 3;

/// A font catalogue with no cache of its own, which the application's worker has to read from the font files: long
/// enough that a program which ends at once ends while the worker is still reading it.
void UseAColdFontCatalogue(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    std::ofstream(folder / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                            "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>\n"
                                            "<cachedir>"
                                         << (folder / "cache").string() << "</cachedir>\n</fontconfig>\n";
    setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

/// A program that makes its application and leaves it to the exit, as the fuzz targets do.
[[noreturn]] void EndWithTheApplicationLeftToTheExit()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / Format("tradeterm-left-app-%d", getpid());
    UseAColdFontCatalogue(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        std::_Exit(kToolkitComplained);
    });
    static int argc = 1;
    static char name[] = "test", *argv[] = {name, nullptr};
    auto* application = new CWinApp(argc, argv);
    application->FinishReadying();
    std::exit(0);
}

TEST(Application, LeftToTheExitItEndsCleanlyWhileTheFontsAreStillBeingRead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndWithTheApplicationLeftToTheExit(), testing::ExitedWithCode(0), "");
}

/// Whether a worker opens the pipe `file` to read while the application is made: a read on the constructing thread
/// would never let it return, since nothing writes into the pipe until then. A writer then finds whether anyone opened
/// it.
[[noreturn]] void EndWithWhetherTheApplicationReadsBesideItsStart(const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    mkfifo(file.c_str(), 0600);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "test", *argv[] = {name, nullptr};
    auto* application = new CWinApp(argc, argv);
    int writer = -1;
    for (int tries = 0; writer < 0 && tries < 1000; ++tries) {
        // Refused while no one has the pipe open to read.
        writer = open(file.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool read = writer >= 0;
    if (read)
        close(writer);
    application->FinishReadying();
    std::exit(read ? 0 : 1);
}

std::filesystem::path TestFolder(std::string_view kind)
{
    return std::filesystem::temp_directory_path() / Format("tradeterm-%s-%d", kind, getpid());
}

TEST(Application, ReadsTheKeyCompositionsOnAWorkerBesideTheStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path file = TestFolder("compose") / "Compose";
    EXPECT_EXIT(
        {
            setenv("XCOMPOSEFILE", file.c_str(), 1);
            unsetenv("QT_IM_MODULE");
            EndWithWhetherTheApplicationReadsBesideItsStart(file);
        },
        testing::ExitedWithCode(0), "");
    std::filesystem::remove_all(file.parent_path());
}

TEST(Application, ReadsTheCursorsOnAWorkerBesideTheStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The default theme's arrow, the first shape that is read.
    const std::filesystem::path themes = TestFolder("cursors");
    EXPECT_EXIT(
        {
            setenv("XCURSOR_PATH", themes.c_str(), 1);
            unsetenv("XCURSOR_THEME");
            EndWithWhetherTheApplicationReadsBesideItsStart(themes / "default" / "cursors" / "default");
        },
        testing::ExitedWithCode(0), "");
    std::filesystem::remove_all(themes);
}

}  // namespace
}  // namespace tt::test
