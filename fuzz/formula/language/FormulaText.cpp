/*
 * Compiles arbitrary text as a formula and, where that succeeds, loads the byte code and runs it
 * unless it loops, aborting if loading fails.
 */
#include "Samples.h"
#include "driver/Fuzz.h"

namespace tt::fuzz {

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    for (const std::string_view text : kFormulas)
        seeds.push_back(ToBytes(BytesOfAll(text)));
    return seeds;
}

// Whatever compiles must also load.
void Run(ByteView input)
{
    formula::analysis_LineProperty definition;
    formula::FormulaError error;
    if (const auto code = CompilerExpression(TextOf(input), definition, error); code && !LoadAndRun(*code))
        std::abort();
}

}  // namespace tt::fuzz
