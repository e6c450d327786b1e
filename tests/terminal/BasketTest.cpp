// Baskets through the real plug-ins: imported from a sheet and from a text file, their own index computed and
// charted beside the CSI 300, and found again after a restart.

#include "base/Files.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "trading/baskets/basketstore/api/Baskets.h"

#include <xlsxwriter.h>

namespace tt::baskets {
namespace {

// Drives the whole terminal the way a user does and checks the outcome through the basket store
// and the quote service. The first test writes two files, imports them through the nested dialogs,
// has one basket's history computed, charts it and restarts. The second pastes clipboard text
// through the same modal mechanism. Each answer to a modal dialog is registered before the call
// that opens the dialog, and results that arrive later are polled with a time limit.
class Baskets : public test::UiTest {
protected:
    static CVQBasketStore& Store() { return *GetBasketStore(); }

    static std::vector<VQCOMBHEAD> UserBaskets() { return Store().GetVQCombHeadInfoByType(COMB_TYPE_USER); }

    // Reads the store again on every call, so it can be polled and used after a restart. The
    // result is a copy, which stays usable when the list it came from is gone.
    static std::optional<VQCOMBHEAD> Named(std::string_view name)
    {
        for (const VQCOMBHEAD& head : UserBaskets())
            if (head.name.view() == name)
                return head;
        return std::nullopt;
    }

    // Looked up anew on each call, so no reference to a view is carried across a restart.
    static CVQView& View() { return *ActiveVQView(static_cast<int>(kBasketStoreResourceId)); }

    /// "文件导入" in the list, then in the editor, the file typed into the file dialog, and "确认".
    void Import(const Path& file)
    {
        // Runs from the bottom up: the last click opens the editor, whose handler first registers
        // the chooser's answer and then clicks. Both buttons have the same caption, so the window
        // passed to ClickText decides which one is pressed.
        AnswerModal([this, file](CWnd& editor) {
            AnswerModal([this, file](CWnd& chooser) {
                Type(PathText(file));
                Press(VK_RETURN);
                // Left open, the chooser would be cancelled, and the import would go missing without a word.
                EXPECT_FALSE(chooser.IsWindowVisible()) << "the chooser takes the typed " << PathText(file);
            });
            ClickText(editor, "文件导入");
            ClickText(editor, "确认");
        });
        ClickText(View(), "文件导入");
    }

    static Path WriteSheet()
    {
        // The file name without its extension is the name under which the test later finds the
        // basket.
        const Path path = DataPath("篮子表.xlsx");
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        const char* codes[] = {"600000.SH", "600001.SH", "000001.SZ"};
        // Codes go into column 0 and the numbers 100, 200 and 300 into column 2; column 1 stays
        // empty.
        for (int row = 0; row < 3; ++row) {
            worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 0, codes[row], nullptr);
            worksheet_write_number(sheet, static_cast<lxw_row_t>(row), 2, 100.0 * (row + 1), nullptr);
        }
        // The library writes the file only on closing, which also frees the workbook and its
        // sheet.
        workbook_close(book);
        return path;
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "AnalysisCharts",
                                             "ChartKernel", "FundBaskets", "BasketStore"},
                                 .marketOptions = "--stocks 200 --speed 0.001"}};
};

TEST_F(Baskets, ImportedBasketsGetTheirOwnIndexAndChartAndStayAfterARestart)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, 20000));
    // The index is known to the quotes, but no order can buy it: it is not taken as a member.
    const std::string text = "600000.sh,1000,b\n000002.sz,3000,b\n999999.sh,100,b\n";
    const Path textFile = DataPath("文本篮子.txt");
    ASSERT_TRUE(ReplaceFile(textFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));

    // The sheet goes first, so that the last message box below belongs to the text file.
    Import(WriteSheet());
    Import(textFile);
    const auto sheet = Named("篮子表");
    const auto lines = Named("文本篮子");
    ASSERT_TRUE(sheet && lines);
    EXPECT_EQ(+sheet->memberCount, 3);
    // Three lines less the refused 999999 leave two members.
    EXPECT_EQ(+lines->memberCount, 2);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "因为格式或数据有问题，有如下代码未导入成功：\n999999  SH\n");
    ASSERT_TRUE(WaitUntil([&] { return quotes::GetQuoteByCode(lines->code.view(), kBasketMarket).has_value(); }))
        << "every basket is a security of its own";
    EXPECT_TRUE(
        std::ranges::any_of(GetBasketMarketHeads(), [&](const VQCOMBHEAD& head) { return head.id == sheet->id; }));
    EXPECT_EQ(GetBasketMarketRows(*lines).size(), 2u);

    // The members' history is downloaded, then the basket's index computed from it.
    const auto ownDays = [&] { return quotes::ReadDayBars(lines->code.view(), kBasketMarket, 100).size(); };
    // Two dialogs follow one another during DownLoadCombData, so both answers are queued before
    // it, in that order.
    AnswerModal([this](CWnd& download) {
        ClickText(download, "下载数据并计算");
        EXPECT_TRUE(WaitUntil([&] { return Shows(download, "下载完毕!"); }, 60000)) << "day bars, then trades";
        EXPECT_GT(quotes::ReadDayBars("000002", "SZ", 100).size(), 10u);
    });
    // Clicks nothing: it only waits until more than 10 of the basket's own day bars can be read.
    AnswerModal([&](CWnd&) { EXPECT_TRUE(WaitUntil([&] { return ownDays() > 10; }, 60000)); });
    Store().DownLoadCombData(*lines);
    ASSERT_GT(ownDays(), 10u) << "the basket's own day series";
    ASSERT_TRUE(WaitUntil([&] {
        const auto quote = quotes::GetQuoteByCode(lines->code.view(), kBasketMarket);
        return quote && (*quote)[Field::Last] > 0;
    })) << "and its live index";

    // Choosing the basket shows it beside the reference.
    Store().SetCurCombInfo(*lines);
    ClickText(View(), "分时走势");
    ASSERT_TRUE(WaitUntil([&] { return Shows(View(), "文本篮子") && Shows(View(), "沪深300"); }));
    ClickText(View(), "历史走势");
    ASSERT_TRUE(WaitUntil([&] { return Shows(View(), "文本篮子") && Shows(View(), "沪深300"); }));

    terminal.Restart();
    ASSERT_TRUE(WaitUntil([] { return Named("篮子表") && Named("文本篮子"); }, 20000));
    EXPECT_EQ(+Named("文本篮子")->memberCount, 2);
    EXPECT_TRUE(WaitUntil([&] { return Shows(View(), "文本篮子"); }));
    // Uses the code read before the restart, so the basket must also have kept its code.
    EXPECT_TRUE(WaitUntil([&] { return ownDays() > 10; })) << "its history is kept";
}

TEST_F(Baskets, TheClipboardIsPastedAsRecordsAndRecognisedSecurities)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, 20000));
    CopyTextToSysClipboard("600000,10.5,2024-1-5");
    AnswerModal([&](CWnd& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "从剪贴板粘贴");
        ClickText(dialog, "去掉','");
        ClickText(dialog, "识别','");
        ClickText(dialog, "确定");
    });
    // The fields lie back to back: 8 bytes of text, an 8-byte double and a 4-byte date make a row
    // of 20, with offsets 0, 8 and 16.
    const auto records = PasteClipRecords(cliprecords::ClipMode::Convert, "代码:c8|价格:d2|日期:t", "");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->count, 1);
    ASSERT_EQ(records->rowSize, 20);
    double price = 0;
    std::int32_t date = 0;
    // Copied bytewise, because a packed row in a byte buffer promises no alignment for a double.
    std::memcpy(&price, records->rows.data() + 8, sizeof price);
    std::memcpy(&date, records->rows.data() + 16, sizeof date);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(records->rows.data())), "600000");
    EXPECT_DOUBLE_EQ(price, 10.5);
    // The date is packed as year * 10000 + month * 100 + day: 20240000 + 100 + 5.
    EXPECT_EQ(date, 20240105);

    // The quote service finds the securities that a text names; all are ticked.
    CopyTextToSysClipboard("600000 000002");
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "600000"));
        EXPECT_TRUE(Shows(dialog, "000002"));
        ClickText(dialog, "确定");
    });
    const auto securities = PasteClipRecords(cliprecords::ClipMode::Securities, "", "");
    ASSERT_TRUE(securities);
    const auto kept = securities->RowsAs<VQStockCode_Packet>();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].code.view(), "600000");
    EXPECT_EQ(kept[1].market.view(), "SZ");

    // The clipboard still holds the two codes, so the empty result comes from cancelling alone.
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "取消"); });
    EXPECT_FALSE(PasteClipRecords(cliprecords::ClipMode::Securities, "", ""));
}

}  // namespace
}  // namespace tt::baskets
