// Has only one of the three entry points of a formula plug-in library.

#include "base/Export.h"

extern "C" TT_API int InvokeExpression(const void*, void*, int, int)
{
    return 1;
}
