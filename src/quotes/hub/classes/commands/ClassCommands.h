#pragma once

// The commands of the class resource, by topic.

#include "base/Result.h"
#include "quotes/hub/service/ServicePart.h"

namespace tt::quotes {

/// Questions about classes and their members.
void AddLookupCommands(CommandTable& commands);
/// Editing, creating and exporting lists.
void AddListCommands(CommandTable& commands);
/// Menus, trees and the choice of a class.
void AddMenuCommands(CommandTable& commands);
/// Class columns, remark columns and block marks.
void AddFieldCommands(CommandTable& commands);
/// The dialogs that edit lists and choose securities.
void AddWindowCommands(CommandTable& commands);
/// Whether a command is one of the own-index menu's, which `DoOwnIndexCommand` carries out.
bool IsOwnIndexCommand(std::uint32_t id);
CommandValue DoOwnIndexCommand(const ResourceCommand& command);

/// Carries out an item of a class menu that has no command of its own, as `RunClassMenuCommand` sends it.
CommandValue DoClassMenuCommand(const ResourceCommand& command);

/// Writes the block tables and the class file that other systems read. All are tried; the first failure is returned.
Status WriteSystemFiles();

}  // namespace tt::quotes
