/*
 * Checks how a price list merges pages ranked by a server into the rows it read itself.
 * PagedService stands in for the quote service: localOrder is what a whole read returns, and page
 * with pageFirst is what the server answers. A test changes these, calls Answered to deliver the
 * notice, and compares the rows with PageAmongLocal, which works out the same merge on its own.
 * The count in wholeReads tells whether the list was patched or read again.
 */
#include "charts/analysis/api/PriceList.h"

#include <gmock/gmock.h>

#include <map>
#include <mutex>

#include "base/Format.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

constexpr int kSecurities = 40;
constexpr quotes::RequestId kPageRequest = 7;

StockPosition Security(int n)
{
    return MakePosition(Market::SH, kFirstStockIndex + n);
}

// Declared ahead because FillRow is static and has no instance, so it reaches the prices and
// states through the pointer below.
class PagedService;
/// The one that the row reader reads.
PagedService* g_service = nullptr;

/// A quote service whose list is read in a fixed order of its own, and whose server answers pages in another.
class PagedService : public CVQResource {
public:
    PagedService() { g_service = this; }

    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(m_handlers, command); }

    /// Which securities the server puts at which rows: its page starts at `first`.
    void Answer(int first, std::vector<int> securities)
    {
        pageFirst = first;
        page = std::move(securities);
    }

    std::vector<int> localOrder;  ///< the rows of a whole read
    int pageFirst = 0;
    std::vector<int> page;
    int wholeReads = 0;
    /// By security: the last price and the status text, where they have one.
    std::map<int, double> last;
    std::map<int, std::string> status;

private:
    // The security's number is its row less kFirstStockIndex, so security 37 gets the code 600037
    // if kFirstStockIndex is 0. Looking up a security without an entry creates one, with a price
    // of 0 or an empty status.
    static StockPosition FillRow(StockPosition position, std::span<const int> fields, stock_hq& quote)
    {
        const int n = RowOf(position) - kFirstStockIndex;
        quote.code = Format("6%05d", RowOf(position));
        quote.market = "SH";
        quote.type = SecurityType::AShare;
        quote.decimals = 2;
        quote.statusText = g_service->status[n];
        // Only the fields asked for are written, and each but Last is 0. A changed status
        // therefore moves no number.
        for (const int field : fields)
            quote[field] = field == Field::Last ? g_service->last[n] : 0;
        return quote.position = position;
    }

    // Held by a field reader for as long as the reader lives. It is recursive so that the same
    // thread can take a second reader meanwhile.
    std::recursive_mutex m_lock;
    std::map<std::uint32_t, CommandHandler> m_handlers{
        quotes::GetUpdateCount.Serve([] { return 1u; }),
        quotes::GetPriceTable.Serve([this](winInformation&) {
            ++wholeReads;
            std::vector<sort_Table> rows;
            for (const int n : localOrder)
                rows.push_back({.position = Security(n)});
            return rows;
        }),
        quotes::RequestPriceTable.Serve(
            [](HWND, quotes::RequestId, const winInformation&, int) { return kPageRequest; }),
        quotes::GetPriceTableRows.Serve(
            [this](const winInformation&, quotes::RequestId id) -> std::optional<std::vector<sort_Table>> {
                if (id != kPageRequest || page.empty())
                    return std::nullopt;
                // Rows outside the page keep kNoPosition, which marks them as not answered by the
                // server.
                std::vector<sort_Table> rows(localOrder.size(), {.position = kNoPosition});
                // The page has to end within the list: pageFirst plus the size of page may not
                // exceed the size of localOrder, or this writes behind the rows.
                for (int row = pageFirst; const int n : page)
                    rows[row++].position = Security(n);
                return rows;
            }),
        quotes::FillQuoteByIndex.Serve([](StockPosition position, const winInformation*, stock_hq& quote, bool) {
            return FillRow(position, std::vector<int>{Field::Last}, quote);
        }),
        quotes::GetQuoteFieldReader.Serve([this] {
            return quotes::QuoteFieldReader(
                [](quotes::Code, quotes::MarketText, quotes::QuoteFieldRead) { return kNoPosition; }, FillRow,
                std::unique_lock(m_lock));
        }),
    };
};

class ServerPages : public test::UiTest {
protected:
    void SetUp() override
    {
        service = static_cast<PagedService*>(
            RegistVQExtResource({100, std::string(quotes::kDataService), "", RuntimeClassOf<PagedService>()}));
        // The service's lists and counts are set afresh, so a test does not depend on what an
        // earlier one left in them.
        service->localOrder.clear();
        // Descending: row 0 holds security 39 and row 39 holds security 0, so no row has the
        // number of its own security.
        for (int n = kSecurities - 1; n >= 0; --n)
            service->localOrder.push_back(n);
        service->page.clear();
        service->wholeReads = 0;
        service->last.clear();
        service->status.clear();
        info.classType = {SystemClassId(1), SystemClassPosition(2), 1, 1, 0};
        info.order() = {.mode = ListOrder::Ranked, .direction = 1, .field = Field::ChangePercent};
        list->Create("报价", &Host(), WNDTPL_VIEW_PRICE_LIST, {0, 0, 900, 400});
        list->SetPriceListSet(&info, nullptr);
        list->Show();
        Pump();
        ASSERT_EQ(list->Rows().size(), kSecurities);
    }

    /// The securities of the rows, by number.
    std::vector<int> Shown() const
    {
        std::vector<int> shown;
        for (const sort_Table& row : list->Rows())
            shown.push_back(RowOf(row.position));
        return shown;
    }

    /// What the rows are with the server's page in place and the others in the order of a whole read.
    std::vector<int> PageAmongLocal() const
    {
        // With page {5, 6, 7} at row 0 and the local order 39, 38, 37 and so on, the result is 5,
        // 6, 7, 39, 38 and onwards, with 7, 6 and 5 left out further down.
        std::vector<int> expected;
        auto local = service->localOrder.begin();
        for (int row = 0; row < kSecurities; ++row) {
            if (row >= service->pageFirst && row < service->pageFirst + std::ssize(service->page)) {
                expected.push_back(service->page[row - service->pageFirst]);
                continue;
            }
            // A security that the page shows must not appear a second time at its local place.
            while (std::ranges::find(service->page, *local) != service->page.end())
                ++local;
            expected.push_back(*local++);
        }
        return expected;
    }

    void Answered()
    {
        // The notice is handed to the list directly, since this service never sends one itself;
        // pumping then lets the list finish its work.
        list->OnVQProcessor(quotes::FEED_NOTICE_DONE, {});
        Pump();
    }

    PagedService* service = nullptr;
    winInformation info;
    OwnedWnd<CVQWndPriceList> list = MakeWnd<CVQWndPriceList>();
};

TEST_F(ServerPages, AnswersPutTheServersPageAmongTheRowsLastReadWithoutReadingTheWholeListAgain)
{
    const int reads = service->wholeReads;
    for (int answer = 0; answer < 50; ++answer) {
        // The server's ranking moves: each page starts at another security, and pages go down the list and back.
        std::vector<int> page;
        // 7 and 40 share no factor, so the ten securities of a page differ. Answer 1 gives 3, 10,
        // 17, 24, 31, 38, 5, 12, 19, 26.
        for (int row = 0; row < 10; ++row)
            page.push_back((answer * 3 + row * 7) % kSecurities);
        // Pages start at rows 0, 5, 10, 15 and then 0 again, so neighbouring pages overlap by five
        // rows.
        service->Answer(answer % 4 * 5, page);
        Answered();
        // The expected rows know only the latest page. A security that an earlier page had moved
        // must be back at its local place.
        ASSERT_EQ(Shown(), PageAmongLocal()) << "answer " << answer;
    }
    EXPECT_EQ(service->wholeReads, reads);
}

TEST_F(ServerPages, AnAnswerToAListThatIsNoLongerTheOneLastReadReadsItWhole)
{
    const struct {
        const char* change;
        std::function<void(winInformation&)> apply;
    } cases[] = {
        {"another class", [](winInformation& list) { list.classType.position = SystemClassPosition(3); }},
        {"new members of the class", [](winInformation& list) { ++list.classTable.changeCount; }},
        {"the other direction", [](winInformation& list) { list.order().direction = -1; }},
        {"another field", [](winInformation& list) { list.order().field = Field::Volume; }},
    };
    service->Answer(0, {5, 6, 7});
    for (const auto& [change, apply] : cases) {
        // Brings the list up to date with the cases before, whose changes stay in info, so that
        // the count below starts from a settled list.
        Answered();
        const int reads = service->wholeReads;
        // The list was given the address of info, so it meets the change at the next answer
        // without being set again.
        apply(info);
        // The whole read sees the list as it is now, in its new order.
        std::ranges::rotate(service->localOrder, service->localOrder.begin() + 1);
        Answered();
        EXPECT_EQ(service->wholeReads, reads + 1) << change;
        EXPECT_EQ(Shown(), PageAmongLocal()) << change;
        // The read that followed the change is now the last one, so the same list answered again
        // is only patched.
        Answered();
        EXPECT_EQ(service->wholeReads, reads + 1) << change << ", answered again";
    }
}

TEST_F(ServerPages, AnAnswerDrawsTheRowsWhoseQuotesChangedAlsoWhereOnlyTheirStateDid)
{
    ASSERT_TRUE(list->SetPriceListHeadItem(4, {.kind = chartkernel::EntryKind::QuoteField, .column = Field::Status},
                                           CVQWndPriceList::Placement::Insert));
    // These are the first five rows of the local order already, so no row moves and only changed
    // quotes can cause drawing.
    service->Answer(0, {39, 38, 37, 36, 35});
    Answered();
    ASSERT_FALSE(Shows(*list, "12.34"));
    ASSERT_FALSE(Shows(*list, "停牌"));

    // One row's price moves; another's is halted, and no value of it moves.
    service->last[37] = 12.34;
    service->status[36] = "停牌";
    Answered();
    EXPECT_TRUE(Shows(*list, "12.34"));
    EXPECT_TRUE(Shows(*list, "停牌"));
    service->status.clear();
    Answered();
    EXPECT_FALSE(Shows(*list, "停牌"));
}

}  // namespace
}  // namespace tt::charts
