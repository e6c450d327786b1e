#pragma once

#include "base/Export.h"
#include "frameworkapi/net/LinkProxy.h"

#include <QNetworkProxy>

namespace tt {

/// A link's own proxy as the sockets take it; its texts are GBK.
TT_API QNetworkProxy QtProxy(const LinkProxy& proxy);

}  // namespace tt
