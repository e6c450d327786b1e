#pragma once

// What is passed on to users who may see the Hong Kong market only with a delay.

#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/hub/service/ServicePart.h"

namespace tt::quotes {

/// Keeps the delayed copy, once `DATA_READ_DELAY_DATA` has switched it on. Safe on any thread.
class DelayedQuotes : public ServicePart {
public:
    /// The copy to read from; null when the engine's live records apply.
    using Copy = std::shared_ptr<const DelayedMarket>;

    void AddCommands(CommandTable& commands) override;

    /// For the quotes of a market.
    Copy GetDelayDynHqData(int market) const;
    /// For its statistics and its Hong Kong records.
    Copy GetDelayStaHqData(int market) const;
    /// Puts the delayed broker queue into a quote.
    void GetDelayHKMarketInfoData(stock_hq& quote) const;
    /// A broker's entry, delayed or live.
    std::optional<VQHQHKBrokerDebug_Index> GetDelayHKBrokerDebugIndex(int broker) const;
    /// The exchange's pages, delayed or live.
    std::vector<VQHQHKPageText_Packet> GetDelayHKPageTextIndex() const;

private:
    void ReadDelayHQData();
    Copy CopyUntil(int market, int lastTime) const;

    mutable std::mutex m_mutex;
    Copy m_copy;
};

}  // namespace tt::quotes
