#pragma once

#include "quotes/hub/api/Requests.h"

namespace tt::charts {

/// The RSI and MACD rows of a Hong Kong security.
class HongKongIndicators {
public:
    ~HongKongIndicators() { quotes::ReleaseRequest(m_request); }

    /// Writes the values into the quote; they are computed anew when it has traded since.
    void CalcZBData(HWND window, stock_hq& quote);
    /// More day bars may have arrived.
    void Outdate() { m_volume = -1; }

private:
    StockPosition m_position = kNoPosition;
    double m_volume = -1;
    quotes::RequestId m_request = quotes::kNoRequest;
    std::array<double, 5> m_values{};
};

}  // namespace tt::charts
