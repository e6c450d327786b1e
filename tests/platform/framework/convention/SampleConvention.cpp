#include "../extension/SampleResource.h"

TT_CONVENTION_PLUGIN(4608, "Ticket", "下单", Tagged<'B'>)

/// Notes that it ran, in the same journal.
extern "C" TT_API void PrepareResource_DLL()
{
    tt::SetRegisterString("Journal", 0, tt::GetRegisterString("Journal", 0).value_or("") + "prepare ");
}
