// What a user pastes into a class's list: a text of any bytes, searched for the securities of a small code table with
// every combination of the search's options.

#include "driver/Fuzz.h"
#include "driver/StartedService.h"
#include "quotes/hub/api/Codes.h"

#include <algorithm>

namespace tt::fuzz {
namespace {

using namespace quotes;

constexpr int kToday = 20240315;

/// Codes, names whole and padded as exchanges pad them, a second listing and a broker's own entry.
void ListSecurities()
{
    static const bool listed = [] {
        const VQStockCode_Receive shenzhen[] = {{.code = "000001", .name = "平安银行"},
                                                {.code = "000002", .name = "万科A"},
                                                {.code = "000858", .name = "五 粮 液"},
                                                {.code = "003816", .name = "中国广核"},
                                                {.code = "399001", .name = "深证成指"}};
        const VQStockCode_Receive shanghai[] = {{.code = "600000", .name = "浦发银行"},
                                                {.code = "600030", .name = "中信证券"},
                                                {.code = "000001", .name = "上证指数"},
                                                {.code = "510050", .name = "50ETF"}};
        Engine()._CreateVQDynDataFromVQCode(Market::SZ, kToday, shenzhen);
        Engine()._CreateVQDynDataFromVQCode(Market::SH, kToday, shanghai);
        return true;
    }();
    static_cast<void>(listed);
}

constexpr std::uint32_t kOptionBits[] = {TextSearch::CodesOnly, TextSearch::NoInitials, TextSearch::EachOnce};

}  // namespace

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    for (const std::string_view text :
         {"看好 pfyh 和万科A(000002)", "600000\t浦发银行\t9.80\r\n000858 五粮液 PAYH", "x000001 000001x ZGGH 50etf",
          "五 粮 液\xB0", "\xB0\x30\x81", "\x81\x30\x81\x30深证"})
        seeds.emplace_back(text.begin(), text.end());
    return seeds;
}

void Run(ByteView input)
{
    StartDataService();
    ListSecurities();
    const std::string_view text = TextOf(input);
    for (std::uint32_t combination = 0; combination < 1u << std::size(kOptionBits); ++combination) {
        std::uint32_t options = 0;
        for (std::size_t bit = 0; bit < std::size(kOptionBits); ++bit) {
            if (combination & 1u << bit)
                options |= kOptionBits[bit];
        }
        const std::vector<VQStockCode_Packet> found = SearchByText(text, options);
        // Each is found where it stands in the text, and they come in the text's order.
        for (const VQStockCode_Packet& record : found) {
            if (record.flags >= text.size())
                std::abort();
        }
        if (!std::ranges::is_sorted(found, {}, &VQStockCode_Packet::flags))
            std::abort();
    }
}

}  // namespace tt::fuzz
