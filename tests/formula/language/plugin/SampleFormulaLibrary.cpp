// A formula plug-in library whose one line is the range of each bar.

#include "base/Export.h"

#include "formula/api/OriginalData.h"
#include "frameworkapi/ui/Guid.h"

extern "C" TT_API const char* GetExprModuleInfo()
{
    return "sample";
}

extern "C" TT_API const char* GetExtExprDefs()
{
    return "RANGE";
}

extern "C" TT_API int InvokeExpression(const tt::GUID*, tt::formula::originalData* block, int, int)
{
    block->PrepareLines(1);
    for (int bar = 0; bar < block->barCount(); ++bar)
        block->series[0].values[bar] = block->bars[bar].high - block->bars[bar].low;
    return block->barCount() > 0;
}
