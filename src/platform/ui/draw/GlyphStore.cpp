/*
 * Keeps measured and drawn glyphs in a binary file between runs. The file is a head followed by
 * the faces, each with its name and scales, and each scale with its glyphs; reader and writer must
 * walk this in the same order. Reading is all or nothing: a file from another font setup, or one
 * that does not parse exactly to its end, yields no faces.
 */
#include "platform/ui/draw/GlyphStore.h"

#include "base/Bytes.h"
#include "base/Codec.h"
#include "base/Files.h"
#include "base/FixedText.h"

#include <QtGlobal>

#include <cstdlib>

namespace tt::platform {
namespace {

/// Raised whenever the file's layout or the way FontFace renders a glyph changes.
constexpr std::uint32_t kStoreVersion = 1;
/// Larger than any glyph of the largest face at a pixel ratio of 4.
constexpr int kWidestGlyph = 4096;

#pragma pack(push, 1)
// These heads go to the file as their raw bytes, so packing and the size checks pin the layout. A
// change to a field needs a new kStoreVersion, or older files would be misread.
struct StoreHead {
    FixedText<12> title{"字形缓存"};
    std::uint32_t version = kStoreVersion;
    std::uint32_t fontSetup = 0;
    std::uint32_t faceCount = 0;
};
static_assert(sizeof(StoreHead) == 24);

// The fixed part of a face, 4 + 4 + 512 + 4 bytes. The name has no fixed length and follows it,
// ahead of the first scale.
struct FaceHead {
    std::int32_t height = 0;
    std::uint32_t style = 0;
    std::array<std::int16_t, 256> narrowAdvances = {};
    std::uint32_t scaleCount = 0;
};
static_assert(sizeof(FaceHead) == 524);

// Packing matters here: aligned to its double, this head would usually take 16 bytes instead of
// 12.
struct ScaleHead {
    double scale = 1;
    std::uint32_t glyphCount = 0;
};
static_assert(sizeof(ScaleHead) == 12);

// Followed by width times height bytes of coverage, whose length is not stored but worked out from
// these fields.
struct GlyphHead {
    std::uint16_t code = 0;
    std::int16_t left = 0, top = 0, width = 0, height = 0;
};
static_assert(sizeof(GlyphHead) == 10);
#pragma pack(pop)

Path Home()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

/// An XDG folder: as the variable names it, else where it lies by default under the home folder.
Path UserFolder(const char* variable, const char* underHome)
{
    const char* set = std::getenv(variable);
    // A variable that is set but empty counts as not set.
    return set && *set ? Path(set) : Home() / underHome;
}

/// What decides how a glyph looks besides its face: Qt, and the fonts and settings that fontconfig finds. fontconfig
/// writes its caches anew when fonts come or go, which changes their folders' times.
std::uint32_t FontSetupStamp()
{
    // qVersion gives the version of the Qt that is running, so replacing the library makes the
    // store stale even without a new build of the program.
    std::string stamp = std::to_string(kStoreVersion) + ' ' + qVersion();
    for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH"}) {
        const char* value = std::getenv(variable);
        stamp += ' ' + std::string(value ? value : "");
    }
    // A folder's time changes when its own entries come or go, not those of a folder below it,
    // which is why conf.d is listed beside its parent.
    const Path places[] = {"/etc/fonts",
                           "/etc/fonts/conf.d",
                           "/var/cache/fontconfig",
                           UserFolder("XDG_CACHE_HOME", ".cache") / "fontconfig",
                           UserFolder("XDG_CONFIG_HOME", ".config") / "fontconfig",
                           UserFolder("XDG_DATA_HOME", ".local/share") / "fonts",
                           Home() / ".fonts"};
    for (const Path& place : places) {
        std::error_code missing;
        const auto written = std::filesystem::last_write_time(place, missing);
        // A missing folder counts as 0, so its later appearance changes the stamp. The error code
        // keeps it from throwing.
        stamp += ' ' + std::to_string(missing ? 0 : written.time_since_epoch().count());
    }
    return Crc32(BytesOfAll(stamp));
}

std::optional<StoredGlyph> ReadGlyph(ByteReader& in)
{
    const auto head = in.Read<GlyphHead>();
    // Checked before the size is computed: a negative side would turn into a huge unsigned length.
    // The bound keeps one glyph to 4096 * 4096 bytes, 16 MiB. A side of 0 is accepted and has no
    // coverage.
    if (head.width < 0 || head.height < 0 || head.width > kWidestGlyph || head.height > kWidestGlyph) {
        // Marks the reader as failed, which ends all the loops in ReadGlyphStore and discards the
        // whole store.
        in.Fail();
        return std::nullopt;
    }
    const ByteView coverage = in.ReadBytes(static_cast<std::size_t>(head.width) * head.height);
    return StoredGlyph{head.code, CRect::At({head.left, head.top}, {head.width, head.height}), ToBytes(coverage)};
}

}  // namespace

std::vector<StoredFace> ReadGlyphStore(const Path& file)
{
    const auto bytes = ReadFile(file);
    if (!bytes)
        return {};
    ByteReader in(*bytes);
    const auto head = in.Read<StoreHead>();
    // The stamp comes last because it has to look at several folders; a file with a wrong title or
    // version is rejected without that.
    if (!in.Ok() || head.title != StoreHead{}.title || head.version != kStoreVersion ||
        head.fontSetup != FontSetupStamp())
        return {};
    std::vector<StoredFace> faces;
    // The counts come from the file and are not used to reserve memory. Testing the reader at each
    // step ends the loop soon after the data runs out, however large a damaged count is.
    for (std::uint32_t face = 0; face < head.faceCount && in.Ok(); ++face) {
        const auto faceHead = in.Read<FaceHead>();
        // Reading the name here, between the face's head and its scales, follows the order of the
        // file. The reference holds until the next face is added.
        StoredFace& stored = faces.emplace_back(StoredFace{.height = faceHead.height,
                                                           .style = faceHead.style,
                                                           .name = std::string(TextOf(in.ReadSized())),
                                                           .narrowAdvances = faceHead.narrowAdvances,
                                                           .scales = {}});
        for (std::uint32_t scale = 0; scale < faceHead.scaleCount && in.Ok(); ++scale) {
            const auto scaleHead = in.Read<ScaleHead>();
            StoredGlyphs& glyphs = stored.scales.emplace_back(StoredGlyphs{scaleHead.scale, {}});
            for (std::uint32_t glyph = 0; glyph < scaleHead.glyphCount && in.Ok(); ++glyph) {
                if (auto read = ReadGlyph(in))
                    glyphs.glyphs.push_back(std::move(*read));
            }
        }
    }
    // Bytes left over mean that the counts did not match the content, so what was read is dropped
    // as well.
    if (!in.Ok() || !in.AtEnd())
        return {};
    return faces;
}

Status WriteGlyphStore(const Path& file, std::span<const StoredFace> faces)
{
    ByteWriter out;
    // Title and version keep their defaults, the very values that the reader compares with.
    out.Write(StoreHead{.fontSetup = FontSetupStamp(), .faceCount = static_cast<std::uint32_t>(faces.size())});
    for (const StoredFace& face : faces) {
        out.Write(FaceHead{.height = face.height,
                           .style = face.style,
                           .narrowAdvances = face.narrowAdvances,
                           .scaleCount = static_cast<std::uint32_t>(face.scales.size())});
        out.WriteSized(BytesOfAll(face.name));
        for (const StoredGlyphs& glyphs : face.scales) {
            out.Write(ScaleHead{glyphs.scale, static_cast<std::uint32_t>(glyphs.glyphs.size())});
            for (const StoredGlyph& glyph : glyphs.glyphs) {
                // Box sides must stay within 0 to kWidestGlyph, or the next read rejects the
                // entire file.
                out.Write(GlyphHead{.code = glyph.code,
                                    .left = static_cast<std::int16_t>(glyph.box.left),
                                    .top = static_cast<std::int16_t>(glyph.box.top),
                                    .width = static_cast<std::int16_t>(glyph.box.Width()),
                                    .height = static_cast<std::int16_t>(glyph.box.Height())});
                // The reader takes exactly width times height bytes here, so coverage must have
                // that size; any other would shift everything after it.
                out.WriteArray(glyph.coverage);
            }
        }
    }
    // A cache: losing it at a crash costs only the next start's time.
    return ReplaceFile(file, out.View(), Durability::Unsynced);
}

}  // namespace tt::platform
