#include "frameworkapi/controls/Choosers.h"

#include "platform/controls/widgets/FileList.h"
#include "platform/controls/widgets/Widgets.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace tt {

using namespace platform;
using std::filesystem::path;

namespace {

/// A name typed and entered in a file chooser leaves its box's list of suggestions open after the chooser has gone,
/// where it would take the next key: the first of a password typed into the box that follows.
void CloseSuggestions(const QDialog& dialog)
{
    for (const QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (QAbstractItemView* suggestions = completer->popup(); suggestions && suggestions->isVisible())
            suggestions->hide();
}

/// Runs a Qt dialog as one of our modal windows, so that it blocks, ends and is tested like the others.
/// `read` is called when the user accepts.
void Run(QDialog* dialog, CWnd* owner, const std::function<void()>& read)
{
    CWnd window;
    dialog->setParent(DialogParent(owner), dialog->windowFlags());
    if (!AttachWidget(window, dialog, owner, {}, WS_CAPTION))
        return;
    QObject::connect(dialog, &QDialog::accepted, WhileAlive(&window, read));
    QObject::connect(dialog, &QDialog::finished, WhileAlive(&window, [&window, dialog] {
                         CloseSuggestions(*dialog);
                         window.EndModal(IDOK);
                     }));
    window.RunModal();
}

/// `start` is a folder, or a file whose folder the chooser opens in: the nearest folder that is there, since one that
/// is missing would leave it in the program's working folder; a bare name opens in the chooser's own. A chooser that
/// saves proposes the file's name, wherever it opens.
std::optional<path> RunFileDialog(QFileDialog* dialog, CWnd* owner, const path& start)
{
    std::error_code ignored;
    const auto isFolder = [&](const path& folder) { return std::filesystem::is_directory(folder, ignored); };
    if (isFolder(start)) {
        dialog->setDirectory(QString::fromStdU16String(start.u16string()));
    } else if (!start.empty()) {
        path folder = start.parent_path();
        while (!folder.empty() && !isFolder(folder) && folder.has_relative_path())
            folder = folder.parent_path();
        if (!folder.empty())
            dialog->setDirectory(QString::fromStdU16String(folder.u16string()));
        if (dialog->acceptMode() == QFileDialog::AcceptSave)
            dialog->selectFile(QString::fromStdU16String(start.filename().u16string()));
    }

    std::optional<path> chosen;
    Run(dialog, owner, [&] {
        if (const QStringList files = dialog->selectedFiles(); !files.isEmpty())
            chosen = files.front().toStdU16String();
    });
    return chosen;
}

/// Qt gives the size, type and date columns widths of its own, too narrow for the dates and sizes in our language: the
/// columns take the width of what they show once the folder is read, and the dialog grows to show them, within its
/// screen.
void FitDetailColumns(QFileDialog* dialog)
{
    auto* files = dialog->findChild<QFileSystemModel*>();
    auto* details = dialog->findChild<QTreeView*>();
    if (!files || !details)
        return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [dialog, details] {
        QHeaderView* header = details->header();
        for (int column = 1; column < header->count(); ++column)
            details->resizeColumnToContents(column);
        const int missing = header->length() - details->viewport()->width();
        if (missing <= 0)
            return;
        const QScreen* screen = dialog->screen();
        const int widest = screen ? screen->availableGeometry().width() : dialog->width() + missing;
        dialog->resize(std::min(dialog->width() + missing, widest), dialog->height());
    });
}

/// A file chooser whose list names types and dates as the user's own file lists do, in columns wide enough for them.
QFileDialog* NewFileDialog(std::string_view caption)
{
    auto* dialog = new QFileDialog(nullptr, ToQString(caption));
    dialog->setProxyModel(NewFileListInOurLanguage(dialog));
    FitDetailColumns(dialog);
    return dialog;
}

QFileDialog* MakeFileDialog(std::string_view caption, std::string_view filter)
{
    QFileDialog* dialog = NewFileDialog(caption);
    const QStringList parts = ToQString(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int index = 0; index + 1 < parts.size(); index += 2) {
        QStringList patterns = parts[index + 1].split(';');
        // As on the system that the filters are written for, "*.*" takes in the files without an extension too.
        std::ranges::replace(patterns, QString("*.*"), QString("*"));
        filters << parts[index].section('(', 0, 0) + '(' + patterns.join(' ') + ')';
    }
    dialog->setNameFilters(filters);
    if (const QString suffix = parts.value(1).section(';', 0, 0).section('.', -1); suffix != "*")
        dialog->setDefaultSuffix(suffix);
    return dialog;
}

}  // namespace

std::optional<path> ChooseFileToOpen(CWnd* owner, std::string_view filter, const path& start)
{
    QFileDialog* dialog = MakeFileDialog("打开", filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog, owner, start);
}

std::optional<path> ChooseFileToSave(CWnd* owner, std::string_view filter, const path& proposed)
{
    QFileDialog* dialog = MakeFileDialog("另存为", filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    return RunFileDialog(dialog, owner, proposed);
}

std::optional<path> ChooseFolder(CWnd* owner, std::string_view caption, const path& start)
{
    QFileDialog* dialog = NewFileDialog(caption);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return RunFileDialog(dialog, owner, start);
}

std::optional<COLORREF> ChooseColor(CWnd* owner, COLORREF current)
{
    auto* dialog = new QColorDialog(ToQColor(current));
    dialog->setWindowTitle(ToQString("颜色"));
    std::optional<COLORREF> chosen;
    Run(dialog, owner, [&] { chosen = FromQColor(dialog->currentColor()); });
    return chosen;
}

std::optional<FontSetting> ChooseFont(CWnd* owner, const FontSetting& current)
{
    // The chooser counts in points; we let them stand for pixels.
    QFont font = ToQFont(current.Font());
    font.setPointSize(current.Font().Height());
    auto* dialog = new QFontDialog(font);
    dialog->setWindowTitle(ToQString("字体"));
    const QString standIn = dialog->currentFont().family();

    std::optional<FontSetting> chosen;
    Run(dialog, owner, [&] {
        const QFont picked = dialog->currentFont();
        chosen = {picked.pointSize(), picked.bold(), picked.italic(), current.face};
        if (picked.family() != standIn)
            chosen->face = FromQString(picked.family());
    });
    return chosen;
}

}  // namespace tt
