/*
 * Checks the news index reader, the paths and freshness of stored texts, and the pair of windows
 * that show titles and text. The first tests feed the functions bytes, names and files made here.
 * The last one runs against a live terminal, where index and texts arrive later, so it waits for
 * contents before it looks at them.
 */
#include "charts/analysis/news/NewsList.h"
#include "base/Bytes.h"
#include "base/FileTime.h"
#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

// The count in the head and the number of records behind it are set apart, so that a file can
// claim more or fewer than it holds.
Bytes IndexFile(int count, int records, std::string_view banner = feed::NewsIndexHead::Banner)
{
    feed::NewsIndexHead head{.banner = banner, .count = static_cast<std::int16_t>(count)};
    Bytes file = ToBytes(BytesOf(head));
    for (int record = 0; record < records; ++record) {
        const VQNEWSINDEX_RECORD item{.date = 20240306, .file = Format("news0\\%d.txt", record), .title = "标题"};
        const auto bytes = BytesOf(item);
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}

TEST(NewsIndex, AcceptsOnlyNewsIndexHeadsAndKeepsWholeRecords)
{
    struct Case {
        Bytes file;
        std::size_t records;
    };
    // Ten bytes short, the third record is incomplete and only two are kept.
    Bytes cut = IndexFile(3, 3);
    cut.resize(cut.size() - 10);
    // The head's count limits the result: a count of 0 gives nothing although two records follow.
    // A count of 3001, another banner or 50 zero bytes make the whole file count as no index.
    for (const auto& [file, records] :
         {Case{IndexFile(3, 3), 3}, Case{IndexFile(0, 2), 0}, Case{IndexFile(3001, 2), 0},
          Case{IndexFile(2, 2, "澄岚新闻索引文件，"), 0}, Case{cut, 2}, Case{Bytes(50), 0}})
        EXPECT_EQ(ReadNewsIndex(file).size(), records);
}

TEST(NewsIndex, TextNamesStayInsideTheNewsFolder)
{
    const Path root = DataRoot();
    EXPECT_EQ(NewsTextPath(root, "news0\\1.txt"), ResolvePath(root / "news", "news0\\1.txt"));
    // Names that climb out of the folder, start at a root or name a drive are refused with either
    // kind of slash. So are the empty name and one of 32 characters without any separator.
    for (const std::string_view name : {"..\\..\\vqconfig\\VQKrvSet.set", "news0\\..\\..\\x.txt", "\\etc\\passwd",
                                        "/etc/passwd", "C:\\boot.ini", "", "a123456789012345678901234567890b"})
        EXPECT_FALSE(NewsTextPath(root, name).has_value()) << name;
}

TEST(NewsIndex, AStoredTextMatchesItsRecordWhenAsLargeAndNoOlder)
{
    const Path text = DataRoot() / "news" / "news0" / "matches.txt";
    // Five characters of two bytes each give the ten bytes that the cases below compare with.
    ASSERT_TRUE(ReplaceFile(text, ToBytes(BytesOfAll(std::string_view("十个字节的"))), Durability::Unsynced));
    ASSERT_TRUE(SetFileTime(text, {20240306, 93000}));
    struct Case {
        VQNEWSINDEX_RECORD record;
        bool matches;
    };
    // The file is from 9:30:00 on 6 March. The date is compared before the time, so a record of
    // 15:00 on the day before is still older, while one second later is too new. A size of 0 in
    // the record matches a file of any size.
    for (const auto& [record, matches] : {
             Case{{.date = 20240306, .time = 93000, .size = 10}, true},
             Case{{.date = 20240305, .time = 150000, .size = 10}, true},
             Case{{.date = 20240306, .time = 93000, .size = 0}, true},
             Case{{.date = 20240306, .time = 93001, .size = 10}, false},
             Case{{.date = 20240307, .time = 0, .size = 10}, false},
             Case{{.date = 20240306, .time = 93000, .size = 12}, false},
         })
        EXPECT_EQ(MatchesNewsRecord(text, record), matches) << record.date << " " << record.time << " " << record.size;
    EXPECT_FALSE(MatchesNewsRecord(DataRoot() / "news" / "news0" / "absent.txt", {}));
    std::filesystem::remove(text);
}

class NewsList : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}}};
};

TEST_F(NewsList, ShowsTheTitlesOfItsColumnAndTheTextOfTheChosenOne)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
    CVQWndNewsText text;
    CVQWndNewsList list;
    ASSERT_TRUE(text.Create("新闻文本", &Host(), -1, {0, 300, 800, 600}));
    ASSERT_TRUE(list.Create("新闻标题", &Host(), -1, {0, 0, 800, 300}));
    list.SetRChartWnd(&text);
    list.Show();
    text.Show();
    // Both files come from the server on their own, and the windows take them up when they arrive.
    ASSERT_TRUE(WaitUntil([&] { return list.GetRecordCount() > 3 && !text.Text().empty(); }));
    // Nothing has been chosen yet, so the text window must have taken up the first title by
    // itself.
    const auto* first = list.GetRecordData<VQNEWSINDEX_RECORD>(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Shows(list, first->title.view()));
    EXPECT_TRUE(Shows(text, first->title.view()));

    list.SetCursorLine(2);
    // The text follows the cursor only once its file is there, and until then the window may be
    // empty or show the previous text.
    ASSERT_TRUE(WaitUntil(
        [&] { return text.Text().size() > 0 && Shows(text, list.GetItemData<VQNEWSINDEX_RECORD>(2)->title.view()); }));
    list.SetFocus();
    Press(VK_RETURN);
    EXPECT_TRUE(text.HasFocus());

    // The list's pages set its own look and, after them, the text's.
    PropertyPages pages;
    ASSERT_TRUE(list.OnSetPropertyInfo(pages));
    ASSERT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(pages.pages[0].caption, "新闻标题");
    EXPECT_EQ(pages.pages[1].caption, "新闻文本");
    const auto& rows = pages.pages[1].groups.front().rows;
    EXPECT_TRUE(std::ranges::any_of(
        rows, [](const PropertyRow& row) { return !row.cells.empty() && row.cells.front().label == "激活标题"; }));
    // The list works with the text window it was linked to, so it is destroyed before that window.
    list.DestroyWindow();
    text.DestroyWindow();
}

}  // namespace
}  // namespace tt::charts
