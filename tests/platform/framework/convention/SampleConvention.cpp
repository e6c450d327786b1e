#include "../extension/SampleResource.h"

TT_CONVENTION_PLUGIN(4608, "Ticket", "下单", Tagged<'B'>)
