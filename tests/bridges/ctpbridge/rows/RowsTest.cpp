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
        EXPECT_EQ(row.cancelled64, c.cancelled64) << c.original << " " << c.total << " " << c.traded;
        EXPECT_EQ(row.cancelled, c.cancelled) << c.original << " " << c.total << " " << c.traded;
    }
}

}  // namespace
}  // namespace tt::ctpbridge
