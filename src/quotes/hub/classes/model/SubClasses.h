#pragma once

// Adding and removing classes within the four levels of a document.

#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// Adds a class below `parent` (the document's own class for a top-level one), after the classes already there. Null
/// when the parent lies on the fourth level, has 255 below it, or the document is full.
VQINDEX_ClassTable* AddSubClass(VQINDEX_ClassInfo& info, const ClassType& parent, std::string_view name);
/// Removes a class with all below it, and their remarks; returns how many went.
int RemoveSubClass(VQINDEX_ClassInfo& info, const ClassType& type);

}  // namespace tt::quotes
