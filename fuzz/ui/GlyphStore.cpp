#include "platform/ui/draw/GlyphStore.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "driver/Fuzz.h"

#include <cstdlib>

namespace tt::fuzz {
namespace {

/// The head's title, version and the stamp of this machine's fonts: without them every input is left unread.
constexpr std::size_t kSignedHead = 20;

Path StoreFile()
{
    static const Path file = [] {
        if (!CreateFolder(DataPath("tmp")))
            std::abort();
        return DataPath("tmp\\fuzz.glyphs");
    }();
    return file;
}

Bytes Written(std::span<const platform::StoredFace> faces)
{
    if (!platform::WriteGlyphStore(StoreFile(), faces))
        std::abort();
    auto written = ReadFile(StoreFile());
    if (!written)
        std::abort();
    return std::move(*written);
}

}  // namespace

std::vector<Bytes> Seeds()
{
    platform::StoredFace face{.height = 16, .style = 0, .name = "宋体", .narrowAdvances = {}, .scales = {}};
    face.narrowAdvances['A'] = 8;
    face.scales.push_back({1, {{0xb9fa, CRect{1, 2, 4, 5}, std::vector<std::uint8_t>(9, 200)}, {'A', {}, {}}}});
    face.scales.push_back({2, {{'B', CRect{0, 0, 2, 1}, {1, 2}}}});
    return {Written(std::span(&face, 1)), Written({})};
}

void Run(ByteView input)
{
    static const Bytes head = Written({});
    Bytes file = ToBytes(input);
    if (file.size() >= kSignedHead)
        std::ranges::copy(ByteView(head).first(kSignedHead), file.begin());
    if (!ReplaceFile(StoreFile(), file, Durability::Unsynced))
        std::abort();
    const std::vector<platform::StoredFace> faces = platform::ReadGlyphStore(StoreFile());
    // What is read whole is written back byte for byte.
    if (!faces.empty() && Written(faces) != file)
        std::abort();
}

}  // namespace tt::fuzz
