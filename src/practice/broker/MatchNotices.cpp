#include "practice/broker/MatchNotices.h"

#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Log.h"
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
    return {.dealNo = std::to_string(deal.number),
            .code = order.instrument.id.code,
            .contractNo = std::to_string(order.number),
            .time = deal.when.time,
            .price = static_cast<std::int32_t>(cancel ? order.price : deal.price),
            .volume = static_cast<std::int32_t>(cancel ? deal.cancelled : deal.quantity),
            .side = cancel ? kCancelSide : RuleOf(order.business).side,
            .holder = HolderCode(account, order.instrument.id.market)};
}

void NameTheSet()
{
    const Path settings = DataPath(kNewsSettings);
    const auto file = IniFile::Load(settings);
    if (!file || file->Find("Match", std::to_string(kMatchSet)))
        return;
    if (const Status named = IniFile::Update(settings, "Match", std::to_string(kMatchSet), kMatchSetName); !named)
        LogError("Cannot name the match set: %s", named.Reason());
}

}  // namespace

MatchNotices::MatchNotices() : m_writer([this](std::stop_token stop) { Write(stop); }) {}

MatchNotices::~MatchNotices() = default;

void MatchNotices::Deliver(std::span<const Account> accounts)
{
    std::vector<feed::MatchFileRecord> notices;
    for (const Account& account : accounts) {
        for (const Deal& deal : account.DealsToday()) {
            if (MeetsBook(deal.order.business))
                notices.push_back(NoticeOf(account, deal));
        }
    }
    {
        const std::scoped_lock lock(m_mutex);
        m_file = feed::MakeMatchFile(notices);
    }
    m_due.notify_one();
}

void MatchNotices::Write(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_due.wait(lock, stop, [&] { return m_file.has_value(); });
        if (!m_file)
            return;
        const Bytes content = std::move(*m_file);
        m_file.reset();
        lock.unlock();
        const Path file = DataPath(feed::MatchFilePath(kMatchSet));
        Status delivered = CreateFolder(file.parent_path());
        if (delivered)
            delivered = ReplaceFile(file, content);
        if (!delivered)
            LogError("Cannot deliver the match notices: %s", delivered.Reason());
        NameTheSet();
        lock.lock();
    }
}

}  // namespace tt::practice
