/*
 * Cuts formula text into tokens and gives the parser a cursor over them. Scanner skips blanks and
 * comments, then chooses a reader by the first character, and closes the list with an end token.
 * TokenReader relies on that last token: looking or taking past the end keeps giving it, so
 * parsing code needs no bounds checks. Its Fail joins the offending token with the statement
 * position that the parser set last.
 */
#include "formula/language/compiler/Scanner.h"

#include "base/Text.h"

#include <charconv>

namespace tt::formula {
namespace {

// Longer symbols come before their beginnings.
constexpr std::string_view kSymbols[] = {":=", ">=", "<=", "<>", "!=", "==", "+", "-", "*",
                                         "/",  ">",  "<",  "=",  "(",  ")",  ",", ";", ":"};

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool StartsWord(char c)
{
    // Lead bytes count as letters, so names in Chinese are words.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || IsLeadByte(c);
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        while (SkipBlanksAndComments())
            tokens.push_back(Next());
        // Added even for an empty text, because TokenReader::Peek needs at least one token. It
        // stands at the end of the text.
        tokens.emplace_back().position = Position();
        return tokens;
    }

private:
    bool AtEnd() const { return m_offset >= m_text.size(); }
    // Gives 0 past the end. ScanFormulaText cuts the text at its first zero, so 0 cannot be a real
    // character here.
    char Peek(std::size_t ahead = 0) const { return m_offset + ahead < m_text.size() ? m_text[m_offset + ahead] : 0; }
    SourcePosition Position() const { return {m_line, static_cast<int>(m_offset)}; }
    std::string_view Since(SourcePosition start) const { return m_text.substr(start.offset, m_offset - start.offset); }

    // Always by whole characters: a second byte can look like a brace or a letter.
    void Advance()
    {
        // The line break must be tested before the offset moves past it. Lines count from 0.
        m_line += Peek() == '\n';
        m_offset += CharLength(m_text, m_offset);
    }

    bool SkipPast(char end)
    {
        while (!AtEnd() && Peek() != end)
            Advance();
        // False means the text ran out first; the scanner then stands at its end.
        if (AtEnd())
            return false;
        Advance();
        return true;
    }

    bool SkipBlanksAndComments()
    {
        while (!AtEnd()) {
            const SourcePosition start = Position();
            if (Peek() == '{') {
                // Comments do not nest: the first "}" closes one, however many "{" came before it.
                if (!SkipPast('}'))
                    throw CompileError{"缺少注释结束符 } !", "{", start};
            } else if (Peek() == '/' && Peek(1) == '/') {
                // The result is ignored because a comment on the last line may end with the text.
                SkipPast('\n');
            } else if (static_cast<unsigned char>(Peek()) <= ' ') {
                // The cast matters where char is signed: bytes above 127 would be negative there
                // and pass for blanks.
                Advance();
            } else {
                return true;
            }
        }
        return false;
    }

    Token Next()
    {
        Token token;
        token.position = Position();
        // ".5" is a number, but a minus sign is a symbol of its own, which TakeNumber puts back
        // together with the literal.
        if (IsDigit(Peek()) || (Peek() == '.' && IsDigit(Peek(1))))
            ReadNumber(token);
        else if (StartsWord(Peek()))
            ReadWord(token);
        else if (Peek() == '\'' || Peek() == '"')
            ReadQuoted(token);
        else
            ReadSymbol(token);
        // A view into the formula, so the text must outlive the tokens. The token's own text is a
        // copy.
        token.written = Since(token.position);
        return token;
    }

    void ReadNumber(Token& token)
    {
        const char* start = m_text.data() + m_offset;
        const auto [end, error] = std::from_chars(start, m_text.data() + m_text.size(), token.number);
        m_offset += static_cast<std::size_t>(end - start);
        token.kind = Token::Kind::Number;
        token.text = Since(token.position);
        // The first characters are already known to form a number, so what remains is a value out
        // of range, such as 1e999.
        if (error != std::errc{})
            throw CompileError{kSyntaxError, token.text, token.position, token.position};
    }

    void ReadWord(Token& token)
    {
        // A dot belongs to the word only before a letter: "KDJ.K" is one word, while "A.5" is the
        // word A and the number .5.
        while (StartsWord(Peek()) || IsDigit(Peek()) || (Peek() == '.' && StartsWord(Peek(1))))
            Advance();
        token.kind = Token::Kind::Word;
        token.text = ToUpper(Since(token.position));
    }

    void ReadQuoted(Token& token)
    {
        const char quote = Peek();
        Advance();
        // There are no escapes, and the text may run over several lines. It may hold the other
        // kind of quote.
        if (!SkipPast(quote))
            throw quote == '\'' ? CompileError{kNoStatements, "'", {}, token.position}
                                : CompileError{kSyntaxError, "\"", token.position, token.position};
        const std::string_view quoted = Since(token.position);
        token.kind = quote == '\'' ? Token::Kind::Text : Token::Kind::Reference;
        token.text = quoted.substr(1, quoted.size() - 2);
    }

    // An unknown character becomes a symbol that no rule accepts, and is reported with its statement.
    void ReadSymbol(Token& token)
    {
        const auto known = std::ranges::find_if(
            kSymbols, [this](std::string_view symbol) { return m_text.substr(m_offset).starts_with(symbol); });
        // An unknown symbol is one byte long; lead bytes do not get here, since Next reads them as
        // words.
        m_offset += known == std::end(kSymbols) ? 1 : known->size();
        token.kind = Token::Kind::Symbol;
        token.text = Since(token.position);
    }

    std::string_view m_text;
    std::size_t m_offset = 0;
    int m_line = 0;
};

}  // namespace

std::vector<Token> ScanFormulaText(std::string_view text)
{
    return Scanner(text.substr(0, text.find('\0'))).Run();
}

const Token& TokenReader::Take()
{
    const Token& token = Peek();
    // The count may pass the last token, because Peek holds the index back. The reference stays
    // valid as long as the reader, whose tokens do not change.
    ++m_next;
    return token;
}

const Token& TokenReader::Take(Token::Kind required)
{
    if (Peek().kind != required)
        Fail(Peek());
    return Take();
}

bool TokenReader::Accept(std::string_view what)
{
    if (!Peek().Is(what))
        return false;
    ++m_next;
    return true;
}

void TokenReader::Expect(std::string_view what)
{
    if (!Accept(what))
        Fail(Peek());
}

double TokenReader::TakeNumber()
{
    const double sign = Accept("-") ? -1 : 1;
    // The sign is taken first, so "-5" gives -5, while "- -5" fails at the second sign.
    return sign * Take(Token::Kind::Number).number;
}

void TokenReader::Fail(const Token& at, std::string message) const
{
    // The end of the text has no word of its own: name the last one.
    const Token& word = at.kind == Token::Kind::End && m_tokens.size() > 1 ? m_tokens.end()[-2] : at;
    // Carries two places: the statement set by SetStatement, and the word itself.
    throw CompileError{std::move(message), std::string(word.written), m_statement, word.position};
}

TokenReader::Nesting::Nesting(TokenReader& reader) : m_reader(reader)
{
    // A depth of kMaxNesting still passes; one more fails at the next token.
    if (++reader.m_depth > kMaxNesting)
        reader.Fail(reader.Peek());
}

}  // namespace tt::formula
