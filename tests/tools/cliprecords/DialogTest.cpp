#include "frameworkapi/ui/Desktop.h"
#include "support/ui/ListingCodeBox.h"
#include "support/ui/UiTest.h"
#include "tools/cliprecords/ClipDialog.h"

#include <cstring>

namespace tt::cliprecords {
namespace {

VQStockCode_Packet Security(std::string_view market, std::string_view code, std::string_view name,
                            std::uint32_t type = 0x11)
{
    VQStockCode_Packet security;
    security.market = market;
    security.code = code;
    security.name = name;
    security.type = type;
    return security;
}

class ClipDialogTest : public test::UiTest {
protected:
    /// The clipboard holds `clipboard`; the search knows a stock, a fund of the "other" group and an index of "HZ".
    CDialog_HisLog& Open(ClipRequest request, std::string clipboard = {})
    {
        ClipServices services{
            .search =
                [this](std::string_view text, std::uint32_t options) {
                    searches.emplace_back(text, options);
                    return std::vector{Security("SH", "600000", "浦发银行"), Security("SZ", "159901", "其它基金", 0xF1),
                                       Security("HZ", "000300", "沪深300")};
                },
            .nameOf = [](std::string_view code, std::string_view) { return code == "600000" ? "浦发银行" : ""; },
            .clipboardText = [clipboard] { return clipboard; },
        };
        m_dialog = std::make_unique<CDialog_HisLog>(std::move(request), std::move(services));
        m_dialog->ShowModeless(&Host());
        Pump();
        return *m_dialog;
    }

    /// Where the last window of several, the right-hand list, shows a text.
    CRect LastAt(const CWnd& window, std::string_view text)
    {
        CRect at;
        for (const test::ShownText& shown : Texts(window))
            if (shown.text == text)
                at = shown.rect;
        return at;
    }
    void ClickLast(const CWnd& window, std::string_view text) { Click(window, LastAt(window, text).CenterPoint()); }

    std::vector<std::pair<std::string, std::uint32_t>> searches;
    std::unique_ptr<CDialog_HisLog> m_dialog;
};

TEST_F(ClipDialogTest, ALineOfTheClipboardBecomesARecordOfTheFormat)
{
    CopyTextToSysClipboard("600000,10.5,2024-1-5");
    ClipRequest request{.mode = ClipMode::Convert, .caption = "从剪贴板粘贴", .format = "代码:c8|价格:d2|日期:t"};
    CDialog_HisLog& dialog = Open(request, GetTextFromSysClipboard());
    EXPECT_EQ(dialog.GetWindowText(), "从剪贴板粘贴");
    // A fresh dialog removes the commas: one field, cut to eight bytes.
    ASSERT_EQ(dialog.Records().size(), 1u);
    EXPECT_EQ(ReadText(dialog.Records()[0], dialog.Layout().fields[0]), "60000010");

    ClickText(dialog, "去掉','");
    ClickText(dialog, "识别','");
    EXPECT_TRUE(Shows(dialog.List(), "2024/01/05"));
    EXPECT_TRUE(Shows(dialog.List(), "10.50"));
    ClickText(dialog, "确定");
    const ClipResult& result = dialog.Result();
    ASSERT_EQ(result.count, 1);
    EXPECT_EQ(result.rowSize, 20);
    ASSERT_EQ(result.rows.size(), 40u);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(result.rows.data())), "600000");
    double price = 0;
    std::int32_t date = 0;
    std::memcpy(&price, result.rows.data() + 8, sizeof price);
    std::memcpy(&date, result.rows.data() + 16, sizeof date);
    EXPECT_DOUBLE_EQ(price, 10.5);
    EXPECT_EQ(date, 20240105);
}

TEST_F(ClipDialogTest, ACopyUnderTheCallersHeadsIsReadInTheirOrder)
{
    const ClipRequest request{.mode = ClipMode::Convert,
                              .format = "日期:t|代码:c8|数量:n",
                              .copyHeads = {{"序号", ""}, {"发生日期", "日期"}}};
    // As copied here, and as the editors and spreadsheets of other systems copy it.
    for (const std::string end : {"\r\n", "\n"}) {
        CDialog_HisLog& dialog = Open(request, "序号\t代码\t发生日期\t数量" + end + "1\t600000\t2026/12/31\t100" + end +
                                                   "2\t600036\t2027/1/4\t200");
        ASSERT_EQ(dialog.Records().size(), 2u) << "the line of heads is no record";
        const Record& record = dialog.Records()[0];
        EXPECT_EQ(static_cast<int>(ReadNumber(record, dialog.Layout().fields[0])), 20261231);
        EXPECT_EQ(ReadText(record, dialog.Layout().fields[1]), "600000");
        EXPECT_EQ(static_cast<int>(ReadNumber(record, dialog.Layout().fields[2])), 100);
        EXPECT_EQ(ReadText(dialog.Records()[1], dialog.Layout().fields[1]), "600036");
    }
}

TEST_F(ClipDialogTest, TheConvertingDialogsChangeTheRecords)
{
    CDialog_HisLog& dialog = Open({.mode = ClipMode::GivenText, .format = "代码:c6|数量:n"}, "unused");
    EXPECT_EQ(dialog.GetWindowText(), "按指定格式转换数据");
    EXPECT_TRUE(dialog.Records().empty());
    EXPECT_TRUE(Boxes().empty());

    // The text is edited, then the fields of a line are swapped and the quantities doubled.
    AnswerModal([&](CWnd& edit) {
        EXPECT_EQ(edit.GetWindowText(), "调整数据");
        Type("100\t600000");
        ClickText(edit, "确定");
    });
    ClickText(dialog, "修改");
    ASSERT_EQ(dialog.Records().size(), 1u);
    AnswerModal([&](CWnd& order) {
        EXPECT_EQ(order.GetWindowText(), "设置栏目顺序");
        ClickLast(order, "代码");
        ClickText(order, "<<删除");
        ClickText(order, "代码");
        ClickText(order, "加入>>");
        ClickText(order, "加入>>");  // once only
        ClickText(order, "下移");
        EXPECT_LT(LastAt(order, "数量").top, LastAt(order, "代码").top);
        ClickText(order, "确定");
    });
    ClickText(dialog, "设置栏目");
    EXPECT_EQ(ReadText(dialog.Records()[0], dialog.Layout().fields[0]), "600000");
    EXPECT_EQ(ReadNumber(dialog.Records()[0], dialog.Layout().fields[1]), 100);

    // An empty order drops every field; "全部加入" gives the format's order again.
    AnswerModal([&](CWnd& order) {
        ClickText(order, "删除全部");
        ClickText(order, "确定");
    });
    ClickText(dialog, "设置栏目");
    EXPECT_EQ(dialog.Records()[0], Record(10, 0));
    AnswerModal([&](CWnd& order) {
        ClickText(order, "全部加入");
        ClickText(order, "全部加入");
        ClickText(order, "确定");
    });
    ClickText(dialog, "设置栏目");
    EXPECT_EQ(ReadText(dialog.Records()[0], dialog.Layout().fields[0]), "100");

    AnswerModal([&](CWnd& units) {
        ClickText(units, "确定");  // no field chosen: the dialog stays
        EXPECT_EQ(Boxes().back().text, "请选择要修改的字段名");
        // The focus is on the fields: the second is the quantity.
        Press(VK_DOWN);
        Press(VK_DOWN);
        ClickText(units, "0.0000");
        Press('A', Modifier::Ctrl);
        Type("2");
        ClickText(units, "乘除式");
        ClickText(units, "确定");
    });
    ClickText(dialog, "单位调整");
    EXPECT_EQ(ReadNumber(dialog.Records()[0], dialog.Layout().fields[1]), 1'200'000);
    EXPECT_EQ(ReadText(dialog.Records()[0], dialog.Layout().fields[0]), "100");
}

TEST_F(ClipDialogTest, AnEmptyClipboardIsSaid)
{
    CDialog_HisLog& dialog = Open({.format = "代码:c6"});
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "系统剪切板中没有文本数据");
    ClickText(dialog, "确定");
    EXPECT_EQ(dialog.Result().count, 0);
}

TEST_F(ClipDialogTest, RecognisedSecuritiesAreListedTicked)
{
    CDialog_HisLog& dialog = Open({.mode = ClipMode::Securities}, "浦发银行和159901");
    EXPECT_EQ(dialog.GetWindowText(), "设置自选品种");
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].first, "浦发银行和159901");
    EXPECT_EQ(searches[0].second, 0x8000'0000u);
    EXPECT_TRUE(Shows(dialog.List(), "浦发银行"));
    EXPECT_FALSE(Shows(dialog.List(), "其它基金"));
    EXPECT_FALSE(Shows(dialog.List(), "沪深300"));

    ClickText(dialog, "显示证券其它");
    ClickText(dialog, "只识别代码");
    EXPECT_EQ(searches.back().second, 0x8000'0001u);
    EXPECT_TRUE(Shows(dialog.List(), "其它基金"));
    EXPECT_FALSE(Shows(dialog.List(), "沪深300"));
    ClickText(dialog, "确定");
    const auto kept = dialog.Result().RowsAs<VQStockCode_Packet>();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].code.view(), "600000");
    EXPECT_EQ(kept[1].code.view(), "159901");
}

TEST_F(ClipDialogTest, RelatedSecuritiesAreAddedOnceChangedAndDeleted)
{
    ClipRequest request{.mode = ClipMode::Related,
                        .relatedText = "SH600000浦发银行:主力|SZ000002万科:地产|",
                        .linkFlags = RelatedLink::Intraday};
    CDialog_HisLog& dialog = Open(request);
    EXPECT_EQ(dialog.GetWindowText(), "设置相关品种");
    EXPECT_TRUE(Shows(dialog.List(), "主力"));

    const auto add = [&](std::string_view code, std::string_view subTitle) {
        AnswerModal([&](CWnd& row) {
            EXPECT_EQ(row.GetWindowText(), "增加新代码");
            Type(code);
            ClickText(row, "标题:");
            Press(VK_TAB);
            Type(subTitle);
            ClickText(row, "确定");
        });
        ClickText(dialog, "增加代码");
    };
    add("000001", "银行");
    ASSERT_EQ(dialog.RelatedRows().size(), 3u);
    EXPECT_EQ(dialog.RelatedRows()[2].market.view(), "SZ");
    add("000001", "又一次");
    EXPECT_EQ(Boxes().back().text, "该代码已经存在...");
    EXPECT_EQ(dialog.RelatedRows().size(), 3u);

    // The middle row goes; the others keep their order.
    ClickText(dialog.List(), "地产");
    AnswerBox(IDYES);
    ClickText(dialog, "删除");
    EXPECT_NE(Boxes().back().text.find("是否删除，请确认?"), std::string::npos);
    ASSERT_EQ(dialog.RelatedRows().size(), 2u);
    EXPECT_EQ(dialog.RelatedRows()[1].code.view(), "000001");

    ClickText(dialog, "Ｋ线图");
    ClickText(dialog, "确定");
    EXPECT_EQ(dialog.Result().relatedText, "SH600000浦发银行:主力|SZ000001:银行|");
    EXPECT_EQ(dialog.Result().linkFlags, RelatedLink::KLine | RelatedLink::Intraday);
    EXPECT_EQ(dialog.Result().RowsAs<RelatedRow>().size(), 2u);
}

TEST_F(ClipDialogTest, EnterInTheCodeBoxTakesTheOfferedSecurityAndMovesOnToTheSubTitle)
{
    const test::ListingCodeBoxes listing;
    CDialog_HisLog& dialog = Open({.mode = ClipMode::Related, .relatedText = "SZ000002万科:地产|"});
    AnswerModal([&](CWnd& row) {
        auto* box = test::FindChild<test::ListingCodeBox>(row);
        ASSERT_TRUE(box);
        box->GetEdit().SetFocus();
        Type("6000");
        Press(VK_RETURN);
        EXPECT_TRUE(Shows(row, "浦发银行 SH")) << "the security's name and market";
        const auto& form = dynamic_cast<const FormWnd&>(row);
        EXPECT_EQ(CWnd::GetFocus(), form.FindControl("标题:"));
        Type("主力");
        Press(VK_RETURN);
    });
    ClickText(dialog, "增加代码");
    ASSERT_EQ(dialog.RelatedRows().size(), 2u);
    EXPECT_EQ(dialog.RelatedRows()[1].code.view(), "600000");
    EXPECT_EQ(dialog.RelatedRows()[1].market.view(), "SH");
    EXPECT_EQ(dialog.RelatedRows()[1].subTitle.view(), "主力");
    EXPECT_EQ(dialog.RelatedRows()[1].name.view(), "浦发银行") << "the name without its market";
    ClickText(dialog, "确定");
    EXPECT_EQ(dialog.Result().relatedText, "SZ000002:地产|SH600000浦发银行:主力|");
}

TEST_F(ClipDialogTest, ASavedEntryTicksTheSecuritiesChosenBefore)
{
    const std::string related = "SH600000浦发银行:主力|SZ000002万科:地产|";
    CDialog_HisLog& saved =
        Open({.mode = ClipMode::Related, .relatedText = related, .fileNumber = 3, .chosenText = "SZ000002万科:地产|"});
    EXPECT_FALSE(saved.List().GetCheck(0));
    EXPECT_TRUE(saved.List().GetCheck(1));
    ClickText(saved, "确定");
    EXPECT_EQ(saved.Result().relatedText, "SZ000002:地产|");
    EXPECT_EQ(saved.Result().count, 2);
}

}  // namespace
}  // namespace tt::cliprecords
