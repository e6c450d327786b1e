#pragma once

#include "frameworkapi/net/LinkProxy.h"

#include <QNetworkProxy>

namespace tt {

/// A link's own proxy as the sockets take it; its texts are GBK.
QNetworkProxy QtProxy(const LinkProxy& proxy);

}  // namespace tt
