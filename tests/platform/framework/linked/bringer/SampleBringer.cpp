// A library that links another of the list.

#include "base/Export.h"

extern "C" int SampleBroughtValue();

extern "C" TT_API int SampleBringerValue()
{
    return SampleBroughtValue() + 1;
}
