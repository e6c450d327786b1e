/*
 * Text crosses to and from Qt by way of UTF-8, and a path's native bytes are taken as UTF-8
 * directly.
 */
#include "platform/ui/QtBridge.h"

#include "base/Text.h"

namespace tt::platform {

QString ToQString(std::string_view text)
{
    return QString::fromStdString(ToUtf8(text));
}

std::string FromQString(const QString& text)
{
    return FromUtf8(text.toStdString());
}

QString PathToQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.native());
}

}  // namespace tt::platform
