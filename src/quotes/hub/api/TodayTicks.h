#pragma once

// Today's ticks fetched again for the securities of chosen classes, one security at a time: the next is asked for
// once the server has answered for the last. "补齐动态走势数据" and the data maintenance's "当日走势 " run it.

#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Quotes.h"

#include <set>
#include <vector>

namespace tt::quotes {

class TodayTicksRun {
public:
    TodayTicksRun() = default;
    TodayTicksRun(const TodayTicksRun&) = delete;
    TodayTicksRun& operator=(const TodayTicksRun&) = delete;
    ~TodayTicksRun() { Stop(); }

    /// Adds the securities that the class lists in these markets, each once over the run.
    void Add(const VQTradeData_StockClassType& type, std::uint32_t markets)
    {
        if (type.markets && !(type.markets & markets))
            return;
        winInformation window{.classType = type};
        for (const sort_Table& row : GetPriceTable(window)) {
            if ((markets & MarketBit(MarketOf(row.position))) && m_listed.insert(row.position).second)
                m_stocks.push_back(row.position);
        }
    }

    /// Asks for the next security whose code record is found, passing over the others. False once every one was
    /// asked for; the last request is then given up.
    bool RequestNext(HWND owner)
    {
        // A loop, not a call for each unknown security: thousands of them in a row must not deepen the stack.
        while (m_asked < m_stocks.size()) {
            const StockPosition position = m_stocks[m_asked++];
            const auto record = GetCodeRecord(MarketOf(position), IndexOf(position));
            if (!record)
                continue;
            m_current = *record;
            m_request = DownloadTodayTicks(owner, m_request, m_current, true);
            return true;
        }
        ReleaseRequest(m_request);
        return false;
    }

    /// Whether a done or not-found notice answers the security asked for last. Request ids are used again, so the
    /// notice of an earlier security may still come in.
    bool Answers(const AnswerNotice& notice) const
    {
        return m_asked > 0 && notice.code == m_current.code && notice.market == m_current.market;
    }

    /// Gives the request up and forgets the securities.
    void Stop()
    {
        ReleaseRequest(m_request);
        m_stocks.clear();
        m_listed.clear();
        m_asked = 0;
    }

    const std::vector<StockPosition>& Stocks() const { return m_stocks; }
    /// How many securities have been taken up, asked for or passed over.
    int Asked() const { return static_cast<int>(m_asked); }
    /// The security asked for last.
    const VQStockCode_Packet& Current() const { return m_current; }
    /// The share of the securities taken up, in percent.
    double Percent() const
    {
        return m_stocks.empty() ? 0.0 : static_cast<double>(m_asked) * 100.0 / static_cast<double>(m_stocks.size());
    }

private:
    std::vector<StockPosition> m_stocks;
    std::set<StockPosition> m_listed;
    std::size_t m_asked = 0;
    VQStockCode_Packet m_current;
    RequestId m_request = kNoRequest;
};

}  // namespace tt::quotes
