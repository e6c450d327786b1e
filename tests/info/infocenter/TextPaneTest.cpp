// The text pane's requests against the practice market: an item's part of a file, however long, and the number under
// which each item is asked for.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/BrowseView.h"
#include "info/infocenter/ContentPane.h"
#include "info/infocenter/InfoFiles.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::info {
namespace {

class TextPane : public test::UiTest {
protected:
    /// The pane of "信息浏览", once the markets are in.
    ContentPane* Pane()
    {
        if (!WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }))
            return nullptr;
        auto* browse = dynamic_cast<CVQViewHisLog*>(ActiveVQView(kBrowseViewId));
        return browse ? &browse->Content() : nullptr;
    }

    /// Lets the practice server offer a file, which the terminal does not hold yet.
    static void Offer(std::string_view stored, std::string_view content)
    {
        ASSERT_TRUE(
            ReplaceFile(DataPath(ToLower(Format("practice\\files\\%s", stored))), ToBytes(BytesOfAll(content))));
        ASSERT_FALSE(FileExists(DataPath(stored)));
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"},
                                 .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(TextPane, AnItemsPartOfAFileComesInBlocksToItsEnd)
{
    ContentPane* pane = Pane();
    ASSERT_TRUE(pane);
    // The notice of a first block, of a file that the server does not have: the pane waits for the rest.
    const InfoItem away{.title = "年报点评", .filePath = "..\\news\\notes\\withdrawn.txt", .textLength = 100000};
    pane->ShowItem(&away);
    ASSERT_TRUE(WaitUntil([&] { return !pane->Reading(); }));
    const quotes::RequestId asked = pane->Request();
    ASSERT_NE(asked, quotes::kNoRequest);
    const quotes::AnswerNotice firstBlock{.request = asked, .total = 200000, .first = 32000};
    pane->OnVQProcessor(quotes::FEED_NOTICE_DONE, &firstBlock);
    EXPECT_FALSE(pane->Reading());
    EXPECT_EQ(pane->Request(), asked) << "the pane gave up its request at the first block";

    // A broker's collected notes: one file of many items, one of them longer than the server sends in one answer.
    std::string notes;
    for (int line = 0; notes.size() < 150000; ++line)
        notes += Format("第%05d行 2024年报点评：营业收入同比增长，毛利率回升，维持买入评级。\r\n", line);
    Offer("news\\notes\\collected.txt", notes);
    constexpr int kOffset = 1000, kLength = 120000;
    const InfoItem item{.title = "年报点评",
                        .filePath = "..\\news\\notes\\collected.txt",
                        .textOffset = kOffset,
                        .textLength = kLength};
    pane->ShowItem(&item);
    const std::string expected = notes.substr(kOffset, kLength);
    EXPECT_TRUE(WaitUntil([&] { return !pane->Reading() && pane->Text() == expected; }, 30000))
        << pane->Text().size() << " bytes of " << expected.size();
    EXPECT_EQ(pane->Request(), quotes::kNoRequest) << "the answer is whole";

    // Shown again, the text is read from the copy here.
    pane->ShowItem(nullptr);
    pane->ShowItem(&item);
    ASSERT_TRUE(WaitUntil([&] { return !pane->Reading(); }));
    EXPECT_EQ(pane->Text(), expected);
    EXPECT_EQ(pane->Request(), quotes::kNoRequest);
}

TEST_F(TextPane, EachItemIsAskedForUnderANumberOfItsOwn)
{
    ContentPane* pane = Pane();
    ASSERT_TRUE(pane);
    // Two items of a file that the server does not have: each request stays open.
    const InfoItem first{.title = "盘中快讯", .filePath = "..\\news\\notes\\withdrawn.txt", .textLength = 100};
    const InfoItem second{
        .title = "盘中快讯", .filePath = "..\\news\\notes\\withdrawn.txt", .textOffset = 100, .textLength = 100};
    pane->ShowItem(&first);
    ASSERT_TRUE(WaitUntil([&] { return !pane->Reading(); }));
    const quotes::RequestId asked = pane->Request();
    ASSERT_NE(asked, quotes::kNoRequest);
    pane->ShowItem(&second);
    ASSERT_TRUE(WaitUntil([&] { return !pane->Reading(); }));
    const quotes::RequestId next = pane->Request();
    ASSERT_NE(next, quotes::kNoRequest);
    EXPECT_NE(next, asked);

    // The whole answer to the first item, which comes late, is not taken for the second one's.
    const quotes::AnswerNotice late{.request = asked, .complete = true};
    pane->OnVQProcessor(quotes::FEED_NOTICE_DONE, &late);
    ASSERT_TRUE(WaitUntil([&] { return !pane->Reading(); }));
    EXPECT_EQ(pane->Request(), next) << "the second item's request was ended by the first one's answer";
}

}  // namespace
}  // namespace tt::info
