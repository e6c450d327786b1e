#pragma once

#include <cstdint>

class QAbstractProxyModel;
class QDateTime;
class QFileInfo;
class QObject;
class QString;

namespace tt::platform {

/// What the file lists of the user's system call a file: "文件夹", the registered document type's own name, the
/// common types' names ("文本文档" for .txt), and "XYZ 文件" for any other extension.
QString FileKindName(const QFileInfo& file);
/// A file's size as the user's file lists show it: "1 KB", "1,235 KB".
QString FileSizeText(std::int64_t bytes);
/// A file's time as the user's file lists show it: "2026/12/31 9:05".
QString FileTimeText(const QDateTime& time);
/// Shows the size, type and date columns of a file chooser's list in those words; the chooser that it is given to owns
/// it.
QAbstractProxyModel* NewFileListInOurLanguage(QObject* parent);

}  // namespace tt::platform
