#include "frameworkapi/ui/Printing.h"

#include "base/Log.h"
#include "base/SharedLibrary.h"
#include "platform/printing/Printer.h"
#include "platform/ui/QtBridge.h"

#include <QWidget>

namespace tt {

using namespace platform;

namespace {

/// The printing library's entries, loaded at the first print.
struct Printer {
    SharedLibrary library;
    printing::PrintPagesEntry* pages = nullptr;
    printing::PrintToPdfEntry* pdf = nullptr;
};

std::optional<Printer> LoadPrinter()
{
    auto library = SharedLibrary::Load(ProgramFolder() / TT_PRINTING_LIBRARY);
    if (!library) {
        LogError("无法载入打印模块: %s", library.Reason());
        return std::nullopt;
    }
    Printer printer{*library, library->Find<printing::PrintPagesEntry>(printing::kPrintPagesEntry),
                    library->Find<printing::PrintToPdfEntry>(printing::kPrintToPdfEntry)};
    if (!printer.pages || !printer.pdf) {
        LogError("打印模块缺少入口");
        return std::nullopt;
    }
    return printer;
}

/// Never unloaded: Qt keeps the print support's own plug-ins until the program ends.
const Printer* ThePrinter()
{
    static const auto* printer = new std::optional<Printer>(LoadPrinter());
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
