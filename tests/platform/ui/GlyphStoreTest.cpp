#include "platform/ui/draw/GlyphStore.h"
#include "Probe.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "platform/ui/draw/FontFace.h"

namespace tt::test {
namespace {

using namespace platform;

/// GBK code of "中".
constexpr std::uint16_t kMiddle = 0xD6D0;

/// A proportional face whose "1" is 3 pixels wide and that draws a square for `code`.
StoredFace FaceWithBox(int height, std::uint16_t code, const CRect& box)
{
    StoredFace face{.height = height, .style = FontStyle::Bold, .name = "Arial"};
    face.narrowAdvances['1'] = 3;
    const auto pixels = static_cast<std::size_t>(box.Width() * box.Height());
    face.scales.push_back({Surface::ScreenScale(), {{code, box, std::vector<std::uint8_t>(pixels, 255)}}});
    return face;
}

const StoredFace* FindFace(const std::vector<StoredFace>& faces, int height)
{
    const auto found = std::ranges::find(faces, height, &StoredFace::height);
    return found == faces.end() ? nullptr : &*found;
}

class GlyphStore : public FamilyTest {
protected:
    Path file = DataPath("tmp\\test.glyphs");
};

TEST_F(GlyphStore, KeepsWhatItIsGivenAndRefusesDamagedOrForeignFiles)
{
    const StoredFace face = FaceWithBox(17, kMiddle, {1, 2, 4, 6});
    ASSERT_TRUE(WriteGlyphStore(file, std::span(&face, 1)));
    const auto read = ReadGlyphStore(file);
    ASSERT_EQ(read.size(), 1U);
    EXPECT_EQ(read[0].name, "Arial");
    EXPECT_EQ(read[0].style, FontStyle::Bold);
    EXPECT_EQ(read[0].narrowAdvances, face.narrowAdvances);
    ASSERT_EQ(read[0].scales.size(), 1U);
    ASSERT_EQ(read[0].scales[0].glyphs.size(), 1U);
    EXPECT_EQ(read[0].scales[0].glyphs[0].code, kMiddle);
    EXPECT_EQ(read[0].scales[0].glyphs[0].box, (CRect{1, 2, 4, 6}));
    EXPECT_EQ(read[0].scales[0].glyphs[0].coverage, face.scales[0].glyphs[0].coverage);

    const Bytes good = *ReadFile(file);
    const std::pair<const char*, std::function<void(Bytes&)>> damages[] = {
        {"cut short", [](Bytes& bytes) { bytes.resize(bytes.size() - 3); }},
        {"longer", [](Bytes& bytes) { bytes.push_back(0); }},
        {"of another version", [](Bytes& bytes) { ++bytes[12]; }},
        {"made with other fonts", [](Bytes& bytes) { ++bytes[16]; }},
        {"with an impossible glyph", [](Bytes& bytes) { bytes[bytes.size() - 12 - 1] = 0xFF; }},
        {"empty", [](Bytes& bytes) { bytes.clear(); }},
    };
    for (const auto& [damage, apply] : damages) {
        Bytes bytes = good;
        apply(bytes);
        ASSERT_TRUE(ReplaceFile(file, bytes));
        EXPECT_TRUE(ReadGlyphStore(file).empty()) << damage;
    }
    EXPECT_TRUE(ReadGlyphStore(DataPath("tmp\\missing.glyphs")).empty());
}

TEST_F(GlyphStore, AFaceShowsStoredGlyphsAndAdvancesWithoutDrawingThemAgain)
{
    // The face made after the store is opened, as a start makes most, or before it; faces live as long as the process,
    // so each has a height of its own.
    for (const bool madeFirst : {false, true}) {
        const int height = madeFirst ? 22 : 21;
        std::optional<CFont> early;
        if (madeFirst)
            early.emplace(height, FontStyle::Bold, "Arial");
        // A square in place of the character, which no font would draw.
        const StoredFace face = FaceWithBox(height, kMiddle, {3, 4, 7, 8});
        ASSERT_TRUE(WriteGlyphStore(file, std::span(&face, 1)));
        FontFace::OpenGlyphStore(file);

        CDC dc(child);
        dc.FillSolidRect(child.GetClientRect(), Color::Black);
        dc.SelectObject(CFont(height, FontStyle::Bold, "Arial"));
        dc.TextOut(10, 20, "中", Color::White);
        EXPECT_EQ(CountPixels(child, Color::White), 16) << madeFirst;
        EXPECT_EQ(dc.GetPixel({13, 24}), Color::White);
        EXPECT_EQ(dc.GetPixel({16, 27}), Color::White);
        EXPECT_EQ(dc.GetPixel({17, 28}), Color::Black);
        // A proportional face's wide characters are seven eighths of its height wide.
        EXPECT_EQ(dc.GetTextExtent("中1").cx, (height * 7 + 4) / 8 + 3) << madeFirst;
    }
}

TEST_F(GlyphStore, ASaveKeepsTheGlyphsThatTheRunShowedAsTheyWereDrawn)
{
    // Faces live as long as the process: this test repeated in it draws at a size that no earlier run showed, on the
    // parent, below the child, where the larger sizes fit whole.
    static int runs = 0;
    const int height = 27 + runs++;
    FontFace::OpenGlyphStore(file);
    CDC dc(parent);
    dc.FillSolidRect(parent.GetClientRect(), Color::Black);
    dc.SelectObject(CFont(height, FontStyle::Regular, "Noto Sans CJK SC"));
    dc.TextOut(0, 160, "平安1", Color::White);
    EXPECT_LT(CountPixels(parent, Color::Black), 400 * 300);
    FontFace::SaveGlyphs();

    const auto read = ReadGlyphStore(file);
    const StoredFace* face = FindFace(read, height);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->name, "Noto Sans CJK SC");
    EXPECT_GT(face->narrowAdvances['1'], 0);
    EXPECT_EQ(face->narrowAdvances['2'], 0);
    ASSERT_EQ(face->scales.size(), 1U);
    // In the order shown: "平" is C6BD in GBK, "安" B0B2.
    ASSERT_EQ(face->scales[0].glyphs.size(), 3U);
    EXPECT_EQ(face->scales[0].glyphs[0].code, 0xC6BD);
    EXPECT_EQ(face->scales[0].glyphs[1].code, 0xB0B2);
    EXPECT_EQ(face->scales[0].glyphs[2].code, '1');
    for (const StoredGlyph& glyph : face->scales[0].glyphs) {
        EXPECT_FALSE(glyph.box.IsRectEmpty()) << glyph.code;
        EXPECT_EQ(glyph.coverage.size(), static_cast<std::size_t>(glyph.box.Width() * glyph.box.Height()));
    }

    // Nothing new since: the file stays as it is.
    ASSERT_TRUE(RemoveFile(file));
    dc.TextOut(0, 200, "平安", Color::White);
    FontFace::SaveGlyphs();
    EXPECT_FALSE(FileExists(file));
}

}  // namespace
}  // namespace tt::test
