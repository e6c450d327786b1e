#pragma once

// A ticket shown over a paper broker's accounts, with the steps that its tests type, confirm and read.

#include "support/trading/TradingTest.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt::test {

/// `Window` is the ticket, `kType` the type of the accounts that it trades; `area` where it stands, as its view would
/// size it.
template <class Window, int kType>
class TicketTest : public TradingTest {
protected:
    explicit TicketTest(const CRect& area = {0, 0, 1020, 338})
    {
        m_ticket.Create({}, &Host(), 1, area);
        m_ticket.Show();
        Pump();
    }

    /// Types from the code box on, and leaves the focus on the first order button.
    void Enter(std::string_view code, std::string_view price, std::string_view quantity)
    {
        TypeFromField(m_ticket, "代码", {code, price, quantity});
    }

    void Confirm(std::string_view button)
    {
        AnswerBox(IDYES);
        ClickText(m_ticket, button);
    }

    std::vector<tagAns_Fun1024> BrokersOrders() { return Ask<tagAns_Fun1024>(kType); }

    /// The figure on the right of its caption, on the caption's line.
    std::string Figure(std::string_view caption)
    {
        const auto label = FindText(m_ticket, caption);
        if (!label)
            return "(no " + std::string(caption) + ")";
        std::optional<ShownText> nearest;
        for (const ShownText& shown : Texts(m_ticket)) {
            const bool onTheLine = std::abs(shown.rect.CenterPoint().y - label->rect.CenterPoint().y) < 4;
            if (onTheLine && shown.rect.left >= label->rect.right - 1 &&
                (!nearest || shown.rect.left < nearest->rect.left))
                nearest = shown;
        }
        return nearest ? nearest->text : "";
    }

    Window m_ticket;
};

}  // namespace tt::test
