// The practice quote server. See docs/practice-market.md.

#include "base/Calendar.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Process.h"
#include "practice/server/QuoteServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace tt::practice {
namespace {

constexpr double FastestSpeed = 600;

Result<QuoteServer::Options> ReadOptions(const QCoreApplication& application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Serves a seeded practice market until its standard input closes.");
    parser.addHelpOption();
    parser.addOptions({
        {"port", "The mainland markets' port; 0 takes a free one.", "number", "0"},
        {"hongkong-port", "The Hong Kong market's port.", "number", "0"},
        {"commodity-port", "The commodity futures' port.", "number", "0"},
        {"strategy-port", "The strategy server's port.", "number", "0"},
        {"page-port", "The port of the information pages.", "number", "0"},
        {"seed", "The same seed gives the same market.", "number", "1"},
        {"stocks", "The number of A shares.", "number", "5000"},
        {"level", "The data level: 0, 1 or 2.", "number", "2"},
        {"speed", "Market seconds for each real one; 0 stops the clock.", "number", "1"},
        {"start", "Where the clock starts, in place of where it stopped.", "yyyymmddhhmmss", "0"},
        {"folder", "Where the server keeps its files; \"practice\" in the data root by default.", "path"},
    });
    parser.process(application);

    std::string wrong;
    const auto number = [&](const char* name, double least, double most) {
        const double value = ParseDouble(parser.value(name).toStdString()).value_or(-1);
        if (value >= least && value <= most)
            return value;
        wrong = name;
        return least;
    };
    QuoteServer::Options options;
    options.port = static_cast<int>(number("port", 0, UINT16_MAX));
    options.hongKongPort = static_cast<int>(number("hongkong-port", 0, UINT16_MAX));
    options.commodityPort = static_cast<int>(number("commodity-port", 0, UINT16_MAX));
    options.strategyPort = static_cast<int>(number("strategy-port", 0, UINT16_MAX));
    options.pagePort = static_cast<int>(number("page-port", 0, UINT16_MAX));
    options.settings.market.seed = static_cast<std::uint64_t>(number("seed", 0, UINT32_MAX));
    options.settings.market.stockCount =
        static_cast<int>(number("stocks", MarketSettings::FewestStocks, MarketSettings::MostStocks));
    options.settings.level = static_cast<int>(number("level", 0, 2));
    options.speed = number("speed", 0, FastestSpeed);
    options.folder = parser.isSet("folder") ? Path(parser.value("folder").toStdString()) : DataRoot() / "practice";
    if (const auto start = static_cast<std::int64_t>(number("start", 0, 2100'0000'000000))) {
        options.start = {static_cast<int>(start / 1000000), TimeToSeconds(static_cast<int>(start % 1000000))};
        if (!IsValidDate(options.start->date))
            wrong = "start";
    }
    if (!wrong.empty())
        return Failure{Format("The value of --%s is out of range.", wrong)};
    return options;
}

int Run(QCoreApplication& application)
{
    const Result<QuoteServer::Options> options = ReadOptions(application);
    if (!options) {
        LogError("%s", options.Reason());
        return 2;
    }
    // The terminal that started it shows what it finds damaged (its clock's file above all): a line says so.
    SetDamagedFileTeller([](const std::string& text) {
        std::puts(("damaged " + text).c_str());
        std::fflush(stdout);
    });
    QuoteServer server(*options);
    if (const Status started = server.Start(); !started) {
        LogError("%s", started.Reason());
        return 1;
    }

    // The pipe closes however the terminal ends, so that no server is left behind.
    const QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        if (char ignored[256]; read(STDIN_FILENO, ignored, sizeof ignored) <= 0)
            QCoreApplication::quit();
    });
    const int code = QCoreApplication::exec();
    // Waiting for a day that is still being made would hold up whoever closed the input, such as the terminal as it
    // quits, for seconds; until the day is made nothing of it is written anywhere.
    if (server.IsMakingDay()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

}  // namespace
}  // namespace tt::practice

int main(int argc, char** argv)
{
    // As a market far away would, it takes no processor from the terminal's window thread as its threads wake; each
    // thread that it makes runs so too.
    tt::RunThisThreadBehind();
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication application(argc, argv);
    return tt::practice::Run(application);
}
