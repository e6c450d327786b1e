// Pinyin initials that follow from a character's GBK code, without the slow transliterator of ICU.
#pragma once

#include <optional>
#include <string_view>

namespace tt {

/// The lower-case initial of a two-byte GB2312 character: the first letter of its reading for a Chinese one, the
/// lower-case ASCII form of a full-width sign. Nothing for any other character.
std::optional<char> InitialByCode(std::string_view character);

}  // namespace tt
