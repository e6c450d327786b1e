#pragma once

#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::quotes {

/// A window that keeps the notices it gets.
class Listener : public CVQWnd {
public:
    Listener() { CreateMessageWindow(); }

    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override
    {
        notices.emplace_back(command, *AnswerNotice::From(argument));
        return true;
    }

    bool Got(std::uint32_t code) const { return std::ranges::count(notices, code, &Notice::first) > 0; }
    const AnswerNotice& Last() const { return notices.back().second; }
    operator HWND() const { return GetSafeHwnd(); }

    using Notice = std::pair<std::uint32_t, AnswerNotice>;
    std::vector<Notice> notices;
};

/// The terminal with this plug-in, and what its tests often need.
class FeedTest : public test::UiTest {
protected:
    void Start(test::LiveTerminal::Options options)
    {
        options.ownPlugin = GetResourceClasses_DLL;
        m_terminal.emplace(*this, std::move(options));
    }

    static CVQHqServerEntry& Site(std::size_t n = 0) { return *Feed().GetServerList()->Entries().at(n); }

    [[nodiscard]] bool WaitForSteady(std::size_t n = 0)
    {
        return WaitUntil([n] { return Site(n).GetState() == CVQHqServerEntry::State::Steady; }, 60000);
    }

    /// Waits for the next notice of that kind.
    [[nodiscard]] bool WaitFor(Listener& window, std::uint32_t code = FEED_NOTICE_DONE)
    {
        window.notices.clear();
        return WaitUntil([&] { return window.Got(code); }, 30000);
    }

    /// Picks a share of the market that has traded, of those wanted.
    void PickStock(int market, const std::function<bool(const VQStockCode_Packet&)>& wanted = {})
    {
        ASSERT_TRUE(WaitUntil([&] {
            const auto codes = GetDynCodes(market);
            const auto found = std::ranges::find_if(codes, [&](const VQStockCode_Packet& code) {
                return ClassOf(code.type) == SecurityClass::Stock && (!wanted || wanted(code)) &&
                       Engine().GetDynRecord(code.position)->volume > 0;
            });
            return found != codes.end() && (m_stock = *found, true);
        }));
    }

    std::optional<test::LiveTerminal> m_terminal;
    VQStockCode_Packet m_stock;
};

/// The whole of today's stream, as a fresh copy.
template <class Record>
std::vector<Record> WholeDay(const TodayStream<Record>& read, StockPosition position)
{
    std::vector<Record> records;
    read(position, records);
    return records;
}

}  // namespace tt::quotes
