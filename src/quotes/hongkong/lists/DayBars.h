#pragma once

// "历史数据": the daily bars of the single-security page's security, newest history fetched from the quote service.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "quotes/hub/api/Requests.h"

namespace tt::quotes::hongkong {

/// The daily bar list.
class CVQWndHKKDataList : public CVQSelectList {
public:
    static constexpr UINT kCopy = 32660;

    /// Shows the security's bars; the first time, and whenever its day has changed, it asks for the missing history.
    void LoadBars(const stock_hq* quote);
    std::span<const analysisdata> Bars() const { return m_bars; }
    /// How many times the bars were read, and the history asked for.
    int Reads() const { return m_reads; }
    int Requests() const { return m_requests; }

    int OnCreate() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    /// What the bars were last loaded for: the security and its trading day.
    struct Loaded {
        StockPosition position = kNoPosition;
        std::int32_t date = 0;
        bool operator==(const Loaded&) const = default;
    };
    enum class Due { Nothing, Read, RequestAndRead };

    const stock_hq* m_quote = nullptr;
    std::optional<Loaded> m_loaded;
    Due m_due = Due::Nothing;
    std::vector<analysisdata> m_bars;
    RequestId m_request = kNoRequest;
    int m_reads = 0;
    int m_requests = 0;
};

}  // namespace tt::quotes::hongkong
