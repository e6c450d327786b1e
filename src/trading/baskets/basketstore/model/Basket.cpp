/*
 * Turns a basket into its file content and back, and maps ids to file names both ways. Writing
 * gives a head block and, when there are rows, a row block; reading demands the head but takes a
 * missing row block as a basket without rows. Either way the head's member count is made to match
 * the rows beside it.
 */
#include "trading/baskets/basketstore/model/Basket.h"

#include "base/Format.h"
#include "base/Text.h"
#include "common/SaveDataFile.h"

namespace tt::baskets {

Path BasketFilePath(const Path& folder, std::int64_t id)
{
    return folder / Format("ssi_%lld.ssi", static_cast<long long>(id));
}

std::optional<std::int64_t> BasketIdOfFileName(std::string_view fileName)
{
    constexpr std::string_view kStart = "ssi_", kEnd = ".ssi";
    // The length test keeps prefix and suffix from being the whole name: "ssi_.ssi" has 8
    // characters and is refused, while "ssi_900003.ssi" has 14 and leaves the 6 characters
    // "900003".
    if (fileName.size() <= kStart.size() + kEnd.size() || !fileName.starts_with(kStart) || !fileName.ends_with(kEnd))
        return std::nullopt;
    const auto idText = fileName.substr(kStart.size(), fileName.size() - kStart.size() - kEnd.size());
    if (!IsDigits(idText))
        return std::nullopt;
    return ParseInt(idText);
}

SaveDataFile BasketFile(const Basket& basket)
{
    SaveDataFile file{.title = std::string(kBasketFileTitle)};
    VQCOMBHEAD head = basket.head;
    head.memberCount = static_cast<std::int32_t>(std::min<std::size_t>(basket.rows.size(), kMostBasketRows));
    file.blocks.Put(SaveDataBlock::FromValue(BASKET_BLOCK_HEAD, head));
    if (!basket.rows.empty()) {
        const std::span rows(basket.rows.data(), static_cast<std::size_t>(head.memberCount));
        file.blocks.Put(SaveDataBlock::FromArray(BASKET_BLOCK_ROWS, rows, kMostBasketRows));
    }
    return file;
}

Result<Basket> ReadBasketFile(const Path& path)
{
    auto file = SaveDataFile::Load(path);
    if (!file)
        return Failure{file.Reason()};
    const SaveDataBlock* head = file->blocks.Find(BASKET_BLOCK_HEAD);
    if (!head)
        return Failure{Format("%s has no basket head", PathText(path))};
    Basket basket;
    if (!head->CopyElement(0, WritableBytesOf(basket.head)))
        return Failure{Format("%s has an empty basket head", PathText(path))};
    if (const SaveDataBlock* rows = file->blocks.Find(BASKET_BLOCK_ROWS))
        basket.rows = rows->Array<VQCOMBDETAIL>(kMostBasketRows);
    // The smaller count wins, and a negative one counts as 0: a head saying 2 over 3 rows keeps 2,
    // a head saying 5 over 3 rows keeps 3.
    basket.rows.resize(std::min<std::size_t>(basket.rows.size(), std::max(+basket.head.memberCount, 0)));
    basket.head.memberCount = static_cast<std::int32_t>(basket.rows.size());
    return basket;
}

}  // namespace tt::baskets
