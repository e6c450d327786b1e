#pragma once

// Journal entries from text on the clipboard, converted by the clipboard records dialog.

#include "info/portfolio/Book.h"

#include <span>

namespace tt::portfolio {

/// The record format that the dialog converts the lines into: one column per field of `ClipEntryRow`.
std::string ClipEntryFormat();
/// The journal's column heads, as its copy to the clipboard writes them, each with the field of the format that its
/// column holds (empty: none), so that a copy of the journal imports as it went.
std::vector<std::pair<std::string, std::string>> JournalCopyHeads();

#pragma pack(push, 1)
/// One converted line.
struct ClipEntryRow {
    std::int32_t date = 0;
    FixedText<8> subject;
    double amount = 0;
    FixedText<8> code;
    FixedText<12> name;
    std::int32_t quantity = 0;
    double price = 0;
    FixedText<12> holderCode;
    FixedText<28> remark;
    double stampTax = 0, commission = 0, transferFee = 0, otherFee = 0;
};
#pragma pack(pop)
static_assert(sizeof(ClipEntryRow) == 124 && offsetof(ClipEntryRow, price) == 44 &&
              offsetof(ClipEntryRow, stampTax) == 92);

struct ClipImportResult {
    std::size_t added = 0;
    std::size_t unknownSubjects = 0;  ///< rows whose subject is none of the book's, left out
    bool full = false;                ///< the journal reached its limit
};

/// Adds the rows to the account's journal as entries whose fees are amounts; the journal stays sorted.
ClipImportResult ImportClipRows(BookData& book, int accountId, std::span<const ClipEntryRow> rows);

}  // namespace tt::portfolio
