/*
 * Holds one shared copy of the Hong Kong market, which a command replaces and the getters read
 * through a common check of market and time of day. Before 09:30:00, after the getter's own limit
 * or for another market, that check gives null.
 */
#include "quotes/hub/service/DelayedQuotes.h"

#include "base/Clock.h"
#include "quotes/hub/api/Upkeep.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kOpening = 93000, kLastDelayedQuote = 162959, kEndOfDay = 235959;

}  // namespace

void DelayedQuotes::AddCommands(CommandTable& commands)
{
    commands.insert(ReadDelayData.Serve([this] { ReadDelayHQData(); }));
}

void DelayedQuotes::ReadDelayHQData()
{
    if (!Engine().MarketSet(Market::HK).inUse || !Engine().GetDynDataHead(Market::HK))
        return;
    // Fetched before the lock is taken, so readers don't wait for the engine; one that still holds
    // the previous copy keeps it alive.
    Copy copy = Engine().ReadDelayHQData(Market::HK);
    const std::scoped_lock lock(m_mutex);
    m_copy = std::move(copy);
}

DelayedQuotes::Copy DelayedQuotes::CopyUntil(int market, int lastTime) const
{
    const int now = Clock::TimeOfDay();
    const std::scoped_lock lock(m_mutex);
    return market == Market::HK && now >= kOpening && now <= lastTime ? m_copy : nullptr;
}

DelayedQuotes::Copy DelayedQuotes::GetDelayDynHqData(int market) const
{
    // At 17:00:00 a market at level 0 still gets the copy, while one at level 1 gets null, since
    // its limit is 16:29:59.
    return CopyUntil(market, Engine().GetDataLevel(market) > 0 ? kLastDelayedQuote : kEndOfDay);
}

DelayedQuotes::Copy DelayedQuotes::GetDelayStaHqData(int market) const
{
    return CopyUntil(market, kLastDelayedQuote);
}

void DelayedQuotes::GetDelayHKMarketInfoData(stock_hq& quote) const
{
    const Copy copy = CopyUntil(MarketOf(quote.position), kEndOfDay);
    if (copy && IndexOf(quote.position) < std::ssize(copy->hongKong))
        quote.brokerQueue = copy->hongKong[IndexOf(quote.position)].brokerQueue;
}

std::optional<VQHQHKBrokerDebug_Index> DelayedQuotes::GetDelayHKBrokerDebugIndex(int broker) const
{
    const Copy copy = CopyUntil(Market::HK, kEndOfDay);
    if (!copy)
        return Engine().GetHKBrokerIndex(broker);
    // A broker missing from the copy yields nothing, not the live entry.
    const auto entry = std::ranges::find(copy->brokers, broker, &VQHQHKBrokerDebug_Index::broker);
    return entry != copy->brokers.end() ? std::optional(*entry) : std::nullopt;
}

std::vector<VQHQHKPageText_Packet> DelayedQuotes::GetDelayHKPageTextIndex() const
{
    const Copy copy = CopyUntil(Market::HK, kEndOfDay);
    // A copy without pages counts as no copy here.
    return copy && !copy->pages.empty() ? copy->pages : Engine().GetHKPageTextIndex();
}

}  // namespace tt::quotes
