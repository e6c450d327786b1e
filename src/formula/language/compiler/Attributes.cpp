/*
 * Turns the comma-separated words after a statement's expression into settings.
 * CompileDrawAttributeWords takes a word after each comma, ReadAttribute turns it into a kind and
 * a number, and Apply puts these into the statement's look; a drawing call also gets them as child
 * nodes. Words are read from left to right through one TokenReader, so when a setting is given
 * twice the later one stays in the look. Colours are numbers with red in the lowest byte.
 */
#include "formula/language/compiler/Attributes.h"

#include "base/Format.h"
#include "base/Text.h"
#include "formula/api/DrawingItems.h"
#include "formula/api/IndicatorDefinition.h"
#include "formula/language/Series.h"
#include "formula/language/compiler/FunctionTable.h"

#include <charconv>

namespace tt::formula {
namespace {

constexpr std::pair<Fn, std::int32_t> kColors[] = {
    {Fn::ColorBlue, 0xFF0000},   {Fn::ColorBrown, 0x888800},   {Fn::ColorCyan, 0xFFFF00}, {Fn::ColorGray, 0x777777},
    {Fn::ColorGreen, 0x00FF00},  {Fn::ColorMagenta, 0xFF00FF}, {Fn::ColorRed, 0x0000FF},  {Fn::ColorWhite, 0xFFFFFF},
    {Fn::ColorYellow, 0x00FFFF}, {Fn::ColorNull, kNullColor},
};

struct Attribute {
    NodeKind kind;
    int value = 0;
};

// These are matched as whole words before any prefix is tried: FONTBOLD would otherwise be taken
// as FONT with the unreadable number BOLD, and fail.
constexpr std::pair<std::string_view, Attribute> kPlainWords[] = {
    {"LINEDASH", {NodeKind::LineStyle, 1}},    {"LINEDOT", {NodeKind::LineStyle, 2}},
    {"LINEDASHDOT", {NodeKind::LineStyle, 3}}, {"POINTDOT", {NodeKind::LineStyle, 5}},
    {"CROSS", {NodeKind::LineStyle, 6}},       {"CROSSDOT", {NodeKind::LineStyle, 7}},
    {"CHNONE", {NodeKind::LineStyle, 8}},      {"LINESTICK", {NodeKind::LineStyle, 9}},
    {"COLORSTICK", {NodeKind::LineStyle, 10}}, {"STICK", {NodeKind::LineStyle, 11}},
    {"VOLSTICK", {NodeKind::LineStyle, 12}},   {"NODRAW", {NodeKind::LineStyle, 13}},
    {"CIRCLEDOT", {NodeKind::LineStyle, 15}},  {"BALL", {NodeKind::LineStyle, 16}},
    {"FLICKER", {NodeKind::Flicker, 1}},       {"FONTBOLD", {NodeKind::FontBold, 1}},
};

// Words with a number attached, such as LINETHICK2.
constexpr std::pair<std::string_view, NodeKind> kNumberedWords[] = {
    {"LINETHICK", NodeKind::Thickness}, {"ALIGN", NodeKind::Align},       {"PRECISION", NodeKind::Precision},
    {"SHIFT", NodeKind::Shift},         {"OFFSET", NodeKind::Offset},     {"FONTSIZE", NodeKind::FontSize},
    {"FONT", NodeKind::Font},           {"TIPSOUND", NodeKind::TipSound},
};

constexpr int kSmallestFont = 8;
constexpr int kLargestFont = 125;
constexpr int kLongestShift = 254;  // 255 means none

// Returns nothing, without failing, when the word is no colour, so that the caller can try other
// meanings. Only the RGB forms read on beyond the word.
std::optional<std::int32_t> ReadColor(TokenReader& tokens, const Token& word)
{
    if (!word.Is("RGB") && !word.Is("COLORRGB"))
        return ColorWordValue(word.text);
    std::int32_t color = 0;
    for (int channel = 0; channel < 3; ++channel) {
        tokens.Expect(channel == 0 ? "(" : ",");
        // Only the low eight bits of a channel count, so 256 becomes 0. RGB(255,128,0) gives 255 +
        // (128 << 8) = 33023, or 0x0080FF.
        color |= (Truncate(tokens.TakeNumber()) & 0xFF) << 8 * channel;
    }
    tokens.Expect(")");
    return color;
}

// In OFFSET-5 the number is a token of its own.
std::optional<int> ReadAttachedNumber(TokenReader& tokens, std::string_view digits)
{
    // A bare word takes a number token that follows it; without one it counts as 0 and leaves the
    // next token unread.
    if (digits.empty())
        return tokens.Peek().Is("-") || tokens.Peek().kind == Token::Kind::Number ? Truncate(tokens.TakeNumber()) : 0;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number);
    // The digits must fill the rest of the word and fit an int: LINETHICK2 gives 2, LINETHICK2X
    // gives nothing.
    return end == digits.end() && error == std::errc{} ? std::optional(number) : std::nullopt;
}

Attribute ReadAttribute(TokenReader& tokens, const Token& word)
{
    for (const auto& [name, attribute] : kPlainWords) {
        if (word.Is(name))
            return attribute;
    }
    if (word.Is("COLORBACK")) {
        tokens.Expect("(");
        const Token& inner = tokens.Take(Token::Kind::Word);
        const auto color = ReadColor(tokens, inner);
        if (!color)
            tokens.Fail(inner);
        tokens.Expect(")");
        return {NodeKind::BackColor, *color};
    }
    if (const auto color = ReadColor(tokens, word))
        return {NodeKind::Color, *color};

    // The table's order matters: FONTSIZE stands before FONT, or FONTSIZE12 would be read as FONT
    // with SIZE12 attached.
    for (const auto& [name, kind] : kNumberedWords) {
        if (!word.text.starts_with(name))
            continue;
        const auto number = ReadAttachedNumber(tokens, std::string_view(word.text).substr(name.size()));
        // FONT needs a number above 0, so FONT alone fails here. So does FONTSIZEX, which finds no
        // number under FONTSIZE and comes on to FONT.
        if (kind == NodeKind::Font && number.value_or(0) <= 0)
            tokens.Fail(word, Format("“%s”没有定义的语法!", word.written));
        if (number)
            return {kind, kind == NodeKind::FontSize ? std::clamp(*number, kSmallestFont, kLargestFont) : *number};
    }
    tokens.Fail(word);
}

// The Given flags tell a value that was written from a default that happens to be equal. Kinds
// without a case change nothing here and count only as arguments of a drawing call.
void Apply(Attribute attribute, OutputLook& look)
{
    switch (attribute.kind) {
    case NodeKind::Color:
        look.color = attribute.value;
        look.styleFlags |= line_flag::ColorGiven;
        break;
    case NodeKind::LineStyle:
        look.drawStyle = static_cast<std::uint8_t>(attribute.value);
        look.styleFlags |= line_flag::StyleGiven;
        break;
    case NodeKind::Thickness:
        look.thickness = static_cast<std::uint8_t>(attribute.value);
        look.styleFlags |= line_flag::ThicknessGiven;
        break;
    case NodeKind::Precision: look.decimals = attribute.value; break;
    case NodeKind::Shift: look.shift = static_cast<std::uint8_t>(std::clamp(attribute.value, 0, kLongestShift)); break;
    default: break;
    }
}

std::string ReadBracketed(TokenReader& tokens, Token::Kind kind)
{
    tokens.Expect("(");
    std::string text = tokens.Take(kind).text;
    tokens.Expect(")");
    return text;
}

}  // namespace

std::int32_t ColorConstant(Fn id)
{
    // An id outside kColors gives 0, which is black.
    return Lookup(kColors, id).value_or(0);
}

std::optional<std::int32_t> ColorWordValue(std::string_view word)
{
    constexpr std::string_view kPrefix = "COLOR";
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    if (const VQExpressionsKey* key = FindFunctionKey(word)) {
        const auto id = static_cast<Fn>(key->id);
        return GroupOf(id) == Group::Color ? std::optional(ColorConstant(id)) : std::nullopt;
    }
    if (!word.starts_with(kPrefix) || word.size() != kPrefix.size() + 6)
        return std::nullopt;
    std::int32_t color = 0;
    for (const char digit : word.substr(kPrefix.size())) {
        const auto value = kHexDigits.find(digit);
        // The digits run blue, green, red: COLOR0000FF gives 255, the same as the table's red. A
        // character that is no upper-case hexadecimal digit counts as 0.
        color = color * 16 + (value == std::string_view::npos ? 0 : static_cast<int>(value));
    }
    return color;
}

void CompileDrawAttributeWords(TokenReader& tokens, Statement& statement)
{
    Node& expression = statement.expression;
    // Only a drawing call that is the whole expression qualifies; inside a chain the top node is
    // the chain, which gets no children added.
    const bool draws = expression.kind == NodeKind::Call && GroupOf(expression.Function()) == Group::Drawing;
    while (tokens.Accept(",")) {
        const Token& word = tokens.Take(Token::Kind::Word);
        if (word.Is("LABEL")) {
            statement.look.label = ReadBracketed(tokens, Token::Kind::Text);
        } else if (word.Is("PARAM")) {
            statement.look.linkedParameterName = ReadBracketed(tokens, Token::Kind::Word);
        } else {
            const Attribute attribute = ReadAttribute(tokens, word);
            Apply(attribute, statement.look);
            // These follow the call's own arguments, whose number the expression parser has
            // already checked. They carry the value as read: SHIFT300 goes in as 300, although the
            // look holds 254.
            if (draws)
                expression.children.push_back({.kind = attribute.kind, .number = static_cast<double>(attribute.value)});
        }
    }
}

}  // namespace tt::formula
