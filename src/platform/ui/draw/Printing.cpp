#include "frameworkapi/ui/Printing.h"

#include "base/SharedLibrary.h"
#include "platform/printing/Printer.h"
#include "platform/ui/QtBridge.h"

#include <QWidget>

namespace tt {

using namespace platform;

namespace {

/// The printing library's entries.
struct Printer {
    printing::PrintPagesEntry* pages = nullptr;
    printing::PrintToPdfEntry* pdf = nullptr;
};

/// Loaded at the first print and never unloaded: Qt keeps the print support's own plug-ins until the program ends.
const Printer* ThePrinter()
{
    static const auto* printer =
        new Result<Printer>(LoadProgramLibrary(TT_PRINTING_LIBRARY, "打印模块", [](EntryFinder& find) {
            return Printer{find(printing::kPrintPagesEntry), find(printing::kPrintToPdfEntry)};
        }));
    return *printer ? &**printer : nullptr;
}

}  // namespace

PrintResult PrintPages(const CWnd* parent, const CPrintInfo& job, const PagePainter& paint)
{
    const Printer* printer = ThePrinter();
    return printer ? printer->pages(parent, job, paint) : PrintResult::Failed;
}

PrintResult PrintToPdf(const std::filesystem::path& file, const CPrintInfo& job, const PagePainter& paint)
{
    const Printer* printer = ThePrinter();
    return printer ? printer->pdf(file, job, paint) : PrintResult::Failed;
}

void PrintWindow(const CWnd& window, CDC& dc)
{
    if (QWidget* widget = WidgetOf(&window))
        dc.DrawBitmap(CPoint{}, FromQImage(widget->grab().toImage()));
}

}  // namespace tt
