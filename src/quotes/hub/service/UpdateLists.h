#pragma once

// The server's lists of the company text files that it has, by which stale local copies are found.

#include "base/FixedText.h"
#include "frameworkapi/quoteengine/BaseDataStore.h"
#include "frameworkapi/ui/Types.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace tt::quotes {

/// The libraries of company files.
namespace CompanyLibrary {
enum : int { Mainland, HongKong, Count };
}

/// One company's four files on the server.
struct UpdateListRow {
    FixedText<12> companyCode;
    std::array<CompanyFileInfo, 4> files{};
};

/// A company file whose local copy is missing or differs from the server's.
struct OutdatedCompanyFile {
    FixedText<16> companyCode;
};

/// The update lists of both libraries. Safe on any thread: a list is replaced whole.
class UpdateLists {
public:
    /// Whether a list may still be relied on.
    enum class State { Stale = -1, Unread = 0, Read = 2 };
    /// A list as it stood at one moment, sorted by company code.
    using Rows = std::shared_ptr<const std::vector<UpdateListRow>>;

    /// The stored path of a library's list, under which the server offers it too.
    static std::string FileName(int library);
    /// The name by which the feed is asked for a library's list: the server's path, after "HK:" for Hong Kong.
    static std::string RequestName(int library);

    /// Reads a library's list again; a missing file leaves it empty.
    void ReadHCUpdate(int library);
    /// Reads the list of library `code` / 1000000, then posts the rest of `code`, unless 0, to the window as a command.
    void ReadHCUpdateList(HWND window, int code);
    /// A library's rows; never null.
    Rows GetRows(int library) const;
    /// A library's state.
    State GetState(int library) const;
    /// The server may have newer lists: it has sent new code tables.
    void MarkStale();

    /// The companies whose file of that kind is to be fetched.
    std::vector<OutdatedCompanyFile> ListOutdatedCompanyFiles(int library, int kind) const;

private:
    mutable std::mutex m_mutex;
    std::array<Rows, CompanyLibrary::Count> m_rows;
    std::array<State, CompanyLibrary::Count> m_states{};
};

}  // namespace tt::quotes
