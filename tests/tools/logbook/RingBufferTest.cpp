#include "tools/logbook/RingBuffer.h"

#include <gmock/gmock.h>

#include <deque>

namespace tt::logbook {
namespace {

/// What the buffer must hold: the newest rows, at most its capacity of them.
struct Model {
    std::size_t capacity;
    std::deque<int> rows;

    void Push(int row)
    {
        rows.push_back(row);
        if (rows.size() > capacity)
            rows.pop_front();
    }
    void Pop(std::size_t count) { rows.erase(rows.begin(), rows.begin() + std::min(count, rows.size())); }
};

std::vector<int> Rows(const RingBuffer<int>& buffer)
{
    std::vector<int> rows;
    buffer.AppendTo(rows);
    return rows;
}

TEST(RingBuffer, KeepsTheNewestRowsInOrderWhileItGrowsAndOnceItIsFull)
{
    // Each step: rows pushed, then rows taken from the front (a count past the size takes all), or a clear.
    struct Step {
        int pushed;
        std::size_t popped;
        bool cleared = false;
    };
    constexpr Step kSteps[] = {{0, 1}, {2, 0}, {1, 2}, {3, 1}, {0, 5}, {4, 0},       {0, 0, true}, {2, 1},
                               {6, 0}, {1, 3}, {9, 0}, {0, 4}, {3, 0}, {0, 0, true}, {7, 2},       {12, 0}};
    for (const std::size_t capacity : {1u, 3u, 5u, 50u}) {
        RingBuffer<int> buffer(capacity);
        Model model{capacity, {}};
        int next = 0;
        for (const Step& step : kSteps) {
            for (int n = 0; n < step.pushed; ++n, ++next) {
                buffer.push_back(next);
                model.Push(next);
            }
            buffer.pop_front(step.popped);
            model.Pop(step.popped);
            if (step.cleared) {
                buffer.clear();
                model.rows.clear();
            }
            ASSERT_EQ(Rows(buffer), std::vector(model.rows.begin(), model.rows.end())) << "capacity " << capacity;
            ASSERT_EQ(buffer.size(), model.rows.size());
            ASSERT_EQ(buffer.capacity(), capacity);
        }
    }
}

}  // namespace
}  // namespace tt::logbook
