/*
 * Times one repaint of a list control that holds 100,000 records and stands at the middle one,
 * against drawing 50 lines of 20 texts with a QPainter. The texts of the plain side are taken from
 * the list itself after it has been filled and scrolled, so both show the same cells.
 */
#include "base/Format.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "platform/ui/QtBridge.h"

#include <QPainter>

namespace tt {
namespace {

constexpr int kRecords = 100'000;
constexpr int kLines = 50;
constexpr int kColumns = 20;
constexpr CSize kCell{95, 21};
constexpr CSize kScreen{1920, 1080};

struct Row {
    FixedText<16> name;
    double prices[kColumns] = {};
};

std::vector<Row> MakeRows()
{
    std::vector<Row> rows(kRecords);
    for (int record = 0; record < kRecords; ++record) {
        rows[record].name = Format("浦发银行%d", record % 97);
        // Spreads the prices over 0.00 to 999.99 without a random source: record 1, column 1 gives
        // 112648 % 100000 / 100 = 126.48. The largest sum is about 794 million, which fits an int.
        for (int column = 0; column < kColumns; ++column)
            rows[record].prices[column] = (record * 7919 + column * 104729) % 100000 / 100.0;
    }
    return rows;
}

std::vector<ListColumn<Row>> MakeColumns()
{
    std::vector<ListColumn<Row>> columns = {{"名称", kCell.cx, &Row::name}};
    // Starts at 1 because the name takes column 0; prices[0] is filled but not shown.
    for (int column = 1; column < kColumns; ++column)
        columns.push_back({"价格", kCell.cx, [column](const Row& row) { return row.prices[column]; }, {.decimals = 2}});
    return columns;
}

const bench::Benchmark listPaint("list-paint", [] {
    const bench::WindowApplication application;

    CWnd screen;
    screen.Create(nullptr, CRect::At({}, kScreen), WS_POPUP | WS_VISIBLE);
    CVQSelectList list;
    list.Create("", &screen, 1, CRect::At({}, kScreen));
    list.SetMinLineHeight(kCell.cy);
    list.SetHeadDef(MakeColumns());
    list.SetListData(MakeRows());
    list.Show();
    list.SetFirstLine(kRecords / 2);

    // The floor gets its texts ready-made; the list formats its own.
    std::vector<QString> texts;
    for (int cell = 0; cell < kLines * kColumns; ++cell)
        texts.push_back(platform::ToQString(list.GetItemText(kRecords / 2 + cell / kColumns, cell % kColumns)));
    QImage image(kScreen.cx, kScreen.cy, QImage::Format_RGB32);
    const auto drawPlainly = [&] {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setFont(platform::ToQFont(CFont()));
        for (int cell = 0; const QString& text : texts) {
            // The y of drawText is the baseline, hence the + 1: the first line's text stands on y
            // = 21 instead of above the image.
            painter.drawText(cell % kColumns * kCell.cx, (cell / kColumns + 1) * kCell.cy, text);
            ++cell;
        }
    };
    return bench::Compare([&] { list.RedrawWindow(); }, drawPlainly);
});

}  // namespace
}  // namespace tt
