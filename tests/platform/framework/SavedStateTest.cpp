/*
 * Saves registered members to a settings file and reads them back, also when that file is missing,
 * damaged or outside the data root. Settings registers its members in its constructor, so that
 * each object of it describes the same file in the same way. The tests write through one object
 * and read through another, whose members start at their defaults, so that a changed value shows
 * what the save carried over. Failures are looked for among the notices, after Pump() has run.
 */
#include "base/Files.h"
#include "base/FixedText.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

namespace tt {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Block {
    std::string name;
    std::vector<int> members;
    std::vector<std::unique_ptr<Block>> children;
};

// Passes itself on for the children, so one function describes a tree of any depth. The 2 limits
// the children of each block: of three saved, two come back.
void Describe(SaveItems& items, Block& block)
{
    items.Item(1, block.name);
    items.Item(2, block.members);
    items.Records(3, block.children, 2, Describe);
}

struct Settings : CVQDataChannelCtrl {
    // The limit belongs to the object and not to the file: a reader made with 2 gets the first two
    // of three saved marks.
    explicit Settings(std::size_t mostMarks = 10) : CVQDataChannelCtrl("user\\My.set")
    {
        RegisterSaveData(1, code);
        RegisterSaveData(2, note);
        RegisterSaveDataAddress(3, marks, mostMarks);
        RegisterSaveDataStruct(4, root, Describe);
    }

    FixedText<8> code = "000001";
    std::string note;
    std::vector<double> marks;
    Block root;
};

using SavedState = test::UiTest;

TEST_F(SavedState, EveryFormComesBackWithinItsLimit)
{
    Settings saved;
    saved.code = "600000";
    saved.note = "自选";
    saved.marks = {1.5, 2.5, 3.5};
    for (const char* name : {"银行", "证券", "保险"})
        saved.root.children.push_back(std::make_unique<Block>(Block{name, {7, 8}, {}}));
    ASSERT_TRUE(saved.SaveRegistSaveData());

    Settings read(2);
    // Nothing was saved under number 9, so the read must succeed all the same and leave the 42
    // alone.
    int addedLater = 42;
    read.RegisterSaveData(9, addedLater);
    ASSERT_TRUE(read.ReadRegistSaveData());
    EXPECT_EQ(read.code, "600000");
    EXPECT_EQ(read.note, "自选");
    EXPECT_THAT(read.marks, ElementsAre(1.5, 2.5));
    ASSERT_EQ(read.root.children.size(), 2u);
    EXPECT_EQ(read.root.children[1]->name, "证券");
    EXPECT_THAT(read.root.children[1]->members, ElementsAre(7, 8));
    EXPECT_EQ(addedLater, 42);

    Settings fromImage;
    ASSERT_TRUE(fromImage.RestoreSaveData(*ReadFile(DataPath("user\\My.set"))));
    EXPECT_EQ(fromImage.note, "自选");
}

TEST_F(SavedState, ASaveBehindIsWhatTheNextReadFinds)
{
    // Each save hands over a newer content, which a read right after must find, and a save at once must not be undone
    // by one handed over before it.
    for (const char* note : {"一", "二", "三"}) {
        Settings saved;
        saved.note = note;
        ASSERT_TRUE(SaveRegistSaveDataBehind(saved));
        Settings read;
        ASSERT_TRUE(read.ReadRegistSaveData());
        EXPECT_EQ(read.note, note);
    }
    // The order matters here: the save behind is handed over first, so the direct save is the
    // newer one and must win.
    Settings behind, now;
    behind.note = "behind";
    now.note = "now";
    ASSERT_TRUE(SaveRegistSaveDataBehind(behind));
    ASSERT_TRUE(now.SaveRegistSaveData());
    Settings read;
    ASSERT_TRUE(read.ReadRegistSaveData());
    EXPECT_EQ(read.note, "now");
}

TEST_F(SavedState, ADamagedFileIsKeptAsideAndReportedAMissingOneIsNot)
{
    Settings settings;
    EXPECT_FALSE(settings.ReadRegistSaveData());
    Pump();
    EXPECT_TRUE(Notices().empty());

    const Bytes garbage(300, 0x5A);
    ASSERT_TRUE(ReplaceFile(DataPath("user\\My.set"), garbage));
    // The failed read leaves the default code in place, and the save after it must not cost the
    // user the old bytes.
    EXPECT_FALSE(settings.ReadRegistSaveData());
    EXPECT_EQ(settings.code, "000001");
    ASSERT_TRUE(settings.SaveRegistSaveData());
    EXPECT_EQ(*ReadFile(DataPath("user\\My.set.damaged")), garbage);
    Pump();
    EXPECT_THAT(Notices(), ElementsAre(HasSubstr("My.set")));
}

TEST_F(SavedState, AFileOutsideTheDataRootIsRefusedAndReported)
{
    EXPECT_FALSE(CVQDataChannelCtrl("..\\outside.set").SaveRegistSaveData());
    Pump();
    EXPECT_EQ(Notices().size(), 1u);
}

}  // namespace
}  // namespace tt
