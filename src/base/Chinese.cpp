#include "base/Chinese.h"

#include "base/GbInitials.h"
#include "base/Text.h"

#include <unicode/translit.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace tt {
namespace {

/// One of ICU's transliterations. They are slow to make (a tenth of a second of work) and to use, so each is made
/// only when a text first needs it, and its answers are remembered.
class Transliteration {
public:
    explicit Transliteration(const char* rules) : m_rules(rules) {}

    std::string operator()(std::string_view characters)
    {
        const std::lock_guard lock(m_mutex);
        const auto [entry, isNew] = m_known.try_emplace(std::string(characters), characters);
        if (isNew && Made()) {
            icu::UnicodeString text = icu::UnicodeString::fromUTF8(ToUtf8(characters));
            m_made->transliterate(text);
            std::string utf8;
            entry->second = FromUtf8(text.toUTF8String(utf8));
        }
        return entry->second;
    }

    bool IsMade()
    {
        const std::lock_guard lock(m_mutex);
        return m_tried;
    }

private:
    icu::Transliterator* Made()
    {
        if (!m_tried) {
            m_tried = true;
            UErrorCode status = U_ZERO_ERROR;
            m_made.reset(icu::Transliterator::createInstance(m_rules, UTRANS_FORWARD, status));
        }
        return m_made.get();
    }

    const char* m_rules;
    std::mutex m_mutex;
    bool m_tried = false;
    std::unique_ptr<icu::Transliterator> m_made;
    std::unordered_map<std::string, std::string> m_known;
};

Transliteration& Latin()
{
    static Transliteration latin("Han-Latin; Fullwidth-Halfwidth; Latin-ASCII; Lower");
    return latin;
}

struct Reading {
    std::string_view word;
    std::string_view initials;
};

/// Words of securities' names in which a character is not read in its commonest way.
constexpr Reading kReadings[] = {
    {"银行", "yh"}, {"商行", "sh"}, {"农行", "lh"}, {"工行", "gh"}, {"建行", "jh"},    {"中行", "zh"}, {"交行", "jh"},
    {"招行", "zh"}, {"行业", "hy"}, {"行情", "hq"}, {"排行", "ph"}, {"重庆", "cq"},    {"重组", "cz"}, {"厦门", "xm"},
    {"厦工", "xg"}, {"西藏", "xz"}, {"藏格", "zg"}, {"藏药", "zy"}, {"成长", "cz"},    {"增长", "zz"}, {"长", "c"},
    {"音乐", "yy"}, {"调整", "tz"}, {"空调", "kt"}, {"人参", "rs"}, {"大参林", "dsl"}, {"会计", "kj"}, {"地", "d"},
};

/// Each character by itself, so that the text keeps its length.
template <class Keep>
std::string EachCharacter(Transliteration& transliterate, std::string_view text, Keep keep)
{
    std::string converted;
    converted.reserve(text.size());
    for (const std::string_view character : Characters(text)) {
        if (character.size() < 2) {
            converted += character;
            continue;
        }
        const std::string changed = transliterate(character);
        converted += changed.size() == character.size() && keep(changed) ? std::string_view(changed) : character;
    }
    return converted;
}

template <class Keep>
std::string Traditional(std::string_view text, Keep keep)
{
    static Transliteration traditional("Hans-Hant");
    return EachCharacter(traditional, text, keep);
}

Transliteration& Simplified()
{
    static Transliteration simplified("Hant-Hans");
    return simplified;
}

bool InBig5(const std::string& character)
{
    return FromBig5(ToBig5(character)) == character;
}

/// Big5's own character for each simplified one that it stands for, the commoner of two first. ICU's traditional
/// form is at times a variant that Big5 lacks: "启" becomes "啓", where Big5 has "啟".
const std::unordered_map<std::string, std::string>& Big5BySimplified()
{
    static const auto table = [] {
        // The characters of Big5: the common ones from 0xA440, the rarer ones from 0xC940.
        constexpr int kFirstLead = 0xA4, kLastLead = 0xF9;
        constexpr std::pair<int, int> kTrails[] = {{0x40, 0x7E}, {0xA1, 0xFE}};
        std::unordered_map<std::string, std::string> bySimplified;
        for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
            for (const auto& [first, last] : kTrails) {
                for (int trail = first; trail <= last; ++trail) {
                    const char big5[] = {static_cast<char>(lead), static_cast<char>(trail)};
                    const std::string gbk = FromBig5({big5, sizeof big5});
                    if (gbk.size() != 2)
                        continue;
                    const std::string simplified = Simplified()(gbk);
                    if (simplified != gbk && simplified.size() == gbk.size())
                        bySimplified.try_emplace(simplified, gbk);
                }
            }
        }
        return bySimplified;
    }();
    return table;
}

}  // namespace

std::string ChnCode_GBtoGBK(std::string_view text)
{
    return Traditional(text, [](const std::string&) { return true; });
}

std::string ChnCode_GBKtoGB(std::string_view text)
{
    return EachCharacter(Simplified(), text, [](const std::string&) { return true; });
}

std::string ChnCode_GBtoBIG5(std::string_view text)
{
    std::string converted;
    converted.reserve(text.size());
    for (const std::string_view character : Characters(text)) {
        const std::string traditional = ChnCode_GBtoGBK(character);
        if (InBig5(traditional)) {
            converted += traditional;
            continue;
        }
        // Else the character itself where Big5 has it, and only then another that Big5 has for it.
        const auto& standard = Big5BySimplified();
        const auto found = InBig5(std::string(character)) ? standard.end() : standard.find(std::string(character));
        converted += found == standard.end() ? character : std::string_view(found->second);
    }
    return converted;
}

bool IsRareInitialsMade()
{
    return Latin().IsMade();
}

std::string CreatePyCode(std::string_view name)
{
    std::string code;
    while (!name.empty()) {
        const auto reading =
            std::ranges::find_if(kReadings, [&](const Reading& r) { return name.starts_with(r.word); });
        if (reading != std::end(kReadings)) {
            code += reading->initials;
            name.remove_prefix(reading->word.size());
            continue;
        }
        const std::string_view character = name.substr(0, CharLength(name));
        const auto known = InitialByCode(character);
        const char initial = known ? *known : (character.size() == 1 ? ToLower(character) : Latin()(character))[0];
        if ((initial >= 'a' && initial <= 'z') || (initial >= '0' && initial <= '9'))
            code += initial == 'n' ? 'l' : initial;
        name.remove_prefix(character.size());
    }
    return code;
}

}  // namespace tt
