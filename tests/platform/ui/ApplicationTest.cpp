#include "frameworkapi/ui/Application.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "platform/ui/QtBridge.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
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

/// What the child ends with: whether a font file that the application's faces drew from was mapped more than once.
enum FontMappings { kEachFileOnce, kSomeFileTwice, kNoFontFile };

/// A Chinese text, plain and bold, in every face that the application draws with: the widgets', its own fixed pitch and
/// its proportional one.
void DrawInEveryFace()
{
    QImage image(400, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (QFont font : {QApplication::font(), platform::ToQFont(CFont()),
                       platform::ToQFont(CFont(16, FontStyle::Regular, "Arial"))}) {
        for (const bool bold : {false, true}) {
            font.setBold(bold);
            painter.setFont(font);
            painter.drawText(0, 30, QString::fromUtf8("浦发银行 600000 买入"));
        }
    }
}

/// Draws in every face as the application starts, as the frame's status line does, and again once its first window has
/// painted and it has readied itself, and tells how the font files lie in memory.
[[noreturn]] void EndWithHowTheFontFilesAreMapped()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "test", *argv[] = {name, nullptr};
    auto* application = new CWinApp(argc, argv);
    DrawInEveryFace();
    QWidget window;
    window.resize(200, 100);
    window.show();
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    application->FinishReadying();
    QCoreApplication::sendPostedEvents();
    DrawInEveryFace();
    constexpr std::array<std::string_view, 3> fontKinds{".ttf", ".ttc", ".otf"};
    std::map<std::string, int> mappings;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto path = line.find('/');
        const bool font =
            std::ranges::any_of(fontKinds, [&line](std::string_view kind) { return line.ends_with(kind); });
        if (path != std::string::npos && font)
            ++mappings[line.substr(path)];
    }
    if (mappings.empty())
        std::exit(kNoFontFile);
    std::exit(std::ranges::any_of(mappings, [](const auto& file) { return file.second > 1; }) ? kSomeFileTwice
                                                                                              : kEachFileOnce);
}

// The fixed pitch and the proportional family lie in one file, whose glyphs both faces share.
TEST(Application, MapsEachFontFileThatItDrawsFromOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndWithHowTheFontFilesAreMapped(), testing::ExitedWithCode(kEachFileOnce), "");
}

}  // namespace
}  // namespace tt::test
