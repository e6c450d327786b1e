// Qt's keywords would rename members of the engine's records.
#undef signals
#undef slots

#include "charts/analysis/api/PriceList.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "platform/ui/QtBridge.h"
#include "quotelist/QuoteService.h"
#include "quotes/hub/api/Quotes.h"

#include <QPainter>
#include <array>
#include <stdexcept>
#include <unordered_set>

namespace tt::charts {
namespace {

using quotebench::InstallService;
using quotebench::kSecurities;

constexpr int kLines = 50, kColumns = 21;
constexpr CSize kScreen{1920, 1140};  // room for 50 rows under the title, header and labels

/// A screen with a list of the whole market, ranked by change, and ready-made texts of its visible cells.
struct RankedList {
    RankedList()
    {
        screen.Create(nullptr, CRect::At({}, kScreen), WS_POPUP | WS_VISIBLE);
        info.classType = {SystemClassId(1), SystemClassPosition(2)};
        info.order() = {.mode = ListOrder::Ranked, .direction = 1, .field = Field::ChangePercent};
        list->Create("报价", &screen, WNDTPL_VIEW_PRICE_LIST, CRect::At({}, kScreen));
        list->SetPriceListSet(&info, nullptr);
        list->Show();
        list->Reload();
        list->RedrawWindow();
        for (int cell = 0; cell < kLines * kColumns; ++cell)
            texts.push_back(platform::ToQString(list->GetItemText(cell / kColumns, cell % kColumns)));
    }

    /// What the floors draw: the texts of as many cells.
    void DrawTexts()
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::black);
        painter.setFont(platform::ToQFont(CFont()));
        const int width = kScreen.cx / kColumns;
        for (int cell = 0; const QString& text : texts) {
            painter.drawText(cell % kColumns * width, (cell / kColumns + 1) * 21, text);
            ++cell;
        }
    }

    CWnd screen;
    winInformation info;
    OwnedWnd<CVQWndPriceList> list = MakeWnd<CVQWndPriceList>();
    std::vector<QString> texts;
    QImage image{kScreen.cx, kScreen.cy, QImage::Format_RGB32};
};

const bench::Benchmark refresh("quotelist-refresh", [] {
    const bench::WindowApplication application;
    auto& service = InstallService();
    RankedList ranked;
    const auto& list = ranked.list;

    // The floor sorts the same pairs and draws ready-made texts of as many cells.
    const auto records = service.Records();
    const auto floor = [&] {
        service.Push();
        std::vector<std::pair<double, int>> pairs;
        pairs.reserve(records.size());
        for (const KrvDynamicData_Packet& record : records)
            pairs.emplace_back(100.0 * (record.last - record.previousClose) / record.previousClose, pairs.size());
        std::sort(pairs.begin(), pairs.end());
        bench::Keep(pairs);
        ranked.DrawTexts();
    };
    const auto ours = [&] {
        service.Push();
        list->GetPriceListTable();
        list->RedrawWindow();
    };
    // A repaint fetches each visible row's quote once, not once for each of its cells.
    service.quotesFilled = 0;
    ours();
    if (service.quotesFilled > 2 * list->GetLinesPerPage())
        std::fprintf(stderr, "quotelist-refresh: %d quotes for %d rows\n", service.quotesFilled,
                     list->GetLinesPerPage());
    return bench::Compare(ours, floor);
});

/// What the floor of `quotelist-answer` keeps of each visible row: the security and the values that its cells are
/// made from, as the record holds them.
struct FloorRow {
    StockPosition position = kNoPosition;
    std::array<std::int64_t, 14> values{};

    static std::array<std::int64_t, 14> ValuesOf(const KrvDynamicData_Packet& r)
    {
        return {r.last,
                r.book.bid.prices[0],
                r.book.ask.prices[0],
                r.lastVolume,
                r.volume,
                r.volumeRatioBase,
                r.amount,
                r.buyVolume,
                r.sellVolume,
                r.high,
                r.low,
                r.previousClose,
                r.circulatingShares,
                r.status};
    }
};

/// The texts of a row's cells made from its record, in the order of the list's columns; as the list shows them, a
/// value that is not there yet is no text.
void FormatFloorRow(int line, const KrvDynamicData_Packet& r, std::array<QString, kColumns>& texts)
{
    const auto number = [](double value, int decimals) {
        return value == 0 ? QString() : QString::number(value, 'f', decimals);
    };
    const auto signedNumber = [](double value) {
        return value > 0 ? '+' + QString::number(value, 'f', 2) : QString::number(value, 'f', 2);
    };
    const auto price = [&](std::int64_t value) { return number(value / 10000.0, 2); };
    const auto lots = [&](std::int64_t shares) { return number(static_cast<double>(shares / 100), 0); };
    const double change = (r.last - r.previousClose) / 10000.0, percent = 100 * change * 10000 / r.previousClose;
    texts = {QString::number(line + 1),
             platform::ToQString(r.code.view()),
             platform::ToQString(r.name.view()),
             signedNumber(percent),
             price(r.last),
             price(r.book.bid.prices[0]),
             price(r.book.ask.prices[0]),
             lots(r.lastVolume),
             lots(r.volume),
             number(r.volumeRatioBase > 0 ? r.volume / 100.0 / r.volumeRatioBase : 0, 2),
             signedNumber(percent),
             signedNumber(change),
             number(r.circulatingShares > 0 ? r.volume / 100.0 / r.circulatingShares : 0, 2),
             number(0, 2),
             number(static_cast<double>(r.circulatingShares), 0),
             lots(r.buyVolume),
             lots(r.sellVolume),
             number(r.amount / 10000.0, 0),
             price(r.high),
             price(r.low),
             price(r.previousClose)};
}

const bench::Benchmark answer("quotelist-answer", [] {
    const bench::WindowApplication application;
    auto& service = InstallService();
    RankedList ranked;
    const auto& list = ranked.list;
    // Asked for its page once it is shown. The server's ranking moves a little between its answers: each swaps two
    // neighbours of the page that the list read, and so puts back the two that the answer before swapped.
    list->TimerReflash();
    const std::vector<sort_Table> local(list->Rows().begin(), list->Rows().end());
    int answers = 0;
    const auto answerNext = [&] {
        service.page.clear();
        for (int row = 0; row < kLines; ++row)
            service.page.push_back(local[row].position);
        const int swapped = ++answers % (kLines - 1);
        std::swap(service.page[swapped], service.page[swapped + 1]);
    };

    // The floor puts the same page among the rows of the last read, finds the visible rows whose security or values
    // are not those that it drew last, and formats and draws their cells.
    const auto records = service.Records();
    const auto recordOf = [&](StockPosition position) -> const KrvDynamicData_Packet& {
        return records[RowOf(position) - kFirstStockIndex];
    };
    std::vector<FloorRow> drawn(kLines);
    for (int line = 0; line < kLines; ++line)
        drawn[line] = {local[line].position, FloorRow::ValuesOf(recordOf(local[line].position))};
    std::array<QString, kColumns> texts;
    int rowsDrawn = 0;
    const auto floor = [&] {
        answerNext();
        std::vector<sort_Table> rows(kSecurities);
        std::unordered_set<StockPosition> onPage(service.page.begin(), service.page.end());
        auto next = local.begin();
        for (int row = 0; row < kSecurities; ++row) {
            if (row < std::ssize(service.page)) {
                rows[row].position = service.page[row];
                continue;
            }
            while (onPage.contains(next->position))
                ++next;
            rows[row] = *next++;
        }
        bench::Keep(rows);
        QPainter painter(&ranked.image);
        painter.setFont(platform::ToQFont(CFont()));
        const int width = kScreen.cx / kColumns;
        for (int line = 0; line < kLines; ++line) {
            const KrvDynamicData_Packet& record = recordOf(rows[line].position);
            FloorRow now{rows[line].position, FloorRow::ValuesOf(record)};
            if (now.position == drawn[line].position && now.values == drawn[line].values)
                continue;
            drawn[line] = now;
            ++rowsDrawn;
            FormatFloorRow(line, record, texts);
            const int y = (line + 1) * 21;
            painter.fillRect(0, y - 16, kScreen.cx, 21, Qt::black);
            for (int column = 0; column < kColumns; ++column)
                painter.drawText(column * width, y, texts[column]);
        }
    };
    const auto ours = [&] {
        answerNext();
        list->OnVQProcessor(quotes::FEED_NOTICE_DONE, {});
    };
    // After the first, each answer changes three rows: the two swapped, and the one that the answer before had
    // swapped and that is back in its place.
    floor();
    rowsDrawn = 0;
    floor();
    if (rowsDrawn != 3)
        throw std::logic_error(Format("quotelist-answer: the floor drew %d rows where three changed", rowsDrawn));
    return bench::Compare(ours, floor);
});

}  // namespace
}  // namespace tt::charts
