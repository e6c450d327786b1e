#include "quotes/hub/feed/client/TitleFile.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <future>

namespace tt::quotes {
namespace {

constexpr std::uint32_t kRecordSize = 64;

/// Headlines of one kind, one record each, with stamps from `first` on.
struct Headlines {
    Bytes records;
    feed::TitleAnswer answer;

    Headlines(int first, int count)
    {
        for (int id = first; id < first + count; ++id) {
            Bytes record(kRecordSize);
            const feed::TitleStamp stamp{20261231, 93000, id};
            std::memcpy(record.data(), &stamp, sizeof stamp);
            records.insert(records.end(), record.begin(), record.end());
        }
        answer = {.recordSize = kRecordSize, .kinds = {{7, "要闻"}}, .records = records};
    }
};

TEST(TitleFile, AMergeReturnsWhileTheDiskIsBusyAndTheNextReadsWhatWaits)
{
    const Path file = DataRoot() / "busy-news" / "lastnews.hti";
    // The program's writer is kept busy by a write that cannot land, until it is let go.
    const Path blocker = DataRoot() / "news-blocker";
    ASSERT_TRUE(ReplaceFile(blocker, {}));
    std::promise<void> letGo;
    WriteBehind::Shared().Write(blocker / "held", {}, Durability::Synced,
                                [held = letGo.get_future().share()](const Failure&) { held.wait(); });

    MergeTitles(file, Headlines(1, 3).answer);
    EXPECT_FALSE(std::filesystem::exists(file)) << "the merge waited for the disk";
    // The next answer repeats one record and adds two, merged onto what waits.
    MergeTitles(file, Headlines(3, 3).answer);
    const feed::TitleRequest waiting = MakeTitleRequest(file, "..\\news\\lastnews.hti");
    EXPECT_EQ(waiting.newest.id, 5);
    EXPECT_EQ(waiting.heldKinds, std::vector<std::uint32_t>{7});

    letGo.set_value();
    WriteBehind::Shared().WaitFor(file);
    const auto written = ReadFile(file);
    ASSERT_TRUE(written);
    EXPECT_EQ(MakeTitleRequest(file, "..\\news\\lastnews.hti").newest.id, 5);
    EXPECT_GE(written->size(), 5 * kRecordSize);
}

}  // namespace
}  // namespace tt::quotes
