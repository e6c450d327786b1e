// The host's rows as the bridge fills them from what the counter reports.

#include "bridges/ctpbridge/Rows.h"

#include <gtest/gtest.h>

#include <climits>

namespace tt::ctpbridge {
namespace {

TEST(CtpRows, CancelledVolumeOfVolumesThatDisagreeStaysInRange)
{
    struct Case {
        char status;
        std::int32_t original, total, traded;
        std::int64_t cancelled64;
        std::int32_t cancelled;
    };
    const Case cases[] = {
        {ctp::kCanceled, 10, 0, 4, 6, 6},
        {ctp::kPartTradedQueueing, 10, 5, 3, 2, 2},
        // A counter may report volumes that no order could have; the row keeps them apart rather than wrapping.
        {ctp::kCanceled, INT32_MIN, 0, INT32_MAX, std::int64_t{INT32_MIN} - INT32_MAX, INT32_MIN},
        {ctp::kPartTradedQueueing, INT32_MAX, INT32_MIN, 0, std::int64_t{INT32_MAX} - INT32_MIN, INT32_MAX},
    };
    for (const Case& c : cases) {
        const ctp::Order order{.volumeTotalOriginal = c.original,
                               .orderStatus = c.status,
                               .volumeTraded = c.traded,
                               .volumeTotal = c.total};
        MidOrderRow row{};
        FillOrderRow(row, order, {}, false);
        EXPECT_EQ(+row.cancelled64, c.cancelled64) << c.original << " " << c.total << " " << c.traded;
        EXPECT_EQ(+row.cancelled, c.cancelled) << c.original << " " << c.total << " " << c.traded;
    }
}

TEST(CtpRows, ClosableVolumeOfVolumesThatDisagreeStaysInRange)
{
    struct Case {
        char direction;
        std::int32_t position, longFrozen, shortFrozen, closable;
    };
    const Case cases[] = {
        {ctp::kPosiLong, 10, 0, 3, 7},
        {ctp::kPosiShort, 10, 4, 0, 6},
        {ctp::kPosiLong, INT32_MIN, 0, 1, INT32_MIN},
        {ctp::kPosiShort, INT32_MAX, -1, 0, INT32_MAX},
    };
    for (const Case& c : cases) {
        const ctp::InvestorPosition position{.posiDirection = c.direction,
                                             .position = c.position,
                                             .longFrozen = c.longFrozen,
                                             .shortFrozen = c.shortFrozen};
        MidPositionRow row{};
        FillPositionRow(row, position);
        EXPECT_EQ(+row.closable, c.closable) << c.position << " " << c.longFrozen << " " << c.shortFrozen;
    }
}

}  // namespace
}  // namespace tt::ctpbridge
