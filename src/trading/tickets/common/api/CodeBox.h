#pragma once

#include "charts/analysis/api/StockCodeEdit.h"

namespace tt::trading {

/// Where the user types a security's code: the chart module's box with its suggestions, or a plain one without it.
class TT_API CodeBox {
public:
    static constexpr std::size_t kCodeLength = 6;

    /// Creates the window, shown.
    CVQEdit& Create(CWnd& parent);
    CVQEdit& Window() const { return *m_window; }

    std::string Text() const { return m_window->GetWindowText(); }
    bool IsComplete() const { return IsDigits(Text()) && Text().size() >= kCodeLength; }
    /// What the text stands for; the market is empty where only a code is known.
    SecurityKey Security() const;
    void SetSecurity(const SecurityKey& security);

private:
    OwnedWnd<CVQEdit> m_window;
    charts::StockCodeEdit* m_suggesting = nullptr;
    SecurityKey m_given;
};

}  // namespace tt::trading
