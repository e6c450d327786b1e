/*
 * Tests a finder that answers from the entry names it has read, counting its reads of the folder.
 * The tests ask for names, change the folder by telling the finder or behind its back, then ask
 * again. The fixture makes the folder, and `LeftEarlier` sets its time back so that a later write
 * gives it a clearly newer one.
 */
#include "base/FolderNames.h"
#include "base/Files.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

class FolderNamesTest : public testing::Test {
protected:
    FolderNamesTest() { std::filesystem::create_directories(folder); }

    void Write(std::string_view name) { ASSERT_TRUE(ReplaceFile(folder / PathFromText(name), Bytes(4, 'x'))); }
    /// As the folder is found after a start: last changed a while ago.
    void LeftEarlier()
    {
        std::filesystem::last_write_time(folder,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    }

    const Path folder = DataPath("basedata");
};

TEST_F(FolderNamesTest, MissingFilesAreKnownWithoutAReadOfTheFolderEachTime)
{
    Write("SH510050.ETF");
    Write("sz159901.etf");
    LeftEarlier();
    FolderNames names(folder);
    for (int look = 0; look < 100; ++look)
        EXPECT_FALSE(names.Find("SH510300.ETF"));
    EXPECT_EQ(names.Reads(), 1);

    const std::pair<std::string_view, std::string_view> found[] = {
        {"SH510050.ETF", "SH510050.ETF"},
        {"sh510050.etf", "SH510050.ETF"},
        {"SZ159901.ETF", "sz159901.etf"},
    };
    for (const auto& [asked, spelt] : found)
        EXPECT_EQ(names.Find(asked), folder / spelt) << asked;
    // None of these is a plain entry name. The last leads back to the folder itself, so it must be
    // refused for its form, not for where it ends.
    for (const std::string_view refused : {"", "..", "a\\b", "../basedata"})
        EXPECT_FALSE(names.Find(refused)) << refused;
    EXPECT_EQ(names.Reads(), 1);
}

TEST_F(FolderNamesTest, WhatIsWrittenThereIsFound)
{
    LeftEarlier();
    FolderNames names(folder);
    EXPECT_FALSE(names.Find("SH510300.ETF"));
    EXPECT_EQ(names.PathOf("SH510300.ETF"), folder / "SH510300.ETF") << "where it is to be written";

    // By the writer's word, before the file is there.
    names.Added("SH510300.ETF");
    EXPECT_EQ(names.Find("sh510300.etf"), folder / "SH510300.ETF");

    // By another writer, whose new entry moved the folder's time.
    LeftEarlier();
    EXPECT_FALSE(names.Find("SZ159901.ETF"));
    // Counted after the miss, so that the one further read expected below can come only from the
    // write.
    const int reads = names.Reads();
    Write("SZ159901.ETF");
    EXPECT_EQ(names.Find("SZ159901.ETF"), folder / "SZ159901.ETF");
    EXPECT_EQ(names.Reads(), reads + 1);
    EXPECT_EQ(names.PathOf("sz159901.etf"), folder / "SZ159901.ETF") << "in the spelling that is there";
}

TEST_F(FolderNamesTest, AFolderThatIsNotThereYetHoldsNothingUntilItIs)
{
    const Path later = DataPath("later");
    // Made before its folder exists; the miss that follows must not be kept once the write below
    // has made the folder.
    FolderNames names(later);
    EXPECT_FALSE(names.Find("SH510050.ETF"));
    ASSERT_TRUE(ReplaceFile(later / "SH510050.ETF", Bytes(4, 'x')));
    EXPECT_EQ(names.Find("SH510050.ETF"), later / "SH510050.ETF");
}

TEST_F(FolderNamesTest, AnEntryThatLeadsOutOfTheFolderIsNotFound)
{
    // The link's target exists, so the entry is refused for leading outside and not for being
    // broken.
    std::filesystem::create_symlink(DataRoot().parent_path(), folder / "out.ETF");
    Write("SH510050.ETF");
    FolderNames names(folder);
    EXPECT_FALSE(names.Find("out.ETF"));
    EXPECT_TRUE(names.Find("SH510050.ETF"));
}

}  // namespace
}  // namespace tt
