#include "trading/arbitrage/fundarbitrage/PositionFiles.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"
#include "trading/core/api/LegBlocks.h"
#include "trading/orderpricing/api/PriceModes.h"

#include <charconv>
#include <chrono>
#include <ranges>
#include <utility>

namespace tt::trading::fundarbitrage {
namespace {

template <class Row>
std::vector<Row> Rows(const SaveDataFile& file, std::uint32_t id, std::size_t most)
{
    const SaveDataBlock* block = file.blocks.Find(id);
    return block ? block->Array<Row>(most) : std::vector<Row>();
}

}  // namespace

Path PositionsFolder()
{
    // Made by the writer with the first position's files; until then there is nothing to list.
    return DataPath(Format("%s\\FundArbitrageV1\\TLInfo", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
}

Path GetTLFolder(std::int64_t id)
{
    return PositionsFolder() / std::to_string(id);
}

ACCTINFO StoredAccount(const ACCTINFO& account)
{
    ACCTINFO stored = account;
    stored.nLinkId = -1;
    stored.nLoginState = 0;
    stored.linkSettings = {};
    stored.nLinkValue = 0;
    stored.nLinkParam = 0;
    return stored;
}

std::optional<ETFTLHEAD> ReadHeadFile(const Path& folder)
{
    const auto file = SaveDataFile::Load(folder / kHeadFileName);
    if (!file)
        return std::nullopt;
    const SaveDataBlock* block = file->blocks.Find(0);
    ETFTLHEAD head;
    if (!block || !block->CopyElement(0, WritableBytesOf(head)))
        return std::nullopt;
    return head;
}

std::optional<ETFTLHEAD> HeadOfDetail(const Path& folder, std::int64_t id, int today)
{
    const auto detail = ReadDetailFile(folder);
    if (id <= 0 || !detail || detail->legs.empty())
        return std::nullopt;
    const auto etf = std::ranges::find_if(detail->legs, [](const Leg& leg) { return leg.record.IsEtf(); });
    // The tag is "007", the sequence and a 0.
    const std::string_view tag = detail->legs.front().record.orderTag.view();
    if (etf == detail->legs.end() || tag.size() < 5 || !tag.starts_with("007"))
        return std::nullopt;
    const TLLEG& fund = etf->record;
    ETFTLHEAD head;
    head.id = id;
    head.orderTag = tag;
    const std::string_view sequence = tag.substr(3, tag.size() - 4);
    std::from_chars(sequence.data(), sequence.data() + sequence.size(), head.sequence);
    head.etfCode = fund.code.view();
    head.etfName = fund.name.view();
    head.creationCode = fund.creationCode.view();
    head.title = Format("%s %s", fund.code.view(), fund.name.view());
    head.unitSize = fund.unitQuantity;
    head.units = fund.units;
    head.direction = fund.direction;
    head.legCount = static_cast<std::int32_t>(detail->legs.size());
    // The orders' settings that only the head kept read as a new position's: a chase never goes without its wait.
    head.priceMode = orderpricing::PRICE_MODE_AUTO;
    head.chaseInterval = kDefaultChaseInterval;
    // The step of the legs that went: one with nothing to trade reads as done in its step without ever being sent,
    // and a position of which no leg went never started.
    int step = -1;
    for (const Leg& leg : detail->legs)
        if (leg.record.sendDate > 0)
            step = std::max(step, +leg.record.lastStep);
    head.state = step < 0 ? STATE_NEW : STATE_STEP1 + std::min(step, 2);
    head.currentStep = std::clamp(step, 0, 2);
    // A step goes only once the one before it is complete; the step the legs went in last reads as running until
    // its legs tell that it is done.
    for (int earlier = 0; earlier < head.currentStep; ++earlier)
        head.stepStatus[earlier] = STEP_COMPLETE;
    if (step >= 0)
        head.stepStatus[head.currentStep] = STEP_SENT;
    // It started with its first order; a position that sent none was made today.
    std::pair<int, int> firstSent{0, 0};
    for (const Leg& leg : detail->legs)
        if (const std::pair sent{+leg.record.sendDate, +leg.record.sendTime};
            sent.first > 0 && (firstSent.first == 0 || sent < firstSent))
            firstSent = sent;
    head.startDate = firstSent.first > 0 ? firstSent.first : today;
    head.startTime = std::max(1, firstSent.second);
    return head;
}

Bytes HeadFileImage(const ETFTLHEAD& head)
{
    ETFTLHEAD stored = head;
    stored.account = StoredAccount(head.account);
    stored.secondAccount = StoredAccount(head.secondAccount);
    SaveDataFile file{.title = std::string(kFileTitle)};
    file.blocks.Put(SaveDataBlock::FromValue(0, stored));
    return file.Encode();
}

SaveDataFile MakeDetailFile(std::span<const Leg> legs, std::span<const tagAns_Fun1024> orders,
                            std::span<const tagAns_Fun1027> deals)
{
    SaveDataFile file{.title = std::string(kFileTitle)};
    std::vector<TLLEG> records;
    for (const Leg& leg : legs) {
        records.push_back(leg.record);
        records.back().entryCount = static_cast<std::int32_t>(leg.entries.size());
        records.back().entriesSlot = 0;
    }
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_LEGS, records, kMostLegs));
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_ORDERS, orders, kMostRows));
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_DEALS, deals, kMostRows));
    PutLegBlocks(file.blocks, BLOCK_FIRST_ENTRIES, legs | std::views::transform(&Leg::entries), kMostEntries);
    return file;
}

std::optional<Detail> ReadDetail(const SaveDataFile& file)
{
    Detail detail;
    std::uint32_t id = BLOCK_FIRST_ENTRIES;
    for (TLLEG& record : Rows<TLLEG>(file, BLOCK_LEGS, kMostLegs)) {
        Leg leg{record, {}};
        // The blocks of entries follow the legs that have entries, in leg order.
        if (record.entryCount > 0)
            leg.entries = Rows<TLLEGORDER>(file, id++, std::min<std::size_t>(+record.entryCount, kMostEntries));
        leg.record.entryCount = static_cast<std::int32_t>(leg.entries.size());
        leg.record.entryCapacity = std::max<std::int32_t>(+leg.record.entryCount, 20);
        detail.legs.push_back(std::move(leg));
    }
    if (detail.legs.empty())
        return std::nullopt;
    detail.orders = Rows<tagAns_Fun1024>(file, BLOCK_ORDERS, kMostRows);
    detail.deals = Rows<tagAns_Fun1027>(file, BLOCK_DEALS, kMostRows);
    return detail;
}

std::optional<Detail> ReadDetailFile(const Path& folder)
{
    const auto file = SaveDataFile::Load(folder / kDetailFileName);
    return file ? ReadDetail(*file) : std::nullopt;
}

}  // namespace tt::trading::fundarbitrage
