#pragma once

#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading {

/// An order window whose securities are typed into code boxes and which reads its keys before its controls do: a code
/// box that takes Enter to choose from its suggestions counts as Enter, and each push of the quote feed refreshes
/// the quotes that the window shows. Its quantity can be locked, by its box or by Ctrl+L, so that a new code keeps it.
class TT_API CodeTicket : public CVQWnd_Base {
protected:
    /// True when the key was used; the controls get those that are not.
    virtual bool OnKey(UINT key) = 0;
    /// The quote feed has pushed prices.
    virtual void OnQuotesPushed() = 0;
    /// The quantity was locked or freed.
    virtual void OnLockChanged() = 0;

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool PreTranslateMessage(MSG& message) override;

    bool m_quantityLocked = false;
};

}  // namespace tt::trading
