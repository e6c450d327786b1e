#pragma once

// The log's plug-in in place of the real one, for a whole-program test that reads what was written to the log.

#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "tools/logbook/api/LogEntry.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace tt::test {

/// Keeps the texts of the lines written to the log, in their order.
struct LogLines : CVQResource {
    static LogLines& Register()
    {
        return dynamic_cast<LogLines&>(
            *RegistVQExtResource({0, std::string(logbook::kLogModule), "", RuntimeClassOf<LogLines>()}));
    }

    LogLines()
    {
        handlers.insert(logbook::WriteLogEntries.Serve([this](const logbook::LOGMODULE_ITEM* entries, int count) {
            for (const auto& entry : std::span(entries, count))
                texts.push_back(entry.text.str());
        }));
    }

    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(handlers, command); }

    /// The usage points among them ("功能点:..."), in their order.
    std::vector<std::string> UsagePoints() const
    {
        std::vector<std::string> points;
        for (const std::string& text : texts)
            if (text.starts_with("功能点:"))
                points.push_back(text);
        return points;
    }

    std::map<std::uint32_t, CommandHandler> handlers;
    std::vector<std::string> texts;
};

}  // namespace tt::test
