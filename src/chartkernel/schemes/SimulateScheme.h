#pragma once

#include "chartkernel/schemes/SchemeDocument.h"
#include "frameworkapi/quoteengine/Security.h"

namespace tt::chartkernel {

/// One simulated bar, as a scheme stores it.
struct VQKCHART_SIMULATEDATA {
    std::int32_t date = 0;
    std::uint16_t time = 0;  ///< seconds of the day, so 18:12 at the latest
    std::uint16_t reserved = 0;
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    std::int32_t volume = 0;
    float amount = 0;
    std::int32_t tradeCount = 0;
    float buyShare = 0;
    std::int32_t openInterest = 0;
    float indexAverage = 0;
};
static_assert(sizeof(VQKCHART_SIMULATEDATA) == 48);

/// The simulated bars of one instrument in one period.
struct VQKChartSimulate_Set {
    struct Key {
        FixedText<4> market;
        FixedText<8> code;
        std::int32_t period = 0;

        bool operator==(const Key&) const = default;
    };
    static_assert(sizeof(Key) == 16);

    Key key;
    std::vector<VQKCHART_SIMULATEDATA> bars;
};

/// Moves a date and a time (seconds of the day) on to the next bar of a period; `n` is the N of an N-period.
void GetNextExchangeTime(int& date, int& time, int period, int n, const exchange_time& sessions);

/// A simulated-data scheme (".sim").
class CPimChartSimulate : public SchemeOf<CPimChartSimulate, SchemeKind::Simulate> {
public:
    /// An instrument's bars; valid until the scheme next changes.
    std::span<const VQKCHART_SIMULATEDATA> GetKChartSimulateData(std::string_view code, std::string_view market,
                                                                 int period) const;
    /// Replaces them.
    void SetKChartSimulateData(std::string_view code, std::string_view market, int period,
                               std::vector<VQKCHART_SIMULATEDATA> bars);
    /// Continues them, or else the real bars `base`, with the moves of `pattern`.
    void AppendSimulateData(std::string_view code, std::string_view market, std::span<const analysisdata> pattern,
                            std::span<const analysisdata> base, int period, int n);

    std::vector<SchemeNode> CreateStockTree() const override;
    void DeleteEntry(const SchemeNode& node) override;
    void DeleteAllItems() override;
    void OnInitVQDocument() override;

private:
    SchemeNode NodeOf(const VQKChartSimulate_Set::Key& key) const;

    std::vector<VQKChartSimulate_Set> m_records;
};

}  // namespace tt::chartkernel
