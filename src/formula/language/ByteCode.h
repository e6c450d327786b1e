#pragma once

// Byte code: the stored form of a compiled formula. The layout is described in docs/formula-files.md.

#include "formula/api/FormulaEngine.h"
#include "formula/language/SyntaxTree.h"

namespace tt::formula {

/// The lines and parameters of a formula or system indicator.
struct FormulaFormats {
    std::vector<analysis_OutputLine> lines;
    std::vector<analysis_InputDef> parameters;

    /// Those in use in a definition.
    static FormulaFormats Of(const analysis_LineProperty& definition);
};

/// All that is needed to run a formula.
struct CompiledFormula {
    Program program;
    FormulaFormats formats;
};

ByteCode WriteByteCode(const Program& program, const analysis_LineProperty& definition);

/// Nothing unless every count, length and index agrees with the bytes that are there.
std::optional<CompiledFormula> ReadByteCode(std::span<const std::uint8_t> code);

/// Makes the head's checksum and body length fit the body.
void SealByteCode(ByteCode& code);

}  // namespace tt::formula
