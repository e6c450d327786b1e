// Qt's keywords would rename members of the engine's records.
#undef signals
#undef slots

#include "base/Format.h"
#include "charts/analysis/api/PriceList.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "platform/ui/QtBridge.h"
#include "quotes/hub/api/Quotes.h"

#include <QPainter>
#include <random>

namespace tt::charts {
namespace {

constexpr int kSecurities = 5000, kLines = 50, kColumns = 21, kToday = 20240306;
constexpr CSize kScreen{1920, 1140};  // room for 50 rows under the title, header and labels

/// A quote service with one market of listed shares and nothing else.
class QuoteService : public CVQResource {
public:
    QuoteService()
    {
        std::vector<VQStockCode_Receive> codes;
        for (int i = 0; i < kSecurities; ++i)
            codes.push_back({.code = Format("60%04d", i),
                             .name = Format("练习%04d", i),
                             .type = SecurityType::AShare,
                             .decimals = 2,
                             .lotSize = 100,
                             .previousClose = 100000});
        engine.SetDataLevel(Market::SH, 1);
        engine._CreateVQDynDataFromVQCode(Market::SH, kToday, codes);
        Push();
    }

    /// New prices for every security, as a busy second of the feed brings them.
    void Push()
    {
        for (KrvDynamicData_Packet& record : engine.GetDynDataL2Packet(Market::SH).subspan(kFirstStockIndex)) {
            record.last = 90000 + static_cast<int>(m_random() % 20000);
            record.volume += static_cast<int>(m_random() % 500);
        }
        ++updates;
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        const auto handler = m_commands.find(command.id);
        return handler != m_commands.end() ? handler->second(command) : CommandValue();
    }

    CVQTradeData engine;
    std::uint32_t updates = 1;
    int quotesFilled = 0;

private:
    std::mt19937 m_random;
    std::map<std::uint32_t, CommandHandler> m_commands{
        quotes::GetUpdateCount.Serve([this] { return updates; }),
        quotes::FillQuoteByIndex.Serve([this](StockPosition position, const winInformation*, stock_hq& quote, bool) {
            ++quotesFilled;
            return engine.GetVQStockDynData(quote, position);
        }),
        quotes::GetPriceTable.Serve([this](winInformation& window) {
            std::vector<sort_Table> rows(engine.GetStockItems(Market::SH));
            rows.resize(engine.GetPriceTable(rows, window));
            return rows;
        }),
    };
};

const bench::Benchmark refresh("quotelist-refresh", [] {
    const bench::WindowApplication application;
    auto& service = static_cast<QuoteService&>(
        *RegistVQExtResource({100, std::string(quotes::kDataService), "", RuntimeClassOf<QuoteService>()}));

    CWnd screen;
    screen.Create(nullptr, CRect::At({}, kScreen), WS_POPUP | WS_VISIBLE);
    winInformation info;
    info.classType = {SystemClassId(1), SystemClassPosition(2)};
    info.order() = {.mode = ListOrder::Ranked, .direction = 1, .field = Field::ChangePercent};
    const auto list = MakeWnd<CVQWndPriceList>();
    list->Create("报价", &screen, WNDTPL_VIEW_PRICE_LIST, CRect::At({}, kScreen));
    list->SetPriceListSet(&info, nullptr);
    list->Show();
    list->Reload();
    list->RedrawWindow();

    // The floor sorts the same pairs and draws ready-made texts of as many cells.
    std::vector<QString> texts;
    for (int cell = 0; cell < kLines * kColumns; ++cell)
        texts.push_back(platform::ToQString(list->GetItemText(cell / kColumns, cell % kColumns)));
    const auto records = service.engine.GetDynDataL2Packet(Market::SH).subspan(kFirstStockIndex);
    QImage image(kScreen.cx, kScreen.cy, QImage::Format_RGB32);
    const auto floor = [&] {
        service.Push();
        std::vector<std::pair<double, int>> pairs;
        pairs.reserve(records.size());
        for (const KrvDynamicData_Packet& record : records)
            pairs.emplace_back(100.0 * (record.last - record.previousClose) / record.previousClose, pairs.size());
        std::sort(pairs.begin(), pairs.end());
        bench::Keep(pairs);
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::black);
        painter.setFont(platform::ToQFont(CFont()));
        const int width = kScreen.cx / kColumns;
        for (int cell = 0; const QString& text : texts) {
            painter.drawText(cell % kColumns * width, (cell / kColumns + 1) * 21, text);
            ++cell;
        }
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

}  // namespace
}  // namespace tt::charts
