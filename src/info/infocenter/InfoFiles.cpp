/*
 * Reads binary title, index and news files into lists of InfoItem, and turns the paths that a
 * server or an index names into local ones. A reader checks the head, limits the record count to
 * what the bytes hold, drops records outside the date filter and completes file names with the
 * folder of the stored path. ReadItemText later fetches the text that such an item points to, from
 * a path resolved by its caller. The rest handles source settings, tagged texts and the deletion
 * of local copies, where one atomic flag is shared between threads.
 */
#include "info/infocenter/InfoFiles.h"

#include "base/Calendar.h"
#include "base/Files.h"
#include "base/Format.h"
#include "common/SaveDataFile.h"
#include "quotes/feedwire/api/NewsIndexFile.h"
#include "quotes/feedwire/api/TitleFile.h"

#include <algorithm>

namespace tt::info {

using feed::TitleDirEntry, feed::TitleFileHead, feed::TitleRecord;

namespace {

// A title file whose head claims more records than this is refused as a whole, not shortened.
constexpr std::size_t kMostTitleRecords = 10000;
/// A file name shorter than this is a bare name, which the index's folder completes.
constexpr std::size_t kBareNameLength = 13;
// Byte limits for the title and path of an item; the loaders pass these texts through Fit before
// storing them.
constexpr std::size_t kMostTitle = 63, kMostPath = 79;

/// Folders of the server whose files the news store keeps under the same names.
constexpr std::string_view kStoreFolders[] = {"..\\NEWS\\NEWS", "..\\NEWS\\IDX", "..\\BASEDATA\\INFO\\",
                                              "..\\BASEDATA\\FUND\\", "..\\BASEDATA\\HKBASE\\"};
// ResolveNewsPath compares these and the folders above with an upper-case copy of the path, so
// letters added here must be capitals.
constexpr std::string_view kServerNews = "..\\NEWS\\", kServerPrefix = "..\\";

std::string_view Fit(std::string_view text, std::size_t most)
{
    return CutText(text, most);
}

#pragma pack(push, 1)
/// A record of the files of 102-byte records, whose dates and times are digits.
struct ShortIndexRecord {
    // The fields mirror the bytes on disk, so their order and sizes are the file format.
    std::uint8_t reserved[4] = {};
    char date[8] = {};
    char time[4] = {};  ///< hhmm
    std::uint16_t typeCode = 0;
    FixedText<64> title;
    FixedText<12> unused;
    std::int32_t textOffset = 0, textLength = 0;
};
// The fields before textOffset take 4 + 8 + 4 + 2 + 64 + 12 = 94 bytes, and the two lengths bring
// the record to 102. Padding or a changed field would shift the records that follow, so it stops
// the build.
static_assert(sizeof(ShortIndexRecord) == 102 && offsetof(ShortIndexRecord, textOffset) == 94);
#pragma pack(pop)

// Bytes before the first record. The short head's 11 are the 6 skipped, 1 of head length and 4 of
// file length that LoadShortIndex reads.
constexpr std::size_t kRecordIndexHead = 16, kShortIndexHead = 11;

/// A path of a record completed by the folder of its index: a bare name goes into that folder, a path from the root
/// onto the folder's drive.
std::string CompletedPath(std::string_view path, std::string_view folder)
{
    // Length alone decides: "12345678.txt" has 12 bytes and gets the folder in front, while a path
    // of 13 bytes or more goes on to the drive test.
    if (path.size() < kBareNameLength)
        return Format("%s%s", folder, path);
    // With the folder "C:\news\", the path "\texts\today.txt" becomes "C:\texts\today.txt". A
    // folder without a drive leaves such a path as it is.
    if (path.starts_with('\\') && !folder.starts_with('\\') && folder.size() > 1 && folder[1] == ':')
        return Format("%s%s", folder.substr(0, 2), path);
    return std::string(path);
}

// Reads a fixed digit field that need not end in a zero byte: "0930" gives 930, and a field that
// is no number gives 0.
int DigitsValue(std::string_view digits)
{
    return static_cast<int>(ParseInt(Trim(BoundedText(digits.data(), digits.size()))).value_or(0));
}

// Copies one record into an item; the record's single date and time fill both the stamp and the
// shown time.
InfoItem FromIndexRecord(const InfoIndexRecord& record, std::string_view folder)
{
    InfoItem item{.stampDate = record.date,
                  .stampTime = record.time,
                  .date = record.date,
                  .time = record.time,
                  .title = Fit(record.title, kMostTitle),
                  .filePath = Fit(CompletedPath(record.filePath, folder), kMostPath),
                  .textOffset = record.textOffset,
                  .textLength = record.textLength,
                  .typeCode = record.typeCode,
                  .flag2 = record.flag2,
                  .flag3 = record.flag3};
    // The four parts land at bytes 0, 9, 18 and 27 of the sub text, so a reader finds a part by
    // its place and not by a separator.
    for (int part = 0; part < 4; ++part) {
        const auto& sub = record.subParts[part];
        std::memcpy(item.subText.data() + 9 * part, &sub, sizeof sub);
    }
    std::memcpy(item.extra, record.extra, sizeof record.extra);
    return item;
}

// Keeps the newest records first and filters by date second, so a narrow filter may return far
// fewer than kMostIndexItems even when older records would match.
std::vector<InfoItem> LoadRecordIndex(ByteView bytes, std::string_view folder, DateFilter filter)
{
    ByteReader in(bytes);
    in.Skip(10);
    const auto headCount = in.Read<std::int16_t>();
    in.Seek(kRecordIndexHead);
    // A file too short for its head counts as holding no records, which leads to an empty list.
    const std::size_t present = in.Ok() ? in.Remaining() / sizeof(InfoIndexRecord) : 0;
    // The head's count holds only when it is positive and the file has that many whole records.
    // With 5 present, a count of 3 reads 3, while 0, a negative count or 7 reads 5.
    const std::size_t count = headCount > 0 && std::size_t(headCount) <= present ? std::size_t(headCount) : present;
    auto records = in.ReadArray<InfoIndexRecord>(count);
    if (records.size() > kMostIndexItems) {
        // These records need not lie in time order, so they are sorted before the oldest are cut
        // off. Of 1500 records the first 476 go. The stable sort lets the later of two equally
        // dated records survive. A file within the limit keeps its stored order.
        std::ranges::stable_sort(records, {}, [](const InfoIndexRecord& record) {
            return std::pair(ReadMember(record, &InfoIndexRecord::date), ReadMember(record, &InfoIndexRecord::time));
        });
        records.erase(records.begin(), records.end() - kMostIndexItems);
    }
    std::vector<InfoItem> items;
    for (const InfoIndexRecord& record : records) {
        if (filter.Keeps(record.date))
            items.push_back(FromIndexRecord(record, folder));
    }
    return items;
}

// Reads the files of 102-byte records. The items share one text file, named by replacing the last
// three characters of the index path: "..\x\DAY.IDX" gives "..\x\DAY.DMO".
std::vector<InfoItem> LoadShortIndex(ByteView bytes, std::string_view textPath, DateFilter filter)
{
    ByteReader in(bytes);
    in.Skip(6);
    const auto headLength = in.Read<std::uint8_t>();
    const auto fileLength = in.Read<std::uint32_t>();
    // The head carries the file's full length, so a file that is only partly written or has grown
    // since yields no items.
    if (!in.Ok() || headLength != kShortIndexHead || fileLength != bytes.size())
        return {};
    std::size_t count = in.Remaining() / sizeof(ShortIndexRecord);
    // Here the file order is taken as the time order: the surplus is skipped at the front without
    // sorting. With 1500 records, 476 of them, or 48552 bytes, are passed over.
    if (count > kMostIndexItems) {
        in.Skip((count - kMostIndexItems) * sizeof(ShortIndexRecord));
        count = kMostIndexItems;
    }
    // The texts lie in the file of the same name with the extension "DMO".
    const std::string texts = Format("%sDMO", textPath.substr(0, textPath.size() >= 3 ? textPath.size() - 3 : 0));
    std::vector<InfoItem> items;
    for (const ShortIndexRecord& record : in.ReadArray<ShortIndexRecord>(count)) {
        const int date = DigitsValue({record.date, sizeof record.date});
        if (!filter.Keeps(date))
            continue;
        // The file keeps hhmm while items keep hhmmss, so 930 becomes 93000.
        const int time = DigitsValue({record.time, sizeof record.time}) * 100;
        // The record is packed and its fields may be unaligned, hence the reads through
        // ReadMember. A stored type of 8888 becomes 88; types outside 8887 to 8889 stay as they
        // are.
        std::uint16_t type = ReadMember(record, &ShortIndexRecord::typeCode);
        // The module's own marks are numbered apart in these files.
        if (type >= 8887 && type <= 8889)
            type -= 8800;
        items.push_back({.stampDate = date,
                         .stampTime = time,
                         .date = date,
                         .time = time,
                         .title = Fit(record.title, kMostTitle),
                         .filePath = Fit(texts, kMostPath),
                         .textOffset = ReadMember(record, &ShortIndexRecord::textOffset),
                         .textLength = ReadMember(record, &ShortIndexRecord::textLength),
                         .typeCode = static_cast<std::int16_t>(type)});
    }
    return items;
}

// Converts one title record. The folder comes from the file's directory and may be empty;
// indexFolder is the folder of the title file itself.
InfoItem FromTitle(const TitleRecord& record, std::string_view folder, std::string_view indexFolder)
{
    InfoItem item{.stampDate = record.stampDate,
                  .stampTime = record.stampTime,
                  .date = record.date,
                  .time = record.time,
                  .title = Fit(record.title, kMostTitle)};
    // The directory's folder is put in front first, and only a result that is still shorter than a
    // bare name's limit gets the index folder. An unknown folder with a short file name therefore
    // points beside the title file.
    item.filePath = Fit(CompletedPath(Format("%s%s", folder, record.file.view()), indexFolder), kMostPath);
    std::memcpy(item.extra, record.values, sizeof record.values);
    // The fifth value goes directly behind the array of values, so the extra field must hold both
    // sizes together.
    std::memcpy(item.extra + sizeof record.values, &record.value5, sizeof record.value5);
    // Both texts are copied at their full capacity, not up to the first zero, so parts at fixed
    // places behind a zero byte are kept. The second must start at kSecondTextAt, where other code
    // writes and looks for it.
    std::memcpy(item.subText.data(), record.text1.data(), record.text1.capacity());
    std::memcpy(item.subText.data() + InfoItem::kSecondTextAt, record.text2.data(), record.text2.capacity());
    item.ref = record.ref;
    item.textOffset = record.textOffset;
    item.textLength = record.textLength;
    item.flag1 = record.flag1;
    item.flag2 = record.flag2;
    item.kind = record.kind;
    item.flag3 = record.flag3;
    item.typeCode = record.typeCode;
    return item;
}

/// The title without the "main title" label that some servers put in front of it.
std::string_view WithoutLabel(std::string_view title)
{
    // The label occurs with a full-width and with an ASCII colon; at most one label is removed.
    for (const std::string_view label : {std::string_view("主标题："), std::string_view("主标题:")}) {
        if (title.starts_with(label))
            return title.substr(label.size());
    }
    return title;
}

}  // namespace

// Dates are yyyymmdd numbers, so a plain comparison follows the calendar. There is no upper limit:
// records later than the filter's date pass too.
bool DateFilter::Keeps(int recordDate) const
{
    return days < 0 || recordDate >= SubtractDays(date, days);
}

int SubtractDays(int date, int days)
{
    // AddDays does the calendar work, since plain subtraction would fail across a month: 7 days
    // before the 5th lies in the month before.
    return days < 1 ? date : AddDays(date, -days);
}

void SortInfoItemsByTime(std::vector<InfoItem>& items, bool ascending)
{
    // The unary plus makes values of the fields, so the pair is not built from references into the
    // record. Being stable, the sort keeps equal times in their given order in both directions.
    const auto key = [](const InfoItem& item) { return std::pair(+item.date, +item.time); };
    if (ascending)
        std::ranges::stable_sort(items, std::less{}, key);
    else
        std::ranges::stable_sort(items, std::greater{}, key);
}

std::vector<InfoItem> LoadInfoItems(const Path& file, std::string_view storedPath, DateFilter filter, TimeOrder order)
{
    const auto bytes = ReadFile(file);
    if (!bytes)
        return {};
    ByteReader in(*bytes);
    const auto head = in.Read<TitleFileHead>();
    // The sizes in the head must equal those of the structures compiled here; otherwise the
    // records would be read at wrong places. A record count of 0 passes and is settled below from
    // the file's length.
    if (!in.Ok() || head.banner.view() != TitleFileHead::Banner || head.headLength != sizeof head ||
        head.recordSize != sizeof(TitleRecord) || head.recordCount > kMostTitleRecords || head.directoryCapacity == 0 ||
        head.directoryCount == 0 || head.directoryEntrySize != sizeof(TitleDirEntry))
        return {};
    // The directory takes up room for its full capacity, so every slot is read to reach the
    // records. Only the used entries are then kept, as the unused ones could match a folder id by
    // chance.
    auto folders = in.ReadArray<TitleDirEntry>(head.directoryCapacity);
    folders.resize(std::min<std::size_t>(head.directoryCount, folders.size()));
    const std::size_t present = in.Remaining() / sizeof(TitleRecord);
    if (!in.Ok() || present == 0)
        return {};
    // For a head count of 3000 and 2500 whole records in the file, 2500 count; the first 1476 are
    // skipped and the last 1024 read.
    const std::size_t count = head.recordCount > 0 && head.recordCount <= present ? head.recordCount : present;
    const std::size_t first = count > kMostIndexItems ? count - kMostIndexItems : 0;
    in.Skip(first * sizeof(TitleRecord));
    const auto records = in.ReadArray<TitleRecord>(count - first);

    // A view into storedPath, which outlives this call; the items get their own completed paths.
    const std::string_view indexFolder = DirOfPath(storedPath);
    std::vector<InfoItem> items;
    for (const TitleRecord& record : records) {
        if (!filter.Keeps(record.date))
            continue;
        // A folder id without an entry is no error: the record goes on with an empty folder, and
        // FromTitle completes its name.
        const auto entry = std::ranges::find(folders, +record.folder, &TitleDirEntry::id);
        items.push_back(FromTitle(record, entry == folders.end() ? "" : entry->folder.view(), indexFolder));
    }
    if (order != TimeOrder::AsStored)
        SortInfoItemsByTime(items, order == TimeOrder::Ascending);
    return items;
}

// Chooses the layout from the kind character alone; the readers then check the content as far as
// their heads allow.
std::vector<InfoItem> LoadInfoItems(char kind, const Path& file, std::string_view storedPath, DateFilter filter,
                                    TimeOrder order)
{
    if (kind == 'H' || kind == 'N')
        return LoadInfoItems(file, storedPath, filter, order);
    const auto bytes = ReadFile(file);
    if (!bytes)
        return {};
    // The short index needs the whole stored path, because it derives the name of its text file
    // from it; the record index needs only the folder.
    std::vector<InfoItem> items = kind == '1' ? LoadShortIndex(*bytes, storedPath, filter)
                                              : LoadRecordIndex(*bytes, DirOfPath(storedPath), filter);
    if (order != TimeOrder::AsStored)
        SortInfoItemsByTime(items, order == TimeOrder::Ascending);
    return items;
}

// Reads a news index from its end to its start, and gives each item the caller's kind.
std::vector<InfoItem> LoadNewsIndex(const Path& file, std::uint8_t kind, int most)
{
    using Head = feed::NewsIndexHead;
    const auto bytes = ReadFile(file);
    if (!bytes)
        return {};
    ByteReader in(*bytes);
    const auto head = in.Read<Head>();
    // A count outside 1 to most refuses the file, whereas a valid count with too few records
    // behind it is only lowered to the whole records present.
    if (!in.Ok() || head.banner.view() != Head::Banner || head.identity != kFileIdentity || head.count < 1 ||
        head.count > most)
        return {};
    const std::size_t whole = std::min<std::size_t>(head.count, in.Remaining() / sizeof(feed::VQNEWSINDEX_RECORD));
    const auto records = in.ReadArray<feed::VQNEWSINDEX_RECORD>(whole);
    std::vector<InfoItem> items;
    items.reserve(records.size());
    for (const auto& record : records | std::views::reverse) {
        // The file name is cut to 31 bytes, so the path with its 8-byte prefix has at most 39. A
        // news record names no place within its file, hence the offset of -1.
        items.push_back({.stampDate = record.date,
                         .stampTime = record.time,
                         .date = record.date,
                         .time = record.time,
                         .title = Fit(WithoutLabel(record.title), kMostTitle),
                         .filePath = Fit(Format("..\\news\\%s", Fit(record.file, 31)), kMostPath),
                         .subText = record.codes.view(),
                         .textOffset = -1,
                         .textLength = record.size,
                         .group = 1,
                         .kind = kind});
    }
    return items;
}

std::string_view DirOfPath(std::string_view path)
{
    std::size_t end = std::string_view::npos;
    // Steps by whole characters, because in a double-byte encoding such as GBK the second byte of
    // a character can equal a backslash.
    for (std::size_t i = 0; i < path.size(); i += CharLength(path, i)) {
        if (path[i] == '\\' || path[i] == ':')
            end = i;
    }
    // A separator found only at the very start gives no folder: "\a.txt" yields an empty view,
    // "c:a.txt" yields "c:". The result points into the path passed in.
    return end == std::string_view::npos || end == 0 ? std::string_view() : path.substr(0, end + 1);
}

// The lines are views into the text, which must outlive them. An empty line counts: "a", CR LF, CR
// LF, "b" gives "a" and an empty line.
std::vector<std::string_view> TextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find("\r\n")) != std::string_view::npos; text.remove_prefix(end + 2))
        lines.push_back(text.substr(0, end));
    return lines;
}

std::string_view GetWord(std::string_view line, int index, bool restOfLine, bool commaSeparates)
{
    const auto separates = [&](char byte) {
        return (static_cast<unsigned char>(byte) <= ' ' && byte >= 0) || (commaSeparates && byte == ',');
    };
    std::size_t position = 0;
    for (int word = 0;; ++word) {
        // A run of separators counts as one, so with commas separating, word 1 of "a,,b" is "b"
        // and no empty word arises.
        while (position < line.size() && separates(line[position]))
            ++position;
        // The line ended before the wanted word; a negative index ends here too, as no word number
        // equals it.
        if (position == line.size())
            return {};
        std::size_t end = position;
        while (end < line.size() && !separates(line[end]))
            end += CharLength(line, end);
        if (word == index) {
            if (restOfLine)
                return line.substr(position);
            // A comma joins the parts of one word when only blanks end it.
            std::size_t cut = position;
            while (cut < line.size() && !(static_cast<unsigned char>(line[cut]) <= ' ' && line[cut] >= 0))
                cut += CharLength(line, cut);
            return line.substr(position, cut - position);
        }
        position = end;
    }
}

// Maps two sorts of path below the data root. Server paths must start with a known folder; others
// are placed under the news folder. The spelling of the path is kept, as capitals serve only the
// comparison.
std::optional<Path> ResolveNewsPath(std::string_view path)
{
    if (path.empty())
        return std::nullopt;
    const std::string upper = ToUpper(path);
    std::string stored;
    if (upper.starts_with(kServerPrefix)) {
        const bool known =
            std::ranges::any_of(kStoreFolders, [&](std::string_view folder) { return upper.find(folder) == 0; }) ||
            upper.starts_with(kServerNews);
        if (!known)
            return std::nullopt;
        stored = path.substr(kServerPrefix.size());
    } else {
        // A path of an index or menu file: below the news folder, whatever drive or folder it names.
        std::string_view rest = path;
        // Drive and leading slashes are dropped: "C:\news\a.txt" becomes "news\a.txt", and
        // "D:\idx\a.txt" becomes "news\idx\a.txt".
        if (rest.size() > 1 && rest[1] == ':')
            rest.remove_prefix(2);
        while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/'))
            rest.remove_prefix(1);
        // Paths into this folder are turned down instead of being moved under the news folder.
        if (StartsWithNoCase(rest, "用户档案\\"))
            return std::nullopt;
        stored = StartsWithNoCase(rest, "news\\") ? std::string(rest) : Format("news\\%s", rest);
    }
    auto local = ResolvePath(stored);
    if (!local)
        return std::nullopt;
    (void)CreateFolder(local->parent_path());
    // The path is returned even when its folder could not be created, so callers must expect
    // opening or writing the file to fail.
    return local;
}

void CopyRemoval::Make()
{
    // The exchange lets one caller through, however many threads arrive. The flag is set before
    // the files go, so Made() tells that a read has taken on the deletion, not that it has
    // finished.
    if (m_made.exchange(true))
        return;
    for (const std::string& stored : m_filePaths) {
        // Paths that resolve to nothing are passed over, and a failed removal, as of a copy that
        // was never there, does not stop the others.
        if (const auto copy = ResolveNewsPath(stored))
            (void)RemoveFile(*copy);
    }
}

// The returned pointer shares ownership, so a read can finish its deletion after the window has
// asked for another. The member itself has no lock: Ask and Carried must be called from one
// thread.
std::shared_ptr<CopyRemoval> CarriedRemoval::Carried()
{
    if (m_asked && m_asked->Made())
        m_asked.reset();
    return m_asked;
}

std::optional<Path> LocalFile(std::string_view serverPath)
{
    // Unlike ResolveNewsPath, this accepts whatever folder follows the prefix and creates none.
    if (!serverPath.starts_with(kServerPrefix))
        return std::nullopt;
    return ResolvePath(serverPath.substr(kServerPrefix.size()));
}

std::vector<InfoSourceRecord> ParseInfoSources(ByteView image)
{
    constexpr std::uint32_t kSourcesBlock = 1;
    const Result<SaveDataFile> file = SaveDataFile::Decode(image);
    // The block belongs to the decoded file, so the records are copied out before this function
    // returns.
    const SaveDataBlock* block = file ? file->blocks.Find(kSourcesBlock) : nullptr;
    if (!block || block->Count() < 1 || block->Count() > kMostInfoSources)
        return {};
    return block->Array<InfoSourceRecord>(kMostInfoSources);
}

// The market-level file is name and extension joined by a dot; the code is ignored for it.
std::string SourceFilePath(const InfoSourceRecord& source, int marketIndex, SourceFile which, bool perSecurity,
                           std::string_view code)
{
    // The index selects an element of the fixed market array, so it is checked before it is used.
    if (marketIndex < 0 || marketIndex >= InfoSourceRecord::kMarkets)
        return {};
    const InfoSourceMarket& market = source.markets[marketIndex];
    if (!perSecurity) {
        const InfoSourceMarket::FixedFile& file = which == SourceFile::A ? market.fileA : market.fileB;
        return file.name.empty() ? std::string() : Format("%s.%s", file.name.view(), file.extension.view());
    }
    const InfoSourceMarket::Folder& folder = which == SourceFile::A ? market.folderA : market.folderB;
    if (folder.folder.empty() || code.empty())
        return {};
    // The folder may be stored with or without its last backslash: "..\a" and "..\a\" both give
    // "..\a\600000.txt" for that code and the extension "txt".
    const std::string_view separator = folder.folder.view().ends_with('\\') ? "" : "\\";
    return Format("%s%s%s.%s", folder.folder.view(), separator, code, folder.extension.view());
}

std::optional<std::string> ReadServerFile(std::string_view serverPath)
{
    const auto local = LocalFile(serverPath);
    // An unresolved path is treated as an empty file, so one test covers a bad path, a failed read
    // and a file without content.
    const Result<Bytes> bytes = local ? ReadFile(*local) : Result<Bytes>(Bytes());
    if (!bytes || bytes->empty())
        return std::nullopt;
    return std::string(TextOf(*bytes));
}

namespace {

/// Texts shorter than this hold no tag.
constexpr std::size_t kShortestTaggedText = 5;

std::size_t TagPlace(std::string_view text, std::string_view tag)
{
    // An empty tag would be found at the start of the text, so it counts as absent.
    return text.size() < kShortestTaggedText || tag.empty() ? std::string_view::npos : text.find(tag);
}

}  // namespace

// In "a:1|b: 2 |c" the tag "b" gives the item "b: 2 " and the value "2". The value starts after
// the item's first colon and may hold further ones.
std::optional<std::string> GetTaggedValue(std::string_view text, std::string_view tag)
{
    const std::size_t at = TagPlace(text, tag);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view item = text.substr(at);
    item = item.substr(0, item.find('|'));
    const std::size_t colon = item.find(':');
    return std::string(colon == std::string_view::npos ? std::string_view() : Trim(item.substr(colon + 1)));
}

bool RemoveTaggedValue(std::string& text, std::string_view tag)
{
    const std::size_t at = TagPlace(text, tag);
    if (at == std::string_view::npos)
        return false;
    // Looks for the bar behind the tag, and erases it with the item: "a:1|b:2|c:3" without "b" is
    // "a:1|c:3". The last item has no bar behind it, so the text is cut from the tag on and the
    // bar before it stays.
    const std::size_t bar = text.find('|', at + tag.size());
    text.erase(at, bar == std::string::npos ? std::string::npos : bar + 1 - at);
    return true;
}

std::string ReadItemText(const Path& file, const InfoItem& item)
{
    // A negative length would become a huge size in the cast, so it is read as 0.
    const auto bytes = item.WholeFile() ? ReadFile(file)
                                        : ReadFileRange(file, static_cast<std::uint64_t>(item.textOffset),
                                                        static_cast<std::size_t>(std::max(+item.textLength, 0)));
    if (!bytes)
        return {};
    // The quote service writes each range it sends into its place in the file: a range that has not come yet is
    // still zeros, and no text holds a zero.
    std::string text(TextOf(*bytes));
    // Without a zero byte, find returns the largest size value, and the minimum leaves the text
    // whole.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

}  // namespace tt::info
