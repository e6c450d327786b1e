// The text pane's requests against the practice market: an item's part of a file, however long, the number under
// which each item is asked for, and a refresh's deletion of an item's local copy.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/BrowseView.h"
#include "info/infocenter/ContentPane.h"
#include "info/infocenter/InfoFiles.h"
#include "quotes/hub/api/Quotes.h"
#include "support/saves/WaitingFile.h"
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

    /// A whole file of the practice server's as an item, and its text, which the terminal does not hold yet.
    static std::pair<InfoItem, std::string> OfferedItem(std::string_view name)
    {
        std::string text;
        for (int line = 0; line < 20; ++line)
            text += Format("%s 第%02d行：公司公告董事会决议，维持原定分红方案。\r\n", name, line);
        Offer(Format("news\\notes\\%s.txt", name), text);
        return {InfoItem{.title = "公司公告", .filePath = Format("..\\news\\notes\\%s.txt", name)}, text};
    }

    /// Shows the item, and waits until its text has come, fetched when it is not here.
    [[nodiscard]] bool ShowText(ContentPane& pane, const InfoItem& item, const std::string& text)
    {
        pane.ShowItem(&item);
        return WaitUntil([&] { return !pane.Reading() && pane.Text() == text; }, 20000);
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

TEST_F(TextPane, ARefreshDeletesTheCopyOfItsOwnItemWhenTheNextItemIsReadInItsPlace)
{
    ContentPane* pane = Pane();
    ASSERT_TRUE(pane);
    const auto [busy, busyText] = OfferedItem("busy");
    const auto [refreshed, refreshedText] = OfferedItem("refreshed");
    const auto [next, nextText] = OfferedItem("next");
    ASSERT_TRUE(ShowText(*pane, busy, busyText));
    ASSERT_TRUE(ShowText(*pane, refreshed, refreshedText));
    ASSERT_TRUE(ShowText(*pane, next, nextText));
    const auto busyFile = ResolveNewsPath(busy.filePath.view()),
               refreshedFile = ResolveNewsPath(refreshed.filePath.view());
    ASSERT_TRUE(busyFile && refreshedFile);
    const Path kept = Path(*busyFile).concat(".kept");

    // The reader waits for a file, as for a busy disk; meanwhile the item is refreshed, and the user moves on at once:
    // the next item's read takes the refresh's place before it began.
    ASSERT_TRUE(RenameFile(*busyFile, kept));
    const auto taken = std::make_shared<std::vector<std::string>>();
    pane->onTextShown = [pane, taken] { taken->push_back(pane->Text()); };
    {
        test::WaitingFile held(*busyFile);
        ASSERT_TRUE(held.Made());
        pane->ShowItem(&busy);
        ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
        pane->ShowItem(&refreshed);
        pane->FetchAgain();
        pane->ShowItem(&next);
        held.Release();
        ASSERT_TRUE(WaitUntil([&] { return !test::WaitingFile::SomeoneWaits() && !taken->empty(); }, 5000));
    }
    ASSERT_TRUE(RemoveFile(*busyFile));
    ASSERT_TRUE(RenameFile(kept, *busyFile));
    EXPECT_EQ(taken->front(), nextText) << "the next item's copy was deleted in place of the refreshed one's";
    EXPECT_EQ(pane->Request(), quotes::kNoRequest);
    EXPECT_FALSE(FileExists(*refreshedFile)) << "the refreshed item kept its old copy";
    // Shown again, the refreshed item is fetched anew.
    EXPECT_TRUE(ShowText(*pane, refreshed, refreshedText)) << pane->Text();
}

TEST_F(TextPane, AnItemWhoseCopyWentAfterItsAnswerIsAskedForAgainWhenItIsShownAgain)
{
    ContentPane* pane = Pane();
    ASSERT_TRUE(pane);
    const auto [first, firstText] = OfferedItem("gone");
    const auto [second, secondText] = OfferedItem("staying");
    ASSERT_TRUE(ShowText(*pane, second, secondText));
    // The first item is asked for, and its answer has come: then the next one shows, read from its copy here.
    ASSERT_TRUE(ShowText(*pane, first, firstText));
    ASSERT_TRUE(ShowText(*pane, second, secondText));
    EXPECT_EQ(pane->Request(), quotes::kNoRequest);
    // Another view's refresh of the same file deletes the first item's copy, and fetches it no more: it moved on.
    const auto firstFile = ResolveNewsPath(first.filePath.view());
    ASSERT_TRUE(firstFile && RemoveFile(*firstFile));
    // Whether the pane asks for the file as its read finds none (a reload of the markets would ask later).
    const auto asked = std::make_shared<std::optional<quotes::RequestId>>();
    pane->onTextShown = [pane, asked] {
        if (!*asked)
            *asked = pane->Request();
    };
    pane->ShowItem(&first);
    ASSERT_TRUE(WaitUntil([&] { return asked->has_value(); }));
    EXPECT_NE(**asked, quotes::kNoRequest) << "the file was not asked for again";
    EXPECT_TRUE(WaitUntil([&] { return !pane->Reading() && pane->Text() == firstText; }, 20000)) << pane->Text();
}

}  // namespace
}  // namespace tt::info
