// What the plug-in is made of: its resources, and the parts of the quote data service.

#include "frameworkapi/framework/Plugin.h"
#include "quotes/hub/alarms/AlarmService.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/fields/CalcFieldThread.h"
#include "quotes/hub/classes/views/ComboBoxStockType.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/MemoryStats.h"
#include "quotes/hub/service/bridge/DataPipe.h"
#include "quotes/hub/service/history/HistoryService.h"
#include "quotes/hub/service/relay/RelayService.h"
#include "quotes/hub/service/relay/UserList.h"

namespace tt::quotes {

// Builds the parts without starting them. m_parts owns them through unique_ptr, and the push order
// is the start order, so moving a line here changes which part starts first. A new part goes after
// the ones it needs to find running.
void CROZUVUver::AddParts()
{
    // In the order in which they start.
    m_parts.push_back(std::make_unique<FeedService>());
    m_parts.push_back(std::make_unique<HistoryService>());
    m_parts.push_back(std::make_unique<CVQCalcFieldThread>());
    m_parts.push_back(std::make_unique<CVQComboBox_StockType>());
    m_parts.push_back(std::make_unique<MemoryStats>());
    m_parts.push_back(std::make_unique<alarms::AlarmService>());
    m_parts.push_back(std::make_unique<RelayService>());
    m_parts.push_back(std::make_unique<DataPipe>());
}

}  // namespace tt::quotes

// One entry for each resource: a number, the name it is found by, the caption shown to the user,
// and the runtime class to create. The names come from constants that other code can use as well,
// so a resource is renamed at the constant and not here.
TT_EXTENSION_PLUGIN({100, std::string(tt::quotes::kDataService), "行情数据",
                     tt::RuntimeClassOf<tt::quotes::CROZUVUver>()},
                    {1002, std::string(tt::quotes::kClassResource), "板块和指数",
                     tt::RuntimeClassOf<tt::quotes::CVQPLXIndex>()},
                    {1003, std::string(tt::quotes::CVQAuthProcessResource::kName), "行情用户",
                     tt::RuntimeClassOf<tt::quotes::CVQAuthProcessResource>()})

extern "C" TT_API void PrepareResource_DLL()
{
    tt::quotes::CROZUVUver::Prepare();
}
