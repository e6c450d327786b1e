/*
 * Parses references to other formulas and instruments, either as CALCEXP calls or as double-quoted
 * text, into call nodes. AddNameAndPeriod gives both forms the same first three children: name,
 * period code and multiple. What follows is a data field, or a line name and arguments, or a mix
 * of line requests and arguments. CheckFormulaReference then compares the finished node with the
 * formula it names, so it has to run after the arguments are read.
 */
#include "formula/language/compiler/ExpressionParser.h"

#include "base/Format.h"
#include "base/Text.h"
#include "formula/language/FormulaLoader.h"
#include "formula/language/compiler/FunctionTable.h"

#include <charconv>

namespace tt::formula {
namespace {

using namespace reference_argument;

// The system indicators that CALCEXP can name by key.
constexpr int kFirstKey = 33306;
// Both ends are included; a numeric name outside them is a syntax error.
constexpr int kLastKey = 33427;

// The code in `single` applies up to a multiple of 1, the one in `multiplied` above that.
struct PeriodWord {
    std::string_view word;
    int single;
    int multiplied;
};

// Words with the same code twice keep it whatever number follows, though the multiple is still
// passed on.
constexpr PeriodWord kPeriodWords[] = {
    {"TICK", Period::Tick, Period::Tick},
    {"DAY", Period::Day, Period::NDays},
    {"WEEK", Period::Week, Period::NWeeks},
    {"MONTH", Period::Month, Period::NMonths},
    {"MULTIDAY", Period::NDays, Period::NDays},
    {"MULTIWEEK", Period::NWeeks, Period::NWeeks},
    {"MULTIMONTH", Period::NMonths, Period::NMonths},
    {"SEASON", Period::Quarter, Period::Quarter},
    {"HALFYEAR", Period::HalfYear, Period::HalfYear},
    {"YEAR", Period::Year, Period::Year},
};
// Used when a MULTI word has no number or one below 2: "#MULTIDAY" means three days.
constexpr int kDefaultMultiple = 3;

// The minutes of the period codes 1 to 5.
constexpr int kMinutePeriods[] = {2, 5, 15, 30, 60};

// The fields allowed after "$". A built-in word that is missing here is refused there, even though
// the function table knows it.
constexpr std::pair<Fn, DataKind> kInstrumentFields[] = {
    {Fn::Close, DataKind::Close},
    {Fn::Open, DataKind::Open},
    {Fn::High, DataKind::High},
    {Fn::Low, DataKind::Low},
    {Fn::Vol, DataKind::Volume},
    {Fn::Amount, DataKind::Amount},
    {Fn::BuyVol, DataKind::BuyVolume},
    {Fn::SellVol, DataKind::SellVolume},
    {Fn::Advance, DataKind::Advancers},
    {Fn::Decline, DataKind::Decliners},
    {Fn::OpenInt, DataKind::OpenInterest},
    {Fn::Capital, DataKind::Capital},
    {Fn::Syl, DataKind::PriceEarnings},
    {Fn::Sjl, DataKind::PriceBook},
    {Fn::AvPrice, DataKind::Average},
    {Fn::KongPan, DataKind::Untraded},
    {Fn::PingPan, DataKind::Unchanged},
    {Fn::Qt, DataKind::TradeCount},
};

Node NumberNode(int number)
{
    return {.kind = NodeKind::Number, .number = static_cast<double>(number)};
}

std::optional<DataKind> InstrumentField(std::string_view word)
{
    // Going through the function table lets an alias name the field too. The word must already be
    // in upper case.
    const VQExpressionsKey* key = FindFunctionKey(word);
    return key ? Lookup(kInstrumentFields, static_cast<Fn>(key->id)) : std::nullopt;
}

}  // namespace

std::optional<PeriodChoice> ParsePeriodSuffix(std::string_view text)
{
    // Expects upper-case text. Without a "#" the result is the default choice, which differs from
    // null, the sign of a malformed suffix.
    const auto mark = text.find('#');
    if (mark == std::string_view::npos)
        return PeriodChoice{};
    const std::string_view suffix = text.substr(mark + 1);
    const std::string_view word = suffix.substr(0, suffix.find_first_of("0123456789"));
    int multiple = 0;
    // The end pointer is tested and not the error code: "DAY" has no digits, which is an error to
    // from_chars, yet it passes with the multiple left at 0. "DAY5X" stops short of the end and is
    // refused.
    if (std::from_chars(suffix.begin() + word.size(), suffix.end(), multiple).ptr != suffix.end())
        return std::nullopt;

    if (word == "MIN") {
        const auto fixed = std::ranges::find(kMinutePeriods, multiple);
        // A length without a code of its own becomes a count of minutes: "MIN7" gives NMinutes
        // with 7, and a plain "MIN" gives 1.
        if (fixed == std::end(kMinutePeriods))
            return PeriodChoice{Period::NMinutes, std::max(multiple, 1)};
        // The codes start at 1, so "MIN15", at index 2, becomes code 3.
        return PeriodChoice{static_cast<int>(fixed - kMinutePeriods) + 1, multiple};
    }
    const auto known = std::ranges::find(kPeriodWords, word, &PeriodWord::word);
    if (known == std::end(kPeriodWords))
        return std::nullopt;
    if (word.starts_with("MULTI") && multiple <= 1)
        multiple = kDefaultMultiple;
    // "DAY5" gives NDays with 5, while "DAY" and "DAY1" both give Day.
    return PeriodChoice{multiple > 1 ? known->multiplied : known->single, multiple};
}

// The name is the text up to the period suffix of the token `at`, or a part of it.
void ExpressionParser::AddNameAndPeriod(Node& call, const Token& at, std::string_view name)
{
    // Quoted tokens keep the case they were written in, so the text is raised here before the
    // suffix is matched.
    const auto period = ParsePeriodSuffix(ToUpper(at.text));
    if (!period || name.empty())
        m_tokens.Fail(at);
    Node first{.kind = NodeKind::Text, .text = ToUpper(name)};
    if (at.kind == Token::Kind::Number) {
        if (at.number < kFirstKey || at.number > kLastKey)
            m_tokens.Fail(at);
        // The node keeps its digits as text beside the number, and the messages of
        // CheckFormulaReference print that text.
        first.kind = NodeKind::Number;
        first.number = at.number;
    }
    // These three places are fixed. Callers append after them, and CheckFormulaReference skips
    // them by kSelector.
    call.children = {std::move(first), NumberNode(period->code), NumberNode(period->multiple)};
}

// CALCEXP('KDJ#WEEK', A:='K', B:'D', 9, 3, 3), or with a system indicator's key for the name.
Node ExpressionParser::CalcExp()
{
    Node call{.kind = NodeKind::Call, .id = static_cast<std::int32_t>(Fn::CalcExp)};
    // The word CALCEXP has been taken by the caller, so reading starts at the bracket.
    m_tokens.Expect("(");
    const Token& name =
        m_tokens.Take(m_tokens.Peek().kind == Token::Kind::Number ? Token::Kind::Number : Token::Kind::Text);
    AddNameAndPeriod(call, name, name.text.substr(0, name.text.find('#')));
    while (m_tokens.Accept(",")) {
        // The token after the next one decides: only a request has ":=" or ":" behind its first
        // word.
        const bool requestsLine = m_tokens.Peek(1).Is(":=") || m_tokens.Peek(1).Is(":");
        call.children.push_back(requestsLine ? LineRequest() : Expression());
    }
    m_tokens.Expect(")");
    CheckFormulaReference(call, name);
    return call;
}

// X:='K' or X:'K'
Node ExpressionParser::LineRequest()
{
    const Token& variable = m_tokens.Take(Token::Kind::Word);
    const bool shown = m_tokens.Accept(":");
    if (!shown)
        m_tokens.Expect(":=");
    const std::string line = ToUpper(m_tokens.Take(Token::Kind::Text).text);
    // The number holds the variable's index, which the line import uses to find the name. The text
    // keeps the requested line in the form A:='K'.
    return {.kind = shown ? NodeKind::Output : NodeKind::Assignment,
            .number = static_cast<double>(Declare(variable)),
            .text = Format(shown ? "%s:'%s'" : "%s:='%s'", variable.text, line)};
}

// "SZ000001$CLOSE#DAY" or "KDJ.K#WEEK"(9, 3, 3)
Node ExpressionParser::QuotedReference(const Token& reference)
{
    const std::string subject = ToUpper(reference.text.substr(0, reference.text.find('#')));
    // "$" is looked for first, so a dot in an instrument's code does not split it.
    // "SZ000001$CLOSE#DAY" gives SZ000001 and CLOSE, and "KDJ.K#WEEK" gives KDJ and K.
    const bool ofInstrument = subject.find('$') != std::string::npos;
    const auto separator = subject.find(ofInstrument ? '$' : '.');
    const std::string selector = separator == std::string::npos ? "" : subject.substr(separator + 1);

    Node call{.kind = NodeKind::Call,
              .id = static_cast<std::int32_t>(ofInstrument ? Fn::InstrumentReference : Fn::LineReference)};
    AddNameAndPeriod(call, reference, subject.substr(0, separator));
    if (ofInstrument) {
        const auto field = InstrumentField(selector);
        if (!field)
            m_tokens.Fail(reference);
        call.children.push_back(NumberNode(static_cast<int>(*field)));
        // An instrument takes no arguments, so a bracket after it is left for the caller.
        return call;
    }

    call.children.push_back({.kind = NodeKind::Text, .text = selector});
    // The brackets may be missing or empty; both mean no arguments.
    if (m_tokens.Accept("(") && !m_tokens.Accept(")")) {
        do
            call.children.push_back(Expression());
        while (m_tokens.Accept(","));
        m_tokens.Expect(")");
    }
    CheckFormulaReference(call, reference);
    return call;
}

// A formula that is not there yet passes: it may be by the time this one runs.
void ExpressionParser::CheckFormulaReference(const Node& call, const Token& at) const
{
    const std::string& name = call.children[kName].text;
    const auto formula = LoadFormula(call.children[kName]);
    if (!formula)
        return;

    // For a line reference the first of the rest is the line's name, which is checked and then
    // left out of the count.
    auto rest = std::span(call.children).subspan(kSelector);
    if (call.IsCallOf(Fn::LineReference)) {
        if (!formula->FindLine(rest.front().text))
            m_tokens.Fail(at, Format("公式“%s”没有输出“%s”!", name, rest.front().text));
        rest = rest.subspan(1);
    }
    // Line requests are not parameters. CALCEXP('KDJ#WEEK', A:='K', B:'D', 9, 3, 3) has five
    // entries here but three values. Passing fewer values than the formula has parameters is
    // allowed.
    const auto values = std::ranges::count_if(rest, [](const Node& node) { return !node.IsLineRequest(); });
    if (values > std::ssize(formula->formats.parameters))
        m_tokens.Fail(at, Format("公式“%s”的输入参数不能大于%d个!", name, formula->formats.parameters.size()));
}

}  // namespace tt::formula
