// A library of the list between the one that links another and that other one, which notes when it is prepared.

#include "frameworkapi/framework/Resource.h"

extern "C" TT_API void PrepareResource_DLL()
{
    tt::SetRegisterString("Journal", 0, tt::GetRegisterString("Journal", 0).value_or("") + "prepareWitness ");
}
