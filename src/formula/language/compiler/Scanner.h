#pragma once

#include "formula/language/SyntaxTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace tt::formula {

/// The message of every fault in a formula that has no more telling one.
inline constexpr const char* kSyntaxError = "语法错误!";

/// The message for a text without a statement.
inline constexpr const char* kNoStatements = "没有有效代码行";

/// Thrown inside the compiler at the first fault; it never leaves the engine.
struct CompileError {
    std::string text;
    std::string word;
    SourcePosition position;  ///< of the statement
    /// Of the offending word itself; the statement's where it has none.
    SourcePosition at{.line = -1};
};

/// One word, number, quoted text or symbol.
struct Token {
    enum class Kind { End, Word, Number, Text, Reference, Symbol };

    Kind kind = Kind::End;
    std::string text;          // a word in upper case; a 'text' or "reference" without its quotes
    std::string_view written;  // as it stands in the formula
    double number = 0;
    SourcePosition position;

    /// Whether this is the given word or symbol.
    bool Is(std::string_view what) const { return (kind == Kind::Word || kind == Kind::Symbol) && text == what; }
};

/// Cuts a formula into tokens, dropping its comments. The last token is always Kind::End.
std::vector<Token> ScanFormulaText(std::string_view text);

/// The parser's place in the tokens. Errors name the offending word and the statement that holds it.
class TokenReader {
public:
    explicit TokenReader(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    /// A token that is still to come; past the last one, the end token.
    const Token& Peek(std::size_t ahead = 0) const { return m_tokens[std::min(m_next + ahead, m_tokens.size() - 1)]; }
    bool AtEnd() const { return Peek().kind == Token::Kind::End; }
    const Token& Take();
    const Token& Take(Token::Kind required);

    /// Takes the next token if it is this word or symbol.
    bool Accept(std::string_view what);
    void Expect(std::string_view what);

    /// A number literal with an optional minus sign.
    double TakeNumber();

    /// Starts again from the first token.
    void Rewind() { m_next = 0; }

    /// Errors are reported at this position from now on.
    void SetStatement(SourcePosition position) { m_statement = position; }
    [[noreturn]] void Fail(const Token& at, std::string message = kSyntaxError) const;

    /// Counts one level of nesting while it lives, so that no text can exhaust the stack.
    class Nesting {
    public:
        explicit Nesting(TokenReader& reader);
        ~Nesting() { --m_reader.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        TokenReader& m_reader;
    };

private:
    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
    SourcePosition m_statement;
    int m_depth = 0;
};

}  // namespace tt::formula
