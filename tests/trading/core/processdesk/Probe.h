#pragma once

#include "base/Export.h"

struct Probe {
    int orders = 0;
};

/// The owner's one set, asked for the way a desk asks another library for its services.
TT_API Probe& OwnersProbe();
