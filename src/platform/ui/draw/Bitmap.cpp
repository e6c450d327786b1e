/*
 * Converts between bitmaps, which share a Surface, and Qt's images and icons. Loading and saving
 * go through the same conversions, and a null bitmap and a null QImage stand for each other
 * throughout.
 */
#include "frameworkapi/ui/Bitmap.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/draw/Surface.h"

#include <QPixmap>

namespace tt {

using namespace platform;

CBitmap::CBitmap(CSize size) : m_surface(std::make_shared<Surface>(size, Surface::ScreenScale(), true)) {}

CBitmap CBitmap::Load(const std::filesystem::path& file)
{
    // A file that Qt cannot read gives a null bitmap.
    return FromQImage(QImage(PathToQString(file)));
}

bool CBitmap::Save(const std::filesystem::path& file) const
{
    return ToQImage(*this).save(PathToQString(file));
}

CSize CBitmap::Size() const
{
    return m_surface ? m_surface->Size() : CSize{};
}

QImage platform::ToQImage(const CBitmap& bitmap)
{
    if (bitmap.IsNull())
        return {};
    QImage image = bitmap.Pixels()->Image();
    // Set on this handle only; the surface's own image keeps its ratio.
    image.setDevicePixelRatio(bitmap.Pixels()->Scale());
    return image;
}

QIcon platform::ToQIcon(const CBitmap& bitmap)
{
    return bitmap.IsNull() ? QIcon() : QIcon(QPixmap::fromImage(ToQImage(bitmap)));
}

CBitmap platform::FromQImage(const QImage& image)
{
    return image.isNull() ? CBitmap() : CBitmap(std::make_shared<Surface>(image));
}

}  // namespace tt
