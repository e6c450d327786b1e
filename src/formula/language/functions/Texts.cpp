// Text functions, colours and the chart's state.

#include "formula/api/DataReaders.h"
#include "formula/language/Parameters.h"
#include "formula/language/engine/SystemData.h"
#include "formula/language/functions/Call.h"
#include "quotes/hub/api/ClassMembership.h"

namespace tt::formula {
namespace {

// Both text arguments are cut to this before a function sees them, and StrCmp hands it to
// `Difference` as the length.
constexpr std::size_t kLongestArgument = 127;
constexpr std::string_view kBlanks = " \t\r\n";

// Every security that was looked at lately is in this class: it says nothing about the security.
constexpr std::string_view kRecentlyViewedClass = "回访";

// These are the numbers that a formula passes as its first argument, so their order is fixed. They
// count from 1, and 0 falls through to the default.
enum SystemParameter { kCursorBar = 1, kFirstVisibleBar, kLastVisibleBar, kHighestVisible, kLowestVisible };

std::string FirstCharacters(std::string_view text, int count)
{
    // A negative count becomes 0 and gives an empty text, as `take` must not be given one.
    return Join(Characters(text) | std::views::take(std::max(count, 0)), "");
}

std::string LastCharacters(std::string_view text, int count)
{
    const auto characters = Characters(text);
    // The signed size lets a count above the length go below 0 and be raised to it: 3 characters
    // with a count of 5 drop none.
    return Join(characters | std::views::drop(std::max<std::ptrdiff_t>(std::ssize(characters) - count, 0)), "");
}

std::string FromMiddle(std::string_view text, int count)
{
    // The middle is found in bytes, not in characters. A count of 0 or less then gives the whole
    // half, where `FirstCharacters` would give nothing.
    const std::string_view half = text.substr(CutText(text, text.size() / 2).size());
    return count > 0 ? FirstCharacters(half, count) : std::string(half);
}

// The difference of the first bytes that differ, among the first `length`.
int Difference(std::string_view a, std::string_view b, std::size_t length)
{
    // Past its end a text reads as 0, so a text sorts before any longer one that begins with it:
    // "ab" against "abc" gives 0 - 99 = -99. Unsigned bytes put those above 127 after ASCII.
    const auto byteAt = [](std::string_view text, std::size_t at) {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
    };
    // Stopping at the end of the longer text keeps a huge `length` harmless.
    for (std::size_t at = 0; at < length && at < std::max(a.size(), b.size()); ++at) {
        if (const int difference = byteAt(a, at) - byteAt(b, at))
            return difference;
    }
    return 0;
}

std::string NameOf(std::string_view instrument)
{
    if (!IsDigits(instrument.substr(0, 1))) {
        const auto [market, code] = Instrument::Parse(instrument);
        return get_StockName(code, market);
    }
    // A bare code names no market, so both are tried; a code with a name in SZ never reaches SH.
    const std::string name = get_StockName(instrument, "SZ");
    return name.empty() ? get_StockName(instrument, "SH") : name;
}

std::string BlockNames(const originalData& block)
{
    const SecurityKey security{block.market, block.code};
    std::string names;
    for (const quotes::BelongingClass& each : quotes::GetBelongingClasses({&security, 1})) {
        if (each.name != kRecentlyViewedClass)
            names += each.name + ";";
    }
    return names;
}

std::optional<std::string> TextResult(Call& call, std::string_view text)
{
    // clang-format off
    switch (call.id) {
    case Fn::UpperStr: return ToUpper(text);
    case Fn::LowerStr: return ToLower(text);
    case Fn::StrLeft: return FirstCharacters(text, call[1].Int());
    case Fn::StrMid: return FromMiddle(text, call[1].Int());
    case Fn::StrRight: return LastCharacters(text, call[1].Int());
    // For a text of blanks the search gives npos, which `substr` would throw on; the minimum turns
    // it into the size, and so into an empty text.
    case Fn::LTrim: return std::string(text.substr(std::min(text.find_first_not_of(kBlanks), text.size())));
    // For a text of blanks npos + 1 wraps to 0, which leaves an empty text.
    case Fn::RTrim: return std::string(text.substr(0, text.find_last_not_of(kBlanks) + 1));
    case Fn::MarketLabel: return call.block.market.str();
    case Fn::MarketName: return get_StockMarketName(call.block.market);
    case Fn::StkLabel: return call.block.code.str();
    case Fn::StkName:
        if (call.block.securityName.empty())
            call.data.LoadInstrumentInfo();
        return call.block.securityName.str();
    // An empty text is answered here, so `NameOf` has a first character to judge by.
    case Fn::StkNameEx: return text.empty() ? "" : NameOf(text);
    case Fn::BlkName: return BlockNames(call.block);
    case Fn::NumToStr: return call[0].IsNumber() ? Format(ValueFormat(call[1].Int()), call[0].number) : "";
    // Nothing, unlike an empty text, tells `RunExpFunction_String` to try `NumberResult`.
    default: return std::nullopt;
    }
    // clang-format on
}

std::optional<double> NumberResult(const Call& call, std::string_view text, std::string_view second)
{
    switch (call.id) {
    // StrCmp gives only the sign, while StrNCmp gives the byte difference itself.
    case Fn::StrCmp: return std::clamp(Difference(text, second, kLongestArgument), -1, 1);
    // A negative count turns into a huge length here, and so compares the texts to their ends.
    case Fn::StrNCmp: return Difference(text, second, static_cast<std::size_t>(call[2].Int()));
    case Fn::StrFind: return static_cast<double>(FindText(text, second) + 1);
    // This counts bytes of the cut text, not characters.
    case Fn::StrLen: return static_cast<double>(text.size());
    case Fn::StrToNum: return ToDouble(text);
    default: return std::nullopt;
    }
}

double VisibleExtreme(const originalData& block, bool highest)
{
    const int first = block.firstVisibleBar;
    if (first < 0 || first >= block.barCount())
        return 0;
    // The last bar is held between `first` and the newest bar, so the span is never empty and the
    // extreme can be dereferenced. With 100 bars, a view from 10 to 500 covers bars 10 to 99.
    const int last = std::clamp(block.lastVisibleBar, first, block.barCount() - 1);
    const auto visible = std::span(block.bars).subspan(first, last - first + 1);
    return highest ? std::ranges::max_element(visible, {}, &analysisdata::high)->high
                   : std::ranges::min_element(visible, {}, &analysisdata::low)->low;
}

}  // namespace

std::optional<Value> RunExpFunction_String(Call& call)
{
    const std::string_view text = CutText(call[0].text, kLongestArgument);
    if (auto result = TextResult(call, text))
        return Value::Of(std::move(*result));
    if (const auto result = NumberResult(call, text, CutText(call[1].text, kLongestArgument)))
        return Value::Of(*result);
    return std::nullopt;
}

std::optional<double> RunExpFunction_Other(Call& call)
{
    if (call.id != Fn::ColorRgb)
        return std::nullopt;
    // The first argument goes into the lowest byte: 255, 128, 0 gives 255 + 128 * 256 = 33023. The
    // masks keep each part from spilling into the next, so 256 counts as 0.
    return (call[0].Int() & 0xFF) | (call[1].Int() & 0xFF) << 8 | (call[2].Int() & 0xFF) << 16;
}

double RunExpFunction_SysParam(Call& call)
{
    switch (call[0].Int()) {
    case kCursorBar: return call.block.cursorBar;
    case kFirstVisibleBar: return call.block.firstVisibleBar;
    case kLastVisibleBar: return call.block.lastVisibleBar;
    case kHighestVisible:
    case kLowestVisible: return VisibleExtreme(call.block, call[0].Int() == kHighestVisible);
    default: return 0;
    }
}

}  // namespace tt::formula
