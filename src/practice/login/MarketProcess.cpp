/*
 * Runs the market server as a child process and learns its ports and clock from the lines it
 * prints. Start only spawns it; Listening reads on the caller's thread until the page port is
 * known, then leaves the reading to a background thread.
 */
#include "practice/login/MarketProcess.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Text.h"

namespace tt::practice {

using namespace std::chrono_literals;

namespace {

/// A file that the server found damaged, told as the terminal's own are.
constexpr std::string_view kDamagedLine = "damaged ";

}  // namespace

Result<std::unique_ptr<MarketProcess>> MarketProcess::Start(std::string_view options)
{
    const auto arguments = Split(options, " ");
    auto process = Process::Start(ProgramFolder() / "PracticeServer",
                                  {.arguments = {arguments.begin(), arguments.end()}, .piped = true});
    if (!process)
        return Failure{process.Reason()};

    return std::make_unique<MarketProcess>(std::move(*process));
}

Status MarketProcess::Listening()
{
    // Stays true even after the thread's function has returned, so a repeated call never adds a
    // second reader.
    if (m_listener.joinable())
        return {};
    // The port of the information pages comes last.
    while (m_pagePort == 0) {
        // The limit holds for each line, not for the whole start: even an unrecognised line begins
        // a new wait.
        if (!TakeLine(30s))
            return Failure{"模拟行情服务器未能启动"};
    }
    // The thread ends with the server's output.
    m_listener = std::jthread([this] {
        while (TakeLine(24h)) {
        }
    });
    return {};
}

bool MarketProcess::TakeLine(std::chrono::milliseconds timeout)
{
    const auto line = m_process.ReadLine(timeout);
    if (!line)
        return false;
    if (line->starts_with(kDamagedLine)) {
        ReportDamagedFile(line->substr(kDamagedLine.size()));
        return true;
    }
    const auto words = Split(*line, " ");
    // "clock 20240105 93000 2" sets that date and time, running at speed 2.
    if (words.size() == 4 && words[0] == "clock")
        Clock::Set({ToInt(words[1]), ToInt(words[2])}, ToDouble(words[3]));
    else if (words.size() == 2 && words[0] == "port")
        m_port = ToInt(words[1]);
    else if (words.size() == 2 && words[0] == "hongkong")
        m_hongKongPort = ToInt(words[1]);
    else if (words.size() == 2 && words[0] == "commodity")
        m_commodityPort = ToInt(words[1]);
    else if (words.size() == 2 && words[0] == "strategy")
        m_strategyPort = ToInt(words[1]);
    else if (words.size() == 2 && words[0] == "hkinfo")
        m_pagePort = ToInt(words[1]);
    return true;
}

MarketProcess::~MarketProcess()
{
    // The process must end before the members go: m_listener is joined first, and its read could
    // otherwise wait up to 24 hours.
    m_process.CloseInput();
    if (!m_process.Wait(3s))
        m_process.Kill();
}

}  // namespace tt::practice
