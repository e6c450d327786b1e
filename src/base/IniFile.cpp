#include "base/IniFile.h"

#include "base/Files.h"
#include "base/Text.h"

#include <map>
#include <mutex>

namespace tt {
namespace {

/// The files that `IniFile::Kept` has read, by their path in its plain form.
struct KeptFiles {
    std::mutex mutex;
    std::map<Path, IniFile> files;
};

KeptFiles& Keeping()
{
    static KeptFiles kept;
    return kept;
}

std::optional<IniFile::Entry> ParseEntry(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (line.starts_with(';') || equals == std::string_view::npos)
        return std::nullopt;
    return IniFile::Entry{std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1)))};
}

auto Named(std::string_view name)
{
    return [name](const auto& section) { return EqualsNoCase(section.name, name); };
}

auto HasKey(std::string_view key)
{
    return [key](const std::string& line) {
        const auto entry = ParseEntry(line);
        return entry && EqualsNoCase(entry->key, key);
    };
}

std::string OneLine(std::string_view text)
{
    return Join(Split(text, "\r\n"), " ");
}

}  // namespace

IniFile::IniFile(std::string_view text)
{
    for (const std::string_view untrimmed : Split(text, "\r\n")) {
        const std::string_view line = Trim(untrimmed);
        if (line.starts_with('[')) {
            m_sections.push_back({std::string(Trim(line.substr(1, FindText(line, "]") - 1)))});
            continue;
        }
        if (m_sections.empty())
            m_sections.emplace_back();
        m_sections.back().lines.emplace_back(line);
    }
}

Result<IniFile> IniFile::Load(const Path& path)
{
    if (!FileExists(path))
        return IniFile();
    const auto bytes = ReadFile(path);
    if (!bytes)
        return Failure{bytes.Reason()};
    // No settings file holds a NUL: this one was spoilt, by a crash or a disk. It is kept for whoever can mend it,
    // and the settings start afresh.
    if (std::ranges::find(*bytes, std::uint8_t{0}) != bytes->end()) {
        if (const auto kept = KeepAside(path); !kept)
            return Failure{kept.Reason()};
        return IniFile();
    }
    return IniFile(TextOf(*bytes));
}

IniFile IniFile::LoadOrEmpty(const Path& path)
{
    auto file = Load(path);
    return file ? std::move(*file) : IniFile();
}

IniFile IniFile::Kept(const Path& path)
{
    KeptFiles& kept = Keeping();
    const std::lock_guard lock(kept.mutex);
    const Path key = path.lexically_normal();
    if (const auto found = kept.files.find(key); found != kept.files.end())
        return found->second;
    auto file = Load(path);
    if (!file)
        return IniFile();
    return kept.files.emplace(key, std::move(*file)).first->second;
}

Status IniFile::Update(const Path& path, std::string_view section, std::string_view key, std::string_view value)
{
    auto file = Load(path);
    if (!file)
        return Failure{file.Reason()};
    if (file->Find(section, key) == Trim(OneLine(value)))
        return {};
    file->Set(section, key, value);
    return file->Save(path);
}

void IniFile::UpdateBehind(const Path& path, std::string_view section, std::string_view key, std::string_view value,
                           WriteBehind::OnFailure failed)
{
    // What waits to be written is read, so that changes handed over one after another all stay.
    auto file = Load(path);
    if (!file) {
        if (failed)
            failed(Failure{file.Reason()});
        return;
    }
    if (file->Find(section, key) == Trim(OneLine(value)))
        return;
    file->Set(section, key, value);
    const std::string text = file->Text();
    KeptFiles& kept = Keeping();
    // Handed over under the lock, so that the kept copy and the disk end with the same one of two changes at once.
    const std::lock_guard lock(kept.mutex);
    if (const auto found = kept.files.find(path.lexically_normal()); found != kept.files.end())
        found->second = *file;
    WriteBehind::Shared().Write(path, Bytes(text.begin(), text.end()), Durability::Synced, std::move(failed));
}

Status IniFile::Save(const Path& path) const
{
    KeptFiles& kept = Keeping();
    std::unique_lock lock(kept.mutex);
    const auto found = kept.files.find(path.lexically_normal());
    if (found == kept.files.end()) {
        // Other files are not held up by the keeping.
        lock.unlock();
        return ReplaceFile(path, BytesOfAll(Text()));
    }
    Status saved = ReplaceFile(path, BytesOfAll(Text()));
    if (saved)
        found->second = *this;
    return saved;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const
{
    for (Entry& entry : Entries(section)) {
        if (EqualsNoCase(entry.key, key))
            return std::move(entry.value);
    }
    return std::nullopt;
}

std::string IniFile::GetText(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return Find(section, key).value_or(std::string(fallback));
}

int IniFile::GetInt(std::string_view section, std::string_view key, int fallback) const
{
    const auto value = Find(section, key);
    return value && !value->empty() ? ToInt(*value) : fallback;
}

std::vector<std::string> IniFile::Sections() const
{
    std::vector<std::string> names;
    for (const Section& section : m_sections) {
        if (!section.name.empty())
            names.push_back(section.name);
    }
    return names;
}

std::vector<IniFile::Entry> IniFile::Entries(std::string_view section) const
{
    std::vector<Entry> entries;
    if (const auto found = std::ranges::find_if(m_sections, Named(section)); found != m_sections.end()) {
        for (const std::string& line : found->lines) {
            if (auto entry = ParseEntry(line))
                entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    auto found = std::ranges::find_if(m_sections, Named(section));
    if (found == m_sections.end())
        found = m_sections.insert(section.empty() ? m_sections.begin() : found, {OneLine(section)});

    std::string line = OneLine(key) + '=' + OneLine(value);
    if (const auto old = std::ranges::find_if(found->lines, HasKey(key)); old != found->lines.end())
        *old = std::move(line);
    else
        found->lines.push_back(std::move(line));
}

void IniFile::Set(std::string_view section, std::string_view key, int value)
{
    Set(section, key, std::to_string(value));
}

void IniFile::Remove(std::string_view section, std::string_view key)
{
    if (const auto found = std::ranges::find_if(m_sections, Named(section)); found != m_sections.end())
        std::erase_if(found->lines, HasKey(key));
}

std::string IniFile::Text() const
{
    std::string text;
    for (const Section& section : m_sections) {
        if (!section.name.empty())
            text += '[' + section.name + "]\r\n";
        for (const std::string& line : section.lines)
            text += line + "\r\n";
    }
    return text;
}

}  // namespace tt
