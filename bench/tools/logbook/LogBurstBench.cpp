/*
 * Times one burst of log entries through WriteLogEntries against the plainest append of the same
 * lines to a file, with the log view open. The frame is initialised, the view's resource
 * registered and the resources started before the user document opens and the view is activated. A
 * worker thread then runs the comparison while the window thread keeps stepping timers until the
 * worker sets a shared flag. The worker is joined and the log's pending count checked before the
 * frame shuts down and the figures are returned.
 */
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "support/ui/UiTest.h"
#include "tools/logbook/LogResource.h"
#include "tools/logbook/LogStore.h"
#include "tools/logbook/LogWindow.h"

#include <cstdio>
#include <stdexcept>
#include <thread>

namespace tt::logbook {
namespace {

constexpr int kWave = 500;

/// An arbitrage wave: one order line for each of 500 stocks.
std::vector<LOGMODULE_ITEM> Wave()
{
    std::vector<LOGMODULE_ITEM> entries;
    // Each line differs: the first has code 600000, quantity 100, price 9.50 and id 1000, the last
    // code 600499, quantity 50000, price 14.49 and id 1499.
    for (int i = 0; i < kWave; ++i)
        entries.push_back({.date = 20240315,
                           .time = 93005,
                           .flags = LOG_SHOW,
                           .level = LOG_LEVEL_INFO,
                           .source = 15,
                           .text = Format("期现套利 买入 %06d 数量 %d 价格 %.2f 委托成功 合同号 %d", 600000 + i,
                                          100 * (i + 1), 9.5 + i / 100.0, 700000 + i),
                           .id = Format("%d", 1000 + i)});
    return entries;
}

/// The plainest way to keep the same lines: formatted, converted to UTF-8 as the file holds them, and appended.
class PlainFile {
public:
    explicit PlainFile(const Path& path) : m_file(std::fopen(path.c_str(), "a")) {}
    ~PlainFile() { std::fclose(m_file); }

    void Append(const std::vector<LOGMODULE_ITEM>& entries)
    {
        // The wave is gathered in one string, so that it costs one conversion and one write, not
        // 500.
        std::string lines;
        char line[640];
        for (const LOGMODULE_ITEM& entry : entries) {
            const int length =
                std::snprintf(line, sizeof line, "info  %s [%d-%d] [%s] %s\n", "期现套利", entry.date, entry.time,
                              std::string(entry.id.view()).c_str(), std::string(entry.text.view()).c_str());
            lines.append(line, static_cast<std::size_t>(length));
        }
        const std::string utf8 = ToUtf8(lines);
        std::fwrite(utf8.data(), 1, utf8.size(), m_file);
        // Without the flush, part of a wave could stay in the stdio buffer and its write fall
        // outside the measured call.
        std::fflush(m_file);
    }

private:
    std::FILE* m_file;
};

const bench::Benchmark logBurst("log-burst", [] {
    const bench::WindowApplication application;
    test::UiDriver ui;
    CVQMainFrame frame;
    frame.InitilizeVQMainFrame("TradeTerm");
    RegistVQExtResource({kLogViewId, std::string(kLogModule), "日志信息", RuntimeClassOf<CVQRes_LogInfo>()});
    StartResources();
    frame.OpenUserDocument({"user"});
    frame.ShowWindow(true);
    if (!ActiveVQView(kLogViewId))
        throw std::runtime_error("the log view does not open");
    ui.Pump();

    // Built before the clock runs, so that neither side is charged for formatting the entries.
    const std::vector<LOGMODULE_ITEM> wave = Wave();
    PlainFile plain(DataRoot() / "plain.log");
    bench::Measurement measured;
    std::atomic<bool> done = false;
    // The wave comes from a worker while the window thread refreshes the shown list.
    std::jthread worker([&] {
        measured = bench::Compare([&] { WriteLogEntries(wave.data(), kWave); }, [&] { plain.Append(wave); });
        done = true;
    });
    while (!done)
        ui.StepTimers(10);
    // The worker writes measured through a reference, so it must have ended before the result is
    // read and the frame goes.
    worker.join();
    // Entries still queued would mean that the burst was timed without being written, so no figure
    // is returned then.
    if (CLog::Instance().PendingCount() != 0)
        throw std::runtime_error("a wave of 500 lines was not written out");
    frame.Shutdown();
    return measured;
});

}  // namespace
}  // namespace tt::logbook
