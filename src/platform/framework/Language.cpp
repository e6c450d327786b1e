#include "frameworkapi/framework/Language.h"

#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Text.h"

#include <atomic>
#include <map>
#include <mutex>

namespace tt {
namespace {

struct Texts {
    std::mutex mutex;
    std::atomic<int> code = kSimplifiedChinese;
    std::atomic<bool> translated = false;
    std::map<int, std::string> sections;
    std::map<std::pair<std::string, std::string>, std::string> entries;
} texts;

}  // namespace

std::string GetVFCLanguageString(int group, std::string_view text)
{
    if (texts.translated) {
        const std::lock_guard lock(texts.mutex);
        const auto named = texts.sections.find(group);
        const std::string section = named != texts.sections.end() ? named->second : std::to_string(group);
        if (const auto entry = texts.entries.find({section, std::string(text)}); entry != texts.entries.end())
            return entry->second;
    }
    return texts.code == kTraditionalChinese ? ChnCode_GBtoBIG5(text) : std::string(text);
}

void RegisterVFCLanguageKeyID(int group, std::string_view module, std::string_view vocabulary)
{
    const std::lock_guard lock(texts.mutex);
    texts.sections[group] = Format("%s/%s", module, vocabulary);
}

int GetVFCLanguageCode()
{
    return texts.code;
}

void SetVFCLanguageCode(int code)
{
    const IniFile file = IniFile::LoadOrEmpty(DataPath(Format("language\\%d.ini", code)));
    const std::lock_guard lock(texts.mutex);
    texts.entries.clear();
    for (const std::string& section : file.Sections()) {
        for (const auto& [text, translation] : file.Entries(section))
            texts.entries[{section, text}] = translation;
    }
    texts.code = code;
    texts.translated = !texts.entries.empty();
}

}  // namespace tt
