#pragma once

#include "base/SharedLibrary.h"
#include "frameworkapi/ui/Printing.h"

// The entries of the printing library, which the framework loads at the first print: Qt's print support, which it
// needs, would otherwise cost every start almost a millisecond to load and bind.

namespace tt::printing {

using PrintPagesEntry = PrintResult(const CWnd* parent, const CPrintInfo& job, const PagePainter& paint);
using PrintToPdfEntry = PrintResult(const std::filesystem::path& file, const CPrintInfo& job, const PagePainter& paint);

constexpr LibraryEntry<PrintPagesEntry> kPrintPagesEntry{"PrintPagesOnPrinter"};
constexpr LibraryEntry<PrintToPdfEntry> kPrintToPdfEntry{"PrintPagesToPdf"};

}  // namespace tt::printing
