/*
 * Saves numbered versions of one user basket and hands the harness a way to read the folder back
 * through a second store. A version's contents follow from its number alone, so the reader takes
 * the number from the first row and compares the whole list with a freshly built one.
 */
#include "base/Format.h"
#include "support/saves/KilledSaves.h"
#include "trading/baskets/basketstore/model/CombStore.h"

#include <gtest/gtest.h>

namespace tt::baskets {
namespace {

constexpr std::int64_t kBasketId = 20260105093000;

/// Version n of the basket: 1 + n % 30 members, the first of n lots.
Basket BasketVersion(int version)
{
    Basket basket;
    basket.head.id = kBasketId;
    basket.head.name = "轮动组合";
    basket.head.code = "100001";
    for (int i = 0; i <= version % 30; ++i) {
        VQCOMBDETAIL& row = basket.rows.emplace_back();
        row.code = Format("%06d", 600000 + i);
        row.market = "SH";
        // The first row carries 100 * version, so the reader can divide by 100 to get the version
        // back: version 31 has two rows, of 3100 and 3200.
        row.quantity = 100 * (version + i);
    }
    basket.head.memberCount = static_cast<std::int32_t>(basket.rows.size());
    return basket;
}

TEST(BasketFileKills, AKilledSaveLeavesTheLastBasketWhole)
{
    const Path folder = DataRoot() / "user";
    std::unique_ptr<CombStore> saving;
    const auto save = [&](int version) {
        if (!saving)
            saving = std::make_unique<CombStore>(COMB_TYPE_USER, folder, StoreHooks{});
        saving->Save(BasketVersion(version));
    };
    const auto readBack = [&]() -> std::optional<int> {
        CombStore store(COMB_TYPE_USER, folder, {});
        store.Load();
        store.WaitLoaded();
        const std::vector<Basket> baskets = store.All();
        // No basket, a second basket or an empty one gives no version, and so does a list that
        // mixes the rows of two saves.
        if (baskets.size() != 1 || baskets[0].rows.empty())
            return std::nullopt;
        const int version = baskets[0].rows[0].quantity / 100;
        return test::SameRecords<VQCOMBDETAIL>(baskets[0].rows, BasketVersion(version).rows) ? std::optional(version)
                                                                                             : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

}  // namespace
}  // namespace tt::baskets
