#pragma once

#include <initializer_list>
#include <string_view>

namespace tt::platform {

/// Maps once each font file that holds more than one of these families, and gives it to the toolkit as their faces'
/// data, for a program that draws with them all. The toolkit opens each face of a file on its own, mapping the whole
/// file each time, so that the pages that two faces share (a collection's faces of one script share their glyphs)
/// would be resident twice. To be called once the toolkit's font catalogue is read: the faces given then take the place
/// of those that it read. Whether it gave any.
bool MapSharedFontFilesOnce(std::initializer_list<std::string_view> families);

}  // namespace tt::platform
