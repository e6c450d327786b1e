#include "quotes/feedwire/api/HongKongMessages.h"

#include "quotes/feedwire/api/Integers.h"

namespace tt::feed {

namespace {

/// The head of the answers whose first word is their own length.
struct ShortHead {
    std::uint16_t headLength = 0;
    std::int16_t second = 0;  // a count, an item size or a page, by the message
    std::int16_t count = 0;
    std::uint8_t flags = 0;
    std::uint8_t reserved = 0;
    FixedText<6> code;
};

/// The eight bytes of such a head that the broker and page answers have.
void WriteShortHead(ByteWriter& out, std::int16_t second, std::size_t count, std::uint8_t flags)
{
    constexpr std::uint16_t Length = offsetof(ShortHead, code);
    out.Write(Length);
    out.Write(second);
    out.Write(static_cast<std::int16_t>(count));
    out.Write(flags);
    out.Write(std::uint8_t{0});
}

/// The whole head, with the code that the option answers name.
void WriteCodedHead(ByteWriter& out, std::int16_t second, const FixedText<6>& code)
{
    out.Write(ShortHead{.headLength = sizeof(ShortHead), .second = second, .code = code});
}

struct BrokerHead {
    std::int16_t id, reserved, firstCount, secondCount;
    std::int32_t changeValue;
};

constexpr std::uint8_t FirstSide = 0x80;
constexpr std::uint8_t LinkedFollow = 0x80, BrokersFollow = 0x40;
/// The lead word of a broker in the index: its id, and which of its two counts take two bytes.
constexpr unsigned WideFirst = 0x8000, WideSecond = 0x4000, LargestId = 0x3FFF;

struct Answer {
    explicit Answer(ByteView body) : head(ReadRecord<ShortHead>(body)), in(body) { in.Seek(head.headLength); }

    /// Up to `count` items, as far as they can be read whole.
    template <class ReadItem>
    auto Items(int count, ReadItem readItem)
    {
        std::vector<decltype(readItem())> items;
        for (int n = 0; n < count; ++n) {
            auto item = readItem();
            if (!in.Ok())
                break;
            items.push_back(std::move(item));
        }
        return items;
    }

    ShortHead head;
    ByteReader in;
};

BrokerDetail::Entry ReadEntry(ByteReader& in, std::uint8_t& level, std::uint8_t side, bool variableValues)
{
    constexpr unsigned LevelMark = 0x80, LongNumber = 0x10, LongerNumber = 0x08;
    constexpr unsigned AmountBytes[] = {1, 3, 2, 4};
    unsigned lead = in.Read<std::uint8_t>();
    if (lead & LevelMark) {
        level = static_cast<std::uint8_t>(lead & ~LevelMark);
        lead = in.Read<std::uint8_t>();
    }
    BrokerDetail::Entry entry{level, side};

    const unsigned numberBytes = lead & LongerNumber ? 2 : 1;
    entry.number = static_cast<std::int32_t>(lead & LongNumber ? (lead & 3) << 8 * numberBytes |
                                                                     integers::ReadLittleEndian(in, numberBytes)
                                                               : (lead & 0x0F) + 1);
    if (variableValues) {
        const std::int32_t value = DecodeVarInt32(in);
        entry.value = static_cast<std::int16_t>(value);
        entry.sideFlags |= value >> 16 & 1;
    } else {
        entry.value = static_cast<std::int16_t>(std::rotl(in.Read<std::uint16_t>(), 8));  // high byte first
    }
    entry.amount = static_cast<std::int32_t>(integers::ReadLittleEndian(in, AmountBytes[lead >> 5 & 3]) * 10);
    return entry;
}

/// The smallest of the widths that the lead byte of an entry can give, and its bits.
struct AmountWidth {
    unsigned bytes;
    std::uint8_t bits;
};
AmountWidth AmountWidthOf(std::uint32_t amount)
{
    return amount < 1u << 8    ? AmountWidth{1, 0x00}
           : amount < 1u << 16 ? AmountWidth{2, 0x40}
           : amount < 1u << 24 ? AmountWidth{3, 0x20}
                               : AmountWidth{4, 0x60};
}

void WriteEntry(ByteWriter& out, const BrokerDetail::Entry& entry, int& level, bool variableValues)
{
    constexpr unsigned LevelMark = 0x80, LongNumber = 0x10, LongerNumber = 0x08;
    if (entry.level != level) {
        level = entry.level;
        out.Write(static_cast<std::uint8_t>(LevelMark | (entry.level & 0x7F)));
    }
    const auto number = static_cast<std::uint32_t>(std::clamp(entry.number, 1, (1 << 18) - 1));
    const auto amount = static_cast<std::uint32_t>(std::max(entry.amount, 0) / 10);
    const AmountWidth width = AmountWidthOf(amount);
    if (number <= 16) {
        out.Write(static_cast<std::uint8_t>(width.bits | (number - 1)));
    } else {
        const unsigned numberBytes = number < 1u << 10 ? 1 : 2;
        out.Write(static_cast<std::uint8_t>(width.bits | LongNumber | (numberBytes == 2 ? LongerNumber : 0) |
                                            number >> 8 * numberBytes));
        integers::WriteLittleEndian(out, number, numberBytes);
    }
    const auto value = static_cast<std::uint16_t>(entry.value);
    if (variableValues)
        EncodeVarInt32(out, static_cast<std::int32_t>(value | (entry.sideFlags & 1u) << 16));
    else
        out.Write(std::rotl(value, 8));  // high byte first
    integers::WriteLittleEndian(out, amount, width.bytes);
}

void WriteCounted(ByteWriter& out, const std::vector<std::uint16_t>& values)
{
    out.Write(static_cast<std::uint8_t>(values.size()));
    out.WriteArray(values);
}

std::vector<std::uint16_t> ReadCounted(ByteReader& in)
{
    return in.ReadArray<std::uint16_t>(in.Read<std::uint8_t>());
}

/// A part's length counts its own two bytes.
void WritePart(ByteWriter& out, const ByteWriter& part)
{
    out.Write(static_cast<std::uint16_t>(part.Size() + sizeof(std::uint16_t)));
    out.WriteBytes(part.View());
}

}  // namespace

std::vector<BrokerCounts> ReadBrokerIndex(ByteView body)
{
    Answer answer(body);
    return answer.Items(answer.head.count, [&] {
        const unsigned lead = answer.in.Read<std::uint16_t>();
        const auto count = [&](unsigned wide) {
            return static_cast<int>(integers::ReadLittleEndian(answer.in, lead & wide ? 2 : 1));
        };
        return BrokerCounts{static_cast<int>(lead & ~(WideFirst | WideSecond)), count(WideFirst), count(WideSecond)};
    });
}

Bytes WriteBrokerIndex(std::span<const BrokerCounts> brokers)
{
    ByteWriter out;
    WriteShortHead(out, 0, brokers.size(), 0);
    for (const auto& [broker, first, second] : brokers) {
        const auto firstCount = static_cast<std::uint16_t>(std::clamp(first, 0, 0xFFFF));
        const auto secondCount = static_cast<std::uint16_t>(std::clamp(second, 0, 0xFFFF));
        out.Write(static_cast<std::uint16_t>((broker & LargestId) | (firstCount > 0xFF ? WideFirst : 0) |
                                             (secondCount > 0xFF ? WideSecond : 0)));
        integers::WriteLittleEndian(out, firstCount, firstCount > 0xFF ? 2 : 1);
        integers::WriteLittleEndian(out, secondCount, secondCount > 0xFF ? 2 : 1);
    }
    return out.Take();
}

Bytes WriteBrokerDetails(std::span<const BrokerDetail> brokers, bool variableValues)
{
    ByteWriter out;
    WriteShortHead(out, sizeof(BrokerHead), brokers.size(), variableValues);
    for (const BrokerDetail& broker : brokers) {
        const auto onFirstSide = [](const BrokerDetail::Entry& entry) { return (entry.sideFlags & FirstSide) != 0; };
        const auto first = std::ranges::count_if(broker.entries, onFirstSide);
        out.Write(BrokerHead{broker.id, 0, static_cast<std::int16_t>(first),
                             static_cast<std::int16_t>(std::ssize(broker.entries) - first), broker.changeValue});
        for (const bool firstSide : {true, false}) {
            int level = 0;
            for (const BrokerDetail::Entry& entry : broker.entries)
                if (onFirstSide(entry) == firstSide)
                    WriteEntry(out, entry, level, variableValues);
        }
    }
    return out.Take();
}

std::vector<BrokerDetail> ReadBrokerDetails(ByteView body)
{
    Answer answer(body);
    return answer.Items(answer.head.count, [&] {
        const auto head = ReadRecord<BrokerHead>(answer.in.ReadBytes(static_cast<std::uint16_t>(answer.head.second)));
        if (head.firstCount < 0 || head.secondCount < 0)
            answer.in.Fail();
        BrokerDetail detail{head.id, head.firstCount, head.secondCount, head.changeValue};
        for (const bool first : {true, false}) {
            std::uint8_t level = 0;
            for (int n = 0; n < (first ? head.firstCount : head.secondCount) && answer.in.Ok(); ++n)
                detail.entries.push_back(ReadEntry(answer.in, level, first ? FirstSide : 0, answer.head.flags & 1));
        }
        return detail;
    });
}

std::vector<std::int16_t> ReadPageIndex(ByteView body)
{
    Answer answer(body);
    return answer.Items(answer.head.second, [&] { return answer.in.Read<std::int16_t>(); });
}

Bytes WritePageIndex(std::span<const std::int16_t> pages)
{
    ByteWriter out;
    WriteShortHead(out, static_cast<std::int16_t>(pages.size()), 0, 0);
    out.WriteArray(pages);
    return out.Take();
}

Bytes WritePageText(const PageText& text)
{
    ByteWriter out;
    WriteShortHead(out, text.page, text.lines.size(), 0);
    for (const PageText::Line& line : text.lines) {
        const std::string_view shown = CutText(line.text, PageLineLength);
        out.Write(static_cast<std::uint8_t>(line.number));
        out.Write(static_cast<std::uint8_t>(shown.size()));
        out.Write(line.version);
        out.WriteArray(shown);
    }
    return out.Take();
}

PageText ReadPageText(ByteView body)
{
    Answer answer(body);
    return {answer.head.second, answer.Items(answer.head.count, [&] {
                const std::size_t number = answer.in.Read<std::uint8_t>();
                const std::size_t length = answer.in.Read<std::uint8_t>();
                if (number >= LinesPerPage)
                    answer.in.Fail();
                return PageText::Line{number, answer.in.Read<std::int16_t>(),
                                      std::string(CutText(answer.in.ReadText(length), PageLineLength))};
            })};
}

Bytes WriteMarketInfo(std::span<const std::array<std::uint32_t, 2>> classes)
{
    ByteWriter out;
    WriteShortHead(out, static_cast<std::int16_t>(classes.size()), 0, 0);
    out.WriteArray(classes);
    return out.Take();
}

std::vector<std::array<std::uint32_t, 2>> ReadMarketInfo(ByteView body)
{
    Answer answer(body);
    return answer.Items(answer.head.second, [&] { return answer.in.Read<std::array<std::uint32_t, 2>>(); });
}

Bytes WriteOptionQuotes(const OptionQuotes& quotes)
{
    ByteWriter out;
    WriteCodedHead(out, static_cast<std::int16_t>(quotes.sides.size()), quotes.underlying);
    out.WriteArray(std::span(quotes.sides));
    return out.Take();
}

OptionQuotes ReadOptionQuotes(ByteView body)
{
    Answer answer(body);
    OptionQuotes quotes{answer.head.code,
                        answer.Items(answer.head.second, [&] { return answer.in.Read<OptionSide>(); })};
    std::erase_if(quotes.sides, [](const OptionSide& side) { return side.side > 1; });
    return quotes;
}

Bytes WriteHongKongExtras(const HongKongExtras& extras)
{
    if (!extras.linked && !extras.brokers)
        return {};
    ByteWriter out;
    out.Write(static_cast<std::uint8_t>((extras.linked ? LinkedFollow : 0) | (extras.brokers ? BrokersFollow : 0)));
    if (extras.linked) {
        ByteWriter part;
        WriteCounted(part, extras.linked->codes);
        part.Write(extras.linked->values);
        WritePart(out, part);
    }
    if (extras.brokers) {
        ByteWriter part;
        for (const auto& side : *extras.brokers)
            WriteCounted(part, side);
        WritePart(out, part);
    }
    return out.Take();
}

HongKongExtras ReadHongKongExtras(ByteView block)
{
    ByteReader in(block);
    const auto flags = in.Read<std::uint8_t>();
    HongKongExtras extras;
    if (flags & LinkedFollow) {
        ByteReader part(in.ReadBytes(in.Read<std::uint16_t>() - sizeof(std::uint16_t)));
        HongKongExtras::Linked linked{ReadCounted(part), part.Read<std::array<std::uint32_t, 10>>()};
        if (part.Ok())
            extras.linked = std::move(linked);
    }
    if (flags & BrokersFollow) {
        in.Skip(sizeof(std::uint16_t));
        std::array sides{ReadCounted(in), ReadCounted(in)};
        if (in.Ok() && std::max(sides[0].size(), sides[1].size()) <= HongKongExtras::MostBrokers)
            extras.brokers = std::move(sides);
    }
    return extras;
}

}  // namespace tt::feed
