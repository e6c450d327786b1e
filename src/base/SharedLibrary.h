#pragma once

#include "base/Paths.h"
#include "base/Result.h"

#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>

namespace tt {

/// An exported function of a library: its name, and the type it is called as.
template <class Signature>
struct LibraryEntry {
    const char* name;
};

/// A library loaded at run time.
class TT_API SharedLibrary {
public:
    /// Whether the library goes when the last copy of this goes, or stays until the program ends.
    enum class Life { UntilLastCopy, UntilExit };

    static Result<SharedLibrary> Load(const Path& file, Life life = Life::UntilLastCopy);

    /// The exported function of that name, or null.
    template <class Signature>
    Signature* Find(const char* name) const
    {
        return reinterpret_cast<Signature*>(Address(name));
    }
    template <class Signature>
    Signature* Find(LibraryEntry<Signature> entry) const
    {
        return Find<Signature>(entry.name);
    }

private:
    void* Address(const char* name) const;

    std::shared_ptr<void> m_handle;
};

/// Finds the entries of one library, and remembers whether any was missing.
class EntryFinder {
public:
    explicit EntryFinder(const SharedLibrary& library) : m_library(library) {}

    template <class Signature>
    Signature* operator()(LibraryEntry<Signature> entry)
    {
        Signature* found = m_library.Find(entry);
        m_whole = m_whole && found;
        return found;
    }
    bool Whole() const { return m_whole; }

private:
    const SharedLibrary& m_library;
    bool m_whole = true;
};

/// The library `fileName` of the program's folder, kept until the program ends; `what` names it in the failure, which
/// is also logged: "无法载入打印模块: …".
TT_API Result<SharedLibrary> LoadProgramLibrary(std::string_view fileName, std::string_view what);
/// The failure, logged, of a library that lacks an entry: "打印模块缺少入口".
TT_API Failure LibraryLacksEntries(std::string_view what);

/// Loads a library of the program's own folder that only some work needs, so that no start pays for it, and binds its
/// entries into the caller's record: `bind(find)` makes the record, finding each entry with `find(entry)`. The library
/// stays loaded until the program ends, since what it starts (plug-ins of its own, a connection to the desktop) may
/// outlive any call. Where it cannot be loaded or lacks an entry, the reason is logged and returned.
template <std::invocable<EntryFinder&> Bind>
Result<std::invoke_result_t<Bind, EntryFinder&>> LoadProgramLibrary(std::string_view fileName, std::string_view what,
                                                                    Bind bind)
{
    const auto library = LoadProgramLibrary(fileName, what);
    if (!library)
        return Failure{library.Reason()};
    EntryFinder find(*library);
    auto entries = bind(find);
    if (!find.Whole())
        return LibraryLacksEntries(what);
    return entries;
}

}  // namespace tt
