#include "base/IniFile.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"

#include <map>
#include <mutex>

namespace tt {
namespace {

/// The files that `IniFile::Kept` has read, by their path in its plain form. A change made where a file is kept may
/// read the kept files again, on the same thread.
struct KeptFiles {
    std::recursive_mutex mutex;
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

/// The last copy of a settings file that was written whole, beside it: what the file goes back to when it was cut
/// short or spoilt.
Path LastGoodCopyOf(const Path& path)
{
    return path.native() + ".bak";
}

/// Written after the file itself, which is synced: the copy is wanted only when something else spoilt the file, so it
/// is not synced too. One that fails to be written only leaves the last one, so it is just logged.
void WriteLastGoodCopy(const Path& path, const std::string& text)
{
    if (const Status written = ReplaceFile(LastGoodCopyOf(path), BytesOfAll(text), Durability::Unsynced); !written)
        LogWarning("设置文件“%s”的副本未能写入：%s", PathText(path), written.Reason());
}

/// Two readers of one damaged file would each move it aside: the second, the mended one.
std::mutex& MendingMutex()
{
    static std::mutex mutex;
    return mutex;
}

}  // namespace

/// A settings file as read, and what is wrong with it, if anything.
struct IniFile::Read {
    IniFile file;
    std::string damage;
};

Result<IniFile::Read> IniFile::ReadSettings(const Path& path)
{
    const auto bytes = ReadFile(path);
    if (!bytes)
        return Failure{bytes.Reason()};
    // No settings file holds a NUL: this one was spoilt, by a crash or a disk.
    if (std::ranges::find(*bytes, std::uint8_t{0}) != bytes->end())
        return Read{.damage = "不是文本"};
    const std::string_view text = TextOf(*bytes);
    // Every line that this program writes ends: a file that stops inside one was cut, and its last line is not read.
    if (!text.empty() && !text.ends_with('\n'))
        return Read{.file = IniFile(text.substr(0, text.rfind('\n') + 1)), .damage = "在一行中间结束"};
    // A section that is not there was taken out, as a user drops settings by hand: the file is read as it stands.
    return Read{.file = IniFile(text)};
}

Result<IniFile> IniFile::Mend(const Path& path)
{
    const std::scoped_lock lock(MendingMutex());
    // Read again: another reader may have mended it meanwhile.
    auto read = FileExists(path) ? ReadSettings(path) : Result<Read>(Read{});
    if (!read)
        return Failure{read.Reason()};
    if (read->damage.empty())
        return std::move(read->file);
    // The damaged file is kept for whoever can mend it by hand.
    const auto kept = KeepAside(path);
    if (!kept)
        return Failure{kept.Reason()};
    std::string text =
        Format("设置文件“%s”%s，原文件已保留为“%s”", PathText(path), read->damage, PathText(kept->filename()));
    const auto good = ReadFile(LastGoodCopyOf(path));
    IniFile mended = good ? IniFile(TextOf(*good)) : std::move(read->file);
    text += good ? "，已换回上次完好的副本。" : "，其余设置照常读取。";
    // Written back, so that it is told once, and the next reader reads the same.
    if (const Status saved = ReplaceFile(path, BytesOfAll(mended.Text())); !saved)
        text += Format("（未能写回：%s）", saved.Reason());
    ReportDamagedFile(text);
    return mended;
}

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
    auto read = ReadSettings(path);
    if (!read)
        return Failure{read.Reason()};
    if (read->damage.empty())
        return std::move(read->file);
    return Mend(path);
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
    ChangeBehind(
        path,
        [&](IniFile& file) {
            if (file.Find(section, key) != Trim(OneLine(value)))
                file.Set(section, key, value);
        },
        std::move(failed));
}

void IniFile::ChangeBehind(const Path& path, const std::function<void(IniFile&)>& change, WriteBehind::OnFailure failed)
{
    KeptFiles& kept = Keeping();
    {
        // A kept file is what waits to be written, so it is changed where it is kept: the caller never reads the disk,
        // and changes handed over one after another, from any thread, all stay.
        const std::lock_guard lock(kept.mutex);
        if (const auto found = kept.files.find(path.lexically_normal()); found != kept.files.end()) {
            IniFile& file = found->second;
            const std::string before = file.Text();
            change(file);
            if (std::string text = file.Text(); text != before)
                HandOver(path, std::move(text), std::move(failed));
            return;
        }
    }
    // Another file is read with what waits to be written, for the same reason.
    auto file = Load(path);
    if (!file) {
        if (failed)
            failed(Failure{file.Reason()});
        return;
    }
    const std::string before = file->Text();
    change(*file);
    if (file->Text() != before)
        file->SaveBehind(path, std::move(failed));
}

void IniFile::SaveBehind(const Path& path, WriteBehind::OnFailure failed) const
{
    std::string text = Text();
    KeptFiles& kept = Keeping();
    // Handed over under the lock, so that the kept copy and the disk end with the same one of two changes at once.
    const std::lock_guard lock(kept.mutex);
    if (const auto found = kept.files.find(path.lexically_normal()); found != kept.files.end())
        found->second = *this;
    HandOver(path, std::move(text), std::move(failed));
}

void IniFile::HandOver(const Path& path, std::string text, WriteBehind::OnFailure failed)
{
    WriteBehind::Shared().Write(path, Bytes(text.begin(), text.end()), Durability::Synced, std::move(failed));
    WriteBehind::Shared().Write(LastGoodCopyOf(path), Bytes(text.begin(), text.end()), Durability::Unsynced,
                                [path](const Failure& failure) {
                                    LogWarning("设置文件“%s”的副本未能写入：%s", PathText(path), failure.reason);
                                });
}

Status IniFile::Save(const Path& path) const
{
    KeptFiles& kept = Keeping();
    std::unique_lock lock(kept.mutex);
    const auto found = kept.files.find(path.lexically_normal());
    const std::string text = Text();
    if (found == kept.files.end()) {
        // Other files are not held up by the keeping.
        lock.unlock();
        Status saved = ReplaceFile(path, BytesOfAll(text));
        if (saved)
            WriteLastGoodCopy(path, text);
        return saved;
    }
    Status saved = ReplaceFile(path, BytesOfAll(text));
    if (saved) {
        found->second = *this;
        WriteLastGoodCopy(path, text);
    }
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
