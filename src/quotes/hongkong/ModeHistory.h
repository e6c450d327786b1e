#pragma once

#include <array>
#include <optional>

namespace tt::quotes::hongkong {

/// The display modes that the frame showed, for its back and forward buttons. Positions run from 1 to `kCapacity`;
/// the first entry is the single-security page. After the last step back the position rests below 1, so that a step
/// forward shows the entry after the one that was left.
class ModeHistory {
public:
    static constexpr int kCapacity = 32;

    explicit ModeHistory(int firstMode);

    /// A mode was switched to: it becomes the entry after the current one, unless the current entry is that mode.
    /// A full history drops its oldest entry.
    void Record(int mode);
    /// The mode to show for a step back, or nothing when there is no step to take.
    std::optional<int> Back();
    /// The mode to show for a step forward, or nothing.
    std::optional<int> Forward();

    int Position() const { return m_position; }
    int Entry(int position) const { return m_entries.at(position); }
    /// The first entry, which the frame saves.
    int& First() { return m_entries[1]; }

private:
    std::array<int, kCapacity + 1> m_entries{};  ///< from 1
    int m_first;
    int m_position = 1;
    int m_highest = 1;
    bool m_back = false;  ///< the last step was a step back
};

}  // namespace tt::quotes::hongkong
