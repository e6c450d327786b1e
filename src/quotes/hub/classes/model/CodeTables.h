#pragma once

// From the codes that a document stores to the positions that lists, marks and indexes work with.

#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

class ClassCatalogue;

/// Gives every class of the document a new member table, and its type the markets of those members.
/// Combinations read the classes that are in the catalogue at that moment.
void BuildClassTables(VQINDEX_ClassInfo& info);

/// Completes the class types, of which a file stores only the document's id and each class's position. The engine's
/// documents come complete.
void NameClasses(VQINDEX_ClassInfo& info);

/// Gives the indexes of a block analysis document the members of their source classes.
void LinkIndexEntries(VQINDEX_ClassInfo& info, const ClassCatalogue& catalogue);

/// The positions of any class's members, as a quote list of it would show them.
std::vector<StockPosition> ListMembers(const ClassType& type, int row);

/// The position of a security in the row's code table, or `kNoPosition`.
StockPosition LocateStock(std::string_view code, std::string_view market, int row);

}  // namespace tt::quotes
