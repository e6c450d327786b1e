#pragma once

#include "base/Paths.h"
#include "base/Result.h"
#include "base/WriteBehind.h"

#include <functional>
#include <vector>

namespace tt {

/// A settings file of "[section]" and "key=value" lines in GBK. Names match in any case. Comments, order and unknown
/// lines survive a change.
class TT_API IniFile {
public:
    struct Entry {
        std::string key;
        std::string value;
    };

    IniFile() = default;
    explicit IniFile(std::string_view text);

    /// A missing file reads as an empty one, and a missing section as one without keys. One that exists but cannot be
    /// read fails, so that nobody saves over it. One that is damaged (not text, or ending inside a line) is moved
    /// aside and reported, and reads as its last good copy, else as what it has of whole lines. Each save keeps the
    /// file's last good copy beside it, as "name.bak".
    static Result<IniFile> Load(const Path& path);
    /// For callers that only read: any failure gives an empty file, and so the defaults.
    static IniFile LoadOrEmpty(const Path& path);
    /// The file as this process keeps it, for a file that many read and only this process changes while it runs: read
    /// from the disk at the first call and kept, and every change that `Save` or `Update` makes to it in this process
    /// written through, so that the next reader sees it at once. One that cannot be read reads as empty, and is tried
    /// again at the next call.
    static IniFile Kept(const Path& path);
    /// Loads, sets one value and saves, unless the file has that value already. A reader never sees the file half
    /// written.
    static Status Update(const Path& path, std::string_view section, std::string_view key, std::string_view value);
    /// The same, but the file is replaced later by the program's writer (see `WriteBehind`), so that the caller never
    /// waits for the disk: a kept file is changed where it is kept, and has the value at once, without a read. `failed`
    /// is told on the writer, or at once when the file cannot be read. For a value that a user would not miss after a
    /// crash, such as the order of a list.
    static void UpdateBehind(const Path& path, std::string_view section, std::string_view key, std::string_view value,
                             WriteBehind::OnFailure failed = {});
    /// Any change, made the same way: a kept file is changed where it is kept, without a read of the disk, and any file
    /// is written only when the change changed it. `change` runs while the kept files are held: it may read them, and
    /// takes no lock that another holds while it reads them.
    static void ChangeBehind(const Path& path, const std::function<void(IniFile&)>& change,
                             WriteBehind::OnFailure failed = {});
    Status Save(const Path& path) const;
    /// The same, by the program's writer (see `UpdateBehind`).
    void SaveBehind(const Path& path, WriteBehind::OnFailure failed = {}) const;

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string GetText(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view section, std::string_view key, int fallback = 0) const;
    std::vector<std::string> Sections() const;
    std::vector<Entry> Entries(std::string_view section) const;

    /// Line ends in the value become blanks.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void Set(std::string_view section, std::string_view key, int value);
    void Remove(std::string_view section, std::string_view key);

    std::string Text() const;

private:
    struct Read;
    static Result<Read> ReadSettings(const Path& path);
    static Result<IniFile> Mend(const Path& path);
    /// Gives the text of the file to the program's writer, and that of its last good copy.
    static void HandOver(const Path& path, std::string text, WriteBehind::OnFailure failed);

    struct Section {
        std::string name;  ///< empty for the lines before the first heading
        std::vector<std::string> lines;
    };

    std::vector<Section> m_sections;
};

}  // namespace tt
