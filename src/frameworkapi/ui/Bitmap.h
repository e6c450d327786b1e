#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Types.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tt {

class CDC;
namespace platform {
class Surface;
}

/// The pictures that menus, tool bars and trees share. The numbers are those of the menu image list.
enum class StockIcon {
    Properties = 9,
    Delete = 15,
    Refresh = 18,
    Save = 19,
    New = 21,
    Open = 22,
    Mail = 28,
    Sort = 46,
    Folder = 100,
    Document,
    Copy,
    Paste,
    Print,
    Search,
    Add,
    Remove,
    Edit,
    Check,
    Left,
    Right,
    Up,
    Down,
    ZoomIn,
    ZoomOut,
    Lock,
    Star,
    Information,
    Warning,
    List,
    Grid,
    LineChart,
    Candles,
    Clock,
    Home,
    Error,
    Question,
};

/// A picture or icon, kept at the screen's pixel ratio. Copies share their pixels.
class TT_API CBitmap {
public:
    /// No picture.
    CBitmap() = default;
    /// A transparent picture; draw on it with `CDC dc(bitmap)`.
    explicit CBitmap(CSize size);
    /// A shared 16 x 16 icon.
    CBitmap(StockIcon icon);
    /// For the platform layer.
    explicit CBitmap(std::shared_ptr<platform::Surface> surface) : m_surface(std::move(surface)) {}

    /// A 16 x 16 icon of smooth strokes, separated by ';'. "2,2 8,14 14,2" is a polyline, "o 8,8 5,5" an ellipse
    /// (centre and radii); a leading '*' fills the stroke, and "#RRGGBB" changes the colour from there on. A larger
    /// `size` draws the same strokes scaled, as sharply as the small one.
    static CBitmap Sketch(std::string_view strokes, COLORREF color, CSize size = {16, 16});
    /// A stock icon drawn at another size, not shared.
    static CBitmap Sketch(StockIcon icon, CSize size);
    /// A 16 x 16 icon of one character in white on a coloured tile.
    static CBitmap Badge(std::string_view character, COLORREF color);
    /// Reads a BMP, PNG, JPEG, GIF or ICO file; null when that fails.
    static CBitmap Load(const std::filesystem::path& file);
    /// Writes the format that the extension names.
    [[nodiscard]] bool Save(const std::filesystem::path& file) const;

    bool IsNull() const { return !m_surface; }
    CSize Size() const;
    /// For the platform layer.
    const std::shared_ptr<platform::Surface>& Pixels() const { return m_surface; }

private:
    std::shared_ptr<platform::Surface> m_surface;
};

/// Pictures addressed by index.
using CImageList = std::vector<CBitmap>;

}  // namespace tt
