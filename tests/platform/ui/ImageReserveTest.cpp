#include "platform/ui/draw/ImageReserve.h"

#include "Probe.h"
#include "frameworkapi/ui/NextPaint.h"
#include "platform/ui/QtBridge.h"

#include "frameworkapi/ui/Application.h"
#include "platform/ui/draw/Surface.h"
#include "support/ui/UiTest.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace tt::test {
namespace {

using namespace platform;
using namespace std::chrono_literals;

constexpr QSize kListSize{796, 677};
constexpr std::size_t kListBytes = 796 * 677 * sizeof(QRgb);

/// The first image that the reserve gives, once its worker has filled it.
QImage TakeOnceFilled(QSize size, QImage::Format format, QRgb pixel)
{
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        if (std::optional<QImage> image = TakeReservedImage(size, format, pixel))
            return *std::move(image);
        std::this_thread::sleep_for(1ms);
    }
    ADD_FAILURE() << "the reserve was never filled";
    return {};
}

bool AllPixels(const QImage& image, QRgb pixel)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(row, row + image.width(), [&](QRgb value) { return value == pixel; }))
            return false;
    }
    return true;
}

/// Whether every page of an image's memory is there, none left to be faulted in.
bool AllPagesMade(const QImage& image)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(image.constBits()) & ~(page - 1);
    const auto end =
        reinterpret_cast<std::uintptr_t>(image.constBits()) + static_cast<std::uintptr_t>(image.sizeInBytes());
    std::vector<unsigned char> made((end - start + page - 1) / page);
    return mincore(reinterpret_cast<void*>(start), end - start, made.data()) == 0 &&
           std::ranges::all_of(made, [](unsigned char flags) { return flags & 1; });
}

class ImageReserve : public ::testing::Test {
protected:
    ~ImageReserve() override { ReleaseImageReserve(); }
};

TEST_F(ImageReserve, GivesSeparateImagesOfTheAskedPixelUntilItIsUsedUp)
{
    ReserveImageMemory(2 * kListBytes + 4096);
    QImage list = TakeOnceFilled(kListSize, QImage::Format_RGB32, kReservedPixel);
    QImage dock = TakeOnceFilled(kListSize, QImage::Format_ARGB32_Premultiplied, 0);
    ASSERT_FALSE(list.isNull());
    ASSERT_FALSE(dock.isNull());
    EXPECT_TRUE(AllPixels(list, kReservedPixel));
    EXPECT_TRUE(AllPixels(dock, 0));

    list.fill(qRgb(200, 10, 10));
    EXPECT_TRUE(AllPixels(dock, 0)) << "the images share memory";
    EXPECT_FALSE(TakeReservedImage(kListSize, QImage::Format_RGB32, kReservedPixel)) << "beyond the reserve";
    EXPECT_FALSE(TakeReservedImage({16, 16}, QImage::Format_RGB32, kReservedPixel)) << "a small image is the heap's";

    // A copy that is drawn on gets memory of its own; the taken images outlive the reserve.
    QImage copy = list;
    copy.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(list.pixel(0, 0), qRgb(200, 10, 10));
    ReleaseImageReserve();
    dock.fill(qRgba(0, 0, 0, 0));
    list.setPixel(5, 5, qRgb(9, 9, 9));
    EXPECT_EQ(list.pixel(5, 5), qRgb(9, 9, 9));
    EXPECT_FALSE(TakeReservedImage(kListSize, QImage::Format_RGB32, kReservedPixel)) << "after the release";
}

TEST_F(ImageReserve, IsGivenBackEvenBeforeItsWorkerIsDone)
{
    ReserveImageMemory(64 * kListBytes);
    ReleaseImageReserve();
    EXPECT_FALSE(TakeReservedImage(kListSize, QImage::Format_RGB32, kReservedPixel));
    // And a new one can be made after it.
    ReserveImageMemory(kListBytes);
    EXPECT_FALSE(TakeOnceFilled(kListSize, QImage::Format_RGB32, kReservedPixel).isNull());
}

TEST_F(ImageReserve, SurfacesStartAsEmptyFromItAsWithout)
{
    for (const bool reserved : {false, true}) {
        if (reserved) {
            ReserveImageMemory(4 * kListBytes);
            // The surfaces take theirs once the worker is done, which the first image waits for.
            EXPECT_FALSE(TakeOnceFilled({200, 200}, QImage::Format_RGB32, kReservedPixel).isNull());
        }
        for (const bool transparent : {false, true}) {
            Surface surface({kListSize.width(), kListSize.height()}, 1, transparent);
            const QImage& image = surface.Image();
            EXPECT_EQ(image.size(), kListSize);
            EXPECT_TRUE(AllPixels(image, transparent ? 0 : qRgb(0, 0, 0))) << reserved << transparent;
        }
        // What is left would hold two more had the surfaces not taken theirs.
        if (reserved) {
            EXPECT_FALSE(TakeReservedImage({796, 2 * 677}, QImage::Format_RGB32, kReservedPixel));
        }
        ReleaseImageReserve();
    }
}

class FirstWindow : public UiTest {};

/// Adds `mark` to `painted` for each paint that reaches a widget.
class PaintsSeen : public QObject {
public:
    PaintsSeen(QWidget& widget, std::string& painted, std::string mark)
        : m_widget(widget), m_painted(painted), m_mark(std::move(mark))
    {
        widget.installEventFilter(this);
    }
    ~PaintsSeen() override { m_widget.removeEventFilter(this); }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted += m_mark;
        return false;
    }

    QWidget& m_widget;
    std::string& m_painted;
    std::string m_mark;
};

TEST_F(FirstWindow, ShownBeforeTheFirstPaintHasItsBackingStoreMadeAndPaintsItWhole)
{
    // Larger than any block that the tests freed before, so that its memory is new and has no pages yet.
    constexpr QSize kWindowSize{2400, 1600};
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(QColor(30, 120, 200)));
    window.resize(kWindowSize);
    ReadyFirstScreenImages();
    window.show();
    QBackingStore* store = window.backingStore();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->size(), kWindowSize) << "made as the window is shown, before its first paint";
    const auto& image = *static_cast<const QImage*>(store->paintDevice());
    const uchar* const pixels = image.constBits();
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!AllPagesMade(image) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(AllPagesMade(image));

    // Its first paint takes the store as it is, and paints all of it.
    EXPECT_TRUE(WaitUntil(
        [&] { return image.pixel(kWindowSize.width() - 1, kWindowSize.height() - 1) == qRgb(30, 120, 200); }));
    EXPECT_EQ(image.constBits(), pixels) << "made again";
    EXPECT_EQ(image.pixel(0, 0), qRgb(30, 120, 200));
    EXPECT_EQ(image.pixel(kWindowSize.width() - 1, kWindowSize.height() - 1), qRgb(30, 120, 200));
}

// The start's first screen is for its quote list: the windows beside it wait for the program's first paint, and paint
// just after it, or after the user's first key where that comes first; what lies in the list and around it paints
// with it, and a list that is hidden holds nothing.
TEST_F(FirstWindow, ThePaneThatTheStartWaitsForPaintsFirstAndTheRestBehindTheFirstPaintAndBeforeTheFirstKey)
{
    enum class Case { ReleasedByThePaint, ReleasedByAKey, PaneHidden };
    for (const Case what : {Case::ReleasedByThePaint, Case::ReleasedByAKey, Case::PaneHidden}) {
        Host();
        Pump();
        Probe pane, inside, other;
        std::string painted;
        pane.onPaint = [&](CDC&) { painted += "pane "; };
        inside.onPaint = [&](CDC&) { painted += "inside "; };
        other.onPaint = [&](CDC&) { painted += "other "; };
        ReadyFirstScreenImages();
        pane.Create(&Host(), {0, 0, 200, 100});
        inside.Create(&pane, {10, 10, 50, 50});
        other.Create(&Host(), {300, 0, 400, 100});
        if (what == Case::PaneHidden)
            pane.ShowWindow(false);
        PaintBeforeTheRest(pane.GetSafeHwnd());
        // The turn that paints the windows, before Qt paints the screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (what == Case::PaneHidden) {
            EXPECT_EQ(painted, "other ");
            continue;
        }
        EXPECT_EQ(painted, "pane inside ") << static_cast<int>(what);
        if (what == Case::ReleasedByAKey) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            QCoreApplication::sendEvent(platform::WidgetOf(&Host()), &press);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            EXPECT_EQ(painted, "pane inside other ");
        }
        EXPECT_TRUE(WaitUntil([&] { return painted == "pane inside other "; })) << painted;
        // The first paint has come: a later pane holds nothing.
        Probe later;
        later.onPaint = [&](CDC&) { painted += "later "; };
        later.Create(&Host(), {0, 200, 100, 300});
        PaintBeforeTheRest(later.GetSafeHwnd());
        other.Invalidate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(painted, "pane inside other other later ");
    }
}

// Qt's menu and tab bars shape and draw their text glyph by glyph the first time: they paint once the program's first
// paint is on the screen, or at once when the user's first key comes before that.
TEST_F(FirstWindow, TheMenuAndTabBarsPaintBehindTheFirstPaintAndBeforeTheFirstKey)
{
    for (const bool released : {false, true}) {
        QWidget* const host = WidgetOf(&Host());
        std::string painted;
        QMenuBar bar(host);
        bar.addMenu("文件");
        bar.setGeometry(0, 0, 300, 24);
        QTabBar tabs(host);
        tabs.addTab("报价");
        tabs.setGeometry(0, 30, 300, 24);
        const PaintsSeen barPaints(bar, painted, "bar ");
        const PaintsSeen tabPaints(tabs, painted, "tabs ");
        bar.show();
        tabs.show();
        Probe pane;
        pane.onPaint = [&](CDC&) { painted += "pane "; };
        pane.Create(&Host(), {0, 60, 300, 160});
        Pump();
        painted.clear();

        ReadyFirstScreenImages();
        PaintBeforeTheRest(pane.GetSafeHwnd());
        pane.Invalidate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        // The program's first paint.
        host->repaint();
        EXPECT_EQ(painted, "pane ") << released;
        if (released) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            QCoreApplication::sendEvent(host, &press);
            EXPECT_EQ(painted, "pane bar tabs ");
        }
        EXPECT_TRUE(WaitUntil([&] { return painted == "pane bar tabs "; })) << painted;
        // After the first paint they paint at once.
        painted.clear();
        bar.repaint();
        EXPECT_EQ(painted, "bar ");
    }
}

}  // namespace
}  // namespace tt::test
