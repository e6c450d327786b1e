#pragma once

// The quote service that the list and star chart benchmarks read: one market of listed shares and nothing else.

// Qt's keywords would rename members of the engine's records.
#undef signals
#undef slots

#include "base/Format.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

#include <map>
#include <random>

namespace tt::charts::quotebench {

inline constexpr int kSecurities = 5000, kToday = 20240306;
inline constexpr quotes::RequestId kRequest = 1;

class QuoteService;
/// The one that the reader of a paint's cells reads, as the program's service reads its engine.
inline QuoteService* g_service = nullptr;

/// A quote service with one market of listed shares and nothing else.
class QuoteService : public CVQResource {
public:
    QuoteService()
    {
        g_service = this;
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
        const auto lock = engine.Lock();
        for (int index = kFirstStockIndex; index < kFirstStockIndex + std::ssize(Records()); ++index) {
            const auto record = engine.ChangeDynRecord(MakePosition(Market::SH, index));
            record->last = 90000 + static_cast<int>(m_random() % 20000);
            record->volume += static_cast<int>(m_random() % 500);
        }
        ++updates;
    }

    /// The live records of the listed shares.
    std::span<const KrvDynamicData_Packet> Records()
    {
        return engine.GetDynDataL2Packet(Market::SH).subspan(kFirstStockIndex);
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        const auto handler = m_commands.find(command.id);
        return handler != m_commands.end() ? handler->second(command) : CommandValue();
    }

    CVQTradeData engine;
    std::uint32_t updates = 1;
    int quotesFilled = 0;
    /// The server's page of a list, from its first row, once it has answered.
    int pageFirst = 0;
    std::vector<StockPosition> page;

private:
    std::mt19937 m_random;
    std::map<std::uint32_t, CommandHandler> m_commands{
        quotes::GetUpdateCount.Serve([this] { return updates; }),
        quotes::FillQuoteByIndex.Serve([this](StockPosition position, const winInformation*, stock_hq& quote, bool) {
            ++quotesFilled;
            return engine.GetVQStockDynData(quote, position);
        }),
        quotes::GetQuoteFieldReader.Serve([this] {
            return quotes::QuoteFieldReader(
                [](quotes::Code code, quotes::MarketText market, quotes::QuoteFieldRead read) {
                    return g_service->engine.GetQuoteFieldsWhileLocked(code, market, read.fields, read.values, {},
                                                                       nullptr);
                },
                [](StockPosition position, std::span<const int> fields, stock_hq& quote) {
                    ++g_service->quotesFilled;
                    return g_service->engine.GetQuoteRowWhileLocked(quote, position, fields, {});
                },
                engine.Lock());
        }),
        quotes::GetPriceTable.Serve([this](winInformation& window) {
            std::vector<sort_Table> rows(engine.GetStockItems(Market::SH));
            rows.resize(engine.GetPriceTable(rows, window));
            return rows;
        }),
        quotes::RequestPriceTable.Serve([](HWND, quotes::RequestId, const winInformation&, int) { return kRequest; }),
        quotes::GetPriceTableRows.Serve(
            [this](const winInformation&, quotes::RequestId) -> std::optional<std::vector<sort_Table>> {
                if (page.empty())
                    return std::nullopt;
                std::vector<sort_Table> rows(kSecurities, {.position = kNoPosition});
                std::ranges::transform(page, rows.begin() + pageFirst,
                                       [](StockPosition position) { return sort_Table{.position = position}; });
                return rows;
            }),
    };
};

/// The service, which the benchmarks of one run share, with no page answered yet.
inline QuoteService& InstallService()
{
    auto& service = static_cast<QuoteService&>(
        *RegistVQExtResource({100, std::string(quotes::kDataService), "", RuntimeClassOf<QuoteService>()}));
    service.page.clear();
    return service;
}

}  // namespace tt::charts::quotebench
