#include "quotes/hub/alarms/AlarmIcons.h"

#include "quotes/hub/alarms/AlarmRecords.h"

namespace tt::quotes::alarms {
namespace {

constexpr COLORREF kRising = RGB(210, 30, 30), kFalling = RGB(0, 140, 60), kTrading = RGB(40, 90, 200),
                   kOpened = RGB(230, 120, 0), kUsers = RGB(120, 60, 170);

/// Each picture is a character on a tile in the colour of what it tells. The limits that a price reaches and the
/// limits that it is sealed at share theirs.
struct KindPicture {
    const char* character;
    COLORREF color;
};
constexpr std::array<KindPicture, kAlarmKindIconCount> kPictures{{
    {"量", kTrading},  // big volume
    {"额", kTrading},  // big amount
    {"升", kRising},   // fast rise
    {"降", kFalling},  // fast fall
    {"涨", kRising},   // sealed at the upper limit
    {"涨", kRising},   // reached the upper limit
    {"开", kOpened},   // the upper limit opened
    {"跌", kFalling},  // sealed at the lower limit
    {"跌", kFalling},  // reached the lower limit
    {"开", kFalling},  // the lower limit opened
    {"高", kRising},   // new high
    {"低", kFalling},  // new low
    {"巨", kTrading},  // record volume
    {"上", kRising},   // a stock alarm's price above
    {"下", kFalling},  // and below
    {"量", kUsers},    // its volume
    {"额", kUsers},    // its amount
    {"涨", kUsers},    // its rise in minutes
    {"跌", kUsers},    // its fall in minutes
    {"股", kUsers},    // a stock alarm's own formula
    {"条", kOpened},   // a condition alarm
    {"换", kTrading},  // turnover
}};

constexpr std::size_t kStockAlarmIcon = 19, kConditionAlarmIcon = 20;

}  // namespace

const std::array<CBitmap, kAlarmKindIconCount>& AlarmKindIcons()
{
    static const auto icons = [] {
        std::array<CBitmap, kAlarmKindIconCount> made;
        for (std::size_t kind = 0; kind < made.size(); ++kind)
            made[kind] = CBitmap::Badge(kPictures[kind].character, kPictures[kind].color);
        return made;
    }();
    return icons;
}

const CBitmap& AlarmKindIcon(std::int32_t kind)
{
    const std::size_t entry = AlarmKind::IsConditionAlarmId(kind) ? kConditionAlarmIcon
                              : AlarmKind::IsStockAlarmId(kind)   ? kStockAlarmIcon
                              : kind >= 0 && kind < static_cast<std::int32_t>(kAlarmKindIconCount)
                                  ? static_cast<std::size_t>(kind)
                                  : 0;
    return AlarmKindIcons()[entry];
}

}  // namespace tt::quotes::alarms
