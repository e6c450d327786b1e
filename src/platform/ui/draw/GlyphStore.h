#pragma once

// The glyphs that a run has drawn, kept for the next one: a start then shows its first texts without loading a font,
// which takes milliseconds for each face. The file is a cache, and any doubt about it leaves it unread.

#include "base/Paths.h"
#include "base/Result.h"
#include "frameworkapi/ui/DC.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tt::platform {

/// One drawn character: its GBK code (lead byte above the trail byte, 0 for a single byte) and its coverage, by lines.
struct StoredGlyph {
    std::uint16_t code = 0;
    CRect box;  ///< in device pixels, from the top left corner of the character's cell
    std::vector<std::uint8_t> coverage;
};

/// The glyphs of a face at one pixel ratio.
struct StoredGlyphs {
    double scale = 1;
    std::vector<StoredGlyph> glyphs;
};

/// What a face had measured and drawn.
struct StoredFace {
    int height = 0;
    UINT style = 0;
    std::string name;
    std::array<std::int16_t, 256> narrowAdvances = {};  ///< 0 where not measured
    std::vector<StoredGlyphs> scales;
};

/// The faces that the file holds; nothing when it is missing or damaged, or when the fonts or their settings have
/// changed since it was written.
TT_API std::vector<StoredFace> ReadGlyphStore(const Path& file);
TT_API Status WriteGlyphStore(const Path& file, std::span<const StoredFace> faces);

}  // namespace tt::platform
