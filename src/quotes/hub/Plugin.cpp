// What the plug-in is made of: its resources, and the parts of the quote data service.

#include "frameworkapi/framework/Plugin.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

void CROZUVUver::AddParts()
{
    // In the order in which they start.
    m_parts.push_back(std::make_unique<FeedService>());
}

}  // namespace tt::quotes

TT_EXTENSION_PLUGIN({100, std::string(tt::quotes::kDataService), "行情数据",
                     tt::RuntimeClassOf<tt::quotes::CROZUVUver>()})
