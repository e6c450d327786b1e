#pragma once

// The formula language (docs/formulas.md): compile a text to byte code, run byte code over bars.

#include "base/Export.h"
#include "formula/api/FunctionTable.h"
#include "formula/api/KData.h"
#include "formula/api/OriginalData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tt::formula {

/// A compiled formula, in the form in which it is stored and exchanged.
using ByteCode = std::vector<std::uint8_t>;

/// What is wrong with a formula, and where.
struct FormulaError {
    std::string errorText;
    std::string errorWord;
    int errorLine = -1;   ///< of the statement, from 0
    int errorOffset = 0;  ///< of the statement's start, in bytes
    /// Where the fault itself lies, from 0: the line of the offending word, and its column in characters.
    int faultLine = -1;
    int faultColumn = -1;
};

/// Compiles and runs one formula, on one thread. Cheap to create.
class TT_API CVQExpressionsEngine {
public:
    CVQExpressionsEngine();
    ~CVQExpressionsEngine();

    /// Compiles the text and writes its parameters and lines into the definition. See `Error()` when it fails.
    bool Compiler(std::string_view text, analysis_LineProperty& definition);

    /// Runs what this engine compiled, or else `code`, with the block's parameter values. Bars are read
    /// when the block has none, and dropped again unless `keep` is set. False when the code is rejected;
    /// a run that had to stop early says why in the block's `message`.
    bool Run(originalData& block, std::span<const std::uint8_t> code = {}, bool keep = false);

    /// Limits the bars that a run asks for when it reads any.
    void SetMaxReadItems(int count) { m_maxReadItems = count; }

    /// The byte code of the last successful compile.
    const ByteCode& Code() const { return m_code; }

    /// Why the compile failed. A formula that CALCEXP cannot find is reported here without failing it.
    const FormulaError& Error() const { return m_error; }

    /// All built-in words, for pick lists and help.
    static std::span<const VQExpressionsKey> GetVQExpressionKeyTable();

private:
    std::unique_ptr<const struct CompiledFormula> m_compiled;
    ByteCode m_code;
    FormulaError m_error;
    int m_maxReadItems = -1;
};

/// A request for the bars of a block's instrument and period, with its read options.
TT_API KDataRequest BarRequest(const CalculationRequest& block, int count = -1);

/// Lends one block's bars and side tables to another while it lives, so that a second calculation can run
/// over them without a copy.
class BorrowedBars {
public:
    BorrowedBars(originalData& borrower, originalData& owner) : m_borrower(borrower), m_owner(owner) { Exchange(); }
    ~BorrowedBars() { Exchange(); }
    BorrowedBars(const BorrowedBars&) = delete;
    BorrowedBars& operator=(const BorrowedBars&) = delete;

private:
    void Exchange()
    {
        m_borrower.bars.swap(m_owner.bars);
        m_borrower.barsGb.swap(m_owner.barsGb);
        m_borrower.barsBb.swap(m_owner.barsBb);
        m_borrower.barsEx.swap(m_owner.barsEx);
    }

    originalData& m_borrower;
    originalData& m_owner;
};

/// The byte code of a text, or nothing and the reason in `error`.
TT_API std::optional<ByteCode> CompilerExpression(std::string_view text, analysis_LineProperty& definition,
                                                  FormulaError& error);

/// Runs byte code over a block; false when the code is damaged.
TT_API bool RunExpression(originalData& block, std::span<const std::uint8_t> code);

}  // namespace tt::formula
