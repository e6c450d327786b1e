#include "practice/login/MarketProcess.h"

#include "base/Clock.h"
#include "base/Text.h"

namespace tt::practice {

using namespace std::chrono_literals;

Result<MarketProcess> MarketProcess::Start(std::string_view options)
{
    const auto arguments = Split(options, " ");
    auto process = Process::Start(ProgramFolder() / "PracticeServer",
                                  {.arguments = {arguments.begin(), arguments.end()}, .piped = true});
    if (!process)
        return Failure{process.Reason()};

    // It begins with the lines "port N" and "clock yyyymmdd hhmmss speed".
    const std::string portLine = process->ReadLine(30s).value_or("");
    const std::string clockLine = process->ReadLine(30s).value_or("");
    const auto port = Split(portLine, " ");
    const auto clock = Split(clockLine, " ");
    if (port.size() != 2 || clock.size() != 4)
        return Failure{"模拟行情服务器未能启动"};
    Clock::Set({ToInt(clock[1]), ToInt(clock[2])}, ToDouble(clock[3]));

    MarketProcess market(std::move(*process));
    market.m_address.port = ToInt(port[1]);
    return market;
}

MarketProcess::~MarketProcess()
{
    if (!m_process)
        return;
    m_process->CloseInput();
    if (!m_process->Wait(3s))
        m_process->Kill();
}

}  // namespace tt::practice
