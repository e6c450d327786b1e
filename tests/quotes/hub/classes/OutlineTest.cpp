/*
 * Checks how SubClassOutline moves a class, numbers the tree anew and hands the result back to the
 * document. The tree lies in the tree codes alone, one byte a level from the highest byte down:
 * 0x01010000 lies below 0x01000000. The tests open an outline on a VQINDEX_ClassInfo for one
 * edited class, then read it as text through Shown or as codes through Renumbered. The document
 * keeps its own order and codes until ApplySubClassOutline writes those rows into it.
 */
#include "base/Text.h"
#include "quotes/hub/classes/model/SubClassOutline.h"

#include <gmock/gmock.h>

namespace tt::quotes {
namespace {

using namespace testing;

/// 金融 with 银行 and 保险, 地产, and 银行 with 城商行.
VQINDEX_ClassInfo Industries()
{
    VQINDEX_ClassInfo info;
    for (const auto& [name, treeCode] : {std::pair{"金融", 0x01000000u},
                                         {"银行", 0x01010000u},
                                         {"城商行", 0x01010100u},
                                         {"保险", 0x01020000u},
                                         {"地产", 0x02000000u}}) {
        VQINDEX_ClassTable& table = *info.AddClassTable(name);
        table.treeCode = treeCode;
        // The stored level counts from 0, so 金融 has 0, 银行 1 and 城商行 2.
        table.level = LevelOfTreeCode(treeCode) - 1;
    }
    // 保险 gets a member so that a test can see it travel with its class when the order changes.
    info.classes[3].stocks = {{{"000001", "SZ"}}};
    return info;
}

// Writes nodes in order, with the children of each in brackets. A leaf gives an empty text below
// it and so gets no brackets. The name comes from Rows(), which node.row indexes.
std::string Shown(const SubClassOutline& outline, const std::vector<SubClassOutline::Node>& nodes)
{
    std::vector<std::string> parts;
    for (const SubClassOutline::Node& node : nodes) {
        const std::string below = Shown(outline, node.children);
        parts.push_back(outline.Rows()[node.row].name + (below.empty() ? "" : "[" + below + "]"));
    }
    return Join(parts, " ");
}

std::string Shown(const SubClassOutline& outline)
{
    return Shown(outline, outline.Roots());
}

// The name must be in info, as the found element is read directly.
std::int32_t IdOf(const VQINDEX_ClassInfo& info, std::string_view name)
{
    return std::ranges::find(info.classes, name, &VQINDEX_ClassTable::name)->type.position;
}

TEST(SubClassOutline, TheEditedClassMovesWithAllBelowItWithinFourLevels)
{
    const VQINDEX_ClassInfo info = Industries();
    struct Case {
        std::string_view edited;
        // Letters are applied from left to right to one outline.
        std::string_view moves;  ///< u up, d down, i in, o out
        std::string_view shown;
        // What the last move alone returned; the results of earlier moves are overwritten.
        bool lastMoved;
    };
    // At the end of its siblings a class leaves its parent: with "uu" 保险 first passes 银行, then
    // comes to stand before 金融. Moving in makes it the first child of the sibling above, and
    // moving out puts it right behind its former parent.
    for (const Case& test : {
             Case{"保险", "u", "金融[保险 银行[城商行]] 地产", true},
             {"保险", "uu", "保险 金融[银行[城商行]] 地产", true},
             {"金融", "u", "金融[银行[城商行] 保险] 地产", false},  // the first stays first
             {"地产", "d", "金融[银行[城商行] 保险] 地产", false},  // the last stays last
             {"银行", "d", "金融[保险 银行[城商行]] 地产", true},
             {"银行", "dd", "金融[保险] 银行[城商行] 地产", true},
             {"金融", "d", "地产 金融[银行[城商行] 保险]", true},
             {"地产", "u", "地产 金融[银行[城商行] 保险]", true},
             {"保险", "i", "金融[银行[保险 城商行]] 地产", true},
             {"地产", "i", "金融[地产 银行[城商行] 保险]", true},
             {"城商行", "o", "金融[银行 城商行 保险] 地产", true},
             {"城商行", "oo", "金融[银行 保险] 城商行 地产", true},
             {"金融", "o", "金融[银行[城商行] 保险] 地产", false},
         }) {
        // A new outline for each case, so no case sees the moves of another.
        SubClassOutline outline(info, IdOf(info, test.edited));
        bool moved = false;
        for (const char move : test.moves)
            moved = move == 'u'   ? outline.MoveUp()
                    : move == 'd' ? outline.MoveDown()
                    : move == 'i' ? outline.MoveIn()
                                  : outline.MoveOut();
        EXPECT_EQ(Shown(outline), test.shown) << test.edited << " " << test.moves;
        EXPECT_EQ(moved, test.lastMoved) << test.edited << " " << test.moves;
    }
}

TEST(SubClassOutline, NothingMovesBelowTheFourthLevel)
{
    VQINDEX_ClassInfo info = Industries();
    VQINDEX_ClassTable& deepest = *info.AddClassTable("江苏");
    // All four bytes are used, which puts it below 城商行 (0x01010100) on the last level a code can
    // hold.
    deepest.treeCode = 0x01010101;
    SubClassOutline outline(info, IdOf(info, "保险"));
    ASSERT_TRUE(outline.MoveIn());  // 金融[银行[保险 城商行[江苏]]]
    EXPECT_EQ(outline.EditedLevel(), 3);
    // The next sibling holds a class, so the move goes into it instead of past it.
    EXPECT_TRUE(outline.MoveDown());  // first below 城商行, on the fourth level
    EXPECT_EQ(outline.EditedLevel(), 4);
    EXPECT_FALSE(outline.MoveIn());

    // 银行 holds three levels, which cannot go below 保险.
    SubClassOutline bank(info, IdOf(info, "银行"));
    // This outline starts from info again, where 保险 still follows 银行. With no class below 保险, the
    // move passes it.
    EXPECT_TRUE(bank.MoveDown());
    EXPECT_EQ(Shown(bank), "金融[保险 银行[城商行[江苏]]] 地产");
    EXPECT_FALSE(bank.MoveIn()) << "江苏 would lie on a fifth level";
    // A code on the fourth level has no byte left for a child.
    EXPECT_FALSE(NewSubClassTreeCode(info, deepest));
}

TEST(SubClassOutline, ANewClassGoesLastBelowItsParentAndTheTreeNumbersAll)
{
    VQINDEX_ClassInfo info;
    for (const auto& [name, treeCode] : {std::pair{"甲", 0x02000000u}, {"乙", 0x03000000u}}) {
        VQINDEX_ClassTable& table = *info.AddClassTable(name);
        table.treeCode = treeCode;
    }
    // Passing info.own as the parent asks for a number on the top level.
    const std::optional<std::uint32_t> first = NewSubClassTreeCode(info, info.own);
    ASSERT_EQ(first, 0x01000000u) << "the lowest free number";
    // The row describes a class the document does not have yet. It goes last although its code is
    // the lowest.
    SubClassOutline outline(info, 9, OutlineRow{9, *first, "", "丙"});
    EXPECT_EQ(Shown(outline), "甲 乙 丙");
    std::vector<std::uint32_t> codes;
    const std::vector<OutlineRow> renumbered = outline.Renumbered().value();
    for (const OutlineRow& row : renumbered)
        codes.push_back(row.treeCode);
    // Top numbers start at 2 and follow the order shown, so the 0x01000000 of 丙 only serves until
    // the renumbering.
    EXPECT_THAT(codes, ElementsAre(0x02000000u, 0x03000000u, 0x04000000u));

    VQINDEX_ClassInfo industries = Industries();
    const VQINDEX_ClassTable& bank = industries.classes[1];
    const std::uint32_t below = NewSubClassTreeCode(industries, bank).value();
    // 城商行 has 1 in the third byte, so the next child of 银行 gets 2.
    EXPECT_EQ(below, 0x01010200u);
    SubClassOutline added(industries, 9, OutlineRow{9, below, "", "农商行"});
    EXPECT_EQ(Shown(added), "金融[银行[城商行 农商行] 保险] 地产");
}

TEST(SubClassOutline, ClassesPastTheLastTopNumberGetNoneUnlessTheyHoldOthers)
{
    VQINDEX_ClassInfo info;
    for (int n = 0; n < 256; ++n)
        info.AddClassTable(std::to_string(n));
    const std::vector<OutlineRow> rows = SubClassOutline(info, info.classes[0].type.position).Renumbered().value();
    // Row 0 gets 2, so row 253 gets 255, the last value of a byte. The two rows after it are left
    // with 0.
    EXPECT_EQ(rows[253].treeCode, 0xFF000000u);
    EXPECT_EQ(rows[254].treeCode, 0u);
    EXPECT_EQ(rows[255].treeCode, 0u);

    info.classes[255].treeCode = 0x7F000000;  // a number of its own at first
    info.AddClassTable("below")->treeCode = 0x7F010000;
    SubClassOutline outline(info, info.classes[255].type.position);
    EXPECT_FALSE(outline.Renumbered()) << "its class below would lose its parent";
}

TEST(SubClassOutline, TheDocumentTakesTheOrderAndCodesAndKeepsWhatItsClassesHold)
{
    VQINDEX_ClassInfo info = Industries();
    SubClassOutline outline(info, IdOf(info, "银行"), {});
    ASSERT_TRUE(outline.MoveDown());
    ASSERT_TRUE(outline.MoveDown());  // 金融[保险] 银行[城商行] 地产
    ASSERT_TRUE(ApplySubClassOutline(info, outline.Renumbered().value()));

    std::vector<std::string> names;
    std::vector<std::uint32_t> codes;
    for (const VQINDEX_ClassTable& table : info.classes) {
        names.push_back(table.name);
        codes.push_back(table.treeCode);
    }
    // The classes now stand in tree order, each parent before its children, with ascending codes.
    EXPECT_THAT(names, ElementsAre("金融", "保险", "银行", "城商行", "地产"));
    EXPECT_THAT(codes, ElementsAre(0x02000000u, 0x02010000u, 0x03000000u, 0x03010000u, 0x04000000u));
    EXPECT_THAT(info.classes[1].stocks, SizeIs(1)) << "保险 keeps its members";
    EXPECT_EQ(info.classes[3].level, 1) << "城商行 is shown a level higher, as it moved";
}

}  // namespace
}  // namespace tt::quotes
