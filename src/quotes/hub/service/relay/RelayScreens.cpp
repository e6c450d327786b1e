// Screening for a terminal: the securities of the two mainland exchanges, of the types that it names, whose quotes
// meet its conditions, sent in pieces.

#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/hub/service/relay/RelaySession.h"

namespace tt::quotes {

using namespace feed;

namespace {

/// What an answer may carry of the result: the stock budget of an answer less room for its head.
constexpr std::size_t kPieceBytes = 8192 - 84;

/// Whether the quote meets condition `n` of the request; a comparison with a value that is not a number fails.
bool Meets(const stock_hq& quote, const ConditionScreenRequest& asked, std::size_t n)
{
    if (asked.never[n] != 0)
        return false;
    const auto bound = [&](double factor, int scale) { return scale != 0 ? factor * quote.price(scale) : factor; };
    const double value = quote.price(asked.fields[n]);
    return bound(asked.lowerFactors[n], asked.lowerScales[n]) <= value &&
           value <= bound(asked.upperFactors[n], asked.upperScales[n]);
}

}  // namespace

void CVQNetFrameProcessor_HQServer::AnswerConditionScreen(const Packet& request)
{
    // A short request reads as zeros beyond its end; the counts that it names are held to its arrays.
    const auto asked = ReadRecord<ConditionScreenRequest>(request.body);
    const auto conditions = static_cast<std::size_t>(
        std::clamp<std::int32_t>(+asked.conditionCount, 0, ConditionScreenRequest::MostConditions));
    // The request is packed: its types are read from a copy, whose numbers are aligned.
    const auto typesAsked = asked.types;
    const auto types =
        std::span(typesAsked).first(static_cast<std::size_t>(std::ranges::find(typesAsked, 0u) - typesAsked.begin()));
    const bool compact = Form() == PositionForm::Compact;
    ByteWriter found;
    for (const int market : {Market::SZ, Market::SH}) {
        if (!Serves(market))
            continue;
        const int end = kFirstStockIndex + m_engine.GetStockItems(market);
        for (int index = kFirstStockIndex; index < end; ++index) {
            const StockPosition position = MakePosition(market, index);
            const std::optional<KrvDynamicData_Packet> record = m_engine.GetDynRecord(position);
            if (!record || std::ranges::find(types, record->type) == types.end())
                continue;
            stock_hq quote;
            m_engine.GetVQStockDynData(quote, position);
            bool met = true;
            for (std::size_t n = 0; n < conditions && met; ++n)
                met = Meets(quote, asked, n);
            if (!met)
                continue;
            if (compact)
                found.Write(static_cast<std::uint32_t>(position));
            else
                found.Write(ToPlainPosition(position));
        }
    }
    const std::size_t width = compact ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
    const auto total = static_cast<std::int32_t>(found.Size() / width);
    // A screen that found nothing is not answered.
    Open(request.head,
         [this, head = request.head, key = asked.key, result = found.Take(), width, total, start = 0]() mutable {
             if (start >= total)
                 return false;
             const auto count = std::min(total - start, static_cast<std::int32_t>(kPieceBytes / width));
             const ScreenAnswerHead answer{.key = key, .start = start, .count = count, .total = total};
             Answer(head, MakeBody(answer, ByteView(result).subspan(static_cast<std::size_t>(start) * width,
                                                                    static_cast<std::size_t>(count) * width)));
             start += count;
             return start < total;
         });
}

}  // namespace tt::quotes
