/*
 * Measures and draws text from glyphs that are rendered once and kept. There is one FontFace for
 * each height, style and name, which fonts share. Draw takes a glyph from the face's pages, else
 * from what the glyph store held, else has Qt render it, and blends its coverage into the surface.
 * OpenGlyphStore gives stored glyphs to the faces already made and leaves the rest for Get to hand
 * out; SaveGlyphs writes back the glyphs shown first.
 */
#include "platform/ui/draw/FontFace.h"

#include "base/Log.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/draw/GlyphStore.h"

#include <QFontMetricsF>

#include <atomic>
#include <mutex>

namespace tt::platform {
namespace {

constexpr int kDefaultHeight = 12;
constexpr int kLargestHeight = 512;
/// Where the baseline lies in a cell, as a share of its height.
constexpr double kFixedBaseline = 0.86, kProportionalBaseline = 0.8;
/// The coverage that the glyph store keeps at most: the glyphs shown first, which the next start shows first too.
constexpr std::size_t kStoredCoverage = 1 << 20;

using FaceKey = std::tuple<int, UINT, std::string>;

/// Never freed: fonts may be held by statics of any library.
struct Faces {
    // Guards the two maps and the file's path.
    std::mutex mutex;
    // A map, because its entries stay in place when others are added: fonts keep pointers to them.
    std::map<FaceKey, FontFace> made;
    std::map<FaceKey, StoredFace> stored;  ///< from the glyph store, for faces not made yet
    // Empty until OpenGlyphStore is called; until then SaveGlyphs writes nothing.
    Path storeFile;
};

Faces& AllFaces()
{
    static auto& faces = *new Faces;
    return faces;
}

/// Set when a glyph is drawn or an advance measured, which the glyph store may not have.
std::atomic<bool> facesGrew = false;
// Numbers the glyphs in the order of their first showing. A glyph's shownAt of 0 means not shown
// yet.
std::atomic<std::uint32_t> glyphsShown = 0;

std::uint16_t CodeOf(std::string_view character)
{
    // The bytes B0 A1 give 0xB0A1, and "A" gives 0x0041. The casts keep bytes above 0x7F from
    // being extended as negative numbers.
    const auto trail = static_cast<std::uint8_t>(character.back());
    return character.size() > 1 ? static_cast<std::uint16_t>(static_cast<std::uint8_t>(character.front()) << 8 | trail)
                                : trail;
}

bool IsFixedPitch(std::string_view name)
{
    constexpr std::array<std::string_view, 7> latinNames{"Fixedsys", "SimSun",  "NSimSun",    "SimHei",
                                                         "MingLiU",  "Courier", "Courier New"};
    // A name that begins with a two-byte character counts as fixed pitch too. Latin names must
    // match exactly, including their case.
    return FirstCharacter(name).size() > 1 || std::ranges::count(latinNames, name) > 0;
}

/// `ink` over `pixel`, two channels at a time.
QRgb Blend(QRgb pixel, QRgb ink, UINT coverage)
{
    constexpr UINT lanes = 0x00FF00FF;
    // Stretches 0 to 255 onto 0 to 256, so that full coverage gives a share of 256 and a rest of
    // 0, and the division is a mere shift.
    const UINT share = coverage + (coverage >> 7), rest = 256 - share;
    // Each channel has 16 bits to itself, and 255 * 256 still fits. The first half is shifted back
    // down; the second, moved down before multiplying, already ends up in its place.
    return (((ink & lanes) * share + (pixel & lanes) * rest) >> 8 & lanes) |
           (((ink >> 8 & lanes) * share + (pixel >> 8 & lanes) * rest) & ~lanes);
}

using Opacities = std::array<std::uint8_t, 256>;

/// Each coverage to the power of three quarters, as the root of itself times its root: the values that the power gives,
/// without the power's tables, which the first text that a start draws would bring in.
Opacities MakeLiftedOpacities()
{
    Opacities opacities{};
    for (std::size_t coverage = 0; coverage < opacities.size(); ++coverage) {
        // A coverage of 64 becomes 90, while 0 and 255 stay as they are.
        const double share = static_cast<double>(coverage) / 255;
        opacities[coverage] = static_cast<std::uint8_t>(qRound(255 * std::sqrt(share * std::sqrt(share))));
    }
    return opacities;
}

/// Strokes of small text seldom cover a whole pixel. Bright ink looks faint without a lift; dark ink, bold with one.
const Opacities& OpacitiesFor(QRgb ink)
{
    static const Opacities lifted = MakeLiftedOpacities();
    static constexpr Opacities plain = [] {
        Opacities opacities{};
        for (std::size_t coverage = 0; coverage < opacities.size(); ++coverage)
            opacities[coverage] = static_cast<std::uint8_t>(coverage);
        return opacities;
    }();
    // The brightest channel decides, so pure blue counts as bright ink.
    return std::max({qRed(ink), qGreen(ink), qBlue(ink)}) >= 128 ? lifted : plain;
}

}  // namespace

FontFace& FontFace::Get(int height, UINT style, std::string_view name)
{
    // Heights of 16 and -16 give the same face. The clamp comes before std::abs, which cannot
    // negate the lowest int.
    height = height == 0 ? kDefaultHeight : std::abs(std::clamp(height, -kLargestHeight, kLargestHeight));
    if (name.empty())
        name = "宋体";
    Faces& faces = AllFaces();
    const std::scoped_lock lock(faces.mutex);
    // Makes a face only if the key is new.
    const auto [face, made] = faces.made.try_emplace({height, style, std::string(name)}, height, style, name);
    if (made) {
        // Taken out of the map, as stored glyphs are handed to a face once, when it is made.
        if (auto stored = faces.stored.extract(face->first))
            face->second.Adopt(std::move(stored.mapped()));
    }
    // Still valid once the lock is released, because faces are never erased.
    return face->second;
}

void FontFace::OpenGlyphStore(const Path& file)
{
    // The file is read before the lock is taken, so that Get does not wait for the disk.
    std::vector<StoredFace> read = ReadGlyphStore(file);
    Faces& faces = AllFaces();
    const std::scoped_lock lock(faces.mutex);
    faces.storeFile = file;
    for (StoredFace& stored : read) {
        // The key copies the name, since the stored face is moved from below.
        FaceKey key{stored.height, stored.style, stored.name};
        // Faces made before the store was opened get their glyphs now; the others when Get makes
        // them.
        if (const auto face = faces.made.find(key); face != faces.made.end())
            face->second.Adopt(std::move(stored));
        else
            faces.stored.insert_or_assign(std::move(key), std::move(stored));
    }
}

void FontFace::SaveGlyphs()
{
    Faces& faces = AllFaces();
    const std::scoped_lock lock(faces.mutex);
    // The flag is cleared before the glyphs are gathered, so growth after this point asks for
    // another save. Without a file it stays set.
    if (faces.storeFile.empty() || !facesGrew.exchange(false))
        return;

    struct Shown {
        const FontFace* face;
        double scale;
        std::uint16_t code;
        const Glyph* glyph;
    };
    std::vector<Shown> shown;
    std::map<const FontFace*, StoredFace> kept;
    for (const FontFace& face : faces.made | std::views::values) {
        // A face with measured advances is kept even if none of its glyphs are.
        if (std::ranges::any_of(face.m_narrowAdvances, [](std::int16_t advance) { return advance > 0; }))
            kept.try_emplace(&face, face.Described());
        for (const auto& [scale, pages] : face.m_glyphsByScale) {
            for (std::size_t lead = 0; lead < pages.size(); ++lead) {
                for (std::size_t trail = 0; pages[lead] && trail < pages[lead]->size(); ++trail) {
                    // Stored glyphs that were not shown in this run are left out, so the store
                    // follows what is in use.
                    if (const Glyph* glyph = (*pages[lead])[trail].get(); glyph && glyph->shownAt > 0)
                        shown.push_back({&face, scale, static_cast<std::uint16_t>(lead << 8 | trail), glyph});
                }
            }
        }
    }
    std::ranges::sort(shown, {}, [](const Shown& glyph) { return glyph.glyph->shownAt; });
    std::size_t coverage = 0;
    for (const Shown& glyph : shown) {
        // The glyph that crosses the limit ends the list, even if a smaller one after it would
        // still fit.
        coverage += glyph.glyph->coverage.size();
        if (coverage > kStoredCoverage)
            break;
        auto& scales = kept.try_emplace(glyph.face, glyph.face->Described()).first->second.scales;
        auto atScale = std::ranges::find(scales, glyph.scale, &StoredGlyphs::scale);
        if (atScale == scales.end())
            atScale = scales.insert(scales.end(), StoredGlyphs{glyph.scale, {}});
        // These follow the order of showing, not of their codes; Adopt sorts them when they are
        // read again.
        atScale->glyphs.push_back({glyph.code, glyph.glyph->box, glyph.glyph->coverage});
    }
    std::vector<StoredFace> written;
    for (StoredFace& face : kept | std::views::values)
        written.push_back(std::move(face));
    // A failed write is only logged, as the glyphs can be rendered again.
    if (const Status saved = WriteGlyphStore(faces.storeFile, written); !saved)
        LogWarning("%s", saved.Reason());
}

FontFace::FontFace(int height, UINT style, std::string_view name)
    : m_height(height), m_style(style), m_name(name), m_fixedPitch(IsFixedPitch(name))
{
}

int FontFace::EmSize() const
{
    // Proportional faces get seven eighths of the height, rounded: 11 for 12, 14 for 16.
    return m_fixedPitch ? m_height : (m_height * 7 + 4) / 8;
}

QFont FontFace::QtFont(double scale) const
{
    QFont font;
    // A fixed pitch face ignores its own name here. Qt tries the families in order.
    if (m_fixedPitch)
        font.setFamilies({ToQString(kFixedPitchFamily), "NSimSun", "SimSun"});
    else
        font.setFamilies({ToQString(m_name), ToQString(kProportionalFamily)});
    // Qt refuses a pixel size of 0, which a small scale could give.
    font.setPixelSize(std::max(1, qRound(EmSize() * scale)));
    font.setBold(m_style & FontStyle::Bold);
    font.setItalic(m_style & FontStyle::Italic);
    font.setUnderline(m_style & FontStyle::Underline);
    return font;
}

int FontFace::Advance(std::string_view character)
{
    // Wide characters take a full em and, with a fixed pitch, narrow ones half the height, rounded
    // up: 12 and 6 at a height of 12, 13 and 7 at 13.
    if (character.size() > 1)
        return EmSize();
    if (m_fixedPitch)
        return (m_height + 1) / 2;
    std::int16_t& advance = m_narrowAdvances[static_cast<std::uint8_t>(character.front())];
    // 0 means not measured yet, so a measured advance is at least 1. It is measured without a
    // scale, as text is laid out in unscaled units.
    if (advance == 0) {
        advance = static_cast<std::int16_t>(
            std::max(1, qRound(QFontMetricsF(QtFont()).horizontalAdvance(ToQString(character)))));
        facesGrew = true;
    }
    return advance;
}

int FontFace::TextWidth(std::string_view text)
{
    int width = 0;
    while (!text.empty()) {
        const std::string_view character = FirstCharacter(text);
        // Draw steps by the same advances, so the measured width is the drawn one.
        width += Advance(character);
        text.remove_prefix(character.size());
    }
    return width;
}

FontFace::Glyph FontFace::Render(std::string_view character, double scale) const
{
    // Blanks and control characters are marked as rendered with an empty box, so they are not
    // tried again.
    Glyph glyph{.rendered = true, .box = {}, .coverage = {}};
    if (static_cast<std::uint8_t>(character.front()) <= ' ')
        return glyph;

    QFont font = QtFont(scale);
    font.setUnderline(false);
    // Coverage is one value for each pixel, which smoothing by subpixels would not give.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    // The margin leaves room for strokes outside the cell. A cell of 12 gets 7 on each side, so
    // the image is 26 wide.
    const int cell = qRound(m_height * scale), margin = cell / 2 + 1;
    QImage image(cell + 2 * margin, cell + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and anything left there would count as ink.
    image.fill(0);
    {
        // The painter's block ends before the pixels are read, so the drawing is complete.
        QPainter painter(&image);
        painter.setFont(font);
        // On a transparent image, the alpha of what is drawn is the coverage.
        painter.setPen(Qt::white);
        painter.drawText(margin, margin + qRound(cell * (m_fixedPitch ? kFixedBaseline : kProportionalBaseline)),
                         ToQString(character));
    }

    // Read by lines: a glyph is drawn for each character that a list first shows.
    const auto line = [&image](int y) {
        return std::span(reinterpret_cast<const QRgb*>(image.constScanLine(y)),
                         static_cast<std::size_t>(image.width()));
    };
    CRect inked;
    for (int y = 0; y < image.height(); ++y) {
        const auto pixels = line(y);
        const auto first = std::ranges::find_if(pixels, [](QRgb pixel) { return pixel != 0; });
        if (first == pixels.end())
            continue;
        const auto last = std::ranges::find_if(pixels.rbegin(), pixels.rend(), [](QRgb pixel) { return pixel != 0; });
        // The right edge is exclusive: the distance from the reversed end counts the last inked
        // pixel in.
        const int left = static_cast<int>(first - pixels.begin()), right = static_cast<int>(pixels.rend() - last);
        inked = inked.United(CRect::At({left, y}, {right - left, 1}));
    }
    // Relative to the cell's top left corner, so it may begin at negative coordinates.
    glyph.box = inked.Moved(-margin, -margin);
    for (int y = inked.top; y < inked.bottom; ++y)
        for (const QRgb pixel : line(y).subspan(inked.left, inked.Width()))
            glyph.coverage.push_back(static_cast<std::uint8_t>(qAlpha(pixel)));
    return glyph;
}

FontFace::Glyph& FontFace::Slot(GlyphPages& pages, std::uint16_t code)
{
    // One page for each high byte, made on first use; characters of one byte all share page 0.
    auto& page = pages[code >> 8];
    if (!page)
        page = std::make_unique<std::array<std::unique_ptr<Glyph>, 256>>();
    std::unique_ptr<Glyph>& glyph = (*page)[code & 0xFF];
    if (!glyph)
        glyph = std::make_unique<Glyph>();
    return *glyph;
}

const FontFace::Glyph& FontFace::GlyphOf(GlyphPages& pages, std::string_view character, double scale)
{
    const std::uint16_t code = CodeOf(character);
    Glyph& glyph = Slot(pages, code);
    // Stored glyphs come first, as they save the rendering. One that is found does not count as
    // growth.
    if (!glyph.rendered)
        glyph = TakeStored(code, scale);
    if (!glyph.rendered) {
        glyph = Render(character, scale);
        facesGrew = true;
    }
    // Numbered after the assignments above, which replace the whole glyph and its number with it.
    if (glyph.shownAt == 0)
        glyph.shownAt = ++glyphsShown;
    return glyph;
}

FontFace::Glyph FontFace::TakeStored(std::uint16_t code, double scale)
{
    const auto waiting = m_storedByScale.find(scale);
    if (waiting == m_storedByScale.end())
        return {};
    std::vector<StoredGlyph>& glyphs = waiting->second;
    // Needs the order by code that Adopt leaves. Of several with the same code, the first is
    // found.
    const auto stored = std::ranges::lower_bound(glyphs, code, {}, &StoredGlyph::code);
    if (stored == glyphs.end() || stored->code != code)
        return {};
    // The entry stays in the list without its coverage. It is not asked for again, since the slot
    // now counts as rendered.
    return {.rendered = true, .box = stored->box, .coverage = std::move(stored->coverage)};
}

void FontFace::Adopt(StoredFace&& stored)
{
    for (std::size_t character = 0; character < m_narrowAdvances.size(); ++character) {
        // An advance that the face has measured itself wins over a stored one.
        if (m_narrowAdvances[character] == 0 && stored.narrowAdvances[character] > 0)
            m_narrowAdvances[character] = stored.narrowAdvances[character];
    }
    // What a face has drawn or was given first is what it shows: the glyphs are found by the first of their code.
    for (StoredGlyphs& glyphs : stored.scales) {
        std::vector<StoredGlyph>& waiting = m_storedByScale[glyphs.scale];
        std::ranges::move(glyphs.glyphs, std::back_inserter(waiting));
        // A stable sort keeps glyphs adopted earlier ahead of later ones with the same code.
        std::ranges::stable_sort(waiting, {}, &StoredGlyph::code);
    }
}

StoredFace FontFace::Described() const
{
    // The scales are left empty for SaveGlyphs to fill with the glyphs it picks.
    return {.height = m_height, .style = m_style, .name = m_name, .narrowAdvances = m_narrowAdvances, .scales = {}};
}

void FontFace::Draw(Surface& surface, const CRect& clip, CPoint topLeft, std::string_view text, COLORREF color)
{
    GlyphPages& pages = m_glyphsByScale[surface.Scale()];
    const CRect deviceClip = surface.ToDevice(clip);
    const QRgb ink = ToPixelValue(color);
    const Opacities& opacities = OpacitiesFor(ink);
    const int top = surface.ToDevice(topLeft.y);

    // Characters left of the clip are still walked, as their advances place the ones after them.
    // Nothing right of it can matter.
    for (int x = topLeft.x; !text.empty() && x < clip.right;) {
        const std::string_view character = FirstCharacter(text);
        const Glyph& glyph = GlyphOf(pages, character, surface.Scale());
        // Each position is converted from its unscaled value, so rounding does not add up along
        // the line.
        const CRect box = glyph.box.Moved(surface.ToDevice(x), top), shown = box.Intersected(deviceClip);
        // The image's rows lie one after another.
        QRgb* row = shown.IsRectEmpty() ? nullptr : surface.DevicePixel(shown.left, shown.top);
        const qsizetype stride = row ? surface.Pixels().width() : 0;
        for (int y = shown.top; y < shown.bottom; ++y, row += stride) {
            // Skips the clipped rows and columns. In a box 8 wide, with 2 rows and 3 columns cut
            // off, reading starts at index 19.
            const std::uint8_t* coverage = &glyph.coverage[(y - box.top) * box.Width() + shown.left - box.left];
            // A blend by nothing keeps the pixel and one by everything gives the ink, exactly: without a test for
            // either, the loop does not guess at each pixel which it is.
            for (QRgb& pixel : std::span(row, shown.Width()))
                pixel = Blend(pixel, ink, opacities[*coverage++]);
        }
        x += Advance(character);
        text.remove_prefix(character.size());
    }
}

QFont ToQFont(const CFont& font)
{
    return font.Glyphs().QtFont();
}

}  // namespace tt::platform

namespace tt {

CFont::CFont()
{
    // Looked up once, so later default fonts need neither the lock nor the search.
    static platform::FontFace& standard = platform::FontFace::Get(0, FontStyle::Regular, {});
    m_face = &standard;
}

// The font only points to the shared face and does not own it.
CFont::CFont(int height, UINT style, std::string_view face) : m_face(&platform::FontFace::Get(height, style, face)) {}

int CFont::Height() const
{
    return m_face->Height();
}

UINT CFont::Style() const
{
    return m_face->Style();
}

std::string_view CFont::Face() const
{
    return m_face->Name();
}

int CFont::TextWidth(std::string_view text) const
{
    // May measure and remember advances in the shared face, although the font itself is const.
    return m_face->TextWidth(text);
}

}  // namespace tt
