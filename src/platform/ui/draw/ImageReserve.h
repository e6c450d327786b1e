// Memory for the window images of the first screen, made ready on a worker while the program starts.
#pragma once

#include "base/Export.h"

#include <QImage>

#include <cstddef>
#include <optional>

namespace tt::platform {

/// The pixel that the reserve holds throughout: that of an opaque surface before anything is drawn.
constexpr QRgb kReservedPixel = 0xFF000000;

/// Maps `bytes` and fills them with `kReservedPixel` on a worker of its own. A new image takes a page fault for each
/// 4 KB that it is first filled with, and the first screen's windows take several megabytes at once, just before the
/// main window first paints: from the reserve, those faults were taken beside the start.
TT_API void ReserveImageMemory(std::size_t bytes);
/// An image in the reserve, of a format of 32 bits a pixel and each pixel `pixel`, once the worker has readied it and
/// while enough is left; none for an image under 64 KB, which the heap serves without faults of its own. It gives its
/// memory back to the system when its last copy goes. On the window thread.
TT_API std::optional<QImage> TakeReservedImage(QSize size, QImage::Format format, QRgb pixel);
/// Whether the program's first screen is still to be painted: from `ReadyFirstScreenImages` until a window first
/// paints.
bool IsFirstPaintAhead();
/// Gives back what is left of the reserve, once the worker is done with it; later images are allocated as ever.
TT_API void ReleaseImageReserve();

}  // namespace tt::platform
