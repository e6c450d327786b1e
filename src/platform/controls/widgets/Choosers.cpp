#include "frameworkapi/controls/Choosers.h"

#include "frameworkapi/framework/Environment.h"
#include "platform/controls/widgets/FileChoosers.h"
#include "platform/controls/widgets/FileList.h"
#include "platform/controls/widgets/Widgets.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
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

/// What becomes of a dialog after its run: a kept one serves the next.
enum class Afterwards { Deleted, Kept };

/// Runs a Qt dialog as one of our modal windows, so that it blocks, ends and is tested like the others.
/// `read` is called when the user accepts.
void Run(QDialog* dialog, CWnd* owner, const std::function<void()>& read, Afterwards afterwards = Afterwards::Deleted)
{
    CWnd window;
    dialog->setParent(DialogParent(owner), dialog->windowFlags());
    if (!AttachWidget(window, dialog, owner, {}, WS_CAPTION))
        return;
    // The run's connections end with it.
    const QObject run;
    QObject::connect(dialog, &QDialog::accepted, &run, WhileAlive(&window, read));
    QObject::connect(dialog, &QDialog::finished, &run, WhileAlive(&window, [&window, dialog] {
                         CloseSuggestions(*dialog);
                         window.EndModal(IDOK);
                     }));
    window.RunModal();
    if (afterwards == Afterwards::Kept)
        ReleaseWidget(window);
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
QFileDialog* NewFileDialog()
{
    auto* dialog = new QFileDialog;
    dialog->setProxyModel(NewFileListInOurLanguage(dialog));
    FitDetailColumns(dialog);
    return dialog;
}

/// Qt's file chooser writes its state into the toolkit's own settings file as it is destroyed, and syncs that file on
/// the window thread. So the program's choosers are never destroyed: one is taken for each question and set up afresh
/// for it, and left when the program ends, which Qt allows; the folder that they remember is kept in our own settings,
/// through the writer. A second chooser is made only for a question asked while the first is open.
class KeptFileDialog {
public:
    KeptFileDialog()
    {
        std::vector<Kept>& kept = AllKept();
        // A chooser deleted with a window that it belonged to is gone.
        std::erase_if(kept, [](const Kept& each) { return !each.dialog; });
        auto free = std::ranges::find(kept, false, &Kept::busy);
        if (free == kept.end())
            free = kept.insert(kept.end(), {NewFileDialog()});
        free->busy = true;
        m_dialog = free->dialog;
    }
    ~KeptFileDialog()
    {
        for (Kept& each : AllKept())
            if (each.dialog == m_dialog)
                each.busy = false;
    }
    KeptFileDialog(const KeptFileDialog&) = delete;
    KeptFileDialog& operator=(const KeptFileDialog&) = delete;

    QFileDialog& operator*() const { return *m_dialog; }
    QFileDialog* operator->() const { return m_dialog; }
    QFileDialog* get() const { return m_dialog; }
    /// False once it was deleted with a window that it belonged to.
    explicit operator bool() const { return m_dialog; }

private:
    struct Kept {
        QPointer<QFileDialog> dialog;
        bool busy = false;
    };
    static std::vector<Kept>& AllKept()
    {
        static auto& kept = *new std::vector<Kept>;
        return kept;
    }

    QPointer<QFileDialog> m_dialog;
};

/// What a question sets in a chooser, whatever an earlier one set.
struct FileQuestion {
    std::string_view caption;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    std::string_view filter = {};  ///< as `ChooseFileToOpen` takes it; none shows every file
    bool asksBeforeOverwriting = true;
};

void SetFilters(QFileDialog& dialog, std::string_view filter)
{
    const QStringList parts = ToQString(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int index = 0; index + 1 < parts.size(); index += 2) {
        QStringList patterns = parts[index + 1].split(';');
        // As on the system that the filters are written for, "*.*" takes in the files without an extension too.
        std::ranges::replace(patterns, QString("*.*"), QString("*"));
        filters << parts[index].section('(', 0, 0) + '(' + patterns.join(' ') + ')';
    }
    // Qt's own filter, which a chooser shows before it is given any.
    dialog.setNameFilters(filters.isEmpty() ? QStringList(QFileDialog::tr("All Files (*)")) : filters);
    const QString suffix = parts.value(1).section(';', 0, 0).section('.', -1);
    dialog.setDefaultSuffix(suffix == "*" ? QString() : suffix);
}

/// In Qt's order: the mode sets the type box of a folder chooser, which the filters set otherwise, and each may give
/// the chooser a title of Qt's own.
void SetUp(QFileDialog& dialog, const FileQuestion& question)
{
    dialog.setAcceptMode(question.acceptMode);
    dialog.setOption(QFileDialog::ShowDirsOnly, question.fileMode == QFileDialog::Directory);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !question.asksBeforeOverwriting);
    SetFilters(dialog, question.filter);
    dialog.setFileMode(question.fileMode);
    dialog.setWindowTitle(ToQString(question.caption));
    // What the last question chose or typed is no answer to this one. The name box and the list are Qt's own parts.
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
        name->clear();
    if (const auto* files = dialog.findChild<QAbstractItemView*>("listView"); files && files->selectionModel())
        files->selectionModel()->clearSelection();
}

/// The settings key of the folder that the last chooser showed, where the next opens unless it is given one.
constexpr std::string_view kLastFolderKey = "FileChooserFolder";

path LastFolder()
{
    return PathFromText(GetSettingsFile().GetText(kApplicationName, kLastFolderKey));
}

/// Written only when it changed.
void RememberFolder(const path& folder)
{
    if (!folder.empty())
        SetSettingsValueBehind(kApplicationName, kLastFolderKey, PathText(folder));
}

/// `start` is a folder, or a file whose folder the chooser opens in: the nearest folder that is there, since one that
/// is missing would leave it in the program's working folder. A bare name, or none, opens in the folder that the last
/// chooser showed, of this run or an earlier one. A chooser that saves proposes the file's name, wherever it opens.
std::optional<path> Ask(CWnd* owner, const FileQuestion& question, const path& start)
{
    // A window that has gone asks nothing, and would take the chooser with it.
    if (owner && !owner->GetSafeHwnd())
        return std::nullopt;
    const KeptFileDialog dialog;
    SetUp(*dialog, question);

    std::error_code ignored;
    const auto isFolder = [&](const path& folder) { return std::filesystem::is_directory(folder, ignored); };
    path folder = isFolder(start) ? start : start.parent_path();
    while (!folder.empty() && !isFolder(folder) && folder.has_relative_path())
        folder = folder.parent_path();
    if (folder.empty())
        folder = LastFolder();
    if (isFolder(folder))
        dialog->setDirectory(QString::fromStdU16String(folder.u16string()));
    if (question.acceptMode == QFileDialog::AcceptSave && !start.empty() && !isFolder(start))
        dialog->selectFile(QString::fromStdU16String(start.filename().u16string()));

    std::optional<path> chosen;
    Run(
        dialog.get(), owner,
        [&] {
            if (const QStringList files = dialog->selectedFiles(); !files.isEmpty())
                chosen = files.front().toStdU16String();
        },
        Afterwards::Kept);
    if (dialog)
        RememberFolder(chosen ? chosen->parent_path() : path(dialog->directory().absolutePath().toStdU16String()));
    return chosen;
}

}  // namespace

std::optional<path> ChooseFileToOpen(CWnd* owner, std::string_view filter, const path& start)
{
    return Ask(owner, {.caption = "打开", .filter = filter}, start);
}

std::optional<path> ChooseFileToSave(CWnd* owner, std::string_view filter, const path& proposed)
{
    return Ask(owner,
               {.caption = "另存为",
                .acceptMode = QFileDialog::AcceptSave,
                .fileMode = QFileDialog::AnyFile,
                .filter = filter},
               proposed);
}

std::optional<path> ChooseFolder(CWnd* owner, std::string_view caption, const path& start)
{
    return Ask(owner, {.caption = caption, .fileMode = QFileDialog::Directory}, start);
}

std::optional<path> platform::ChooseFileToPrintInto(std::string_view caption, const path& proposed)
{
    return Ask(nullptr,
               {.caption = caption,
                .acceptMode = QFileDialog::AcceptSave,
                .fileMode = QFileDialog::AnyFile,
                .asksBeforeOverwriting = false},
               proposed);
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
