#pragma once

// The service's own commands, a table for each topic.

#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

void AddQuoteCommands(CommandTable& commands);
void AddCodeCommands(CommandTable& commands);
void AddBarCommands(CommandTable& commands);
void AddStreamCommands(CommandTable& commands);
void AddMarketCommands(CommandTable& commands);
void AddUpkeepCommands(CommandTable& commands);
void AddCompanyCommands(CommandTable& commands);
void AddSideTableCommands(CommandTable& commands);
void AddOwnIndexCommands(CommandTable& commands);
void AddTreeCommands(CommandTable& commands);

/// All of them.
inline void AddServiceCommands(CommandTable& commands)
{
    for (const auto add :
         {AddQuoteCommands, AddCodeCommands, AddBarCommands, AddStreamCommands, AddMarketCommands, AddUpkeepCommands,
          AddCompanyCommands, AddSideTableCommands, AddOwnIndexCommands, AddTreeCommands})
        add(commands);
}

/// Keeps the last `maximum` records, and all of them for a maximum below 1.
template <class Record>
std::vector<Record> Newest(std::vector<Record> records, int maximum)
{
    if (maximum > 0 && maximum < std::ssize(records))
        records.erase(records.begin(), records.end() - maximum);
    return records;
}

}  // namespace tt::quotes
