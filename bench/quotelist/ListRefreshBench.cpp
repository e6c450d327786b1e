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

const bench::Benchmark answer("quotelist-answer", [] {
    const bench::WindowApplication application;
    auto& service = InstallService();
    RankedList ranked;
    const auto& list = ranked.list;
    // Asked for its page once it is shown. The server's ranking moves a little between its answers: each swaps two
    // neighbours of the page that the list read.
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

    // The floor puts the same page among the rows of the last read and draws the cells of the two rows.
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
        const int width = kScreen.cx / kColumns, swapped = answers % (kLines - 1);
        for (int cell = swapped * kColumns; cell < (swapped + 2) * kColumns; ++cell)
            painter.drawText(cell % kColumns * width, (cell / kColumns + 1) * 21, ranked.texts[cell]);
    };
    const auto ours = [&] {
        answerNext();
        list->OnVQProcessor(quotes::FEED_NOTICE_DONE, {});
    };
    return bench::Compare(ours, floor);
});

}  // namespace
}  // namespace tt::charts
