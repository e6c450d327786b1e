// The user's links and searches.

#include "info/infocenter/MyLists.h"
#include "base/Format.h"
#include "info/infocenter/NewsMenu.h"
#include "info/infocenter/Settings.h"

#include <gtest/gtest.h>

namespace tt::info {
namespace {

// Each number gives its own name and address, so a repeat occurs only where a test reuses a
// number.
LinkRecord Link(int n)
{
    return {.name = Format("站点%d", n), .address = Format("https://site%d.example", n)};
}

TEST(MyLinks, TheThreeHundredFirstAndARepeatedAddressAreRefused)
{
    std::vector<LinkRecord> links;
    // An empty result means that the link was added; otherwise it holds the message for the user.
    for (int n = 0; n < static_cast<int>(kMostMyLinks); ++n)
        ASSERT_FALSE(AddMyLink(links, Link(n)));
    EXPECT_EQ(AddMyLink(links, Link(1000)), "我的链接数量太多(超过300)\n请先清除一些不常用的链接地址后再加入!");
    // With 299 links there is room again, so only the repeated address can cause the next refusal.
    links.pop_back();
    EXPECT_EQ(AddMyLink(links, Link(3)), "链接地址:https://site3.example\n 已经存在");
    EXPECT_EQ(links.size(), kMostMyLinks - 1);
}

TEST(MyLinks, AnEditMayKeepItsOwnAddressButNotTakeAnothers)
{
    std::vector<LinkRecord> links = {Link(0), Link(1)};
    LinkRecord renamed = Link(0);
    renamed.name = "新名";
    // The comparison has to pass over the entry being edited, or a mere change of name would be
    // refused as a repeat.
    EXPECT_FALSE(EditMyLink(links, 0, renamed));
    EXPECT_EQ(links[0].name, "新名");
    EXPECT_EQ(EditMyLink(links, 0, Link(1)), "站点1\nhttps://site1.example\n此链接已存在");
    // A refused edit leaves the entry as it was.
    EXPECT_EQ(links[0].address, "https://site0.example");
}

TEST(MySearches, StopAtTwoHundredAndRefuseARepeat)
{
    std::vector<SavedSearch> searches;
    for (int n = 0; n < static_cast<int>(kMostSearches); ++n)
        ASSERT_FALSE(AddMySearch(searches, Format("词%d", n)));
    EXPECT_TRUE(AddMySearch(searches, "另一个")->starts_with("我的搜索数量太多(超过200)"));
    searches.pop_back();
    EXPECT_EQ(AddMySearch(searches, "词5"), "搜索串:词5\n 已经存在");
}

TEST(NewsMenu, ThePlacesOfTheTreesEntriesFollowTheMenusParts)
{
    NewsMenu menu;
    // The places run on without gaps: the security's news at 0, the two sets at 1 and 2, the topic
    // at 3, the categories at 4 to 6 and the menu file's entries at 7 and 8.
    menu.newsSets.resize(2);
    menu.topics = 1;
    menu.categories = 3;
    menu.menuFileEntries.resize(2);
    EXPECT_EQ(menu.Place(NewsMenu::Part::SecurityNews, 0), 0);
    EXPECT_EQ(menu.Place(NewsMenu::Part::NewsSet, 1), 2);
    EXPECT_EQ(menu.Place(NewsMenu::Part::Topic, 0), 3);
    EXPECT_EQ(menu.Place(NewsMenu::Part::Category, 2), 6);
    EXPECT_EQ(menu.Place(NewsMenu::Part::MenuFile, 0), 7);
    // An index beyond its part gives -1 rather than running on into the next part, where place 4
    // is the first category.
    EXPECT_EQ(menu.Place(NewsMenu::Part::Topic, 1), -1);
}

}  // namespace
}  // namespace tt::info
