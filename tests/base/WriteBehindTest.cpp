#include "base/WriteBehind.h"
#include "base/Format.h"

#include <future>
#include <gmock/gmock.h>

namespace tt {
namespace {

Bytes Text(std::string_view text)
{
    const std::string copy(text);
    const ByteView bytes = BytesOfAll(copy);
    return Bytes(bytes.begin(), bytes.end());
}

/// Writes that fail, each telling its name when it does: a file cannot be made below a file.
class Failing {
public:
    Failing() { EXPECT_TRUE(ReplaceFile(DataPath("file"), Text("x"))); }

    void Write(WriteBehind& writer, std::string name)
    {
        writer.Write(DataPath("file\\" + name), Text(name), Durability::Synced, [this, name](const Failure& failure) {
            const std::scoped_lock lock(m_mutex);
            m_failed.push_back(name);
            m_reasons.push_back(failure.reason);
        });
    }

    /// Keeps the writer busy, failing, until `Release`.
    void Hold(WriteBehind& writer)
    {
        writer.Write(DataPath("file\\held"), Text("held"), Durability::Synced,
                     [opened = m_opened.get_future().share()](const Failure&) { opened.wait(); });
    }
    void Release() { m_opened.set_value(); }

    std::vector<std::string> Failed() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_failed;
    }
    std::vector<std::string> Reasons() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_reasons;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_failed;
    std::vector<std::string> m_reasons;
    std::promise<void> m_opened;
};

TEST(WriteBehind, WritesInTheOrderOfEachFilesNewestContent)
{
    WriteBehind writer;
    Failing failing;
    failing.Hold(writer);
    failing.Write(writer, "a");
    failing.Write(writer, "b");
    failing.Write(writer, "c");
    failing.Write(writer, "a");
    writer.Write(DataPath("kept.set"), Text("1"));
    writer.Write(DataPath("kept.set"), Text("2"));
    failing.Release();
    writer.Flush();

    // The first content of "a" was replaced before it was written, so it was never tried.
    EXPECT_THAT(failing.Failed(), testing::ElementsAre("b", "c", "a"));
    EXPECT_EQ(*ReadFile(DataPath("kept.set")), Text("2"));
}

TEST(WriteBehind, AFailureTellsWhyAndTheNextWriteGoesOn)
{
    WriteBehind writer;
    Failing failing;
    failing.Write(writer, "lost");
    writer.Write(DataPath("next.set"), Text("next"));
    writer.WaitFor(DataPath("next.set"));

    EXPECT_EQ(*ReadFile(DataPath("next.set")), Text("next"));
    ASSERT_THAT(failing.Failed(), testing::ElementsAre("lost"));
    EXPECT_THAT(failing.Reasons().front(), testing::HasSubstr("file"));
}

TEST(WriteBehind, WaitingForAFileWaitsForItsNewestContent)
{
    WriteBehind writer;
    Failing failing;
    failing.Hold(writer);
    writer.Write(DataPath("doc.syc"), Text("old"));
    writer.Write(DataPath("doc.syc"), Text("new"));
    auto waited = std::async(std::launch::async, [&] { writer.WaitFor(DataPath("doc.syc")); });
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // A file that nothing waits for does not hold anyone up.
    writer.WaitFor(DataPath("other.syc"));

    failing.Release();
    waited.get();
    EXPECT_EQ(*ReadFile(DataPath("doc.syc")), Text("new"));
}

TEST(WriteBehind, EverythingHandedOverIsWrittenBeforeTheWriterGoes)
{
    const Bytes content(200000, 'z');
    {
        WriteBehind writer;
        for (int n = 0; n < 40; ++n)
            writer.Write(DataPath(Format("end\\%d.set", n)), content);
    }
    for (int n = 0; n < 40; ++n) {
        const auto found = ReadFile(DataPath(Format("end\\%d.set", n)));
        ASSERT_TRUE(found) << n;
        EXPECT_EQ(*found, content) << n;
    }
    EXPECT_THAT(ListFiles(DataPath("end"), ".tmp"), testing::IsEmpty());
}

}  // namespace
}  // namespace tt
