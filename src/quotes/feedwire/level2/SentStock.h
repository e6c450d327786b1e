#pragma once

#include "quotes/feedwire/api/SendCache.h"

namespace tt::feed {

/// A digest of figures that went, which tells whether they still are those; never 0, which stands for none sent.
class Digest {
public:
    template <class... Values>
    Digest& Add(const Values&... values)
    {
        (Mix(values), ...);
        return *this;
    }
    std::uint64_t Value() const { return m_value | 1; }

private:
    template <class Value>
    void Mix(const Value& value)
    {
        if constexpr (std::is_arithmetic_v<Value>)
            m_value = (m_value ^ static_cast<std::uint64_t>(value)) * 0x100000001B3;
        else
            std::ranges::for_each(value, [this](const auto& each) { Mix(each); });
    }

    std::uint64_t m_value = 0xCBF29CE484222325;
};

/// What a client holds of a security's record blocks. The fields have the names of the record's.
struct SentRecord {
    bool started = false;  ///< its full record has gone
    std::int32_t time = 0, date = 0, tickCount = 0;
    std::int32_t previousClose = 0, open = 0, high = 0, low = 0, last = 0, upperLimit = 0, lowerLimit = 0;
    std::int64_t volume = 0, amount = 0, buyVolume = 0, sellVolume = 0;
    std::int32_t trades = 0, lastVolume = 0, largestTrade = 0;
    std::uint32_t volumeRatioBase = 0;
    std::uint8_t indexByte = 0, tradingPhase = 0, textVersion = 0;
    std::array<std::int32_t, 6> extension{};
    std::array<std::uint16_t, 4> tradeFigures{};
    std::array<std::int16_t, 8> periodShorts{};  ///< by slot
    std::array<std::int32_t, 12> extended{};
    std::array<std::uint8_t, 3> info{};
    std::array<std::array<char, 4>, 2> codeTexts{};
    std::int16_t extraData = -1;
    std::int32_t periodMinute = -1;
    int historyParts = 0;
    /// Of the figures that went as history statistics, and as static values: a server that comes to know them later,
    /// as a relay does once its own server has sent them, sends them again.
    std::uint64_t historyDigest = 0, staticDigest = 0;
    bool bookPending = false, sessionsSent = false;
    OrderBook book;
    IndexBreadth breadth;

    bool operator==(const SentRecord&) const = default;
};

/// What a client holds of a security.
struct SentStock {
    SentRecord record;
    std::array<std::int32_t, kStreamKindCount> streamBytes{};
    std::array<int, kStreamKindCount> latest{};  ///< the records up to which the latest steps and trades have gone
    std::int32_t queueCount = 0;
    std::unique_ptr<KrvDynamicData_AB2data> queues;  ///< only the few securities that are looked at have them
    std::uint64_t linkedCodesDigest = 0;             ///< of the linked codes that went
    std::int32_t brokerTickCount = -1;
    std::int32_t alarmTime = 0;
    SysAlarmState alarms;
};

}  // namespace tt::feed
