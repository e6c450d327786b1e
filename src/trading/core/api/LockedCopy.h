#pragma once

// The getter of a record that a worker changes under a lock: the caller gets a copy, made while the lock is held, and
// reads it at leisure. Header only.

#include <mutex>
#include <vector>

namespace tt::trading {

/// A copy of `value`, made while `mutex` is held.
template <class Mutex, class T>
T CopyUnder(Mutex& mutex, const T& value)
{
    const std::scoped_lock lock(mutex);
    return value;
}

/// The `member` of each of `rows`, copied while `mutex` is held: the heads of the baskets, the rows of the legs.
template <class Mutex, class Row, class Member>
std::vector<Member> MembersUnder(Mutex& mutex, const std::vector<Row>& rows, Member Row::*member)
{
    const std::scoped_lock lock(mutex);
    std::vector<Member> members;
    members.reserve(rows.size());
    for (const Row& row : rows)
        members.push_back(row.*member);
    return members;
}

}  // namespace tt::trading
