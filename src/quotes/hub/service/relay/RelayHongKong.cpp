// What a relay passes on of the Hong Kong market's extras: how many orders each broker has queued and where it stands
// in which queues, which a user of delayed quotes is not sent, as they would give the live market away; and the
// exchange's text pages, which such a user sees as they were.

#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/hub/service/relay/RelaySession.h"

#include <map>

namespace tt::quotes {

using namespace feed;

namespace {

constexpr int kBrokerIndexSeconds = 2, kBrokerDetailSeconds = 1, kPageIndexSeconds = 12;
constexpr std::size_t kMostBrokers = 64;
/// Brokers are added to an answer while it is below this.
constexpr std::size_t kDetailBytes = 12288;
constexpr std::uint8_t kSideFlags = 0xC0;
/// The most options that an answer holds, and the bytes that it may reach with them.
constexpr std::size_t kMostOptions = 250, kOptionBytes = 15360, kClassLetters = 5;
constexpr int kOptionClassSeconds = 4;

/// The class of an option: the letters of its series before its kind.
std::string_view ClassOf(const VQHQHKOptions_Packet& option)
{
    const std::string_view series(option.series.data(), kClassLetters);
    return series.substr(0, series.find('\0'));
}

/// The first word of an option's side, by which the client tells what it holds.
std::uint32_t FirstWordOf(const std::array<char, 32>& side)
{
    return ReadRecord<std::uint32_t>(ByteView(reinterpret_cast<const std::uint8_t*>(side.data()), side.size()));
}

/// The broker's queues, by price, those of the selling side first.
BrokerDetail DetailOf(const VQHQHKBrokerDebug_Index& index, std::vector<VQHQHKBrokerDebug_Packet> queues)
{
    std::ranges::stable_sort(queues, {}, &VQHQHKBrokerDebug_Packet::price);
    BrokerDetail detail{.id = index.broker, .changeValue = index.version};
    for (const std::uint8_t side : {VQHQHKBrokerDebug_Packet::kSellSide, std::uint8_t{0}}) {
        for (const VQHQHKBrokerDebug_Packet& queue : queues) {
            if ((queue.flags & kSideFlags) != side)
                continue;
            detail.entries.push_back(
                {queue.level, queue.flags, static_cast<std::int16_t>(queue.stockNumber), queue.price, queue.count});
            ++(side ? detail.firstCount : detail.secondCount);
        }
    }
    return detail;
}

}  // namespace

void CVQNetFrameProcessor_HQServer::AnswerBrokerIndex(const Packet& request)
{
    Renew(request.head, kBrokerIndexSeconds, [this] {
        std::vector<BrokerCounts> brokers;
        if (!ShowsDelayedHongKong())
            for (const VQHQHKBrokerDebug_Index& entry : m_engine.GetHKBrokerHot())
                brokers.push_back({entry.broker, entry.sellCount, entry.buyCount});
        return brokers.empty() ? Bytes{} : WriteBrokerIndex(brokers);
    });
}

void CVQNetFrameProcessor_HQServer::AnswerBrokerDetails(const Packet& request)
{
    const auto asked = ReadHeaded<BrokerDetailRequest>(request.body);
    if (!asked)
        return;
    ByteReader in(asked->data);
    std::vector<int> brokers;
    while (in.Remaining() >= sizeof(BrokerDetailRequest::Item) && brokers.size() < kMostBrokers)
        brokers.push_back(+in.Read<BrokerDetailRequest::Item>().broker);
    const bool variableValues = asked->head.flags & 0x80000000u;
    Renew(request.head, kBrokerDetailSeconds, [this, brokers, variableValues] {
        std::vector<BrokerDetail> details;
        std::size_t bytes = 0;
        for (const int broker : brokers) {
            const std::optional<VQHQHKBrokerDebug_Index> index = m_engine.GetHKBrokerIndex(broker);
            if (ShowsDelayedHongKong() || bytes >= kDetailBytes || !index)
                continue;
            details.push_back(DetailOf(*index, m_engine.GetHKBrokerDebugInfo(broker)));
            bytes += sizeof(BrokerDetailRequest) + details.back().entries.size() * sizeof(VQHQHKBrokerDebug_Packet);
        }
        return details.empty() ? Bytes{} : WriteBrokerDetails(details, variableValues);
    });
}

void CVQNetFrameProcessor_HQServer::AnswerPageIndex(const Packet& request)
{
    Renew(request.head, kPageIndexSeconds, [this] {
        std::vector<std::int16_t> pages;
        for (const VQHQHKPageText_Packet& page : m_engine.GetHKPageTextIndex())
            pages.push_back(page.page);
        return pages.empty() ? Bytes{} : WritePageIndex(pages);
    });
}

// The lines of a page that the client does not hold in their present version, whenever some change.
void CVQNetFrameProcessor_HQServer::AnswerPageText(const Packet& request)
{
    const auto asked = ReadRecord<PageTextRequest>(request.body);
    Open(request.head, [this, head = request.head, page = asked.page, held = asked.lineVersions]() mutable {
        const std::optional<VQHQHKPageText_Packet> shown = PageOf(page);
        if (!shown)
            return true;
        PageText text{.page = page};
        for (std::size_t line = 0; line < LinesPerPage; ++line) {
            const auto version = static_cast<std::int16_t>(shown->lineVersions[line]);
            if (std::exchange(held[line], version) != version)
                text.lines.push_back({line, version, shown->lines[line].str()});
        }
        if (!text.lines.empty())
            Answer(head, WritePageText(text));
        return true;
    });
}

std::optional<VQHQHKPageText_Packet> CVQNetFrameProcessor_HQServer::PageOf(int page) const
{
    if (!m_delayedPages)
        return m_engine.GetHKPageText(page);
    const auto found = std::ranges::find(m_delayedPages->pages, page, &VQHQHKPageText_Packet::page);
    return found != m_delayedPages->pages.end() ? std::optional(*found) : std::nullopt;
}

// The options on one underlying: each side whose first word has changed since the client last had it, once a second.
void CVQNetFrameProcessor_HQServer::AnswerOptions(const Packet& request)
{
    const auto asked = ReadHeaded<OptionsRequest>(request.body);
    if (!asked)
        return;
    // A class is named by its first five letters; the sixth, its kind, is the board's.
    const std::string underlying(asked->head.underlying.view().substr(0, kClassLetters));
    std::map<std::int32_t, std::array<std::uint32_t, 2>> held;
    ByteReader in(asked->data);
    while (in.Remaining() >= sizeof(OptionsRequest::Item) && held.size() < kMostOptions) {
        const auto item = in.Read<OptionsRequest::Item>();
        held[+item.option] = {item.firstSide, item.secondSide};
    }
    Open(request.head, [this, head = request.head, underlying, held, sentAt = -1]() mutable {
        if (ShowsDelayedHongKong() || Seconds() == std::exchange(sentAt, Seconds()))
            return true;
        OptionQuotes quotes;
        for (const VQHQHKOptions_Packet& option : m_engine.GetHKOptionsData()) {
            if (ClassOf(option) != underlying || quotes.sides.size() * sizeof(OptionSide) >= kOptionBytes)
                continue;
            quotes.underlying = std::bit_cast<FixedText<6>>(option.series);
            const auto known = held.find(option.strike);
            if (known == held.end() && held.size() >= kMostOptions)
                continue;
            std::array<std::uint32_t, 2>& words = held[option.strike];
            for (std::uint8_t side = 0; side < option.sides.size(); ++side) {
                const std::uint32_t word = FirstWordOf(option.sides[side]);
                if (known != held.end() && std::exchange(words[side], word) == word)
                    continue;
                words[side] = word;
                quotes.sides.push_back(
                    {option.strike, side, std::bit_cast<std::array<std::uint8_t, 32>>(option.sides[side])});
            }
        }
        if (!quotes.sides.empty())
            Answer(head, WriteOptionQuotes(quotes));
        return true;
    });
}

// The classes of the options that the relay knows, each by its name in the first of two words.
void CVQNetFrameProcessor_HQServer::AnswerOptionClasses(const Packet& request)
{
    Renew(request.head, kOptionClassSeconds, [this] {
        std::vector<std::array<std::uint32_t, 2>> classes;
        for (const VQHQHKOptions_Packet& option : m_engine.GetHKOptionsData()) {
            std::array<char, sizeof(std::array<std::uint32_t, 2>)> entry{};
            std::ranges::copy(option.series, entry.begin());
            if (const auto words = std::bit_cast<std::array<std::uint32_t, 2>>(entry);
                words[0] != 0 && std::ranges::find(classes, words) == classes.end())
                classes.push_back(words);
        }
        return classes.empty() ? Bytes{} : WriteMarketInfo(classes);
    });
}

}  // namespace tt::quotes
