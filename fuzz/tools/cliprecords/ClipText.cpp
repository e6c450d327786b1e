// Text from the clipboard made into records, as the paste dialog of the baskets, the book and the lists does it: a
// record format, the dialog's switches, the order of the fields, the lines, and the unit adjustment of the list.
// The first two bytes are the switches, the third the length of the Chinese runs; then the format and the order up to
// their NUL bytes; the rest is the text.

#include "driver/Fuzz.h"
#include "driver/Inputs.h"
#include "tools/cliprecords/LineConvert.h"

namespace tt::fuzz {
namespace {

using namespace cliprecords;

constexpr std::size_t kHead = 3;

LineOptions OptionsOf(std::uint16_t bits, std::uint8_t cjkLength)
{
    const auto on = [bits](int bit) { return (bits >> bit) & 1; };
    return {.tabAsBlank = on(0),
            .semicolons = on(1),
            .bars = on(2),
            .blanks = on(3),
            .commas = on(4),
            .dropCommas = on(5),
            .spaceCjk = on(6),
            .cjkLength = cjkLength,
            .dropEmptyLines = on(7)};
}

/// The piece of `rest` up to its next NUL byte, which is dropped; all of it when there is none.
std::string_view TakePiece(std::string_view& rest)
{
    const std::size_t end = rest.find('\0');
    const std::string_view piece = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return piece;
}

Bytes Input(std::uint16_t bits, std::string_view format, std::string_view order, std::string_view text)
{
    Bytes input{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), 0};
    for (const std::string_view piece : {format, std::string_view("\0", 1), order, std::string_view("\0", 1), text})
        input.insert(input.end(), piece.begin(), piece.end());
    return input;
}

}  // namespace

std::vector<Bytes> Seeds()
{
    const std::string_view noOrder;
    return {Input(0x00A0, "代码:c6|数量:n|价格:d2", noOrder, "600000\t1000\t10.50\r\n000001\t200\t9.8\r\n"),
            Input(0x0030, "日期:t|时间:h|代码:c8|金额:d2|笔数:6|比例:f|手:s|量:l",
                  std::string_view("\x03\x02\x01\x00", 4), "2026-1-5,9:30:05,600000,1,234.5,7,0.5,3,9\r\n"),
            Input(0x004E, "名称:c12|代码:c6", noOrder, "浦发银行 600000\r\n\r\n平安银行|000001；甲\r\n")};
}

void Run(ByteView input)
{
    if (input.size() < kHead)
        return;
    const LineOptions options = OptionsOf(static_cast<std::uint16_t>(input[0] | input[1] << 8), input[2]);
    std::string_view rest = TextOf(input.subspan(kHead));
    const RecordLayout layout = ParseRecordFormat(TakePiece(rest));
    const std::string_view orderBytes = TakePiece(rest);
    // No order given: the n-th field to the n-th field, as a fresh dialog has it; else one signed byte a field.
    FieldOrder order = DefaultOrder(layout);
    if (!orderBytes.empty()) {
        order.clear();
        for (const char target : orderBytes)
            order.push_back(static_cast<signed char>(target));
    }
    std::vector<Record> records = ConvertText(rest, layout, order, options);
    for (const RecordField& field : layout.fields) {
        AdjustField(records, field, 1.5, (input[1] & 0x80) != 0);
        for (const Record& record : records) {
            static_cast<void>(ReadNumber(record, field));
            static_cast<void>(ReadText(record, field));
        }
    }
}

}  // namespace tt::fuzz
