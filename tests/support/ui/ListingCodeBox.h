#pragma once

// The chart module's code box with its list open, for the dialogs that make it by its template's name.

#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt::test {

/// Enter takes the security that the list offers, which the box tells its parent, and the box keeps the key, as the
/// real one does while its list is open.
class ListingCodeBox : public charts::StockCodeEdit {
public:
    /// The security that the list offers.
    static inline SecurityKey offered;

    void SetCode(const SecurityKey& security) override { SetWindowText(security.code.view()); }
    std::optional<SecurityKey> GetCurrentStockCode() override { return offered; }

private:
    bool PreTranslateMessage(MSG& message) override
    {
        if (!message.IsKeyDown(VK_RETURN))
            return false;
        SetCode(offered);
        GetParent()->SendMessage(WM_VQPROCESSOR, charts::CODE_EDIT_TAKEN, CommandValue(this).As<LPARAM>());
        return true;
    }
};

/// While it lives, the dialogs make a `ListingCodeBox` that offers `offered` where they ask for the code box.
class ListingCodeBoxes {
public:
    explicit ListingCodeBoxes(SecurityKey offered = {.market = "SH", .code = "600000"})
    {
        ListingCodeBox::offered = offered;
        RegistVQWndTemplate(charts::kStockCodeEditTemplate, RuntimeClassOf<ListingCodeBox>());
    }
    ~ListingCodeBoxes() { RegistVQWndTemplate(charts::kStockCodeEditTemplate, m_before); }
    ListingCodeBoxes(const ListingCodeBoxes&) = delete;
    ListingCodeBoxes& operator=(const ListingCodeBoxes&) = delete;

private:
    CRuntimeClass<CWnd> m_before = GetVQWndRuntimeClassFromTemplate(charts::kStockCodeEditTemplate);
};

}  // namespace tt::test
