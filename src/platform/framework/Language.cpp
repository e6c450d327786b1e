/*
 * Keeps the interface's phrases by group and answers a request with the translation, or with the
 * text itself when there is none. `SetVFCLanguageCode` fills the shared `texts` from the
 * language's file and `RegisterVFCLanguageKeyID` ties a module's vocabulary to its number; the two
 * may come in either order. Lookups add the phrases that a known group lacks, so that they can be
 * listed and translated. `CVQLanguageString` edits the same store, and its edits stay in memory
 * until `SaveLanguageFile`. The helpers that touch `texts` expect their caller to hold its mutex.
 */
#include "frameworkapi/framework/Language.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Log.h"
#include "base/Text.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace tt {
namespace {

struct Texts {
    // Not recursive: a function that holds it must not call another one that locks it.
    std::mutex mutex;
    // Atomic because it is also read without the mutex, as when a file's path is made.
    std::atomic<int> code = kSimplifiedChinese;
    std::vector<VQFCLanguageGroup> groups;
    /// The strings that are not empty, by group and key.
    std::map<std::int64_t, std::map<std::string, std::string, std::less<>>> translations;
    /// The keys of a group's items, so that a text asked for is found without searching them. Made when the group is
    /// first asked for and forgotten when items go, the language changes or a group changes its number.
    std::map<std::int64_t, std::set<std::string, std::less<>>> itemKeys;
} texts;

Path LanguageFile(int code)
{
    return DataPath(Format("language\\%d.ini", code));
}

// Serves both as the section's name in the file and as the identity by which a registration finds
// its group: "1205" for a nameless group 1205, else the class and group names joined by a slash.
std::string SectionOf(const VQFCLanguageGroup& group)
{
    return group.groupName.empty() ? std::to_string(group.key) : Format("%s/%s", group.className, group.groupName);
}

/// A section of a group that nobody registered in this run: its number, or a number made from its name.
VQFCLanguageGroup GroupOfSection(std::string_view section)
{
    const auto parts = Split(section, "/", EmptyPieces::Keep);
    // The shift makes the hash small enough to be negated without overflow, and the minus keeps it
    // apart from positive registered numbers. It may differ between runs, since the file keeps the
    // name and not this number.
    if (parts.size() == 2)
        return {.className = std::string(parts[0]),
                .groupName = std::string(parts[1]),
                .key = -static_cast<std::int64_t>(std::hash<std::string_view>()(section) >> 2)};
    return {.key = ToInt64(section)};
}

/// Under the lock.
VQFCLanguageGroup* FindGroup(std::int64_t key)
{
    const auto found = std::ranges::find(texts.groups, key, &VQFCLanguageGroup::key);
    return found == texts.groups.end() ? nullptr : &*found;
}

// Adding a group may move all the others, so a pointer or reference taken from `texts.groups`
// before this call must not be used after it.
VQFCLanguageGroup& GroupFor(std::int64_t key)
{
    if (VQFCLanguageGroup* group = FindGroup(key))
        return *group;
    return texts.groups.emplace_back(VQFCLanguageGroup{.key = key});
}

// Key and order must both match, as a group can hold the same key more than once.
VQFCLanguageStringItem* FindItem(std::int64_t group, std::string_view key, int order)
{
    VQFCLanguageGroup* found = FindGroup(group);
    if (!found)
        return nullptr;
    const auto item = std::ranges::find_if(
        found->items, [&](const VQFCLanguageStringItem& item) { return item.key == key && item.order == order; });
    return item == found->items.end() ? nullptr : &*item;
}

/// Under the lock.
std::set<std::string, std::less<>>& KeysOf(const VQFCLanguageGroup& group)
{
    // Only the call that makes the set walks the items. From then on, whoever adds an item must
    // add its key here too, or drop the set.
    auto [keys, made] = texts.itemKeys.try_emplace(group.key);
    if (made) {
        for (const VQFCLanguageStringItem& item : group.items)
            keys->second.insert(item.key);
    }
    return keys->second;
}

void Untranslate(std::int64_t group, const std::string& key)
{
    if (const auto strings = texts.translations.find(group); strings != texts.translations.end())
        strings->second.erase(key);
}

void Translate(std::int64_t group, const VQFCLanguageStringItem& item)
{
    // An empty string means "not translated yet". Without an entry the lookup falls back to the
    // original text instead of showing nothing.
    if (item.string.empty())
        Untranslate(group, item.key);
    else
        texts.translations[group][item.key] = item.string;
}

// Orders count from 1, as in `GetVFCLanguageString`, which gives the next item the size plus one.
void Renumber(VQFCLanguageGroup& group)
{
    for (std::size_t index = 0; index < group.items.size(); ++index)
        group.items[index].order = static_cast<std::int32_t>(index + 1);
}

IniFile FileText()
{
    IniFile file;
    for (const VQFCLanguageGroup& group : texts.groups) {
        // Untranslated items are written too, with their empty strings, so the file also lists
        // what is still to be translated. A group without items sets nothing.
        for (const VQFCLanguageStringItem& item : group.items)
            file.Set(SectionOf(group), item.key, item.string);
    }
    return file;
}

}  // namespace

std::string GetVFCLanguageString(int group, std::string_view text)
{
    {
        const std::lock_guard lock(texts.mutex);
        if (const auto strings = texts.translations.find(group); strings != texts.translations.end()) {
            if (const auto entry = strings->second.find(text); entry != strings->second.end())
                return entry->second;
        }
        // The editor offers every text that was asked for.
        if (VQFCLanguageGroup* known = FindGroup(group)) {
            // A phrase is recorded once: in a group of three items it becomes the fourth, with an
            // empty string. A group that is not known records nothing.
            if (auto& keys = KeysOf(*known); !keys.contains(text)) {
                known->items.push_back(
                    {.order = static_cast<std::int32_t>(known->items.size() + 1), .key = std::string(text)});
                keys.emplace(text);
            }
        }
    }
    // Reached only without a translation. The conversion runs after the lock is released, so it
    // holds up no other lookup.
    return texts.code == kTraditionalChinese ? ChnCode_GBtoBIG5(text) : std::string(text);
}

void RegisterVFCLanguageKeyID(int group, std::string_view module, std::string_view vocabulary)
{
    const std::lock_guard lock(texts.mutex);
    const std::string section = Format("%s/%s", module, vocabulary);
    // A group that the file brought under its name takes the registered number.
    const auto byName =
        std::ranges::find_if(texts.groups, [&](const auto& known) { return SectionOf(known) == section; });
    VQFCLanguageGroup& named = byName != texts.groups.end() ? *byName : GroupFor(group);
    // Say the file brought the section under -812 and the module registers 57: the translations
    // move from -812 to 57, where lookups will ask for them. Both key sets go, as either may
    // describe other items than the group now has.
    if (named.key != group) {
        texts.translations.erase(named.key);
        texts.itemKeys.erase(named.key);
        texts.itemKeys.erase(group);
        named.key = group;
        for (const VQFCLanguageStringItem& item : named.items)
            Translate(group, item);
    }
    named.className = module;
    named.groupName = vocabulary;
}

int GetVFCLanguageCode()
{
    return texts.code;
}

// Also serves to read the current language again. Either way the items in memory are replaced by
// those of the file, so edits that were not saved are lost.
void SetVFCLanguageCode(int code)
{
    // Read before the lock is taken, so that lookups do not wait for the disk.
    const IniFile file = IniFile::LoadOrEmpty(LanguageFile(code));
    const std::lock_guard lock(texts.mutex);
    // The registered groups stay, with the texts of the new language.
    std::erase_if(texts.groups,
                  [](const VQFCLanguageGroup& group) { return group.groupName.empty() && group.key < 0; });
    for (VQFCLanguageGroup& group : texts.groups)
        group.items.clear();
    texts.translations.clear();
    texts.itemKeys.clear();
    for (const std::string& section : file.Sections()) {
        VQFCLanguageGroup read = GroupOfSection(section);
        const auto registered =
            std::ranges::find_if(texts.groups, [&](const auto& known) { return SectionOf(known) == section; });
        // A group that nobody registered yet keeps its name, by which its module finds it when it registers.
        VQFCLanguageGroup* named = registered != texts.groups.end() ? &*registered : nullptr;
        if (!named) {
            named = &GroupFor(read.key);
            named->className = read.className;
            named->groupName = read.groupName;
        }
        VQFCLanguageGroup& group = *named;
        for (const auto& [text, translation] : file.Entries(section)) {
            group.items.push_back({.key = text, .string = translation});
            Translate(group.key, group.items.back());
        }
        // The items came in without an order; they take the one they have in the file.
        Renumber(group);
    }
    texts.code = code;
}

std::vector<VQFCLanguageGroup> CVQLanguageString::GetGroups() const
{
    // The caller gets a copy, which it can walk without the lock; changing it does not change the
    // store.
    const std::lock_guard lock(texts.mutex);
    return texts.groups;
}

std::optional<VQFCLanguageStringItem> CVQLanguageString::GetLanguageItem(std::int64_t group, std::string_view key,
                                                                         int order) const
{
    const std::lock_guard lock(texts.mutex);
    const VQFCLanguageStringItem* item = FindItem(group, key, order);
    return item ? std::optional(*item) : std::nullopt;
}

bool CVQLanguageString::SetLanguageItem(std::int64_t group, std::string_view key, int order, std::string_view string)
{
    const std::lock_guard lock(texts.mutex);
    VQFCLanguageStringItem* item = FindItem(group, key, order);
    if (!item)
        return false;
    // An empty string takes the translation away, and the original text is shown again.
    item->string = string;
    Translate(group, *item);
    return true;
}

bool CVQLanguageString::DeleteLanguageItem(std::int64_t group, std::string_view key, int order)
{
    const std::lock_guard lock(texts.mutex);
    VQFCLanguageStringItem* item = FindItem(group, key, order);
    if (!item)
        return false;
    // Comes before the erase, which ends the life of the item and its key.
    Untranslate(group, item->key);
    // With the set gone, the next request for this text builds it anew, misses the key and lists
    // the phrase again.
    texts.itemKeys.erase(group);
    VQFCLanguageGroup& owner = *FindGroup(group);
    owner.items.erase(owner.items.begin() + (item - owner.items.data()));
    return true;
}

// After this, requests for the group's texts get the original and are not recorded, until the
// group is registered or read from a file again.
bool CVQLanguageString::DeleteLanguageKeyID(std::int64_t group)
{
    const std::lock_guard lock(texts.mutex);
    VQFCLanguageGroup* found = FindGroup(group);
    if (!found)
        return false;
    texts.translations.erase(group);
    texts.itemKeys.erase(group);
    texts.groups.erase(texts.groups.begin() + (found - texts.groups.data()));
    return true;
}

void CVQLanguageString::CreateLanguageFile()
{
    // A file that waits to be written counts as there.
    if (FileExists(LanguageFile(texts.code)))
        return;
    SaveLanguageFile([](const Failure& failure) { LogWarning("%s", failure.reason); });
}

void CVQLanguageString::SaveLanguageFile(WriteBehind::OnFailure failed)
{
    IniFile file;
    {
        // The lock covers only the copying into `file`; the save is handed over without it, so
        // lookups go on meanwhile.
        const std::lock_guard lock(texts.mutex);
        file = FileText();
    }
    file.SaveBehind(LanguageFile(texts.code), std::move(failed));
}

CVQLanguageString& GetLanguageManager()
{
    // Made on the first call. The manager's methods above work on `texts` and not on this object.
    static CVQLanguageString manager;
    return manager;
}

}  // namespace tt
