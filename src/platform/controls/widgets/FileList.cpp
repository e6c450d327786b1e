/*
 * Words a file's kind, size and time the way the user's system does. A proxy over a
 * QFileSystemModel answers the display text of three columns through the free functions below, and
 * passes other columns and roles on unchanged. A kind is sought from the most specific source to
 * the least: directory, registered document type, common extension, and last the bare extension
 * itself.
 */
#include "platform/controls/widgets/FileList.h"

#include "platform/framework/DocumentSet.h"
#include "platform/ui/QtBridge.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace tt::platform {
namespace {

/// The names that the system's own file lists give the types a user meets beside ours; by the extension, lower case.
constexpr std::pair<std::string_view, std::string_view> kCommonKinds[] = {
    {"txt", "文本文档"},
    {"log", "文本文档"},
    {"ini", "配置设置"},
    {"csv", "Microsoft Excel 逗号分隔值文件"},
    {"xls", "Microsoft Excel 97-2003 工作表"},
    {"xlsx", "Microsoft Excel 工作表"},
    {"doc", "Microsoft Word 97 - 2003 文档"},
    {"docx", "Microsoft Word 文档"},
    {"xml", "XML 文档"},
    {"htm", "HTML 文档"},
    {"html", "HTML 文档"},
    {"zip", "压缩(zipped)文件夹"},
    {"exe", "应用程序"},
    {"dll", "应用程序扩展"},
    {"bat", "Windows 批处理文件"},
};

// QFileSystemModel's columns.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

class FileListInOurLanguage : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // An index here belongs to the proxy, so it is mapped to the source before the file model is
    // asked. With another kind of source model the cast gives null and the plain data is shown.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        switch (index.column()) {
        case kSizeColumn:
            return files->isDir(mapToSource(index)) ? QString() : FileSizeText(files->size(mapToSource(index)));
        case kTypeColumn: return FileKindName(files->fileInfo(mapToSource(index)));
        case kDateColumn: return FileTimeText(files->lastModified(mapToSource(index)));
        default: return QIdentityProxyModel::data(index, role);
        }
    }
};

}  // namespace

QString FileKindName(const QFileInfo& file)
{
    if (file.isDir())
        return ToQString("文件夹");
    if (const VQFileType* type = DocumentSet::Get().TypeOfFile(FromQString(file.fileName())))
        return ToQString(type->name);
    const QString extension = file.suffix();
    if (extension.isEmpty())
        return ToQString("文件");
    // The table is compared exactly and holds lower case, so "TXT" has to become "txt" first.
    const std::string lower = FromQString(extension.toLower());
    for (const auto& [suffix, name] : kCommonKinds) {
        if (suffix == lower)
            return ToQString(name);
    }
    return extension.toUpper() + ToQString(" 文件");
}

QString FileSizeText(std::int64_t bytes)
{
    // Whole kilobytes, rounded up, with the thousands grouped: "1 KB" for a few bytes.
    constexpr std::int64_t kKilobyte = 1024;
    // Adding 1023 before dividing rounds up: 1 byte gives 1024 / 1024 = 1, 1025 bytes give 2048 /
    // 1024 = 2, and 0 stays 0.
    QString digits = QString::number((bytes + kKilobyte - 1) / kKilobyte);
    // Works from the right, so that a comma does not shift the places still to come: "1234567"
    // gets one at 4, then at 1, and becomes "1,234,567".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return digits + " KB";
}

QString FileTimeText(const QDateTime& time)
{
    return time.isValid() ? time.toString("yyyy/M/d H:mm") : QString();
}

QAbstractProxyModel* NewFileListInOurLanguage(QObject* parent)
{
    return new FileListInOurLanguage(parent);
}

}  // namespace tt::platform
