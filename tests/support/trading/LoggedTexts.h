#pragma once

// What the system log receives in a test.

#include "frameworkapi/ui/Application.h"
#include "support/trading/PaperTrading.h"
#include "tools/logbook/api/LogEntry.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tt::test {

/// Adds to a list that the test reads on the window thread: what a worker logs reaches it there, as the next pump
/// runs.
template <class Item>
void AddOnUiThread(const std::shared_ptr<std::vector<Item>>& list, std::vector<Item> items)
{
    const auto add = [list, items = std::move(items)] { list->insert(list->end(), items.begin(), items.end()); };
    if (IsUiThread())
        add();
    else
        PostToUiThread(add);
}

/// From now on, the text of every entry that reaches "LogModule", in order. Shared with the stand-in, which may be
/// given entries until it is replaced.
inline std::shared_ptr<std::vector<std::string>> CaptureLogTexts()
{
    auto texts = std::make_shared<std::vector<std::string>>();
    ScriptedResource::Register(logbook::kLogModule)
        .handlers.insert(logbook::WriteLogEntries.Serve([texts](const logbook::LOGMODULE_ITEM* entries, int count) {
            std::vector<std::string> given;
            for (const auto& entry : std::span(entries, count))
                given.push_back(entry.text.str());
            AddOnUiThread(texts, std::move(given));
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
            std::vector<LoggedEntry> taken;
            for (const auto& entry : std::span(given, count))
                taken.push_back({entry.level, entry.text.str(), entry.source});
            AddOnUiThread(entries, std::move(taken));
        }));
    return entries;
}

}  // namespace tt::test
