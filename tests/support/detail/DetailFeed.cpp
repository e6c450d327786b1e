/*
 * Registers the feed and empties its streams and records, hands commands to the handler table, and
 * plays the moment when a day's streams come back from disk.
 */
#include "support/detail/DetailFeed.h"

namespace tt::test {

DetailFeed& DetailFeed::Install()
{
    auto& feed = static_cast<DetailFeed&>(
        *RegistVQExtResource({100, std::string(quotes::kDataService), "", RuntimeClassOf<DetailFeed>()}));
    // Clearing `requests` also restarts the ids that Ask gives out, which are its size.
    feed.steps.clear();
    feed.pastSteps.clear();
    feed.ticks.clear();
    feed.matches.clear();
    feed.queues.clear();
    feed.requests.clear();
    feed.released.clear();
    feed.wholeReads = 0;
    feed.quote.reset();
    feed.orders.clear();
    feed.marketLevels = 5;
    feed.matchNames.clear();
    feed.brokers.clear();
    feed.alarms = {};
    feed.alarmSerials = {};
    feed.alarmNames.clear();
    feed.alarmSetsAsked.clear();
    feed.codes.clear();
    feed.linked.clear();
    feed.quotesAsked.clear();
    feed.rankings.clear();
    return feed;
}

CommandValue DetailFeed::ResourceData(const ResourceCommand& command)
{
    return ServeCommand(m_handlers, command);
}

void DetailFeed::BringDayIntoMemory(CVQDataChannelCtrl& window, const stock_hq& quote)
{
    // Cleared before the notice, so that a window which asks again while handling it is told that
    // the streams are in memory.
    onDisk = false;
    const quotes::AnswerNotice inMemory{.code = quote.code, .market = quote.market, .request = quotes::kNoRequest};
    window.OnVQProcessor(quotes::FEED_NOTICE_TODAY_STREAMS, &inMemory);
}

}  // namespace tt::test
