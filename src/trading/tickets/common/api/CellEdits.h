#pragma once

// A box that a list puts over one of its cells to edit a number in place.

#include "frameworkapi/controls/Controls.h"

#include <functional>

namespace tt::trading {

/// Whether `text` may stand in a number box: digits, one '.', signs, no leading '.', at most so many characters and
/// decimals. With no decimals allowed, a box of whole numbers, a fraction stands as typed: whoever reads the box
/// refuses it (`ParseQuantity`), rather than have the point dropped.
TT_API bool IsAcceptedNumberText(std::string_view text, int maxLength, int maxDecimals);

/// A number over a cell; what would not make a number is refused as it is typed.
class TT_API CNumEdit : public CVQWnd {
public:
    void SetLimits(int maxLength, int maxDecimals);
    /// Moves over the cell, shows the text selected and takes the focus.
    void ShowAt(const CRect& rect, std::string_view text);
    void Hide() { ShowWindow(false); }
    std::string GetText() const;
    /// Enter was pressed.
    std::function<void()> onEntered;
    /// The box lost the focus while it was shown, as when the user clicks elsewhere.
    std::function<void()> onLeft;

private:
    int OnCreate() override;
    void OnSize(CSize size) override;
    bool PreTranslateMessage(MSG& message) override;

    CEdit m_edit;
    std::string m_accepted;
    int m_maxLength = 20;
    int m_maxDecimals = 2;
};

}  // namespace tt::trading
