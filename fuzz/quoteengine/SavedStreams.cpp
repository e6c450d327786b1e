// One security's stream from a saved day, as a start takes it in: its frames are checked while the day is read and its
// records decoded after the first screen, or at once when the security is asked for first. The check and the decoding
// must agree, the two ways of decoding must give the same stream, and a reader that resumes part-way must find what
// one from the start finds. The first two bytes of an input are how many records the save says came from the server.
#include "platform/quoteengine/market/SavedStreams.h"
#include "driver/Fuzz.h"

#include <cstdlib>

namespace tt::fuzz {
namespace {

using engine::DayStream;
using engine::SavedStreams;
using engine::StoredStreams;
using engine::StreamCursor;
using engine::StreamHead;

void Expect(bool holds)
{
    if (!holds)
        std::abort();
}

Bytes SeedOf(const DayStream& stream, std::uint16_t confirmed)
{
    Bytes seed{static_cast<std::uint8_t>(confirmed), static_cast<std::uint8_t>(confirmed >> 8)};
    const ByteView content = stream.Content();
    seed.insert(seed.end(), content.begin(), content.end());
    return seed;
}

/// The streams, each as its records one after another from the start.
std::vector<StreamCursor> Walk(ByteView stream)
{
    std::vector<StreamCursor> walk;
    for (StreamCursor cursor; cursor.Next(stream);)
        walk.push_back(cursor);
    return walk;
}

/// The stream as a security is given it: decoded at once, or by the worker once the rest of the day has been read.
struct Given {
    bool checked = false;
    bool damaged = false;
    DayStream stream;
};

Given TakeIn(const std::shared_ptr<const engine::FileBytes>& day, const engine::StoredStream& stored, bool atOnce)
{
    engine::StandbyThreads threads;
    SavedStreams saved(day, DataRoot() / "today.dyn", 1, threads);
    StoredStreams streams{};
    streams[0] = stored;
    saved.Hand(streams);
    Given given{.checked = saved.Checked()};
    if (!given.checked)
        return given;
    engine::SecurityStreams security;
    if (atOnce) {
        saved.Decode();
        Expect(saved.Give(0, security));
    }
    saved.Decoded();
    Expect(saved.Give(0, security) != atOnce);
    given.damaged = saved.Damaged();
    given.stream = std::move(security[0]);
    return given;
}

/// Resuming at any record finds the cursor that the walk from the start reaches there.
void ExpectResumes(const DayStream& stream, const std::vector<StreamCursor>& walk)
{
    for (int records = 0; records <= stream.Count(); records += records < 4096 ? 1 : 97) {
        const StreamCursor resumed = stream.ResumeAt(records);
        Expect(resumed.mark.records <= records);
        if (resumed.mark.records > 0) {
            const StreamCursor& walked = walk[resumed.mark.records - 1];
            Expect(resumed.mark == walked.mark && resumed.row == walked.row);
        }
        if (records > 0) {
            const std::int64_t through = stream.BytesThrough(records);
            Expect(through >= walk[records - 1].mark.bytes && through <= std::ssize(stream.Content()));
        }
    }
}

}  // namespace

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    // Ticks enough for resume points and to lie in the page file, confirmed in part.
    DayStream ticks;
    for (int i = 0; i < 2500; ++i)
        ticks.Append(StreamHead{},
                     VQTickData_Packet{.timeWord = 34200u + i, .price = 100000 + i % 7, .volume = i * 100.0});
    seeds.push_back(SeedOf(ticks, 2000));
    // A short stream of each other kind, and the queues of both framings.
    const StreamHead heads[] = {{.kind = StreamKind::Minutes},
                                {.kind = StreamKind::Matches},
                                {.kind = StreamKind::Steps},
                                {.kind = StreamKind::Queues},
                                {.kind = StreamKind::Queues, .queuePerLevel = 1},
                                {.kind = StreamKind::Orders}};
    for (const StreamHead& head : heads) {
        DayStream stream;
        for (std::int64_t i = 0; i < 40; ++i)
            stream.AppendRow(head, std::array<std::int64_t, 4>{34200 + i, 100000 - i, 100 * i, i % 3});
        seeds.push_back(SeedOf(stream, 30));
    }
    return seeds;
}

void Run(ByteView input)
{
    if (input.size() < 2)
        return;
    const engine::StoredStream stored{input.subspan(2), input[0] | input[1] << 8};
    const bool framed = engine::IsFramedWhole(stored.bytes);
    DayStream alone;
    const bool decoded = alone.Load(stored);
    // Records that decode whole lie in whole frames.
    Expect(framed || !decoded);

    // Through a file, as the day lies on disk.
    const Path day = DataRoot() / "today.dyn";
    Expect(static_cast<bool>(ReplaceFile(day, stored.bytes, Durability::Unsynced)));
    const auto file = engine::FileBytes::Read(day);
    Expect(file && *file);
    const engine::StoredStream lent{(*file)->View(), stored.confirmed};
    for (const bool atOnce : {true, false}) {
        const Given given = TakeIn(*file, lent, atOnce);
        Expect(given.checked == framed && given.damaged == (framed && !decoded));
        if (given.checked && !given.damaged)
            Expect(std::ranges::equal(given.stream.Content(), stored.bytes) &&
                   given.stream.Counters().held == alone.Counters().held &&
                   given.stream.Counters().confirmed == alone.Counters().confirmed);
    }
    if (!decoded)
        return;

    const std::vector<StreamCursor> walk = Walk(stored.bytes);
    Expect(std::ssize(walk) == alone.Count());
    ExpectResumes(alone, walk);
    // A record appended to a stream that borrows the day's bytes leaves them as they lie.
    if (stored.bytes.empty())
        return;
    DayStream borrowing;
    Expect(borrowing.Load(lent, *file));
    const engine::Row last = borrowing.LastRow();
    borrowing.AppendRow({}, last);
    Expect(std::ranges::equal((*file)->View(), stored.bytes));
    Expect(std::ranges::equal(borrowing.Content().first(stored.bytes.size()), stored.bytes));
}

}  // namespace tt::fuzz
