#include "platform/tradechannel/Links.h"

#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Wnd.h"

namespace tt::platform {
namespace {

constexpr unsigned kOrderFunctions[] = {FUN_STOCK_ORDER,  FUN_CANCEL_ORDER,        FUN_ETF_CREATE_REDEEM,
                                        FUN_CREDIT_ORDER, FUN_CREDIT_DIRECT_REPAY, FUN_CREDIT_DIRECT_RETURN,
                                        FUN_FUT_ORDER,    FUN_FUT_CANCEL,          FUN_FUT_ACCT_COMMAND,
                                        FUN_OPT_ORDER,    FUN_OPT_CANCEL,          FUN_OPT_COVER_LOCK};

/// What is pushed after every change, whatever a window subscribed to: some lists never ask.
std::array<unsigned, 4> PushedFunctions(int accountType)
{
    switch (static_cast<AcctType>(accountType)) {
    case ACCT_TYPE_STOCK:
    case ACCT_TYPE_CREDIT: break;
    case ACCT_TYPE_FUTURES:
        return {FUN_FUT_FUNDS_AND_POSITIONS, FUN_FUT_TODAY_ORDERS, FUN_FUT_CANCELLABLE_ORDERS, FUN_FUT_TODAY_DEALS};
    case ACCT_TYPE_OPTION:
        return {FUN_OPT_FUNDS_AND_POSITIONS, FUN_OPT_TODAY_ORDERS, FUN_OPT_CANCELLABLE_ORDERS, FUN_OPT_TODAY_DEALS};
    }
    return {FUN_FUNDS_AND_POSITIONS, FUN_TODAY_ORDERS, FUN_CANCELLABLE_ORDERS, FUN_TODAY_DEALS};
}

bool IsOrder(unsigned function)
{
    return std::ranges::find(kOrderFunctions, function) != std::end(kOrderFunctions);
}

/// Funds and positions are one answer, whichever sub was asked.
QueryId SlotOf(QueryId id)
{
    return IsFundsAndPositions(id.function) ? QueryId{id.function} : id;
}

WPARAM LinkParam(int link)
{
    return static_cast<WPARAM>(link) << 16;
}

}  // namespace

Links::Links(std::shared_ptr<IBroker> broker) : m_broker(std::move(broker))
{
    m_broker->SetListener(this);
}

Links::~Links()
{
    m_broker->SetListener(nullptr);
}

template <class Action>
void Links::Later(Action action)
{
    PostToUiThread([self = weak_from_this(), action = std::move(action)] {
        if (const auto links = self.lock())
            action(*links);
    });
}

std::string Links::AccountOf(int link) const
{
    const auto settings = Settings(link);
    return settings ? settings->szAcctNo.str() : std::string();
}

int Links::LinkOf(std::string_view account) const
{
    const auto found =
        std::ranges::find_if(m_links, [&](const auto& entry) { return entry.second.settings.szAcctNo == account; });
    return found == m_links.end() ? 0 : found->first;
}

int Links::Login(const TRADELINKINFO& settings)
{
    const auto accounts = m_broker->Accounts();
    const auto account = std::ranges::find(accounts, settings.szAcctNo.view(), &BrokerAccount::number);
    if (account == accounts.end())
        return -1;

    std::unique_lock lock(m_mutex);
    if (LinkOf(account->number) != 0 || std::ssize(m_links) == kLastLinkId)
        return -1;
    // Ids go round, so that a late message for a closed link meets no other.
    do
        m_lastLink = m_lastLink % kLastLinkId + 1;
    while (m_links.contains(m_lastLink));
    const int id = m_lastLink;
    Link& link = m_links[id] = {.settings = settings, .type = account->type, .status = LINK_STATUS_DOWN};
    link.settings.bSavedLogin = 1;
    link.settings.szPassword.clear();
    lock.unlock();

    if (!m_broker->Login(account->number)) {
        Release(id);
        return -1;
    }
    OnConnection(account->number, true);
    return id;
}

int Links::LoginAny(int typeMask)
{
    for (const BrokerAccount& account : m_broker->Accounts()) {
        if (const int link = (account.type & typeMask) != 0 ? Login({.szAcctNo = account.number}) : -1; link > 0)
            return link;
    }
    return -1;
}

void Links::Disconnect(int link)
{
    if (const std::string account = AccountOf(link); !account.empty()) {
        m_broker->Logout(account);
        OnConnection(account, false);
    }
}

void Links::Release(int link)
{
    Disconnect(link);
    const std::scoped_lock lock(m_mutex);
    m_links.erase(link);
}

LinkStatus Links::Status(int link) const
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_links.find(link);
    return found == m_links.end() ? LINK_STATUS_UNKNOWN : found->second.status;
}

std::optional<TRADELINKINFO> Links::Settings(int link) const
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_links.find(link);
    return found == m_links.end() ? std::nullopt : std::optional(found->second.settings);
}

BrokerSession Links::Session(int link) const
{
    BrokerSession session = m_broker->Session(AccountOf(link));
    for (tagAns_Fun1020_Ext& holder : session.holders)
        holder.nLinkId = link;
    return session;
}

std::vector<struExchangeOrderInfo> Links::Reports(int link) const
{
    return m_broker->Reports(AccountOf(link));
}

void Links::Register(const TRADEREGINFO& registration)
{
    const std::scoped_lock lock(m_mutex);
    std::erase_if(m_listeners, [&](const Listener& listener) { return listener.window == registration.hWnd; });
    m_listeners.push_back({registration.hWnd, registration.nStatusMessage, registration.nPushMessage});
}

std::vector<Links::Listener> Links::Listeners()
{
    const std::scoped_lock lock(m_mutex);
    std::erase_if(m_listeners, [](const Listener& listener) { return !IsWindow(listener.window); });
    return m_listeners;
}

bool Links::Send(const tagREQ_HEAD& head, const void* records)
{
    if (!records || head.nRecordCount < 1 || head.nRecordSize < 1 || Status(head.nLinkId) != LINK_STATUS_LOGGED_IN)
        return false;
    const std::string account = AccountOf(head.nLinkId);
    const auto recordSize = static_cast<std::size_t>(head.nRecordSize);
    const ByteView bytes(static_cast<const std::uint8_t*>(records), recordSize * head.nRecordCount);
    return m_broker->Submit({account, head.nFunction, recordSize, bytes}, [this, head](BrokerAnswer answer) {
        Later([head, shared = std::make_shared<const BrokerAnswer>(std::move(answer))](Links& links) {
            links.Deliver(head, shared);
        });
    });
}

std::optional<Links::SharedAnswer> Links::Hold(int link, QueryId id, SharedAnswer answer)
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_links.find(link);
    if (found == m_links.end())
        return std::nullopt;
    return std::exchange(found->second.answers[SlotOf(id)], std::move(answer));
}

Links::SharedAnswer Links::Answer(int link, QueryId id) const
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_links.find(link);
    if (found == m_links.end())
        return nullptr;
    const auto answer = found->second.answers.find(SlotOf(id));
    return answer == found->second.answers.end() ? nullptr : answer->second;
}

void Links::Deliver(const tagREQ_HEAD& request, SharedAnswer answer)
{
    const QueryId id{request.nFunction, request.nSub};
    const auto outer = Hold(request.nLinkId, id, std::move(answer));
    if (!outer)
        return;
    SendMessage(request.hReplyWnd, request.nReplyMessage, LinkParam(request.nLinkId), id.Key());
    // An order's answer lasts for its message, read or not. That message may lie inside another's message box.
    if (IsOrder(id.function))
        Hold(request.nLinkId, id, *outer);
}

void Links::OnAccountChanged(std::string_view account)
{
    const std::scoped_lock lock(m_mutex);
    // However much changes before the window thread gets to it, each function is pushed once.
    if (const int link = LinkOf(account); link != 0 && !std::exchange(m_links.at(link).pushDue, true))
        Later([link](Links& links) { links.AskForPushes(link); });
}

void Links::OnConnection(std::string_view account, bool up)
{
    std::unique_lock lock(m_mutex);
    const int link = LinkOf(account);
    const LinkStatus status = up ? LINK_STATUS_LOGGED_IN : LINK_STATUS_DOWN;
    if (link == 0 || std::exchange(m_links.at(link).status, status) == status)
        return;
    lock.unlock();

    Later([link, news = up ? LINK_STATUS_LOGGED_IN_AGAIN : LINK_STATUS_DOWN](Links& links) {
        for (const Listener& listener : links.Listeners())
            SendMessage(listener.window, listener.statusMessage, link, news);
    });
    if (up)
        OnAccountChanged(account);
}

void Links::AskForPushes(int link)
{
    std::unique_lock lock(m_mutex);
    const auto found = m_links.find(link);
    if (found == m_links.end())
        return;
    found->second.pushDue = false;
    const std::string account = found->second.settings.szAcctNo.str();
    const auto functions = PushedFunctions(found->second.type);
    lock.unlock();

    for (const unsigned function : functions) {
        m_broker->Submit({account, function}, [this, link, function](BrokerAnswer answer) {
            Later([link, function, shared = std::make_shared<const BrokerAnswer>(std::move(answer))](Links& links) {
                links.Push(link, function, shared);
            });
        });
    }
}

void Links::Push(int link, unsigned function, SharedAnswer answer)
{
    if (!Hold(link, {function}, std::move(answer)))
        return;
    for (const Listener& listener : Listeners())
        SendMessage(listener.window, listener.pushMessage, LinkParam(link), QueryId{function}.Key());
}

}  // namespace tt::platform
