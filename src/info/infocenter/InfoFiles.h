#pragma once

// The information files that the module reads: title files (".hti", ".hlk"), news indexes (".hni") and menu files.
// Plain functions; what they return belongs to the caller.

#include "base/Bytes.h"
#include "base/Paths.h"
#include "info/infocenter/api/InfoRecords.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace tt::info {

/// A list never holds more than the newest records of one index file.
inline constexpr std::size_t kMostIndexItems = 1024;

/// Which records a reader keeps: with `days` below 0 all, with 0 those of `date` and later, else those of the date
/// `days` calendar days before `date` and later.
struct DateFilter {
    int date = 0;
    int days = -1;

    bool Keeps(int recordDate) const;
};

enum class TimeOrder { AsStored, Ascending, Descending };

/// The date `days` calendar days before `date`; a count below 1 keeps the date.
int SubtractDays(int date, int days);

/// Sorts by (date, time).
void SortInfoItemsByTime(std::vector<InfoItem>& items, bool ascending);

/// The items of a title file: at most the newest `kMostIndexItems`, their file names completed with the directory
/// of `storedPath` (the path as the server names it) when no directory entry names their folder. None when the head
/// is not a title file's or has no directory entry.
std::vector<InfoItem> LoadInfoItems(const Path& file, std::string_view storedPath, DateFilter filter = {},
                                    TimeOrder order = TimeOrder::AsStored);

/// The layout of an index file, by the kind character of its source: 'H' and 'N' title files, '1' files of 102-byte
/// records whose texts lie in the sibling ".DMO" file, any other files of 256-byte records.
std::vector<InfoItem> LoadInfoItems(char kind, const Path& file, std::string_view storedPath, DateFilter filter = {},
                                    TimeOrder order = TimeOrder::AsStored);

/// The records of a news index as items, the newest (the last record) first; none when the head is foreign or its
/// count is not 1 to `most`.
std::vector<InfoItem> LoadNewsIndex(const Path& file, std::uint8_t kind, int most = 3000);

/// "..\news\lastnews.hti" and its folder, "..\news\": the part of a stored path up to its last '\' or ':'.
std::string_view DirOfPath(std::string_view path);

/// The lines of a text that end in CR LF; a last line without one is not counted.
std::vector<std::string_view> TextLines(std::string_view text);
/// Word `index` of a line: words are separated by blanks and control bytes, and with `commaSeparates` by commas.
/// With `restOfLine` the word and all that follows it.
std::string_view GetWord(std::string_view line, int index, bool restOfLine = false, bool commaSeparates = false);

/// Where an information file named by the server or by an index lies here, with its folders created. Nothing for a
/// path that is not an information file, or that would leave the data root.
std::optional<Path> ResolveNewsPath(std::string_view path);

/// A refresh's deletion of local copies, made by a window's read behind it before it reads.
class CopyRemoval {
public:
    explicit CopyRemoval(std::vector<std::string> filePaths) : m_filePaths(std::move(filePaths)) {}
    /// Deletes the copies of the stored paths, unless a read has already; any thread may call it.
    void Make();
    bool Made() const { return m_made; }

private:
    std::vector<std::string> m_filePaths;
    std::atomic<bool> m_made = false;
};

/// A window's last refresh, whose deletion its reads carry until one has made it: a read asked for before the
/// refresh's read began takes its place, and may be of another item or security; whichever read that is, the copies
/// deleted are the refreshed ones'.
class CarriedRemoval {
public:
    /// A refresh of these stored paths, in place of one that no read has made yet.
    void Ask(std::vector<std::string> filePaths) { m_asked = std::make_shared<CopyRemoval>(std::move(filePaths)); }
    /// What a read asked for now carries: the last refresh's deletion while no read has made it, else nothing.
    std::shared_ptr<CopyRemoval> Carried();

private:
    std::shared_ptr<CopyRemoval> m_asked;
};

/// Where a file that the server names ("..\vqconfig\VQIELink.Set") lies here; nothing for a path that leaves the
/// data root.
std::optional<Path> LocalFile(std::string_view serverPath);

/// The file of the installation's information sources.
inline constexpr std::string_view kInfoSourceFile = "..\\vqconfig\\HInfoCenter.Krv";
/// The most sources that are used.
inline constexpr std::size_t kMostInfoSources = 9;

/// The sources in the bytes of their file (a save-data file, its block 1); none when the file is damaged or names
/// more than `kMostInfoSources`.
std::vector<InfoSourceRecord> ParseInfoSources(ByteView image);

/// Which of a source's two files.
enum class SourceFile { A, B };
/// The stored path of a source's file in a market: for a security, the one in the source's folder named by its code;
/// otherwise the market-level file. Empty when the source names none there.
std::string SourceFilePath(const InfoSourceRecord& source, int marketIndex, SourceFile which, bool perSecurity,
                           std::string_view code);

/// The text of a file that the server names, when it is here and not empty.
std::optional<std::string> ReadServerFile(std::string_view serverPath);

/// Tagged texts: items "tag:value" separated by "|", such as the codes of a diary entry with their titles. The value
/// of the first item with the tag, trimmed; nothing when the text (of at least five characters) lacks the tag. A tag
/// without ":" gives an empty value.
std::optional<std::string> GetTaggedValue(std::string_view text, std::string_view tag);
/// Removes the item with the tag and its "|"; false when there is none.
bool RemoveTaggedValue(std::string& text, std::string_view tag);

/// Reads the text that an item names, from a real path; empty when it is not there, and cut where the part of the
/// file that has arrived ends.
std::string ReadItemText(const Path& file, const InfoItem& item);

}  // namespace tt::info
