#pragma once

// A user's basket written as the basket store keeps it, for a whole-program test that starts with one.

#include "base/Paths.h"
#include "common/SaveDataFile.h"
#include "trading/baskets/basketstore/api/Baskets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt::test {

/// A quantity basket of these members, with the id and name given; the store lists it when it next loads.
inline void StoreUserBasket(std::int64_t id, std::string_view name, const std::vector<baskets::VQCOMBDETAIL>& members)
{
    baskets::VQCOMBHEAD head;
    head.id = id;
    head.idText = std::to_string(id);
    head.kind = baskets::COMB_KIND_QUANTITY;
    head.name = name;
    head.memberCount = static_cast<std::int32_t>(members.size());
    SaveDataFile file{"设置文件", {}};
    file.blocks.Put(SaveDataBlock::FromValue(0, head));
    file.blocks.Put(SaveDataBlock::FromArray(1, members));
    EXPECT_TRUE(file.Save(DataRoot() / "userdata" / "BasketStore" / "SelfStrategyInfo" /
                          ("ssi_" + std::to_string(id) + ".ssi")));
}

}  // namespace tt::test
