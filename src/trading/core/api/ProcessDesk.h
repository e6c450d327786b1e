#pragma once

// How every desk makes its live services: from the process's one set of its managers.

namespace tt::trading {

/// The process's one set of a desk's managers. `Managers` holds them as members in the order of their making, each
/// made from those before it, and hands them out as the desk's `DeskServices`. They are made at the first call, from
/// any thread, and let go as the process ends, in the reverse order of their making. Only the desk's plug-in and view
/// files call it; its windows and tests take the services instead.
///
/// The set is a function-local static of the one source file that writes `TT_PROCESS_DESK(Managers)`. The template
/// has no body here on purpose: each shared library hides its symbols and binds its calls inside itself, so a body in
/// this header would give every library that called it a static of its own, a second set of managers with accounts
/// and positions of their own, and no error. Without one, a call from any library but the one that defines the set is
/// an undefined symbol, and the link refuses it.
template <class Managers>
Managers& ProcessDesk();

}  // namespace tt::trading

/// Defines the process's one set of `Managers` (named in full): written once, outside any namespace, in the desk's
/// plug-in file, before its first call.
#define TT_PROCESS_DESK(Managers)                                                                                      \
    template <>                                                                                                        \
    Managers& tt::trading::ProcessDesk<Managers>()                                                                     \
    {                                                                                                                  \
        static Managers managers;                                                                                      \
        return managers;                                                                                               \
    }
