#include "practice/quotes/Settlements.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"

#include <limits>

namespace tt::practice {

// A line for each contract and date: "20261231 10 IF2701 40125000", the market number and the price in ten-thousandths.

KeptSettlements ReadSettlements(const Path& file)
{
    const Result<Bytes> bytes = ReadFile(file);
    if (!bytes)
        return {};
    KeptSettlements kept;
    for (const std::string_view line : Split(TextOf(*bytes), "\n")) {
        const std::vector<std::string_view> fields = Split(line, " ");
        if (fields.size() != 4)
            return {};
        const auto date = ParseInt(fields[0]), market = ParseInt(fields[1]), price = ParseInt(fields[3]);
        if (!date || !market || !price || *price <= 0 || *price > std::numeric_limits<Price>::max())
            return {};
        kept.days[static_cast<int>(*date)][{static_cast<Exchange>(*market), std::string(fields[2])}] =
            static_cast<Price>(*price);
    }
    return kept;
}

Status KeepSettlements(const Path& file, const KeptSettlements& settlements)
{
    std::string text;
    for (const auto& [date, prices] : settlements.days)
        for (const auto& [contract, price] : prices)
            text += Format("%d %d %s %d\n", date, static_cast<int>(contract.first), contract.second, price);
    // Lost with a power cut, the day is made up again: what a lost file costs is the mark of a day the broker saw.
    return ReplaceFile(file, BytesOfAll(text), Durability::Unsynced);
}

}  // namespace tt::practice
