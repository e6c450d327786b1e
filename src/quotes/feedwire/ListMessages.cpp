#include "quotes/feedwire/api/ListMessages.h"

#include "quotes/feedwire/api/Integers.h"

namespace tt::feed {

Bytes WritePricePage(const PricePage& page, PositionForm form)
{
    ByteWriter out;
    out.Write(page.head);
    EncodePositions(out, page.positions, form);
    return out.Take();
}

std::optional<PricePage> ReadPricePage(ByteView body, PositionForm form)
{
    ByteReader in(body);
    const auto head = in.Read<PricePageHead>();
    const int rows = std::min(head.lastRow + 1, int{head.totalRows}) - head.firstRow;
    PricePage page{head, DecodePositions(in, rows, form)};
    return in.Ok() && head.firstRow >= 0 ? std::optional(page) : std::nullopt;
}

Bytes WriteIndexComponents(const IndexComponents& answer)
{
    IndexComponentsHead head = answer.head;
    head.count = static_cast<std::int32_t>(answer.components.size());
    ByteWriter out;
    out.Write(head);
    for (const IndexComponent& component : answer.components) {
        ClassifyStockCode(out, component.stock);
        EncodeScaledUInt(out, component.firstValue);
        EncodeScaledUInt(out, component.secondValue);
    }
    return out.Take();
}

std::optional<IndexComponents> ReadIndexComponents(ByteView body)
{
    const auto parts = ReadHeaded<IndexComponentsHead>(body);
    if (!parts)
        return std::nullopt;
    IndexComponents answer{parts->head};
    ByteReader in(parts->data);
    for (int n = 0; n < answer.head.count && in.Ok(); ++n)
        answer.components.push_back({DecodeStockCode(in), DecodeScaledUInt(in), DecodeScaledUInt(in)});
    return in.Ok() ? std::optional(answer) : std::nullopt;
}

}  // namespace tt::feed
