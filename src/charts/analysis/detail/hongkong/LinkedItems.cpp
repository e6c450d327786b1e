/*
 * Turns linked security keys into list rows and sorts security types into kinds, for the code
 * suffixes and the tabs. Both kind tests mask the type with kTypeBits first, so its flags cannot
 * disturb the comparison.
 */
#include "charts/analysis/api/LinkedSecurities.h"

#include "frameworkapi/quoteengine/HongKong.h"

namespace tt::charts {
namespace {

/// The type word carries flags in its top bits.
constexpr std::uint32_t kTypeBits = 0x07FF'FFFF;

}  // namespace

// Each result is two characters long, blanks included, so suffixed codes keep an even length.
std::string_view LinkedKindSuffix(std::uint32_t type)
{
    switch (type & kTypeBits) {
    case SecurityType::CallWarrant: return " C";
    case SecurityType::PutWarrant: return " P";
    case SecurityType::BullContract: return " M";
    case SecurityType::BearContract: return " B";
    default: return "  ";
    }
}

std::vector<HKLinkedItem> BuildLinkedItems(std::span<const SecurityKey> linked)
{
    std::vector<HKLinkedItem> items;
    for (const SecurityKey& key : linked.first(std::min(linked.size(), kMaxLinkedSecurities))) {
        // The row is added before the lookup, so an unknown code leaves a blank row. That keeps
        // the row count comparable with the quote's linked count.
        HKLinkedItem& item = items.emplace_back();
        const auto record = quotes::SearchCode(key.code, key.market);
        if (!record)
            continue;
        item.code = key.code.view().substr(0, 6);
        item.suffix = LinkedKindSuffix(record->type);
        item.market = key.market.view();
        item.type = record->type;
        item.name = record->name.str();
    }
    return items;
}

bool IsOnLinkTab(LinkTab tab, std::uint32_t type)
{
    const std::uint32_t kind = type & kTypeBits;
    switch (tab) {
    case LinkTab::All: return true;
    case LinkTab::Calls: return kind == SecurityType::CallWarrant;
    case LinkTab::Puts: return kind == SecurityType::PutWarrant;
    case LinkTab::Bulls: return kind == SecurityType::BullContract;
    case LinkTab::Bears: return kind == SecurityType::BearContract;
    // Tests a whole group of types: 0x61 is excluded, while 0x51 belongs here.
    case LinkTab::Others: return (kind & 0xF0) != 0x60;
    }
    return false;
}

}  // namespace tt::charts
