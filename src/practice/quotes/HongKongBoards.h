#pragma once

// What the Hong Kong feed carries beside the quotes: the exchange's text pages and the index option boards.

#include "practice/quotes/TradingDay.h"
#include "quotes/feedwire/api/HongKongMessages.h"

namespace tt::practice {

/// One class of index options: its code ("HSI"), its month and the index it is written on.
struct OptionClass {
    std::string code;
    int year = 0;  ///< two digits
    int month = 0;
    int expiry = 0;  ///< yyyymmdd
    int index = -1;  ///< the id of the index
    Price strikeStep = 0;

    /// The six bytes that name it in the option table: code, year, month, and the decimals of its prices.
    FixedText<6> Key() const;
};

/// The classes that trade today: the months of the index futures, for the Hang Seng and the China enterprises index.
std::vector<OptionClass> ListOptionClasses(const Market& market);
/// The classes as the market information answer lists them, two words each.
std::vector<std::array<std::uint32_t, 2>> OptionClassTable(std::span<const OptionClass> classes);

/// Both sides of every strike of a class, priced from the index's level now. A side's first word marks its content.
std::vector<feed::OptionSide> PriceOptions(const TradingDay& day, const OptionClass& options);

/// The page numbers of the exchange's text pages.
std::vector<std::int16_t> PageNumbers();
/// One page as it reads now, in Big5, each line with a version that changes with its text; none for an unknown page.
std::optional<feed::PageText> PageNow(const TradingDay& day, int page);

}  // namespace tt::practice
