#pragma once

// The files that the pages of the view "基本分析" read as the user acts: the indexes of the text sources and of the
// information sections, the parts of text files that their items name, whether a file is there, and the page
// templates. The window thread never reads them: a page looks them up here, and what it lacks is read on the view's
// worker meanwhile, while the pane shows what it showed.

#include "info/companyprofile/Templates.h"
#include "info/infocenter/api/InfoRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tt::profile {

/// The part of a file that an item names: its stored name below the data root, where it starts and how long it is.
struct FilePart {
    std::string stored;
    std::uint64_t offset = 0;
    std::size_t length = 0;

    auto operator<=>(const FilePart&) const = default;
};

/// An index file as the server names it ("..\\basedata\\SZtxt\\000001.F10"), read by its source's kind.
struct IndexFile {
    char kind = '\0';
    std::string serverPath;

    auto operator<=>(const IndexFile&) const = default;
};

/// Whether a file below the data root is there, as far as it is known; `Refused` for a name that would leave it.
enum class FileState { Unknown, Refused, Missing, There };

/// What a part read gave: its text, nothing when it cannot be read; and whether its file is there.
struct PartText {
    std::optional<std::string> text;
    FileState file = FileState::Unknown;
};

/// What the pages asked for that was not at hand, and what the worker read of it.
struct PageFilesWanted {
    std::set<IndexFile> indexes;
    std::set<FilePart> parts;
    std::set<std::string> files;      ///< whose being there is asked, by stored name
    std::set<std::string> templates;  ///< by file name

    bool empty() const { return indexes.empty() && parts.empty() && files.empty() && templates.empty(); }
};
struct PageFilesRead {
    std::map<IndexFile, std::vector<info::InfoItem>> indexes;
    std::map<FilePart, PartText> parts;
    std::map<std::string, FileState> files;
    std::map<std::string, std::string> templates;
};

/// Reads what was wanted, on whatever thread.
PageFilesRead ReadWantedFiles(const PageFilesWanted& wanted);

/// The files that the pages read, as last read behind the window. A lookup of what is not at hand gives an empty
/// answer and notes it as wanted: a page that wanted anything is not laid out, but shown once it has been read.
class PageFiles {
public:
    /// The items of an index; none while it is not read.
    const std::vector<info::InfoItem>& Index(char kind, std::string_view serverPath);
    /// The text of a part of a file; nothing while it is not read.
    PartText Part(std::string_view stored, std::uint64_t offset, std::size_t length);
    /// Whether a file is there; `Unknown` while it is not known.
    FileState State(std::string_view stored);
    /// A page template's text; empty while it is not read.
    std::string Template(std::string_view name);
    /// The templates for a page, looked up here.
    PageTemplates Templates()
    {
        return [this](std::string_view name) { return Template(name); };
    }

    /// A page starts to look its files up.
    void BeginPage();
    /// Whether the page looked up anything that was not at hand.
    bool Lacks() const { return !m_wanted.empty(); }
    /// What the page lacks, for the worker to read; it is wanted no more.
    PageFilesWanted TakeWanted() { return std::exchange(m_wanted, {}); }
    /// Keeps what the worker read.
    void Take(PageFilesRead read);
    /// The page has been laid out: only what it looked up is kept.
    void KeepUsed();
    /// Everything is read again when it is looked up next: files have come, or the user shows a page anew.
    void Forget();

private:
    template <typename Value>
    struct Held {
        Value value;
        bool used = false;
    };
    std::map<IndexFile, Held<std::vector<info::InfoItem>>> m_indexes;
    std::map<FilePart, Held<PartText>> m_parts;
    std::map<std::string, Held<FileState>, std::less<>> m_files;
    std::map<std::string, Held<std::string>, std::less<>> m_templates;
    PageFilesWanted m_wanted;
};

}  // namespace tt::profile
