/*
 * Runs the column chooser against a header and reads the header back, checking which columns come
 * out, in what order and with which widths. The first column is the one the list ranks by; it
 * stays outside the chosen columns but still counts in the header.
 */
#include "charts/analysis/list/SelectPriceField.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

class SelectPriceField : public test::UiTest {
protected:
    void SetUp() override
    {
        selector.Create("栏目", &Host(), -1, {0, 0, 420, 300});
        selector.Show();
    }

    CVQWndSelectPriceField selector;
};

TEST_F(SelectPriceField, ChosenColumnsFollowTheRankingColumnAndKeepTheirLooks)
{
    VQPRICELIST_FIELDDEF header{.lockedCount = 3};
    for (const auto& [id, width] : {std::pair{Field::ChangePercent, 64},
                                    {Field::RowNumber, 40},
                                    {Field::Code, 56},
                                    {Field::Name, 72},
                                    {Field::Last, 90}})
        header.columns[header.count++] = InitListFieldDef(id, width);
    selector.SetFieldSet(0, ListKind::Today, &header);
    // Five columns went in and four are offered as chosen: the ranking column in slot 0 is held
    // apart.
    ASSERT_EQ(selector.GetDestineData().size(), 4u);

    selector.LoadSourceFields(FieldGroup::Quotes);
    const auto offered = selector.GetSourceList().Rows<SelectedFieldRow>();
    const auto volume = std::ranges::find(offered, Field::Volume, &SelectedFieldRow::id);
    ASSERT_NE(volume, offered.end());
    selector.GetSourceList().SetCheck(static_cast<int>(volume - offered.begin()), true);
    selector.AddSelected();

    selector.GetSelectedFields(header);
    // One ranking column, four chosen before and Volume added at the end make 6; the slot behind
    // them has id 0.
    ASSERT_EQ(header.count, 6);
    EXPECT_EQ(header.columns[0].id, Field::ChangePercent);
    EXPECT_EQ(header.columns[4].pixelWidth, 90);
    EXPECT_EQ(header.columns[5].id, Field::Volume);
    EXPECT_EQ(header.columns[6].id, 0);
}

TEST_F(SelectPriceField, AtMostSixtyTwoColumnsAreChosen)
{
    selector.LoadSourceFields(FieldGroup::Quotes);
    const int offered = selector.GetSourceList().GetRecordCount();
    // With 62 or fewer fields on offer the limit would never be reached.
    ASSERT_GT(offered, 62);
    for (int record = 0; record < offered; ++record)
        selector.GetSourceList().SetCheck(record, true);
    selector.AddSelected();
    VQPRICELIST_FIELDDEF header;
    selector.GetSelectedFields(header);
    // 62 chosen columns and the ranking column in front of them.
    EXPECT_EQ(header.count, 63);
}

}  // namespace
}  // namespace tt::charts
