/*
 * Keeps a list of codes that uploads extend, and subscribes the whole list to quote pushes each
 * time under one subscriber id. Around it stand helpers for bounded copying, market names, single
 * quotes and splitting text, which use neither the list nor the id.
 */
#include "trading/core/varietykit/api/ComfTools.h"

#include "base/Text.h"
#include "frameworkapi/framework/Resource.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

#include <algorithm>
#include <cstring>

namespace tt::varietykit {
namespace {

constexpr int kNothingDone = -1;

bool HasQuoteService()
{
    return GetResourceClass(quotes::kDataService) != nullptr;
}

/// A code of at most 15 characters and a market of at most 3, as the subscription entries keep them.
VQSTOCKCODETABLE_SAVE ListEntry(const VQSTOCKCODETABLE_SAVE& entry)
{
    return {.code = CutText(entry.code.view(), 15), .market = CutText(entry.market.view(), 3)};
}

}  // namespace

// The list starts with one entry, so even an upload without entries has something to subscribe.
CComfTools::CComfTools() : m_subscriber(UuidCreate()), m_codes{{.code = "000300", .market = "SH"}} {}

// A null pointer or a count of zero or less becomes an empty span, which is still a request: it
// subscribes the codes already held.
int CComfTools::UpLoadStock(const VQSTOCKCODETABLE_SAVE* entries, int count)
{
    return UpLoadStock(entries && count > 0 ? std::span(entries, static_cast<std::size_t>(count))
                                            : std::span<const VQSTOCKCODETABLE_SAVE>());
}

// Without the quote service nothing is stored, so the same entries can be uploaded again later. If
// every entry is already held, the call ends with -1 and no new subscription. Uploading one new
// code twice in one call to the initial list gives three entries, and all three are subscribed.
int CComfTools::UpLoadStock(std::span<const VQSTOCKCODETABLE_SAVE> entries)
{
    if (!HasQuoteService())
        return kNothingDone;
    if (entries.empty() && m_codes.empty())
        return kNothingDone;
    if (!entries.empty()) {
        // New codes are compared with those held before this call only: one input may hold a code twice.
        const auto held = m_codes.size();
        auto isHeld = [&](const VQSTOCKCODETABLE_SAVE& entry) {
            // The end is found from a count on each call, as `push_back` may move the vector and
            // invalidate iterators.
            return std::any_of(m_codes.begin(), m_codes.begin() + static_cast<std::ptrdiff_t>(held),
                               [&](const auto& code) { return code.code == entry.code; });
        };
        for (const auto& entry : entries)
            if (!isHeld(entry))
                m_codes.push_back(ListEntry(entry));
        if (m_codes.size() == held)
            return kNothingDone;
    }
    std::vector<SecurityKey> securities;
    securities.reserve(m_codes.size());
    for (const auto& entry : m_codes)
        securities.push_back({.market = entry.market.view(), .code = entry.code.view()});
    return static_cast<int>(quotes::SubscribeQuotes(securities, m_subscriber, 0));
}

// `length` is the size of the destination. With 8, "abc" moves four bytes including its zero,
// while "abcdefghij" moves seven and no zero: the eighth byte is never written, so the caller must
// have cleared it for the text to end there. A length of 1 copies nothing and still returns the
// destination.
void* CComfTools::ExMemCopy(void* destination, int length, const void* source)
{
    if (!destination || !source || length <= 0)
        return nullptr;
    // What a forward copy takes: up to the first zero byte with it, at most the room before the last byte. memmove
    // copies exactly those bytes also when the areas overlap.
    const auto room = static_cast<std::size_t>(length - 1);
    const auto* text = static_cast<const char*>(source);
    const std::size_t textLength = strnlen(text, room);
    std::memmove(destination, source, textLength < room ? textLength + 1 : room);
    return destination;
}

void* CComfTools::ExMemCopy(void* destination, const void* source, int length)
{
    return ExMemCopy(destination, length, source);
}

std::string_view CComfTools::GetMarket2MarketType(char market, char subMarket)
{
    constexpr std::string_view kFutureExchanges[] = {"SP", "CZC", "DCE", "SHF"};
    switch (market) {
    case Market::SZ: return "SZ";
    case Market::SH: return "SH";
    case Market::PT: return "PT";
    case Market::HK: return "HK";
    case Market::CF: return "CF";
    case Market::SP: {
        // The sub-market may come as a digit or as a plain number: '2' and 2 both give "DCE". From
        // 4 on the result is empty.
        const int exchange = subMarket >= '0' ? subMarket - '0' : subMarket;
        return exchange >= 0 && exchange < 4 ? kFutureExchanges[exchange] : std::string_view();
    }
    default: return {};
    }
}

int CComfTools::GetVarietyQuote(const char* code, char market, stock_hq& quote)
{
    const std::string_view marketText = GetMarket2MarketType(market, 0);
    return GetVarietyQuote(code, std::string(marketText).c_str(), quote);
}

int CComfTools::GetVarietyQuote(const char* code, const char* market, stock_hq& quote)
{
    // Cleared before the arguments are checked, so a failed call leaves no figures of an earlier
    // quote.
    quote = {};
    if (!code || !market)
        return kNoPosition;
    return quotes::FillQuoteByCode(code, market, &quote);
}

// Parts are added behind what `parts` already holds. Runs of delimiters give no empty parts:
// ",a,,b" split at "," adds "a" and "b". Text made only of delimiters adds nothing but still
// returns true; only empty text returns false.
bool CComfTools::SplitString(std::string text, std::string delimiters, std::vector<std::string>& parts)
{
    if (text.empty())
        return false;
    // Comparing whole characters keeps a delimiter from matching one byte inside a multibyte
    // character.
    const auto separators = Characters(delimiters);
    auto isDelimiter = [&](std::string_view character) {
        return std::find(separators.begin(), separators.end(), character) != separators.end();
    };
    std::string part;
    for (const auto character : Characters(text)) {
        if (!isDelimiter(character)) {
            part.append(character);
        } else if (!part.empty()) {
            parts.push_back(std::move(part));
            // A moved-from string has an unspecified value, so it is emptied before the next part
            // is collected.
            part.clear();
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return true;
}

std::string CComfTools::string2UTF8(const std::string& text)
{
    return ToUtf8(text);
}

}  // namespace tt::varietykit
