/*
 * Keeps the file contents that pages are composed from, so that a lookup never reads the disk:
 * what is not held gets an empty or unknown answer and is noted in m_wanted. ReadWantedFiles does
 * the reading apart from the held maps, and Take then puts the results in for the next lookups.
 * BeginPage clears the marks that lookups set, and KeepUsed drops the entries that no lookup has
 * marked since.
 */
#include "info/companyprofile/PageFiles.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "info/companyprofile/Templates.h"
#include "info/infocenter/api/InfoCommands.h"

namespace tt::profile {

namespace {

/// Looks a key up, marking what is found as used and noting what is not as wanted.
template <typename Map, typename Key>
const auto* LookUp(Map& held, const Key& key, std::set<Key>& wanted)
{
    const auto found = held.find(key);
    if (found == held.end()) {
        wanted.insert(key);
        // The null pointer is cast because both returns must deduce the same type.
        return static_cast<decltype(&found->second.value)>(nullptr);
    }
    found->second.used = true;
    return &found->second.value;
}

template <typename Map>
void MarkUnused(Map& held)
{
    for (auto& each : held)
        each.second.used = false;
}

template <typename Map>
void EraseUnused(Map& held)
{
    std::erase_if(held, [](const auto& each) { return !each.second.used; });
}

template <typename Map, typename Read>
void TakeInto(Map& held, Read& read)
{
    // An entry that was read again is replaced, mark included, which ends the use of any reference
    // Index gave to its old items.
    for (auto& [key, value] : read)
        held.insert_or_assign(key, typename Map::mapped_type{std::move(value)});
}

FileState StateOf(const std::optional<Path>& path)
{
    // No path means that the name was refused, which is kept apart from a file that is merely
    // missing.
    return !path ? FileState::Refused : FileExists(*path) ? FileState::There : FileState::Missing;
}

}  // namespace

PageFilesRead ReadWantedFiles(const PageFilesWanted& wanted)
{
    PageFilesRead read;
    for (const IndexFile& index : wanted.indexes)
        read.indexes[index] = info::ReadInfoFile(index.kind, index.serverPath);
    for (const FilePart& part : wanted.parts) {
        // The entry is made before the file is tried, so a refused or missing file is held as an
        // answer too and is not wanted again on the next lookup.
        PartText& text = read.parts[part];
        const auto path = ResolvePath(part.stored);
        text.file = StateOf(path);
        if (!path)
            continue;
        // If the read fails, the text stays empty while the state still says what was found on the
        // disk.
        if (Result<Bytes> content = ReadFileRange(*path, part.offset, part.length))
            text.text = std::string(content->begin(), content->end());
    }
    for (const std::string& stored : wanted.files)
        read.files[stored] = StateOf(ResolvePath(stored));
    for (const std::string& name : wanted.templates)
        read.templates[name] = ReadTemplate(name);
    return read;
}

// An empty list can mean an empty file or one not yet read. The reference holds only until the
// entry is replaced or erased by Take, KeepUsed or Forget.
const std::vector<info::InfoItem>& PageFiles::Index(char kind, std::string_view serverPath)
{
    static const std::vector<info::InfoItem> kNone;
    const auto* items = LookUp(m_indexes, IndexFile{kind, std::string(serverPath)}, m_wanted.indexes);
    return items ? *items : kNone;
}

PartText PageFiles::Part(std::string_view stored, std::uint64_t offset, std::size_t length)
{
    const auto* text = LookUp(m_parts, FilePart{std::string(stored), offset, length}, m_wanted.parts);
    return text ? *text : PartText{};
}

FileState PageFiles::State(std::string_view stored)
{
    const auto* state = LookUp(m_files, std::string(stored), m_wanted.files);
    return state ? *state : FileState::Unknown;
}

std::string PageFiles::Template(std::string_view name)
{
    const auto* text = LookUp(m_templates, std::string(name), m_wanted.templates);
    return text ? *text : std::string();
}

// Must come before the page's lookups: a mark set earlier is lost here, and KeepUsed would then
// erase an entry the page needs.
void PageFiles::BeginPage()
{
    m_wanted = {};
    MarkUnused(m_indexes);
    MarkUnused(m_parts);
    MarkUnused(m_files);
    MarkUnused(m_templates);
}

void PageFiles::Take(PageFilesRead read)
{
    TakeInto(m_indexes, read.indexes);
    TakeInto(m_parts, read.parts);
    TakeInto(m_files, read.files);
    TakeInto(m_templates, read.templates);
}

void PageFiles::KeepUsed()
{
    EraseUnused(m_indexes);
    EraseUnused(m_parts);
    EraseUnused(m_files);
    EraseUnused(m_templates);
}

// Drops the held answers, those for missing files included, so each file is read afresh when it is
// next looked up.
void PageFiles::Forget()
{
    m_indexes.clear();
    m_parts.clear();
    m_files.clear();
    m_templates.clear();
    m_wanted = {};
}

}  // namespace tt::profile
