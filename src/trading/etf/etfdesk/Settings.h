#pragma once

#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/tradesettings/SetMgr.h"

#include <cstdint>

namespace tt::trading::etfdesk {

/// The settings of the ETF desk, one block each in "vqkvs_ETF.set" of the user's folder, by their order here.
struct EtfDeskSettings {
    std::int32_t cancellablePageAfterOrder = 0;
    std::int32_t basketWithoutConfirm = 0;
    std::int32_t localCancellableOnly = 0;
    std::int32_t localDealsOnly = 0;
    std::int32_t answersWithoutDialog = 0;
    std::int32_t creationWithoutConfirm = 0;
    std::int32_t etfFillsCreationUnit = 0;
    std::int32_t rowFillsUnitQuantity = 0;
    std::int32_t positionFillsAvailable = 0;
    std::int32_t localOrdersOnly = 0;
};

/// The desk's settings manager: its own page "ETF自助交易" and the fee rates that the basket figures use. The process
/// has one, in the desk's services, and a test makes its own.
class CMySetMgr : public CSetMgr {
public:
    CMySetMgr();

    EtfDeskSettings& Settings() { return m_settings; }
    /// Reads the file of the user's folder again: a document opened after another's.
    void ReadSettings();

private:
    void OnUserPropertySet(PropertyPages& pages, int sheet) override;
    void OnSaveSetData() override;

    EtfDeskSettings m_settings;
    CVQDataChannelCtrl m_file;
};

}  // namespace tt::trading::etfdesk
