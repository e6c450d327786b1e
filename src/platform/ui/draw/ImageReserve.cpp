#include "platform/ui/draw/ImageReserve.h"

#include "frameworkapi/ui/Application.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tt::platform {
namespace {

/// The first screen's images cover the main window, which may reach beyond the screen, and the docks floating over it.
constexpr std::size_t kScreensReserved = 2;
/// Beyond two screens of 4K they are allocated as ever.
constexpr std::size_t kLargestReserve = kScreensReserved * 3840 * 2160 * sizeof(QRgb);
/// A smaller image comes from the heap, where it takes a page of the reserve to itself.
constexpr std::size_t kSmallestReserved = 64 * 1024;
/// A program that never paints leaves the reserve unused: it goes back all the same.
constexpr int kPatienceMs = 3000;
/// How much of a backing store's memory is made at once.
constexpr std::uintptr_t kPopulatedAtOnce = 256 * 1024;

struct Reserve {
    std::byte* start = nullptr;
    std::size_t size = 0;
    std::size_t taken = 0;
    std::thread filler;
    std::atomic<bool> filled = false;

    /// A program may end before its first paint.
    ~Reserve()
    {
        if (filler.joinable())
            filler.join();
    }
};

Reserve reserve;
/// From `ReadyFirstScreenImages` until a window first paints.
bool firstPaintAhead = false;
/// The workers that make the pages of the backing stores readied before the first paint, joined as the program ends:
/// the window thread does not wait for them.
std::vector<std::jthread> populating;

/// What an image of the reserve gives back when it goes.
struct Block {
    void* start;
    std::size_t size;
};

void GiveBack(void* info)
{
    const auto* block = static_cast<Block*>(info);
    munmap(block->start, block->size);
    delete block;
}

std::size_t WholePages(std::size_t bytes)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

/// Gives a window that is shown its backing store at its size, whose memory's pages a worker makes: each 4 KB of it
/// would take a page fault at the window's first paint, as it is first written.
void ReadyBackingStore(QWidget& window)
{
    QBackingStore* store = window.backingStore();
    if (!store || store->size() == window.size())
        return;
    store->resize(window.size());
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto& image = *static_cast<const QImage*>(device);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(image.constBits()) & ~(page - 1);
    const auto end =
        reinterpret_cast<std::uintptr_t>(image.constBits()) + static_cast<std::uintptr_t>(image.sizeInBytes());
    // Pages are made as a write would make them, but nothing is written: the window thread may paint meanwhile. A
    // piece at a time, since each holds the address space's lock, which the window thread's growing heap waits for.
    // A kernel that does not know the advice refuses it, and the paint takes the faults as before.
    populating.emplace_back([start, end, piece = kPopulatedAtOnce / page * page] {
        for (std::uintptr_t from = start; from < end; from += piece)
            madvise(reinterpret_cast<void*>(from), std::min(piece, end - from), MADV_POPULATE_WRITE);
    });
}

/// Gives the reserve back once the first window has painted, by when the first screen has made its images, and readies
/// the backing store of each window shown before then.
class FirstPaintWatch : public QObject {
public:
    using QObject::QObject;

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
                ReadyBackingStore(*widget);
        } else if (event->type() == QEvent::Paint) {
            firstPaintAhead = false;
            QCoreApplication::instance()->removeEventFilter(this);
            // After the paint: the windows of the first screen that are drawn with it may still make theirs.
            QTimer::singleShot(0, this, [this] {
                ReleaseImageReserve();
                deleteLater();
            });
        }
        return false;
    }
};

}  // namespace

void ReserveImageMemory(std::size_t bytes)
{
    if (reserve.start || bytes == 0)
        return;
    const std::size_t size = WholePages(bytes);
    void* start = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return;
    reserve.start = static_cast<std::byte*>(start);
    reserve.size = size;
    reserve.taken = 0;
    reserve.filled = false;
    reserve.filler = std::thread([] {
        std::fill_n(reinterpret_cast<QRgb*>(reserve.start), reserve.size / sizeof(QRgb), kReservedPixel);
        reserve.filled.store(true, std::memory_order_release);
    });
}

std::optional<QImage> TakeReservedImage(QSize size, QImage::Format format, QRgb pixel)
{
    if (!reserve.start || !reserve.filled.load(std::memory_order_acquire) || size.isEmpty() ||
        QImage::toPixelFormat(format).bitsPerPixel() != 8 * sizeof(QRgb))
        return std::nullopt;
    const qsizetype rowBytes = static_cast<qsizetype>(size.width()) * static_cast<qsizetype>(sizeof(QRgb));
    const std::size_t bytes = WholePages(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(size.height()));
    if (bytes < kSmallestReserved || bytes > reserve.size - reserve.taken)
        return std::nullopt;
    std::byte* start = reserve.start + reserve.taken;
    reserve.taken += bytes;
    auto* block = new Block{start, bytes};
    QImage image(reinterpret_cast<uchar*>(start), size.width(), size.height(), rowBytes, format, GiveBack, block);
    if (image.isNull()) {
        GiveBack(block);
        return std::nullopt;
    }
    if (pixel != kReservedPixel)
        image.fill(pixel);
    return image;
}

bool IsFirstPaintAhead()
{
    return firstPaintAhead;
}

void ReleaseImageReserve()
{
    if (!reserve.start)
        return;
    if (reserve.filler.joinable())
        reserve.filler.join();
    if (reserve.taken < reserve.size)
        munmap(reserve.start + reserve.taken, reserve.size - reserve.taken);
    reserve.start = nullptr;
    reserve.size = reserve.taken = 0;
}

}  // namespace tt::platform

namespace tt {

void ReadyFirstScreenImages()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    const auto area = static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height());
    platform::ReserveImageMemory(std::min(platform::kScreensReserved * area * sizeof(QRgb), platform::kLargestReserve));
    QCoreApplication::instance()->installEventFilter(new platform::FirstPaintWatch(QCoreApplication::instance()));
    platform::firstPaintAhead = true;
    QTimer::singleShot(platform::kPatienceMs, QCoreApplication::instance(), platform::ReleaseImageReserve);
}

}  // namespace tt
