#pragma once

// A writer killed at random moments while it saves, over and over: what the loader reads afterwards must be one whole
// version that was saved, and the clean-up at start must leave nothing written aside.

#include "base/Paths.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <span>

namespace tt::test {

/// How one module saves and reads back its records. Versions count from 1; each differs from the one before.
struct SavedVersions {
    /// Saves version `version` through the module's own save function. Runs in the killed child, one version after
    /// another from the last one that was saved.
    std::function<void(int version)> save;
    /// Reads the records back through the module's own loader, in a fresh state: the version that they are exactly,
    /// or nothing when they are no whole version.
    std::function<std::optional<int>()> readBack;
    /// Whether a save starts a thread, such as the module's worker, or takes a lock that the test program's own
    /// threads take too. A fork copies only the thread that forks: a lock that another thread held at that moment stays
    /// held in the child for good, and the thread checker keeps the ids of the parent's threads in the child, refusing
    /// a thread that the child starts and that gets one of those ids again ("dup thread with used id"). Each saving
    /// child of such a save is therefore the test program started anew, which runs the same test up to its kills, in
    /// the same data root, and then saves.
    bool startsThreads = false;
    /// How long the parent waits for the child's next word before it kills the child and fails the test, naming the
    /// step that hung: far beyond the start of a child and a save on a loaded machine (a tenth of a second at most in
    /// the kill tests, six at once), well within the test's time-out.
    std::chrono::milliseconds hungAfter = std::chrono::seconds(60);
    /// Whether some kill must come in the middle of a write. A save that spends most of its time waiting for a
    /// broker's answers is seldom killed as it writes; its test says itself what its kills must have cut short.
    bool cutsWrites = true;
    /// Whether the kills so far have cut short what the test's own read-back must see cut, when it names something:
    /// where the kills fall depends on the load of the machine, which can keep them away from it for a run of rounds.
    std::function<bool()> cutShort;
};

/// The folder of a kill test's own files, such as the paper broker's ledger and the store of the desk that sends to it:
/// the same in the test and in each saving child, and emptied by no fixture. A child that is the test program started
/// anew runs the test's fixture again, and a fixture empties its own folders as it starts.
Path KilledFolder();

/// Whether two lists of stored records hold the same bytes.
template <class Record>
bool SameRecords(std::span<const Record> read, std::span<const Record> saved)
{
    return read.size() == saved.size() && std::memcmp(read.data(), saved.data(), saved.size_bytes()) == 0;
}

/// Where the kills of `KillWhileSaving` fell.
struct Kills {
    /// Kills that fell in the middle of a write and left a file aside.
    int inWrites = 0;
    /// Kills that fell while a child that had saved before saved once more: one whose module was up, past the load of
    /// what the child before it left.
    int inLaterSaves = 0;
};

/// Saves version 1, then kills `rounds` children at random moments while they save: each within one of its first
/// saves, counted from the moment that the child begins it, so that a slow machine moves the kill no earlier. After
/// each kill the version read back must be the last one saved, and after the clean-up of the program's start nothing
/// may lie aside. While no kill of the rounds has cut a write short (when `cutsWrites`) or `cutShort` does not hold,
/// the rounds go on, up to four times as many. Reports through GoogleTest, also when a child ends by itself or no kill
/// cut a write short.
Kills KillWhileSaving(const SavedVersions& versions, int rounds);

}  // namespace tt::test
