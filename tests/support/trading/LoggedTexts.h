#pragma once

// What the system log receives in a test.

#include "support/trading/PaperTrading.h"
#include "tools/logbook/api/LogEntry.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tt::test {

/// From now on, the text of every entry that reaches "LogModule", in order. Shared with the stand-in, which may be
/// given entries until it is replaced.
inline std::shared_ptr<std::vector<std::string>> CaptureLogTexts()
{
    auto texts = std::make_shared<std::vector<std::string>>();
    ScriptedResource::Register(logbook::kLogModule)
        .handlers.insert(logbook::WriteLogEntries.Serve([texts](const logbook::LOGMODULE_ITEM* entries, int count) {
            for (const auto& entry : std::span(entries, count))
                texts->push_back(entry.text.str());
        }));
    return texts;
}

/// An entry's level, text and sending module.
struct LoggedEntry {
    std::uint32_t level = 0;
    std::string text;
    std::uint32_t source = 0;
};

/// The same, with each entry's level.
inline std::shared_ptr<std::vector<LoggedEntry>> CaptureLogEntries()
{
    auto entries = std::make_shared<std::vector<LoggedEntry>>();
    ScriptedResource::Register(logbook::kLogModule)
        .handlers.insert(logbook::WriteLogEntries.Serve([entries](const logbook::LOGMODULE_ITEM* given, int count) {
            for (const auto& entry : std::span(given, count))
                entries->push_back({entry.level, entry.text.str(), entry.source});
        }));
    return entries;
}

}  // namespace tt::test
