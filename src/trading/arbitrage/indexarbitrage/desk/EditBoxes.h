#pragma once

// The boxes that a list puts over one of its cells to edit it in place: a security's code, with the chart module's
// suggestions, here; a number, from the ticket family.

#include "trading/tickets/common/api/CellEdits.h"
#include "trading/tickets/common/api/CodeBox.h"

#include <functional>
#include <optional>

namespace tt::trading::indexarbitrage {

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

    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

private:
    int OnCreate() override;
    void OnSize(CSize size) override;
    bool PreTranslateMessage(MSG& message) override;
    void TakeEntry();

    CodeBox m_box;
    std::optional<SecurityKey> m_chosen;
};

}  // namespace tt::trading::indexarbitrage
