/*
 * Converts between a price list's window state and the request for one page of it, and writes and
 * reads the page of positions and the index components that come back. The window conversion loses
 * detail on the way, so a round trip does not restore the same window state. Readers return
 * nothing when the body ends too early, while writers derive some head fields from the lists they
 * are given.
 */
#include "quotes/feedwire/api/ListMessages.h"

#include "quotes/feedwire/api/Integers.h"

namespace tt::feed {

PriceTableRequest MakePriceTableRequest(const winInformation& list)
{
    // The order is taken from the Today list whatever list is on show.
    const ListOrder& order = list.orders[ListKind::Today];
    return {.pageStart = list.firstLine,
            .pageLength = list.visibleLines,
            .classType = list.classType,
            .sortField = order.field,
            .subIndex = order.subIndex,
            .fieldId = order.fieldId,
            .sortMode = order.mode,
            .minutePeriod = list.minutePeriod,
            .direction = order.direction,
            .restart = list.inMultiChart,
            .focusCode = list.cursorStock.code,
            .focusMarket = list.cursorStock.market,
            .showFocus = list.lockWhileSorting || list.searchByCode,
            .tradedOnly = list.tradedOnly,
            .cursorLine = list.cursorLine,
            .listState = list.feedListVersion,
            .listCount = static_cast<std::int32_t>(list.feedList.size())};
}

winInformation PriceTableRequestToWinInfo(const PriceTableRequest& request)
{
    winInformation list;
    list.classType = request.classType;
    list.minutePeriod = request.minutePeriod;
    list.order() = {.mode = request.sortMode,
                    .direction = request.direction,
                    .field = request.sortField,
                    .fieldId = request.fieldId,
                    .subIndex = static_cast<std::int8_t>(request.subIndex)};
    list.tradedOnly = request.tradedOnly;
    // Two window flags were merged into showFocus, and both come back as this one; searchByCode
    // keeps its default.
    list.lockWhileSorting = request.showFocus;
    list.cursorStock = {request.focusMarket, request.focusCode};
    // A restart overrides the page start, and a negative start becomes 0. The unary plus yields a
    // plain int, so that both arguments of std::max have one type.
    list.firstLine = request.restart ? 0 : std::max(+request.pageStart, 0);
    list.visibleLines = std::clamp(+request.pageLength, 0, PriceTableRequest::LongestPage);
    list.cursorLine = request.cursorLine;
    return list;
}

Bytes WritePriceTableRequest(PriceTableRequest request, std::span<const StockPosition> list)
{
    // Replaces the list version that MakePriceTableRequest stored here with a mere 0 or 1. The
    // request is a copy, so the caller's stays as it was; listCount goes out as the caller set it.
    request.listState = !list.empty();
    ByteWriter out;
    out.Write(request);
    for (const StockPosition position : list)
        EncodeBlockCode(out, position, PositionForm::Compact);
    return out.Take();
}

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
    // The number of positions is not sent but worked out, with lastRow inclusive: rows 20 to 39 of
    // a table of 30 give min(40, 30) - 20 = 10. A writer must supply exactly that many. A negative
    // result decodes no rows.
    const int rows = std::min(head.lastRow + 1, int{head.totalRows}) - head.firstRow;
    PricePage page{head, DecodePositions(in, rows, form)};
    return in.Ok() && head.firstRow >= 0 ? std::optional(page) : std::nullopt;
}

Bytes WriteIndexComponents(const IndexComponents& answer)
{
    IndexComponentsHead head = answer.head;
    // The count in the caller's head is ignored, so it cannot disagree with the components
    // written.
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
    // Braces evaluate from left to right, which keeps the reads in the order in which they were
    // written. The Ok test stops a count larger than the body can hold.
    for (int n = 0; n < answer.head.count && in.Ok(); ++n)
        answer.components.push_back({DecodeStockCode(in), DecodeScaledUInt(in), DecodeScaledUInt(in)});
    return in.Ok() ? std::optional(answer) : std::nullopt;
}

}  // namespace tt::feed
