/*
 * Turns the day's deals of all accounts into one match file and writes it in the background.
 * `Compose` only builds the bytes; `Deliver` queues them for writing and sees that the news
 * settings name the set. Failed writes are logged and not reported to the caller, and the
 * destructor waits for the notices file, though not for the settings.
 */
#include "practice/broker/MatchNotices.h"

#include "base/IniFile.h"
#include "base/Log.h"
#include "base/WriteBehind.h"
#include "practice/broker/desk/Desk.h"
#include "practice/broker/ledger/Ledger.h"
#include "quotes/feedwire/api/MatchFile.h"

namespace tt::practice {
namespace {

constexpr int kMatchSet = 0;
constexpr std::string_view kMatchSetName = "模拟券商成交公告";
constexpr std::string_view kNewsSettings = "vqconfig\\NewsSet.ini";
/// The side of a cancel: anything but a buy or a sell.
constexpr char kCancelSide = 'C';

feed::MatchFileRecord NoticeOf(const Account& account, const Deal& deal)
{
    const Ticket& order = deal.order;
    const bool cancel = deal.cancelled > 0;
    // A cancel reports the order's own price and the quantity withdrawn: 200 cancelled of an order
    // at 10.00 yuan gives price 100000, volume 200 and side C.
    return {.dealNo = std::to_string(deal.number),
            .code = order.instrument.id.code,
            .contractNo = std::to_string(order.number),
            .time = deal.when.time,
            .price = static_cast<std::int32_t>(cancel ? order.price : deal.price),
            .volume = static_cast<std::int32_t>(cancel ? deal.cancelled : deal.quantity),
            .side = cancel ? kCancelSide : RuleOf(order.business).side,
            .holder = HolderCode(account, order.instrument.id.market)};
}

Path NoticesFile()
{
    return DataPath(feed::MatchFilePath(kMatchSet));
}

void LogFailure(const Failure& failure)
{
    LogError("Cannot deliver the match notices: %s", failure.reason);
}

/// The settings are read here, which the page cache makes quick, and written behind only the first time.
void NameTheSet()
{
    const Path settings = DataPath(kNewsSettings);
    auto file = IniFile::Load(settings);
    // A name already there is kept, whatever it says. Settings that cannot be loaded are left
    // alone, not replaced by this one entry.
    if (!file || file->Find("Match", std::to_string(kMatchSet)))
        return;
    file->Set("Match", std::to_string(kMatchSet), kMatchSetName);
    const std::string text = file->Text();
    const ByteView bytes = BytesOfAll(text);
    // The write happens later, so it gets its own copy of the bytes, which otherwise belong to the
    // local `text`.
    WriteBehind::Shared().Write(
        settings, Bytes(bytes.begin(), bytes.end()), Durability::Synced,
        [](const Failure& failure) { LogError("Cannot name the match set: %s", failure.reason); });
}

}  // namespace

MatchNotices::~MatchNotices()
{
    WriteBehind::Shared().WaitFor(NoticesFile());
}

Bytes MatchNotices::Compose(std::span<const Account> accounts)
{
    std::vector<feed::MatchFileRecord> notices;
    for (const Account& account : accounts) {
        for (const Deal& deal : account.DealsToday()) {
            if (MeetsBook(deal.order.business))
                notices.push_back(NoticeOf(account, deal));
        }
    }
    return feed::MakeMatchFile(notices);
}

void MatchNotices::Deliver(Bytes file)
{
    WriteBehind::Shared().Write(NoticesFile(), std::move(file), Durability::Synced, LogFailure);
    NameTheSet();
}

}  // namespace tt::practice
