#pragma once

#include "base/Calendar.h"
#include "frameworkapi/controls/Controls.h"
#include "support/ui/UiTest.h"

namespace tt::test {

/// Steps a date field to the date with the arrow keys, field by field: the day, the month, the year.
inline void StepDate(UiDriver& user, CDateTimeCtrl& field, int date)
{
    struct Part {
        int x;  ///< where the field shows it, in "2026-12-30"
        int shown, wanted;
    };
    const int from = field.GetValue();
    const Part parts[] = {
        {56, DayOf(from), DayOf(date)}, {40, MonthOf(from), MonthOf(date)}, {12, YearOf(from), YearOf(date)}};
    const int middle = field.GetClientRect().CenterPoint().y;
    for (const Part& part : parts) {
        user.Click(field, {part.x, middle});
        for (int step = part.shown; step != part.wanted; step += part.wanted > step ? 1 : -1)
            user.Press(part.wanted > step ? VK_UP : VK_DOWN);
    }
    ASSERT_EQ(field.GetValue(), date);
}

}  // namespace tt::test
