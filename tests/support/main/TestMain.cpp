// The main() of every test program: no display, an empty data root for each test, failures in readable UTF-8. A test
// program that a test started anew to work beside it (a kill test's saving child) works in its starter's data root,
// named by TT_TEST_DATA_ROOT.

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "support/main/Scratch.h"

#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <gmock/gmock.h>
#include <unistd.h>

namespace tt {
namespace {

/// GoogleTest shows the bytes of a GBK text as "\xB3\xB7".
std::string Readable(std::string_view message)
{
    std::string gbk;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message.substr(i).starts_with("\\x") && i + 3 < message.size() && std::isxdigit(message[i + 2])) {
            gbk += static_cast<char>(std::stoi(std::string(message.substr(i + 2, 2)), nullptr, 16));
            i += message.substr(i + 4).starts_with("\" \"") ? 6 : 3;
        } else {
            gbk += message[i];
        }
    }
    return ToUtf8(gbk);
}

class Listener : public testing::EmptyTestEventListener {
public:
    explicit Listener(testing::TestEventListener* printer) : m_printer(printer) {}

    void OnTestProgramStart(const testing::UnitTest&) override
    {
        test::SweepLeftScratch(std::filesystem::temp_directory_path());
        UseDataRoot("suite");
    }
    void OnTestProgramEnd(const testing::UnitTest&) override
    {
        std::error_code ignored;
        if (!m_startersRoot)
            std::filesystem::remove_all(m_scratch, ignored);
    }

    void OnTestStart(const testing::TestInfo&) override
    {
        UseDataRoot(std::to_string(++m_testNumber));
        m_clock = Clock::Current();
    }
    void OnTestEnd(const testing::TestInfo& test) override
    {
        // What a test handed over lands in its own data root, not in the next one's.
        WriteBehind::Shared().Flush();
        // A test's clock ends with it; one that its suite set runs on between the suite's tests, so that what the
        // suite shares (a practice front that steps its books) never sees the computer's date meanwhile.
        Clock::Restore(m_clock);
        m_printer->OnTestEnd(test);
    }

    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        m_printer->OnTestPartResult(
            {result.type(), result.file_name(), result.line_number(), Readable(result.message()).c_str()});
    }
    void OnTestIterationEnd(const testing::UnitTest& tests, int iteration) override
    {
        m_printer->OnTestIterationEnd(tests, iteration);
    }

private:
    void UseDataRoot(const std::string& name)
    {
        SetDataRoot(m_startersRoot ? Path(m_startersRoot) : m_scratch / name);
        setenv("TRADETERM_HOME", DataRoot().c_str(), 1);
    }

    std::unique_ptr<testing::TestEventListener> m_printer;
    Path m_scratch = test::ScratchFolder(std::filesystem::temp_directory_path(), getpid());
    const char* m_startersRoot = std::getenv("TT_TEST_DATA_ROOT");  ///< null for a program of its own
    int m_testNumber = 0;
    Clock::Setting m_clock;
};

/// An exception that nothing caught ends the program where it was thrown: the stack says by whom.
[[noreturn]] void PrintStackAndAbort()
{
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "uncaught exception: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "uncaught exception of an unknown type\n");
        }
    }
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, std::size(frames)), STDERR_FILENO);
    std::abort();
}

}  // namespace
}  // namespace tt

int main(int argc, char** argv)
{
    std::set_terminate(tt::PrintStackAndAbort);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    testing::InitGoogleMock(&argc, argv);
    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new tt::Listener(listeners.Release(listeners.default_result_printer())));
    return RUN_ALL_TESTS();
}
