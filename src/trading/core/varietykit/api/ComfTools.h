#pragma once

// Tools for host programs: a quote subscription of their own, bounded copies, market texts, quote reads, splitting and
// UTF-8 texts.

#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/ui/Guid.h"
#include "quotes/hub/api/ClassFile.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tt::varietykit {

using quotes::VQSTOCKCODETABLE_SAVE;

/// Copies of the object are independent: each keeps its own list, under the same subscription id.
class TT_API CComfTools {
public:
    /// Starts the list with the CSI 300 index, 000300 on SH.
    CComfTools();

    /// Adds the codes that are not in the list yet and subscribes the whole list to quote pushes in place of what
    /// this object subscribed before; with no entries it only subscribes the list again. The answer is the markets
    /// subscribed, as a mask; -1 without the quote service, for an empty list, or when nothing was added.
    int UpLoadStock(std::span<const VQSTOCKCODETABLE_SAVE> entries);
    int UpLoadStock(const VQSTOCKCODETABLE_SAVE* entries, int count);

    /// The codes subscribed, in the order they were added.
    const std::vector<VQSTOCKCODETABLE_SAVE>& Subscribed() const { return m_codes; }

    /// Copies text from `source`: at most `length` - 1 bytes, the size of the destination less one, and stops after a
    /// zero byte. Writes no terminator of its own, so a text that is cut stays open. The areas may overlap. Null, and
    /// nothing copied, when a pointer is null or the length is 0 or less.
    static void* ExMemCopy(void* destination, int length, const void* source);
    static void* ExMemCopy(void* destination, const void* source, int length);

    /// The market flag text of a market number ("SZ", "SH", ...); for market 7 the sub-market (0 to 3, as a number
    /// or a digit) chooses among "SP", "CZC", "DCE" and "SHF". Empty for what it does not know.
    static std::string_view GetMarket2MarketType(char market, char subMarket);

    /// The security's position, with `quote` its current quote; -1 with `quote` cleared when the code is unknown or
    /// the quote service absent.
    static int GetVarietyQuote(const char* code, char market, stock_hq& quote);
    static int GetVarietyQuote(const char* code, const char* market, stock_hq& quote);

    /// Appends to `parts` each run of characters that holds none of `delimiters`; no empty parts. False for an empty
    /// text. Texts are GBK: a delimiter never matches the second byte of a Chinese character.
    static bool SplitString(std::string text, std::string delimiters, std::vector<std::string>& parts);

    /// A GBK text in UTF-8.
    static std::string string2UTF8(const std::string& text);

private:
    GUID m_subscriber;
    std::vector<VQSTOCKCODETABLE_SAVE> m_codes;
};

}  // namespace tt::varietykit
