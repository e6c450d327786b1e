// The module's resource: which feed notices reach the frame.

#include "quotes/hongkong/Resource.h"

#include <gtest/gtest.h>

namespace tt::quotes::hongkong {
namespace {

TEST(HongKongResourceTest, OnlyHongKongMarketsMakeANotice)
{
    struct Case {
        std::uint32_t mask;
        bool taken;
    };
    for (const Case c : {Case{0x40, true},
                         {0x200, true},
                         {1u << 23, true},
                         {0x240 | 0x3, true},
                         {0x3, false},
                         {0, false},
                         {0x20, false},
                         {0x80, false}}) {
        EXPECT_EQ(IsHongKongNotice(c.mask), c.taken) << c.mask;
    }
}

}  // namespace
}  // namespace tt::quotes::hongkong
