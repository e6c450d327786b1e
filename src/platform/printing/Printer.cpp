#include "platform/printing/Printer.h"

#include "platform/controls/widgets/FileChoosers.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/draw/Surface.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace tt::printing {
namespace {

using namespace platform;

/// Pages are drawn with this many dots to a pixel, so that their text is sharp on paper.
constexpr double kPageScale = 3;

void Prepare(QPrinter& printer, const CPrintInfo& job)
{
    printer.setDocName(ToQString(job.title));
    printer.setPageOrientation(job.drawRect.Width() > job.drawRect.Height() ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
}

/// The dialog's button for the file to print into opens a file chooser of Qt's, which writes and syncs a settings file
/// of its own on the window thread as it ends: the button asks the program's chooser instead. The button and the box
/// are Qt's own parts, found by their names.
void AskForTheFileWithOurChooser(QPrintDialog& dialog)
{
    auto* browse = dialog.findChild<QAbstractButton*>("fileBrowser");
    auto* file = dialog.findChild<QLineEdit*>("filename");
    if (!browse || !file)
        return;
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, file, [file] {
        const QString caption = QPrintDialog::tr("Print To File ...");
        if (const auto chosen = ChooseFileToPrintInto(FromQString(caption), file->text().toStdU16String()))
            file->setText(PathToQString(*chosen));
    });
}

PrintResult Print(QPrinter& printer, CPrintInfo job, const PagePainter& paint)
{
    QPainter paper;
    if (job.drawRect.IsRectEmpty() || !paper.begin(&printer))
        return PrintResult::Failed;
    const int first = std::max(1, printer.fromPage());
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), job.maxPage) : job.maxPage;
    for (job.currentPage = first; job.currentPage <= last; ++job.currentPage) {
        if (job.currentPage > first && !printer.newPage())
            return PrintResult::Failed;
        const auto page = std::make_shared<Surface>(job.drawRect.Size(), kPageScale, false);
        CDC dc{CBitmap(page)};
        dc.SetViewportOrg(-job.drawRect.TopLeft());
        dc.FillSolidRect(job.drawRect, Color::White);
        paint(dc, job);
        paper.drawImage(QRect({}, page->Image().size().scaled(paper.viewport().size(), Qt::KeepAspectRatio)),
                        page->Image());
    }
    return paper.end() ? PrintResult::Printed : PrintResult::Failed;
}

}  // namespace
}  // namespace tt::printing

using namespace tt;
using namespace tt::printing;

extern "C" TT_API PrintResult PrintPagesOnPrinter(const CWnd* parent, const CPrintInfo& job, const PagePainter& paint)
{
    const DispatchScope scope;
    const WndRef<CWnd> owner(parent);
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer, job);
    QPrintDialog dialog(&printer, DialogParent(parent));
    dialog.setMinMax(1, job.maxPage);
    AskForTheFileWithOurChooser(dialog);
    if (dialog.exec() != QDialog::Accepted || (parent && !owner))
        return PrintResult::Cancelled;
    return Print(printer, job, paint);
}

extern "C" TT_API PrintResult PrintPagesToPdf(const std::filesystem::path& file, const CPrintInfo& job,
                                              const PagePainter& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathToQString(file));
    Prepare(printer, job);
    return Print(printer, job, paint);
}

static_assert(std::is_same_v<decltype(PrintPagesOnPrinter), PrintPagesEntry>);
static_assert(std::is_same_v<decltype(PrintPagesToPdf), PrintToPdfEntry>);
