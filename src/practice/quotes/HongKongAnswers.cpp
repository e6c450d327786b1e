// A session's answers about the Hong Kong brokers (in how many queues each stands, and where), the exchange's text
// pages and the index option boards.

#include "practice/quotes/HongKongBoards.h"
#include "practice/quotes/Session.h"
#include "quotes/feedwire/api/HongKongMessages.h"

#include <cstdlib>

namespace tt::practice {

using namespace feed;

namespace {

/// How often the broker answers are renewed, in market seconds; the option boards move faster.
constexpr int Interval = 5, OptionInterval = 2;
constexpr std::uint8_t AskSide = 0x80, HalvedNumber = 0x01;
/// The most that the 16 bits of an entry's stock number hold; codes above it are even, and sent halved.
constexpr int WidestNumber = 0xFFFF;

/// The seats of one broker at one level of one side of a security's queue.
struct Seats {
    int broker = 0;
    StockPosition position = kNoPosition;
    bool ask = false;
    int level = 0;
    int count = 0;
};

/// A queue lists a level's seats behind the number of that level, which the best one goes without.
void AddSeats(const BrokerQueueSide& side, StockPosition position, bool ask, std::vector<Seats>& seats)
{
    int level = 0;
    for (const std::uint16_t entry :
         std::span(side.entries).first(std::clamp(side.count, 0, static_cast<int>(side.entries.size())))) {
        if (!(entry & BrokerQueueSide::kBrokerMark)) {
            level = entry;
            continue;
        }
        const int broker = entry & BrokerQueueSide::kNumberBits;
        const auto same = std::ranges::find_if(seats, [&](const Seats& s) {
            return s.broker == broker && s.position == position && s.ask == ask && s.level == level;
        });
        if (same != seats.end())
            ++same->count;
        else
            seats.push_back({broker, position, ask, level, 1});
    }
}

std::vector<Seats> SeatsOf(TradingDay& day)
{
    std::vector<Seats> seats;
    const auto& securities = day.Generator().Securities();
    for (int id = 0; id < std::ssize(securities); ++id) {
        if (!securities[id].HasBrokerQueues())
            continue;
        const StockPosition position = day.PositionOf(id);
        const HKSecDetailQueue_Information queue = day.Engine().GetHKDataPacket(position).brokerQueue;
        AddSeats(queue.ask, position, true, seats);
        AddSeats(queue.bid, position, false, seats);
    }
    return seats;
}

std::vector<BrokerCounts> CountSeats(std::span<const Seats> seats)
{
    std::map<int, BrokerCounts> counts;
    for (const Seats& each : seats) {
        BrokerCounts& broker = counts.try_emplace(each.broker, BrokerCounts{each.broker}).first->second;
        (each.ask ? broker.first : broker.second) += each.count;
    }
    std::vector<BrokerCounts> brokers;
    std::ranges::copy(counts | std::views::values, std::back_inserter(brokers));
    return brokers;
}

BrokerDetail DetailOf(TradingDay& day, int broker, std::span<const Seats> seats)
{
    BrokerDetail detail{.id = static_cast<std::int16_t>(broker), .changeValue = day.Changes()};
    for (const Seats& each : seats) {
        const auto record = each.broker == broker ? day.Engine().GetDynRecord(each.position) : std::nullopt;
        if (!record)
            continue;
        const BookSide& book = each.ask ? record->book.ask : record->book.bid;
        // An entry names its stock by the code's number, as the exchange's own codes are numbers.
        const int code = std::atoi(record->code.str().c_str());
        const bool halved = code > WidestNumber;
        detail.entries.push_back(
            {.level = static_cast<std::uint8_t>(each.level),
             .sideFlags = static_cast<std::uint8_t>((each.ask ? AskSide : 0) | (halved ? HalvedNumber : 0)),
             .value = static_cast<std::int16_t>(halved ? code / 2 : code),
             .amount = book.prices[std::min(each.level, kBookLevels - 1)],
             .number = each.count});
    }
    return detail;
}

}  // namespace

/// Sends the answer at once and again whenever it has changed, at most every few market seconds.
void Session::AnswerBrokerIndex(const Packet& request)
{
    if (Serves(tt::Market::HK))
        Renew(request.head, Interval, [this] { return WriteBrokerIndex(CountSeats(SeatsOf(m_day))); });
}

void Session::AnswerBrokerDetails(const Packet& request)
{
    const auto asked = ReadHeaded<BrokerDetailRequest>(request.body);
    if (!asked || !Serves(tt::Market::HK))
        return;
    ByteReader in(asked->data);
    std::vector<int> brokers;
    while (in.Remaining() >= sizeof(BrokerDetailRequest::Item) && brokers.size() < 64)
        brokers.push_back(+in.Read<BrokerDetailRequest::Item>().broker);
    const bool variable = asked->head.flags & 0x80000000u;
    Renew(request.head, Interval, [this, brokers, variable] {
        const std::vector<Seats> seats = SeatsOf(m_day);
        std::vector<BrokerDetail> details;
        for (const int broker : brokers)
            details.push_back(DetailOf(m_day, broker, seats));
        return WriteBrokerDetails(details, variable);
    });
}

void Session::AnswerPageIndex(const Packet& request)
{
    if (Serves(tt::Market::HK))
        Answer(request.head, WritePageIndex(PageNumbers()));
}

/// Only the lines whose version differs from the client's are sent.
void Session::AnswerPageText(const Packet& request)
{
    const auto asked = ReadRecord<PageTextRequest>(request.body);
    const auto page = Serves(tt::Market::HK) ? PageNow(m_day, asked.page) : std::nullopt;
    if (!page)
        return;
    PageText changed{page->page};
    for (const PageText::Line& line : page->lines)
        if (line.version != asked.lineVersions[line.number])
            changed.lines.push_back(line);
    Answer(request.head, WritePageText(changed));
}

void Session::AnswerMarketInfo(const Packet& request)
{
    if (Serves(tt::Market::HK))
        Answer(request.head, WriteMarketInfo(OptionClassTable(ListOptionClasses(m_day.Generator()))));
}

/// A class's board at once and then as it changes: each time only the sides that the client does not hold as they are.
void Session::AnswerOptions(const Packet& request)
{
    const auto asked = ReadHeaded<OptionsRequest>(request.body);
    if (!asked || !Serves(tt::Market::HK))
        return;
    const std::string_view key = asked->head.underlying.view().substr(0, 5);
    const std::vector<OptionClass> classes = ListOptionClasses(m_day.Generator());
    const auto found =
        std::ranges::find_if(classes, [&](const OptionClass& each) { return each.Key().view().substr(0, 5) == key; });

    std::map<std::pair<std::int32_t, int>, std::uint32_t> held;
    ByteReader in(asked->data);
    for (int n = 0; n < asked->head.count && in.Remaining() >= sizeof(OptionsRequest::Item); ++n) {
        const auto item = in.Read<OptionsRequest::Item>();
        held[{+item.option, 0}] = item.firstSide;
        held[{+item.option, 1}] = item.secondSide;
    }
    const auto options = found != classes.end() ? std::optional(*found) : std::nullopt;
    // What is renewed goes out only when it differs from the last answer, so an unchanged board repeats that one.
    Renew(request.head, OptionInterval, [this, options, held = std::move(held), last = Bytes()]() mutable {
        OptionQuotes changed{options ? options->Key() : FixedText<6>()};
        for (const OptionSide& side : options ? PriceOptions(m_day, *options) : std::vector<OptionSide>()) {
            const std::uint32_t mark = ReadRecord<std::uint32_t>(BytesOf(side.text));
            // The side is packed: its fields are copied before they make the key.
            const auto option = side.option;
            const auto which = side.side;
            if (std::uint32_t& known = held[{option, which}]; known != mark) {
                known = mark;
                changed.sides.push_back(side);
            }
        }
        if (last.empty() || !changed.sides.empty())
            last = WriteOptionQuotes(changed);
        return last;
    });
}

}  // namespace tt::practice
