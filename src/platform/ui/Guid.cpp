/*
 * Makes, writes and parses ids through `QUuid`; the bit casts compile only while both types have
 * the same size.
 */
#include "frameworkapi/ui/Guid.h"

#include <QUuid>

#include <bit>

namespace tt {

GUID UuidCreate()
{
    return std::bit_cast<GUID>(QUuid::createUuid());
}

std::string UuidToString(const GUID& id)
{
    return std::bit_cast<QUuid>(id).toByteArray(QUuid::WithoutBraces).toStdString();
}

std::optional<GUID> UuidFromString(std::string_view text)
{
    const auto id = std::bit_cast<GUID>(QUuid::fromString(QLatin1StringView(text.data(), std::ssize(text))));
    // Qt answers a malformed text with the null id.
    if (id.IsNull() && text.find(UuidToString(id)) == std::string_view::npos)
        return std::nullopt;
    // A null id gets here only if the text contains its written form; searching instead of
    // comparing lets braces pass.
    return id;
}

}  // namespace tt
