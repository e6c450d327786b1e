#pragma once

// Order-group codes: every batch that a plug-in sends carries its prefix and a four-digit code in each order, so that
// the broker's answers lead back to the batch. The counters go on from run to run, one file per prefix.

#include "base/Export.h"
#include "base/Paths.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tt::trading {

/// The counters of one prefix, in "OrderGroupMgr\<prefix>\OrderGroupSet.ini" of the document folder.
class TT_API OrderGroupCounter {
public:
    /// Reads the counters; a missing file or key reads as 0. Counters that have run out start again.
    explicit OrderGroupCounter(std::string prefix);
    /// The same with a file of the caller's, for tests.
    OrderGroupCounter(std::string prefix, Path file);
    /// Waits until the last codes are written: whoever closes or removes the counter's folder then finds them there.
    ~OrderGroupCounter();
    OrderGroupCounter(const OrderGroupCounter&) = delete;
    OrderGroupCounter& operator=(const OrderGroupCounter&) = delete;

    /// The next four-digit code; the counters go to the program's writer at once (see `WriteBehind`), so that the
    /// caller never waits for the disk.
    std::string NextCode();
    /// The next four-character code over digits and capital letters, for the sendings within one batch (a batch's
    /// code and this one make the 11-character number of one wave). Saved like the digit code.
    std::string NextLetterCode();
    /// The prefix and the next code that `taken` does not refuse. The counters wrap around after 9999 and a load
    /// may reset them, so a code can come round again: it is skipped while a batch of that number exists.
    std::string NextGroup(const std::function<bool(std::string_view group)>& taken);
    /// Takes the digit code on past `code`, unless it is past it already: a counter whose file was lost or damaged
    /// starts again from 0, and would give a batch number again that went out today.
    void TakeUpPast(int code);
    /// The same for the batches of this prefix among `groups`, the order groups of the accounts' orders of the day:
    /// the prefix, four digits and whatever a desk adds after them.
    void TakeUpPast(std::span<const std::string> groups);

    const std::string& Prefix() const { return m_prefix; }

private:
    void Load();
    void Save() const;
    std::string Next(std::array<int, 4>& counters, std::string_view table);

    std::string m_prefix;
    Path m_file;
    std::array<int, 4> m_letters = {};  ///< rightmost first
    std::array<int, 4> m_digits = {};   ///< rightmost first
    int m_step = 1;                     ///< shared by both kinds; grows each time four counters run out; not stored
};

}  // namespace tt::trading
