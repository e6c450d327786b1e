// A strategy's content as the server pushes it, and the user's own strategy file, which the engine reads alike.

#include "driver/Fuzz.h"
#include "practice/strategy/StrategyBook.h"
#include "trading/strategy/engine/Rules.h"

namespace tt::fuzz {

using namespace strategy;

std::vector<Bytes> Seeds()
{
    const practice::Security first{.code = "600000", .name = "浦发银行", .exchange = practice::Exchange::Shanghai},
        second{.code = "000001", .name = "平安银行"};
    const practice::Leg longs[] = {{&first, 30}, {&second, 70}}, shorts[] = {{&second, 0.5}};
    return {practice::StrategyDocument("两只银行股", longs, shorts), practice::NotificationDocument("维护通知"),
            ToBytes(BytesOfAll(std::string_view("600000.sh 0.5 b\r\n// 注释\r\n000001.SZ 1 s\r\n   \r\n")))};
}

void Run(ByteView input)
{
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    if (const auto content = ReadStrategyContent(text)) {
        const StrategyLegs legs = MakeContentLegs(*content, [](std::string_view code, std::string_view market) {
            return std::optional(std::pair{std::string(code), std::string(market)});
        });
        for (const auto* side : {&legs.longLegs, &legs.shortLegs})
            for (const STRATEGYLEG& leg : *side)
                static_cast<void>(leg.code.view());
    }
    // The lines of an own strategy, as its importer cuts them.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        static_cast<void>(ParseOwnStrategyLine(text.substr(start, end - start)));
        start = end + 2;
    }
}

}  // namespace tt::fuzz
