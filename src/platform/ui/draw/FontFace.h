#pragma once

#include "base/Paths.h"
#include "platform/ui/draw/GlyphStore.h"
#include "platform/ui/draw/Surface.h"

#include <QFont>

#include <array>
#include <map>
#include <memory>

namespace tt::platform {

/// The families that the terminal draws with: the widgets' proportional one, also for texts in a face that the system
/// lacks, and the fixed pitch of its own texts.
inline constexpr std::string_view kProportionalFamily = "Noto Sans CJK SC";
inline constexpr std::string_view kFixedPitchFamily = "Noto Sans Mono CJK SC";

/// One font with its glyphs. Qt draws each glyph once; after that a text is only measured by table and copied, with
/// no conversion or shaping.
class FontFace {
public:
    /// The face with these properties. Faces live as long as the program.
    static FontFace& Get(int height, UINT style, std::string_view name);

    FontFace(int height, UINT style, std::string_view name);

    int Height() const { return m_height; }
    UINT Style() const { return m_style; }
    std::string_view Name() const { return m_name; }
    QFont QtFont(double scale = 1) const;
    int TextWidth(std::string_view text);
    /// Draws one line; `topLeft` and `clip` are in the surface's logical pixels, and `clip` lies inside it.
    void Draw(Surface& surface, const CRect& clip, CPoint topLeft, std::string_view text, COLORREF color);

    /// Gives every face what an earlier run measured and drew with it, as the file keeps it, and remembers the file.
    TT_API static void OpenGlyphStore(const Path& file);
    /// Writes the glyphs that this run has shown to that file, if it drew or measured anything new.
    TT_API static void SaveGlyphs();

private:
    struct Glyph {
        bool rendered = false;
        CRect box;  ///< in device pixels, from the top left corner of the character's cell
        std::vector<std::uint8_t> coverage;
        std::uint32_t shownAt = 0;  ///< the order of its first showing in this run, 0 before
    };
    /// Glyphs by first and second byte. A page holds pointers: the characters of a list's names fall on many pages, of
    /// which each is first cleared.
    using GlyphPages = std::array<std::unique_ptr<std::array<std::unique_ptr<Glyph>, 256>>, 256>;

    int EmSize() const;
    int Advance(std::string_view character);
    Glyph Render(std::string_view character, double scale) const;
    static Glyph& Slot(GlyphPages& pages, std::uint16_t code);
    const Glyph& GlyphOf(GlyphPages& pages, std::string_view character, double scale);
    /// The stored glyph of a character at a scale, taken from those waiting; not rendered when there is none.
    Glyph TakeStored(std::uint16_t code, double scale);
    void Adopt(StoredFace&& stored);
    StoredFace Described() const;

    int m_height;
    UINT m_style;
    std::string m_name;
    bool m_fixedPitch;
    std::array<std::int16_t, 256> m_narrowAdvances = {};  ///< 0 until measured
    std::map<double, GlyphPages> m_glyphsByScale;
    /// Glyphs of an earlier run, by scale and in the order of their codes, until they are first shown: a start takes in
    /// thousands, of which its first screen shows some hundred.
    std::map<double, std::vector<StoredGlyph>> m_storedByScale;
};

/// The first character of a GBK text that is not empty.
inline std::string_view FirstCharacter(std::string_view text)
{
    return text.substr(0, static_cast<std::uint8_t>(text.front()) > 0x80 ? 2 : 1);
}

}  // namespace tt::platform
