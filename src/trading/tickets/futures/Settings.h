#pragma once

#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/tradesettings/SetMgr.h"

#include <cstdint>
#include <memory>

namespace tt::trading::futures {

/// The order and query settings of the futures ticket, as its settings file keeps them, one block each.
struct FuturesSettings {
    std::int32_t NoPromptAfterOrder = 0;
    std::int32_t SwitchToCancellableAfterOrder = 0;
    std::int32_t NoCancelConfirm = 0;
    std::int32_t BigOrderPrompt = 0;
    std::int32_t BigOrderQuantity = 5;
    std::int32_t LocalOnlyCancellable = 0;
    std::int32_t LocalOnlyFills = 0;
    std::int32_t LocalOnlyOrders = 0;

    /// Whether an order of so many contracts needs the big-order question.
    bool IsBigOrder(std::int64_t quantity) const { return BigOrderPrompt && quantity >= BigOrderQuantity; }
};

/// The settings of the module, in "vqkvs_FuturesTicket.set" of the user's folder, and its settings pages.
class CFuturesTicketSetMgr : public CSetMgr {
public:
    CFuturesTicketSetMgr();

    FuturesSettings& Settings() { return m_settings; }
    /// Reads the file of the data root in use, or writes the defaults there when it has none: as each user's
    /// document opens, since the manager lives as long as the process.
    void ReadSettings();

private:
    void OnUserPropertySet(PropertyPages& pages, int sheet) override;
    void OnSaveSetData() override;

    FuturesSettings m_settings;
    std::unique_ptr<CVQDataChannelCtrl> m_file;
};

/// The one manager of the module.
CFuturesTicketSetMgr& GetFuturesTicketSetMgr();
inline const FuturesSettings& Settings()
{
    return GetFuturesTicketSetMgr().Settings();
}

}  // namespace tt::trading::futures
