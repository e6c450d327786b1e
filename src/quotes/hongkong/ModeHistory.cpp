/*
 * Keeps the visited modes in one array with a cursor. Record writes after the cursor and moves
 * onto the new entry; Back leaves the cursor one below the entry it returned, and m_back lets
 * Forward and the next Back allow for that.
 */
#include "quotes/hongkong/ModeHistory.h"

#include <algorithm>

namespace tt::quotes::hongkong {

ModeHistory::ModeHistory(int firstMode) : m_first(firstMode)
{
    m_entries[1] = firstMode;
}

void ModeHistory::Record(int mode)
{
    m_back = false;
    if (m_position > 0 && m_entries[m_position] == mode)
        return;
    m_position = std::max(m_position, 0);
    if (m_position >= kCapacity) {
        std::shift_left(m_entries.begin() + 1, m_entries.end(), 1);
        m_entries[kCapacity] = mode;
        return;
    }
    m_entries[++m_position] = mode;
    m_highest = std::max(m_highest, m_position);
}

std::optional<int> ModeHistory::Back()
{
    if (m_position <= 0)
        return std::nullopt;
    // Only the first step back skips the entry being shown: with A, B, C and position 3, Back
    // returns B and leaves 1, then returns A and leaves 0.
    if (!std::exchange(m_back, true))
        --m_position;
    m_position = std::min(m_position, kCapacity);
    if (m_position <= 0) {
        m_position = -1;
        return m_first;
    }
    return m_entries[m_position--];
}

std::optional<int> ModeHistory::Forward()
{
    if (m_position >= kCapacity || m_position >= m_highest)
        return std::nullopt;
    // After a step back the position rests one before the entry that was shown.
    const int from = std::max(m_position, 0) + (m_back ? 1 : 0);
    if (from >= m_highest)
        return std::nullopt;
    m_back = false;
    m_position = from + 1;
    return m_entries[m_position];
}

}  // namespace tt::quotes::hongkong
