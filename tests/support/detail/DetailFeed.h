/*
 * Answers quote commands from plain public members that a test fills, and records what windows ask
 * for. A command reaches ResourceData, which looks up its handler in a table built with the
 * object; the handler reads the members at that moment, so a test can change them between
 * commands. Reads copy whole streams or a clamped stretch of them, while stream requests only note
 * their command and get an id. No request delivers data by itself: the test sets the streams and
 * tells the window.
 */
#pragma once

#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Rankings.h"
#include "quotes/hub/api/Requests.h"

#include <map>

namespace tt::test {

/// A quote service that serves the streams which the tests set, and counts the requests for them.
class DetailFeed : public CVQResource {
public:
    /// Registers the service, or empties it.
    static DetailFeed& Install();

    CommandValue ResourceData(const ResourceCommand& command) override;

    /// The day of `quote`, which lay on disk, is in memory again, and the window is told so as the service tells it.
    void BringDayIntoMemory(CVQDataChannelCtrl& window, const stock_hq& quote);

    int today = 20261228;
    /// What the service holds of the security that windows ask for by code.
    std::optional<stock_hq> quote;
    std::vector<VQOrderData_Packet> orders;
    int marketLevels = 5;
    std::vector<std::string> matchNames;
    // The transparent comparison lets a handler look up a string_view without building a string
    // first.
    std::map<std::string, std::string, std::less<>> brokers;  ///< names by code
    /// The alarms of sets 0 and 1, with the serial of each; and the names of the service's own kinds.
    std::array<std::vector<quotes::VQSystemAlarm_Result>, 2> alarms;
    // A caller that already holds a set's serial is given no alarms, so a test that changes a set
    // must change its serial too. With both at 0, a caller that starts from serial 0 gets nothing.
    std::array<int, 2> alarmSerials{};
    std::map<int, std::string> alarmNames;
    std::vector<int> alarmSetsAsked;
    std::map<std::string, VQStockCode_Packet, std::less<>> codes;  ///< by code
    std::vector<SecurityKey> linked;
    std::vector<std::string> quotesAsked;  ///< the codes of FillQuoteByCode
    /// The rankings by kind and side ('A', 'B', or 0 for the industries).
    std::map<std::pair<RankingKind, char>, Level2Ranking> rankings;
    std::vector<VQStepData_Packet> steps;
    std::vector<VQTickData_Packet> ticks, matches;
    std::vector<VQAB50Data_Packet> queues;
    std::map<int, std::vector<VQStepData_Packet>> pastSteps;
    std::vector<std::uint32_t> requests;  ///< by command id
    std::vector<int> released;
    // Counts the handlers that copy out a whole stream of today. The windowed reads leave it
    // alone, so a test can tell whether a window fetched only the stretch it needed.
    int wholeReads = 0;
    /// Whether a window's read of the streams would wait for the disk, and how often a window asked.
    bool onDisk = false;
    int diskAsks = 0;

private:
    Level2Ranking Ranking(RankingKind kind, char side) const
    {
        // A ranking that the test did not set comes back empty, and looking for it adds no entry.
        const auto found = rankings.find({kind, side});
        return found == rankings.end() ? Level2Ranking{} : found->second;
    }

    template <class Record>
    static std::vector<Record> Window(const std::vector<Record>& records, int first, int count)
    {
        // Both ends are clamped to the stream: of 10 records, first 8 and count 5 give the last
        // two, and first 12 gives none. A negative `first` turns into a huge unsigned number and
        // gives none either. The count must not be negative, or the range would end before it
        // starts.
        const auto from = records.begin() + std::min<std::size_t>(first, records.size());
        // The parentheses matter: braces would make a vector of the two iterators instead of
        // copying the records between them.
        return std::vector(from, from + std::min<std::ptrdiff_t>(count, records.end() - from));
    }

    quotes::RequestId Ask(std::uint32_t command)
    {
        // The id is the request's place in the list, counted from 1. The first request gets 1, and
        // the command behind an id is at `requests[id - 1]`.
        requests.push_back(command);
        return static_cast<int>(requests.size());
    }

    // The handlers capture `this` and look at the members only when called.
    const std::map<std::uint32_t, CommandHandler> m_handlers = {
        quotes::FindMarketDate.Serve([this](quotes::MarketText, int) { return today; }),
        quotes::SearchHistoryCode.Serve([](quotes::Code code, quotes::MarketText market) {
            // Any code in any market is found, and the record simply repeats what was asked.
            VQStockCode_Packet record;
            record.code = code;
            record.market = market;
            return std::optional(record);
        }),
        quotes::FillQuoteByCode.Serve([this](quotes::Code code, quotes::MarketText, stock_hq* into) {
            // Noted before the lookup, so codes that find nothing are listed too.
            quotesAsked.emplace_back(code);
            // An entry in `codes` wins. Otherwise `quote` answers for whatever code was asked,
            // even one that differs from its own, and without a quote there is no position. In
            // both cases `into` may be null when only the position is wanted.
            if (const auto found = codes.find(code); found != codes.end()) {
                if (into)
                    *into = QuoteOfCode(found->second);
                return found->second.position;
            }
            if (!quote)
                return kNoPosition;
            if (into)
                *into = *quote;
            return quote->position;
        }),
        quotes::GetMatchName.Serve(
            [this](int set) { return set >= 0 && set < std::ssize(matchNames) ? matchNames[set] : std::string(); }),
        quotes::GetHKBrokerName.Serve([this](std::string_view code, quotes::MarketText) {
            const auto found = brokers.find(code);
            return found == brokers.end() ? std::string() : found->second;
        }),
        quotes::GetServerAlarms.Serve([this](const GUID&, int& serial, int set) {
            // Noted ahead of the checks below, so a call that brings no alarms still counts as
            // asked.
            alarmSetsAsked.push_back(set);
            // The set is checked before it indexes the arrays. If set 0 has serial 3 and the
            // caller holds 2, it gets the alarms and its serial becomes 3; asking again with 3
            // gives none. An empty set gives none and leaves the caller's serial as it was.
            if (set < 0 || set > 1 || serial == alarmSerials[set] || alarms[set].empty())
                return std::vector<quotes::VQSystemAlarm_Result>{};
            serial = alarmSerials[set];
            return alarms[set];
        }),
        quotes::GetServerAlarmName.Serve([this](const GUID&, int kind, int) {
            const auto found = alarmNames.find(kind);
            return found == alarmNames.end() ? std::string() : found->second;
        }),
        quotes::SearchCode.Serve([this](quotes::Code code, quotes::MarketText) {
            std::optional<VQStockCode_Packet> record;
            if (const auto found = codes.find(code); found != codes.end())
                record = found->second;
            else if (quote && quote->code.view() == code) {
                // Unlike FillQuoteByCode, the quote answers here only for its own code. The record
                // made from it carries just the code and the name.
                record.emplace();
                record->code = quote->code;
                record->name = quote->name;
            }
            return record;
        }),
        quotes::GetLinkedCodes.Serve([this](quotes::Code, quotes::MarketText) { return linked; }),
        quotes::GetTopOrdersA.Serve([this](int, int) { return Ranking(RankingKind::Orders, 'A'); }),
        quotes::GetTopOrdersB.Serve([this](int, int) { return Ranking(RankingKind::Orders, 'B'); }),
        quotes::GetTopCancelsA.Serve([this](int, int) { return Ranking(RankingKind::Cancels, 'A'); }),
        quotes::GetTopCancelsB.Serve([this](int, int) { return Ranking(RankingKind::Cancels, 'B'); }),
        quotes::GetTopTotalCancelsA.Serve([this](int, int) { return Ranking(RankingKind::TotalCancels, 'A'); }),
        quotes::GetTopTotalCancelsB.Serve([this](int, int) { return Ranking(RankingKind::TotalCancels, 'B'); }),
        quotes::GetTopIndustries.Serve([this](int, int) { return Ranking(RankingKind::Industries, 0); }),
        quotes::RequestLevel2Ranking.Serve([this](HWND, quotes::RequestId, const KrvLevel2DynStatData_Head&) {
            // The id passed in by the window is ignored here and in the other requests; the answer
            // is the one that Ask gives.
            return Ask(quotes::DATA_REQ_L2_T129);
        }),
        quotes::GetMarketKind.Serve([this](int) { return marketLevels; }),
        quotes::GetTodayOrders.Serve([this](StockPosition, std::vector<VQOrderData_Packet>& read) {
            // The position is not looked at: each security is served the same stream, here and in
            // the other reads of today.
            ++wholeReads;
            read = orders;
        }),
        quotes::GetTodayOrdersWindow.Serve(
            [this](StockPosition, int first, int count) { return Window(orders, first, count); }),
        quotes::RequestTodayOrders.Serve([this](HWND, quotes::RequestId, const VQStockCode_Packet&, bool) {
            return Ask(quotes::DATA_REQ_TODAY_ORDERS);
        }),
        quotes::GetTodaySteps.Serve([this](StockPosition, std::vector<VQStepData_Packet>& read) {
            ++wholeReads;
            read = steps;
        }),
        quotes::GetTodayStepsWindow.Serve(
            [this](StockPosition, int first, int count) { return Window(steps, first, count); }),
        quotes::TodayStreamOnDisk.Serve([this](StockPosition, StreamKind, int) {
            // Counted whatever the answer, so a test can see that a window asked before it read.
            ++diskAsks;
            return onDisk;
        }),
        quotes::GetTodayTicks.Serve([this](StockPosition, std::vector<VQTickData_Packet>& read) {
            ++wholeReads;
            read = ticks;
        }),
        quotes::GetTodayTicksWindow.Serve(
            [this](StockPosition, int first, int count) { return Window(ticks, first, count); }),
        // Like the server, the trades come from whichever stream holds more.
        quotes::GetTodayMatches.Serve([this](StockPosition, std::vector<VQTickData_Packet>& read) {
            ++wholeReads;
            // The windowed read below makes the same choice, so both show one stream. With 3
            // matches and 5 ticks the ticks are served, and a tie goes to the ticks as well.
            read = matches.size() > ticks.size() ? matches : ticks;
        }),
        quotes::GetTodayMatchesWindow.Serve([this](StockPosition, int first, int count) {
            return Window(matches.size() > ticks.size() ? matches : ticks, first, count);
        }),
        quotes::RequestTodayMatches.Serve([this](HWND, quotes::RequestId, const VQStockCode_Packet&, bool) {
            return Ask(quotes::DATA_REQ_TODAY_MATCHES);
        }),
        quotes::GetHistorySteps.Serve([this](quotes::Code, quotes::MarketText, int date) {
            // The day carries the date asked for even when no steps were set for it; its records
            // are then empty.
            DayRecords<VQStepData_Packet> day{.date = date};
            if (const auto found = pastSteps.find(date); found != pastSteps.end())
                day.records = found->second;
            return day;
        }),
        quotes::RequestTodaySteps.Serve([this](HWND, quotes::RequestId, const VQStockCode_Packet&, bool) {
            return Ask(quotes::DATA_REQ_TODAY_STEPS);
        }),
        quotes::RequestTodayTicks.Serve([this](HWND, quotes::RequestId, const VQStockCode_Packet&, bool) {
            return Ask(quotes::DATA_REQ_TODAY_TICKS);
        }),
        quotes::GetTodayQueues.Serve([this](StockPosition, std::vector<VQAB50Data_Packet>& read) {
            ++wholeReads;
            read = queues;
        }),
        quotes::GetTodayQueuesWindow.Serve(
            [this](StockPosition, int first, int count) { return Window(queues, first, count); }),
        quotes::RequestTodayQueues.Serve([this](HWND, quotes::RequestId, const VQStockCode_Packet&, bool) {
            return Ask(quotes::DATA_REQ_TODAY_QUEUE50);
        }),
        quotes::RequestHistorySteps.Serve([this](HWND, quotes::RequestId, const VQStockCode_Packet&, int) {
            return Ask(quotes::DATA_REQ_HISTORY_STEPS);
        }),
        quotes::QueueRelease.Serve([this](HWND, quotes::RequestId request) { released.push_back(request); }),
    };
};

/// Shanghai's 600000 as the detail lists take it: two decimals, lots of 100, a previous close of 10.00.
inline stock_hq Share600000(StockPosition position)
{
    stock_hq quote{.position = position,
                   .type = SecurityType::AShare,
                   .code = "600000",
                   .market = "SH",
                   .decimals = 2,
                   .lotSize = 100};
    // Set apart from the initialisers above because the field is reached through the quote's index
    // operator.
    quote[Field::PreviousClose] = 10.0;
    return quote;
}

}  // namespace tt::test
