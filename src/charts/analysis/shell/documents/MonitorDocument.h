#pragma once

#include "charts/analysis/api/MonitorStrip.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/ui/Guid.h"
#include "quotes/hub/api/ClassFile.h"

namespace tt::charts {

/// A quote monitor: some securities, shown by a strip in a band of the main frame.
class CPimDataMonitorStatus : public CVQDocument {
public:
    using Stocks = std::vector<quotes::VQSTOCKCODETABLE_SAVE>;

    /// All that the user can change.
    struct Content {
        VQSTOCKMONITOR_SET settings;
        Stocks stocks{{"999999", "SH"}, {"399001", "SZ"}, {"000300", "SH"}};
        Stocks marketIndexes{{"399001", "SZ"}};  ///< those that show the turnover of their whole market
    };

    /// Sent to the strip's `OnVQProcessor` with this document, at first and after every change of its content.
    static constexpr UINT kShowDocument = 32660;

    const Content& GetContent() const { return m_content; }
    /// Whether a security is one of the `marketIndexes`.
    bool ShowsMarketTotals(const quotes::VQSTOCKCODETABLE_SAVE& stock) const;
    void SetContent(Content content);
    void AddDroppedStock(std::string_view code, std::string_view market);
    void RemoveItem(std::size_t index);
    /// Has the quotes sent anew, and the strip redrawn.
    void Resubscribe();

    void OnInitVQDocument() override;
    bool OnNewVQDocument(CWnd* parent) override;
    bool OnOpenVQDocument() override;
    void OnCloseVQDocument() override;
    void OnActiveVQDocument() override { OnProperty(); }
    bool OnProperty() override;

private:
    bool Edit(std::string caption, CVQPropertySheet::Mode mode, CWnd* parent);
    bool PutUpStrip();

    Content m_content;
    WndRef<CVQWnd> m_strip;
    GUID m_subscriber = UuidCreate();
};

/// The type of those documents.
class CZelDataMonitorStatus : public CVQRegistVQFileType {
public:
    void OnRegistFileType() override;
};

}  // namespace tt::charts
