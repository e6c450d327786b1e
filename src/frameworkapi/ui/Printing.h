#pragma once

#include "frameworkapi/ui/DC.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tt {

/// A print job, and the page that is being printed.
struct CPrintInfo {
    std::string title;
    int maxPage = 1;
    int currentPage = 1;  ///< counted from 1
    CRect drawRect;  ///< the area that a page is drawn in, such as a client rectangle; it is scaled to fit the paper
};

/// Draws `info.currentPage`.
using PagePainter = std::function<void(CDC& dc, const CPrintInfo& info)>;

/// How a print job ended.
enum class PrintResult { Printed, Cancelled, Failed };

/// Lets the user choose a printer, or a PDF file, and pages; then prints them.
TT_API PrintResult PrintPages(const CWnd* parent, const CPrintInfo& job, const PagePainter& paint);
/// Prints every page to a PDF file.
TT_API PrintResult PrintToPdf(const std::filesystem::path& file, const CPrintInfo& job, const PagePainter& paint);
/// Draws a window as it looks now, with its children, at (0, 0).
TT_API void PrintWindow(const CWnd& window, CDC& dc);

}  // namespace tt
