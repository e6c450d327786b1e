// A library of the list that an earlier one of the list links, so that opening that one opens it too.

#include "frameworkapi/framework/Resource.h"

/// Notes in the journal that it was prepared.
extern "C" TT_API void PrepareResource_DLL()
{
    tt::SetRegisterString("Journal", 0, tt::GetRegisterString("Journal", 0).value_or("") + "prepareBrought ");
}

extern "C" TT_API int SampleBroughtValue()
{
    return 7;
}
