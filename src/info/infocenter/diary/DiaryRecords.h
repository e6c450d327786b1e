#pragma once

// The stock diary's records. A diary entry is one ".hlg" document holding a `DiaryRecord`; the index file
// "KrvLogIdx.riz" beside the documents holds every entry's header, so that lists, the tree and the chart marks work
// without opening each document. Both are save-data files: the item ids and their order are fixed by the files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt {
class SaveItems;
}

namespace tt::info {

/// Where an entry is marked, by bit.
enum DiaryChartLinks : std::int32_t { kDiaryOnKLine = 1, kDiaryOnIntraday = 2, kDiaryOnBoth = 3 };

/// The time a record read from a file starts with, as the diary has always written it.
inline constexpr std::int32_t kDefaultDiaryTime = 153000;
/// `FileNumber` of an entry that was never saved.
inline constexpr std::int32_t kNeverSaved = -1;

/// The header of an entry: everything but its text.
struct DiaryHeader {
    std::int32_t date = 0;  ///< yyyymmdd
    std::int32_t fileNumber = kNeverSaved;
    std::int32_t contentLength = 0;
    std::string relatedSecurities;  ///< "SH600000name:sub-title|..."
    std::string title;
    std::string category;
    std::int32_t chartLinks = kDiaryOnBoth;
    std::int32_t time = 0;  ///< hhmmss
    std::string fileName;   ///< without folder and extension
    std::string authorId;   ///< the end of the user's folder at the first save
};

/// Whether an entry's text is a page, as the editor writes them; older entries hold plain texts.
bool IsDiaryPage(std::string_view content);

/// The content of one diary document.
struct DiaryRecord {
    std::string content;  ///< rich text from the editor
    DiaryHeader header;
};

/// One entry of the index.
using DiaryIndexRecord = DiaryHeader;

/// The document's items 1 to 11.
void DescribeDiary(SaveItems& items, DiaryRecord& record);
/// The older ".Log" files' items 1 to 9: no `FileName`, no `AuthorId`, and `ChartLinks` not taken.
void DescribeOldDiary(SaveItems& items, DiaryRecord& record);
/// The index's items 1 to 10.
void DescribeDiaryIndex(SaveItems& items, DiaryIndexRecord& record);

/// A record as the framework allocates it while reading: no text, never saved, marked on both charts, at 15:30.
DiaryRecord NewReadDiary();

/// One related security of an entry: "SZ000001平安银行:sub-title".
struct RelatedSecurity {
    std::string market;  ///< upper case, "SH", "SZ", "HK" ...
    std::string code;    ///< upper case, at most 6 characters
    std::string name;
    std::string subTitle;  ///< the text after the first ':'; empty when there is none
};

/// The related securities of a text, in order. An entry of two characters or fewer names none.
std::vector<RelatedSecurity> ParseRelatedSecurities(std::string_view text);
/// The text of a list: each entry "<market><code><name>[:<sub-title>]|".
std::string FormatRelatedSecurities(const std::vector<RelatedSecurity>& securities);

}  // namespace tt::info
