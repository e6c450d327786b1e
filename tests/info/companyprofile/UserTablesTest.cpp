/*
 * Checks what becomes of a user's own tables between the stored document and the section tree.
 * Sanitized first cuts the stored list down to tables with usable ids and counts, FirstFreeId
 * picks the number for a new table, and WithUserTables merges tables and the server's categories
 * into the stock sections. The number ties the steps together: it decides whether a table is kept
 * and where it stands in the tree.
 */
#include "info/companyprofile/UserTables.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

StoredTable Table(int id, int columns, int locked = 0)
{
    StoredTable table{.id = id, .lockedColumns = locked, .columnCount = columns};
    table.name = "我的报表";
    return table;
}

TEST(UserTables, WhatTheDocumentHeldIsUsedOnlyAsFarAsItFits)
{
    // Of the two tables kept, 610 has its 1000 columns cut to 32 and its 9 locked ones to 5, while
    // 509 has both negative counts raised to 0. 601 is the built-in section, and the second 610
    // loses to the first.
    std::vector<StoredTable> stored = {Table(610, 1000, 9), Table(509, -3, -1), Table(601, 2),
                                       Table(610, 1),       Table(100, 1),      Table(700, 1)};
    const std::vector<StoredTable> tables = Sanitized(stored);
    ASSERT_EQ(tables.size(), 2u);  // a built-in section, a repeated id and ids out of range are dropped
    // The unary plus passes a copy of the value, so no reference is bound to the field itself.
    EXPECT_EQ(+tables[0].columnCount, 32);
    EXPECT_EQ(+tables[0].lockedColumns, 5);
    EXPECT_EQ(+tables[1].columnCount, 0);
    EXPECT_EQ(+tables[1].lockedColumns, 0);

    // Nothing beyond the 300th table is read.
    std::vector<StoredTable> many(kMostUserTables, Table(0, 1));
    // Tables with id 0 are dropped but still use up the 300 places, so 611 comes too late as the
    // 301st. With one of them erased it is the 300th and is kept.
    many.push_back(Table(611, 1));
    EXPECT_TRUE(Sanitized(many).empty());
    many.erase(many.begin());
    EXPECT_EQ(Sanitized(many).size(), 1u);
}

TEST(UserTables, NewTablesTakeTheFirstFreeNumberOfTheirKind)
{
    std::vector<StoredTable> tables;
    EXPECT_EQ(FirstFreeId(tables, false), 610);
    EXPECT_EQ(FirstFreeId(tables, true), 509);
    tables = {Table(610, 1), Table(612, 1)};
    // A gap is filled first: with 610 and 612 taken the answer is 611, not 613.
    EXPECT_EQ(FirstFreeId(tables, false), 611);
    tables.clear();
    for (int id = 610; id <= 699; ++id)
        tables.push_back(Table(id, 1));
    // With all 90 numbers from 610 to 699 taken, 0 stands for no free number.
    EXPECT_EQ(FirstFreeId(tables, false), 0);
}

TEST(UserTables, TheTreeShowsThemAfterTheSectionsOfTheirKind)
{
    StoredTable cross = Table(610, 2);
    cross.items[0] = 17;
    cross.items[1] = 526;
    // The tables are given with 610 before 509, so their places in the tree can't come from the
    // order of the input.
    const std::vector<StoredTable> tables = {cross, Table(509, 1)};
    const std::vector<Section> sections = WithUserTables(tables);
    ASSERT_EQ(sections.size(), StockSections().size() + 2);
    const auto at = [&](int number) { return std::ranges::find(sections, number, &Section::number); };
    EXPECT_EQ(at(509) - at(508), 1);
    EXPECT_EQ(at(610) - at(609), 1);
    EXPECT_EQ(at(610)->kind, SectionKind::CrossSection);
    EXPECT_EQ(at(509)->kind, SectionKind::History);
    EXPECT_EQ(std::vector<int>(at(610)->columns.begin(), at(610)->columns.end()), (std::vector<int>{17, 526}));
}

TEST(UserTables, TheServersCategoriesTakeThePlaceOfTheAnnouncementItems)
{
    const auto category = [](std::string_view caption, int order, bool inUse,
                             std::string_view kind = info::InfoDefRecord::kCategory) {
        info::InfoDefRecord record{.kindClass = kind, .caption = caption};
        record.flags = inUse ? 1 : 0;
        record.order = static_cast<std::uint8_t>(order);
        return record;
    };
    // An item's number is 201 plus its order, up to 280: order 2 gives 203, and order 90 gives 280
    // instead of 291. The category not in use and the topic get no item.
    const std::vector<info::InfoDefRecord> classes = {category("公司公告", 0, true), category("市场资讯", 2, true),
                                                      category("行业动态", 90, true), category("停用", 3, false),
                                                      category("定期报告", 4, true, info::InfoDefRecord::kTopic)};
    const std::vector<Section> sections = WithUserTables({}, classes);
    std::vector<std::pair<int, std::string>> items;
    for (const Section& section : sections)
        if (section.number > 200 && section.number < 300)
            items.emplace_back(section.number, std::string(section.name));
    EXPECT_EQ(items,
              (std::vector<std::pair<int, std::string>>{{201, "公司公告"}, {203, "市场资讯"}, {280, "行业动态"}}));
    // Without categories the built-in items stay.
    EXPECT_EQ(WithUserTables({}, {category("停用", 3, false)}).size(), StockSections().size());
}

}  // namespace
}  // namespace tt::profile
