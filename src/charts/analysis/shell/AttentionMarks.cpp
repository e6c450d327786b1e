/*
 * Keeps the user's marked securities in m_marks and derives from them m_levels, two maps from
 * table position to level, so that a level can be found by position without comparing codes. Read
 * and SetStockEye, which the menu items call, change the marks and then run LocaleStockEyeRecord,
 * since the maps would otherwise show the old state. Subscribe asks for the quotes once, until a
 * new mark or a new read clears m_subscribed.
 */
#include "charts/analysis/shell/AttentionMarks.h"

#include "base/Clock.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/shell/SettingsFile.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {
namespace {

constexpr std::string_view kFileName = "MyEyes.set", kOldFileName = "我的关注品种.set";
constexpr int kMarksBlock = 1;
constexpr std::size_t kMostMarks = 4096;

int CheckedLevel(const StockEye& mark)
{
    // A stored level of 4 or -1 counts as 0, that is, as no mark.
    return mark.level >= 1 && mark.level <= AttentionMarks::kHighestLevel ? mark.level : 0;
}

}  // namespace

void AttentionMarks::SetStockEye(std::string_view code, std::string_view market, int level, int date)
{
    const StockEye mark{.code = code,
                        .level = static_cast<std::int8_t>(level),
                        .market = ToUpper(market),
                        .date = date == kToday ? Clock::Today() : date};
    // The old mark goes first, so setting a security twice leaves one mark, and a change of level
    // fits even into a full list. kRemoveAll matches every mark and, being negative, adds none
    // below.
    std::erase_if(m_marks, [&](const StockEye& other) {
        return level == kRemoveAll || (other.code == mark.code && other.market == mark.market);
    });
    if (level > 0 && m_marks.size() < kMostMarks) {
        m_marks.push_back(mark);
        m_subscribed = false;
    }
    LocaleStockEyeRecord();
    quotes::BumpUpdateCount();
}

int AttentionMarks::GetStockEyeInfo(StockPosition position, int listKind) const
{
    // List kinds other than Today share the second map.
    const auto& levels = m_levels[listKind != ListKind::Today];
    const auto found = levels.find(position);
    return found == levels.end() ? 0 : found->second;
}

int AttentionMarks::GetStockEyeInfo(std::string_view code, std::string_view market) const
{
    const auto found =
        std::ranges::find_if(m_marks, [&](const StockEye& mark) { return mark.code == code && mark.market == market; });
    return found == m_marks.end() ? 0 : CheckedLevel(*found);
}

bool AttentionMarks::CreateStockEyeMenu(std::string_view code, std::string_view market, CMenu& menu)
{
    if (!quotes::FindHistoryCode(code, market))
        return false;

    // An item runs after this method has returned, so it holds its own copy of the security and
    // the level.
    const auto add = [&, security = SecurityKey{market, code}](std::string_view text, int level) -> MenuItem& {
        return menu.Add(Tr(text, TextGroup::FunctionMenu),
                        [this, security, level] { SetStockEye(security.code, security.market, level); });
    };
    // 0 without a mark, which leaves the three radio items unticked.
    const int present = GetStockEyeInfo(code, market);
    for (int level = 1; const std::string_view text : {"一级关注", "二级关注", "三级关注"}) {
        add(text, level).Radio(level == present);
        ++level;
    }
    menu.AddSeparator();
    add("取消关注", 0);
    add("取消全部关注", kRemoveAll);
    return true;
}

void AttentionMarks::LocaleStockEyeRecord()
{
    // Rebuilt from nothing, so positions of removed marks vanish. A security found in just one of
    // the code tables gets an entry there alone; its mark stays in m_marks either way.
    m_levels = {};
    for (const StockEye& mark : m_marks) {
        if (const auto today = quotes::SearchCode(mark.code, mark.market))
            m_levels[ListKind::Today][today->position] = CheckedLevel(mark);
        if (const auto history = quotes::SearchHistoryCode(mark.code, mark.market))
            m_levels[ListKind::PastDay][history->position] = CheckedLevel(mark);
    }
}

void AttentionMarks::Subscribe()
{
    if (m_subscribed)
        return;
    std::vector<SecurityKey> securities;
    for (const StockEye& mark : m_marks)
        securities.push_back({mark.market, mark.code});
    // An answer of 0 leaves the flag unset, so the next call tries again.
    m_subscribed = quotes::SubscribeCodeList(securities) != 0;
}

void AttentionMarks::Read()
{
    m_marks.clear();
    m_subscribed = false;
    CVQDataChannelCtrl file(UserSettingsFile(kFileName, kOldFileName));
    file.RegisterSaveDataAddress(kMarksBlock, m_marks, kMostMarks);
    file.ReadRegistSaveData();
    LocaleStockEyeRecord();
}

void AttentionMarks::Save()
{
    CVQDataChannelCtrl file(UserSettingsFile(kFileName, kOldFileName));
    // Block number and limit must stay the same as in Read, which looks for the marks under them.
    file.RegisterSaveDataAddress(kMarksBlock, m_marks, kMostMarks);
    SaveRegistSaveDataBehind(file);
}

}  // namespace tt::charts
