/*
 * Compares the time SearchKeys takes for the typed text "60" with that of a plain substring scan
 * over the same 20000 records. CodeService is registered under the data service's name and builds
 * its table in the constructor, before either side is timed.
 */
#include "base/Format.h"
#include "charts/analysis/wizard/KeySearch.h"
#include "harness/Bench.h"
#include "quotes/hub/api/Codes.h"

namespace tt::charts {
namespace {

constexpr int kSecurities = 20000;

/// A quote service that has nothing but one large code table.
class CodeService : public CVQResource {
public:
    CodeService() : records(kSecurities)
    {
        for (int row = 0; row < kSecurities; ++row) {
            // Codes run from 000000 to 739963 (19999 * 37), so they stay six digits long and none
            // repeats.
            records[row].code = Format("%06d", row * 37);
            records[row].name = "练习股份";
            // Row 27 gives "bbgf"; the letter pairs repeat every 676 rows.
            records[row].initials = Format("%c%cgf", 'a' + row % 26, 'a' + row / 26 % 26);
            records[row].type = SecurityType::AShare;
        }
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        return command.id == m_codes.first ? m_codes.second(command) : CommandValue();
    }

    std::vector<VQStockCode_Packet> records;

private:
    std::pair<std::uint32_t, CommandHandler> m_codes = quotes::GetHistoryCodes.Serve(
        [this](int market) { return std::span(records).first(market == Market::SZ ? kSecurities : 0); });
};

const bench::Benchmark key("wizard-key", [] {
    const auto& service = static_cast<CodeService&>(
        *RegistVQExtResource({100, std::string(quotes::kDataService), "", RuntimeClassOf<CodeService>()}));
    constexpr std::string_view kTyped = "60";
    return bench::Compare(
        [&] { bench::Keep(SearchKeys(kTyped, {}, {})); },
        [&] {
            int found = 0;
            for (const VQStockCode_Packet& record : service.records) {
                // Counts matching fields, not records: one that matches in both code and name adds
                // two.
                for (const auto text : {record.code.view(), record.name.view(), record.initials.view()})
                    found += text.find(kTyped) != std::string_view::npos;
            }
            bench::Keep(found);
        });
});

}  // namespace
}  // namespace tt::charts
