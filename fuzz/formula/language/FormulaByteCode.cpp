#include "Samples.h"
#include "driver/Fuzz.h"

namespace tt::fuzz {

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    for (const char* text : kFormulas) {
        formula::analysis_LineProperty definition;
        formula::FormulaError error;
        seeds.push_back(CompilerExpression(text, definition, error).value());
    }
    return seeds;
}

// Sealed again, or the checksum would turn nearly every input away.
void Run(ByteView input)
{
    Bytes code = ToBytes(input);
    formula::SealByteCode(code);
    LoadAndRun(code);
}

}  // namespace tt::fuzz
