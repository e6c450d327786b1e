#pragma once

// The history and cross-section tables that the user adds: their columns, kept in the user's document, and the
// dialog that chooses them.

#include "base/FixedText.h"
#include "info/companyprofile/Sections.h"
#include "info/infocenter/api/InfoRecords.h"

#include <array>
#include <vector>

namespace tt {
class CWnd;
}

namespace tt::profile {

#pragma pack(push, 1)
/// A table of the user's, as the user's document keeps it.
struct StoredTable {
    static constexpr std::size_t kMostColumns = 32;
    std::int32_t id = 0;  ///< 509-599 a history table, 610-699 a cross-section table
    std::int32_t lockedColumns = 0;
    FixedText<40> name;
    std::int32_t columnCount = 0;
    std::array<std::int32_t, kMostColumns> items{};
};
#pragma pack(pop)
static_assert(sizeof(StoredTable) == 180);

inline constexpr std::size_t kMostUserTables = 300;
inline constexpr int kMostLockedColumns = 5;
/// The server's information categories, below the data root.
inline constexpr std::string_view kInfoClassFile = "basedata\\info\\InfoDef.rep";

/// The tables as they may be used, whatever the document held: at most 300, counts within their arrays, ids in the
/// ranges of the user's tables and each once.
std::vector<StoredTable> Sanitized(std::vector<StoredTable> tables);
/// The first id of the kind's range that neither a built-in section nor a table has; 0 when all are taken.
int FirstFreeId(const std::vector<StoredTable>& tables, bool history);
/// Whether a section number belongs to the user's tables.
bool IsUserTable(int number);
/// The built-in sections and the user's tables in tree order; the server's information categories in use, when it
/// defines any, take the place of the built-in announcement items, each at 201 plus its place.
std::vector<Section> WithUserTables(const std::vector<StoredTable>& tables,
                                    const std::vector<info::InfoDefRecord>& infoClasses = {});

/// Lets the user name a table and choose its columns; false when cancelled.
bool EditTableDialog(CWnd* owner, StoredTable& table, bool history, std::string_view caption);

}  // namespace tt::profile
