#include "trading/core/api/OrderGroups.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Log.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"

#include <algorithm>
#include <charconv>

namespace tt::trading {
namespace {

constexpr std::string_view kSection = "OrderGroup";
constexpr std::array<std::string_view, 4> kLetterKeys = {"nFirstIndex", "nSecondIndex", "nThreeIndex", "nFourIndex"};
constexpr std::array<std::string_view, 4> kDigitKeys = {"nMainFirIndex", "nMainSecIndex", "nMainThrIndex",
                                                        "nMainFourIndex"};
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

Path CounterFile(std::string_view prefix)
{
    return DataPath(
        Format("%s\\OrderGroupMgr\\%s\\OrderGroupSet.ini", GetVQKrvSystemInformation(SYSINFO_DOC_DIR), prefix));
}

/// Counters that have all run past their last value start again from zero.
template <std::size_t N>
void ResetWhenExhausted(std::array<int, N>& counters, int last)
{
    if (std::ranges::all_of(counters, [last](int counter) { return counter > last; }))
        counters.fill(0);
}

}  // namespace

OrderGroupCounter::OrderGroupCounter(std::string prefix) : OrderGroupCounter(prefix, CounterFile(prefix)) {}

OrderGroupCounter::OrderGroupCounter(std::string prefix, Path file)
    : m_prefix(std::move(prefix)), m_file(std::move(file))
{
    Load();
}

OrderGroupCounter::~OrderGroupCounter()
{
    WriteBehind::Shared().WaitFor(m_file);
}

void OrderGroupCounter::Load()
{
    static_cast<void>(CreateFolder(m_file.parent_path()));
    const IniFile ini = IniFile::LoadOrEmpty(m_file);
    for (std::size_t i = 0; i < 4; ++i) {
        m_letters[i] = ini.GetInt(kSection, kLetterKeys[i]);
        m_digits[i] = ini.GetInt(kSection, kDigitKeys[i]);
    }
    ResetWhenExhausted(m_letters, 34);
    ResetWhenExhausted(m_digits, 8);
    m_step = 1;
}

void OrderGroupCounter::Save() const
{
    auto loaded = IniFile::Load(m_file);
    if (!loaded) {
        LogWarning("OrderGroupSet.ini: %s", loaded.Reason());
        return;
    }
    IniFile ini = std::move(*loaded);
    for (std::size_t i = 0; i < 4; ++i)
        ini.Set(kSection, kLetterKeys[i], m_letters[i]);
    for (std::size_t i = 0; i < 4; ++i)
        ini.Set(kSection, kDigitKeys[i], m_digits[i]);
    // Every order of a batch takes a code, on the window thread: a synced replace there waited up to 400 ms for a busy
    // disk. The program's writer lands it in order, and a counter loaded meanwhile reads what waits. A code handed
    // out just before a crash may come round again, as after a wrap or a reset; the callers skip the ones in use.
    const std::string text = ini.Text();
    WriteBehind::Shared().Write(m_file, Bytes(text.begin(), text.end()), Durability::Synced,
                                [](const Failure& failure) { LogWarning("OrderGroupSet.ini: %s", failure.reason); });
}

std::string OrderGroupCounter::NextCode()
{
    return Next(m_digits, kDigits);
}

std::string OrderGroupCounter::NextLetterCode()
{
    return Next(m_letters, kLetters);
}

std::string OrderGroupCounter::Next(std::array<int, 4>& counters, std::string_view table)
{
    const int last = static_cast<int>(table.size()) - 1;
    auto& [first, second, third, fourth] = counters;
    if (first > last) {
        ++second;
        first = m_step - 1;
    }
    if (second > last) {
        second = 0;
        ++third;
    }
    if (third > last) {
        third = 0;
        ++fourth;
    }
    if (fourth > last) {
        // All four counters have run out: the next round counts with a larger step, so that it makes other codes.
        ++m_step;
        first = m_step - 1;
        second = third = fourth = 0;
    }
    if (m_step > last)
        m_step = 1;
    const auto character = [&](int counter) { return table[static_cast<std::size_t>(std::clamp(counter, 0, last))]; };
    std::string code{character(fourth), character(third), character(second), character(first)};
    first += m_step;
    Save();
    return code;
}

std::string OrderGroupCounter::NextGroup(const std::function<bool(std::string_view group)>& taken)
{
    // Ten thousand codes make every one of them come round once.
    for (int tries = 0; tries < 10000; ++tries) {
        std::string group = m_prefix + NextCode();
        if (!taken || !taken(group))
            return group;
    }
    return m_prefix + NextCode();
}

void OrderGroupCounter::TakeUpPast(int code)
{
    constexpr int kLastCode = 9999;
    int next = 0;
    for (int i = 3; i >= 0; --i)
        next = next * 10 + m_digits[static_cast<std::size_t>(i)];
    // A code at the end comes round with the counters' next round, which its callers' check of the batches in use
    // passes over.
    if (code < next || code >= kLastCode)
        return;
    int value = code + 1;
    for (int& digit : m_digits) {
        digit = value % 10;
        value /= 10;
    }
    Save();
}

void OrderGroupCounter::TakeUpPast(std::span<const std::string> groups)
{
    int highest = -1;
    for (const std::string& group : groups) {
        if (group.size() < m_prefix.size() + 4 || !group.starts_with(m_prefix))
            continue;
        const std::string_view digits = std::string_view(group).substr(m_prefix.size(), 4);
        int code = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
        if (error == std::errc() && end == digits.data() + digits.size())
            highest = std::max(highest, code);
    }
    if (highest >= 0)
        TakeUpPast(highest);
}

}  // namespace tt::trading
