#pragma once

// Price entry as on a cash register: digits come in from the right, and the decimal point stays where it stands.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/ui/Messages.h"

#include <string>
#include <string_view>

namespace tt::trading::dual {

/// A price text after one typed character, and where the caret goes.
struct PriceEntry {
    std::string text;
    int caret = 0;  ///< in characters; past the end for the end
};

/// What typing `typed` (a digit or '.') with the caret before character `caret` makes of `text`.
PriceEntry TypeFromTheRight(std::string_view text, int caret, char typed);

/// The right-to-left entry of a ticket's price box, until the user types the decimal point himself; from then on the
/// box takes the keys as usual, until the price box has the focus again.
class CRight2LeftInputPrice {
public:
    /// Edits the box for a digit or point key and swallows its key-up too; false leaves the message alone.
    bool OnPriceKey(const MSG& message, CNumberEdit& edit);
    /// The box got the focus: the next keys come in from the right again.
    void Restart() { m_pointTyped = false; }
    bool PointTyped() const { return m_pointTyped; }

private:
    bool m_pointTyped = false;
};

}  // namespace tt::trading::dual
