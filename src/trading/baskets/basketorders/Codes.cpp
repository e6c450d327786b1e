#include "trading/baskets/basketorders/Codes.h"

#include "base/Calendar.h"
#include "base/IniFile.h"

#include <algorithm>

namespace tt::trading::basketorders {
namespace {

constexpr std::int32_t kPendingSeconds = 6 * 3600;
constexpr std::string_view kSection = "OrderGroup";
constexpr std::array kBatchKeys = {"nFirstIndex", "nSecondIndex", "nThreeIndex", "nFourIndex"};
constexpr std::array kGroupKeys = {"nMainFirIndex", "nMainSecIndex", "nMainThrIndex", "nMainFourIndex"};
constexpr std::string_view kBatchAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kGroupAlphabet = "0123456789";

DateTime NextSecond(DateTime when)
{
    int seconds = when.time / 10000 * 3600 + when.time / 100 % 100 * 60 + when.time % 100 + 1;
    if (seconds >= 24 * 3600) {
        seconds = 0;
        when.date = AddDays(when.date, 1);
    }
    when.time = seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
    return when;
}

}  // namespace

std::int64_t MakeOrderId(const DateTime& now, const std::function<bool(std::int64_t)>& taken)
{
    DateTime when = now;
    while (taken && taken(when.Stamp()))
        when = NextSecond(when);
    return when.Stamp();
}

std::int32_t ThirtyDayStamp(const DateTime& when)
{
    const int month = when.date / 100 % 100, day = when.date % 100;
    const int hour = when.time / 10000, minute = when.time / 100 % 100, second = when.time % 100;
    return (((month * 30 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

bool IsLegOrderPending(std::int32_t sent, std::int32_t now)
{
    const std::int32_t age = now - sent;
    return age >= 0 && age < kPendingSeconds;
}

void COrderGroupCounter::Init(const Path& folder)
{
    m_file = folder / "OrderGroupSet.ini";
    const IniFile ini = IniFile::LoadOrEmpty(m_file);
    const auto read = [&](Counters& counters, const auto& keys, int top) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            counters.digits[i] = std::clamp(ini.GetInt(kSection, keys[i]), 0, top);
        if (std::ranges::all_of(counters.digits, [&](int digit) { return digit >= top; }))
            counters.digits = {};
    };
    read(m_batch, kBatchKeys, static_cast<int>(kBatchAlphabet.size()) - 1);
    read(m_group, kGroupKeys, static_cast<int>(kGroupAlphabet.size()) - 1);
}

std::string COrderGroupCounter::OrderGroupMainNumber()
{
    return Next(m_group, kGroupAlphabet);
}

std::string COrderGroupCounter::OrderGroupNumber()
{
    return Next(m_batch, kBatchAlphabet);
}

std::string COrderGroupCounter::Next(Counters& counters, std::string_view alphabet)
{
    // A four-digit counter in the alphabet's base; once it has run through, the lowest digit steps by two, then
    // three, so that the codes of the next round differ from the last ones.
    const int base = static_cast<int>(alphabet.size());
    auto& c = counters.digits;
    if (c[0] >= base) {
        c[0] = m_step - 1;
        ++c[1];
    }
    for (std::size_t i = 1; i < 3; ++i)
        if (c[i] >= base) {
            ++c[i + 1];
            c[i] = 0;
        }
    if (c[3] >= base) {
        ++m_step;
        c = {m_step - 1, 0, 0, 0};
    }
    if (m_step >= base)
        m_step = 1;
    std::string code;
    for (int i = 3; i >= 0; --i)
        code += alphabet[static_cast<std::size_t>(c[static_cast<std::size_t>(i)])];
    c[0] += m_step;
    Save();
    return code;
}

void COrderGroupCounter::Save() const
{
    if (m_file.empty())
        return;
    IniFile ini = IniFile::LoadOrEmpty(m_file);
    for (std::size_t i = 0; i < kBatchKeys.size(); ++i) {
        ini.Set(kSection, kBatchKeys[i], m_batch.digits[i]);
        ini.Set(kSection, kGroupKeys[i], m_group.digits[i]);
    }
    std::filesystem::create_directories(m_file.parent_path());
    (void)ini.Save(m_file);
}

}  // namespace tt::trading::basketorders
