#pragma once

// The texts of the language store as a spreadsheet, for translators who work on them outside the terminal: exported
// with their strings, changed there, and imported again.

#include "trading/baskets/sheetfiles/api/SheetFiles.h"

namespace tt {
class CWnd;
}

namespace tt::phraseeditor {

/// A heading, then a row for each text of each group: the group's class and name and number, the text's order
/// number, its key and its string.
sheets::SheetCells LanguageSheet();

/// Takes the strings of such a sheet into the store, for the texts that it still holds; rows that name none are left
/// out. The number of strings that changed, or nothing when the sheet has no such heading.
std::optional<int> TakeLanguageSheet(const sheets::SheetCells& cells);

/// Asks for a file and writes the sheet into it, telling the user what came of it.
void ExportLanguageSheet(CWnd& owner);
/// Asks for a sheet and takes its strings; true when any changed.
bool ImportLanguageSheet(CWnd& owner);

}  // namespace tt::phraseeditor
