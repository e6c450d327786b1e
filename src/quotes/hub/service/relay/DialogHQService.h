#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/service/relay/ServiceSettings.h"

#include <vector>

namespace tt::quotes {

/// "动态行情服务设置": the ports of the relay service, its start and pacing, and the memory and markets of the data
/// server. It edits a copy, which the caller takes back after OK.
class CDialog_HQService : public CVQDialog {
public:
    /// One market that the data server can load, at one or two levels.
    struct MarketChoice {
        std::string_view code;
        std::string_view title;
        std::array<std::string_view, 2> levelTitles;  ///< empty for a market of one level
        std::array<std::string_view, 2> sizeKeys;     ///< of "DATASERVER", by level; empty for none
        std::array<int, 2> defaultSizes;
    };

    explicit CDialog_HQService(const ServiceSettingsFile& stored);

    /// What the dialog ends with.
    const ServiceSettingsFile& Edited() const { return m_edited; }

    /// The markets as "Markets" lists them, from the choices made.
    static std::string MarketsText(std::span<const int> checked, std::span<const int> levels);

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    struct MarketRow {
        int checked = 0;
        int level = 1;
        std::array<std::string, 2> sizes;
    };

    void ReadDataServer();
    void WriteDataServer() const;

    ServiceSettingsFile m_edited;
    int m_delayed = 0;  ///< shown, but the delay is the feed's to set
    int m_memoryFile = 0;
    std::vector<MarketRow> m_markets;
};

}  // namespace tt::quotes
