#pragma once

// Records from the clipboard: the dialog that recognises securities in a text, edits a list of related securities
// with their sub-titles, or turns text lines into fixed-layout records described by a format such as
// "代码:c6|数量:n|价格:d2". The basket store and the information module open it for their command 9.

#include "base/FixedText.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Security.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tt::cliprecords {

/// What the dialog does, by the caller's mode number. Any other number converts like `Convert`.
namespace ClipMode {
inline constexpr int Convert = 0;     ///< clipboard lines into records of the format
inline constexpr int Securities = 1;  ///< the securities that the clipboard text names
inline constexpr int GivenText = 99;  ///< the caller's text into records of the format
inline constexpr int Related = 100;   ///< related securities with sub-titles
}  // namespace ClipMode

/// The chart links of the related securities.
namespace RelatedLink {
inline constexpr int KLine = 1;     ///< "Ｋ线图"
inline constexpr int Intraday = 2;  ///< "走势图"
}  // namespace RelatedLink

#pragma pack(push, 1)
/// One related security, as the related-securities mode hands back its rows.
struct RelatedRow {
    FixedText<4> market;
    FixedText<20> code;
    FixedText<16> name;  ///< the security's name; for a row added by hand, the label that the code box gave
    FixedText<256> subTitle;
};
#pragma pack(pop)
static_assert(sizeof(RelatedRow) == 296 && offsetof(RelatedRow, name) == 24 && offsetof(RelatedRow, subTitle) == 40);

/// What the caller asks.
struct ClipRequest {
    int mode = ClipMode::Convert;
    std::string caption;  ///< empty: the mode's own
    /// The record format in the converting modes; in `Securities` the caption when `caption` is empty.
    std::string format;
    std::string givenText;  ///< `GivenText`: the text to convert
    /// The column heads of the caller's own copies to the clipboard, each with the title of the format's field that
    /// its column holds (empty: none). A text that starts with a line of such heads, or of the format's titles, is
    /// read in the order of its heads, without that line.
    std::vector<std::pair<std::string, std::string>> copyHeads;
    int languageGroup = 0;  ///< the caller's language texts, through which the dialogs show theirs; 0: as written

    // `Related` only.
    std::string relatedText;       ///< items "SH600000name:sub-title|"
    std::int32_t fileNumber = -1;  ///< of the diary entry; negative when it was never saved: every row is ticked
    std::string chosenText;        ///< a saved entry ticks the rows whose market and code occur here
    int linkFlags = 0;             ///< `RelatedLink` bits
};

/// What the dialog hands back on "确定".
struct ClipResult {
    /// The kept records: a security record (`VQStockCode_Packet`) in `Securities`, a `RelatedRow` in `Related`
    /// (all of them, ticked or not), else a record of the format. `count` records of `rowSize` bytes each, and
    /// one more of zeros after them.
    std::vector<std::uint8_t> rows;
    int rowSize = 0;
    int count = 0;
    std::string relatedText;  ///< `Related`: the ticked rows, each "%s%s%s:%s|" of market, code, name, sub-title
    int linkFlags = 0;        ///< `Related`: the `RelatedLink` bits chosen

    /// The records as `Row`, which must be the mode's record (a format's record is only bytes).
    template <class Row>
    std::vector<Row> RowsAs() const
    {
        std::vector<Row> typed(sizeof(Row) == static_cast<std::size_t>(rowSize) ? count : 0);
        if (!typed.empty())
            std::memcpy(static_cast<void*>(typed.data()), rows.data(), typed.size() * sizeof(Row));
        return typed;
    }
};

/// Runs the dialog modally over `owner`; nothing on "取消".
TT_API std::optional<ClipResult> RunClipRecordsDialog(const ClipRequest& request, CWnd* owner = nullptr);

}  // namespace tt::cliprecords
