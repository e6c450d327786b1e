#pragma once

// How every desk makes its live services: from the process's one set of its managers.

namespace tt::trading {

/// The process's one set of a desk's managers. `Managers` holds them as members in the order of their making, each
/// made from those before it, and hands them out as the desk's `DeskServices`. They are made at the first call, from
/// any thread, and let go as the process ends, in the reverse order of their making. Only the desk's plug-in and view
/// files call it; its windows and tests take the services instead.
template <class Managers>
Managers& ProcessDesk()
{
    static Managers managers;
    return managers;
}

}  // namespace tt::trading
