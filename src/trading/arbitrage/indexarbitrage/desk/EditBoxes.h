#pragma once

// Two boxes that a list puts over one of its cells to edit it in place: a security's code, with the chart module's
// suggestions, and a number that refuses what would not be one.

#include "trading/tickets/common/api/CodeBox.h"

#include <functional>
#include <optional>

namespace tt::trading::indexarbitrage {

/// Whether `text` may stand in a number box: digits, one '.', signs, no leading '.', at most so many characters and
/// decimals.
bool IsAcceptedNumberText(std::string_view text, int maxLength, int maxDecimals);

/// A code over a cell; Enter reports the security chosen.
class CCodeEdit : public CVQWnd {
public:
    /// Moves over the cell, shows the text selected and takes the focus.
    void ShowAt(const CRect& rect, std::string_view text);
    void HideAll();
    /// The security of the last Enter; nothing when fewer than six characters were typed.
    const std::optional<SecurityKey>& GetCodeRecord() const { return m_chosen; }
    /// Enter was pressed.
    std::function<void()> onEntered;

private:
    int OnCreate() override;
    void OnSize(CSize size) override;
    bool PreTranslateMessage(MSG& message) override;

    CodeBox m_box;
    std::optional<SecurityKey> m_chosen;
};

/// A number over a cell.
class CNumEdit : public CVQWnd {
public:
    void SetLimits(int maxLength, int maxDecimals);
    void ShowAt(const CRect& rect, std::string_view text);
    void Hide() { ShowWindow(false); }
    std::string GetText() const;
    /// Enter was pressed.
    std::function<void()> onEntered;

private:
    int OnCreate() override;
    void OnSize(CSize size) override;
    bool PreTranslateMessage(MSG& message) override;

    CEdit m_edit;
    std::string m_accepted;
    int m_maxLength = 20;
    int m_maxDecimals = 2;
};

}  // namespace tt::trading::indexarbitrage
