#include "platform/tradechannel/TradeChannelResource.h"

#include "base/Log.h"
#include "frameworkapi/framework/Plugin.h"
#include "platform/tradechannel/Links.h"

#include <atomic>

namespace tt::platform {
namespace {

constexpr int kResourceId = 4700;

/// Copies rows into the command's buffer at the caller's row size, which may be shorter or longer than theirs.
int CopyRows(const RowTable& table, int rowSize, const ResourceCommand& command)
{
    auto* target = command.buffer.As<std::uint8_t*>();
    if (!target)
        return static_cast<int>(table.Count());
    if (rowSize <= 0 || command.length <= 0)
        return 0;
    return static_cast<int>(
        table.CopyTo(target, static_cast<std::size_t>(rowSize), static_cast<std::size_t>(command.length)));
}

RowTable AccountRows(const BrokerSession& session)
{
    return session.holders.empty() ? RowTable() : RowTable::Of(std::vector{session.account});
}

RowTable PreferredHolders(const BrokerSession& session)
{
    std::vector<HOLDERPRIORITYROW> rows;
    for (const tagAns_Fun1020_Ext& holder : session.holders)
        rows.push_back({.cAcctClass = holder.cAcctClass, .szHolderAcct = holder.szHolderAcct});
    return RowTable::Of(rows);
}

/// Turns the channel's commands into calls of its links.
class CVQResource_TradeChannel : public CVQResource {
public:
    void OnInitResource() override
    {
        std::shared_ptr<IBroker> broker;
        GetResourceData(kTradeBrokerResource, TRADEBROKER_GET_BROKER, {}, {}, &broker);
        if (broker)
            m_links = std::make_shared<Links>(std::move(broker));
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        switch (const auto id = static_cast<TradeCommand>(command.id)) {
        case TRADECTRL_GET_USER_ENTRY:
        case TRADECTRL_SET_USER_ENTRY: return UserEntry(command, id == TRADECTRL_SET_USER_ENTRY);
        case TRADECTRL_REGISTER_MODULE:
            LogInfo("Trading module %d: %s", command.wParam.Int(), command.buffer.As<const char*>());
            return 1;
        case TRADECTRL_PREPARE_LOGIN: m_loginKind = command.wParam.Int(); return 1;
        case TRADECTRL_LOGIN_INTERACTIVE: return m_links ? m_links->LoginAny(TypesOfLoginKind()) : -1;
        case TRADECTRL_LOGIN_SAVED:
            return m_links && command.wParam ? m_links->Login(*command.wParam.As<const TRADELINKINFO*>()) : -1;
        case TRADECTRL_QUERY_CACHED:
            return m_links && m_links->Answer(command.wParam.Int(), QueryId::FromKey(command.lParam.As<unsigned>()))
                       ? 1
                       : -1;
        case TRADECTRL_LIST_ACCOUNTS:
            if (m_links && command.buffer)
                *command.buffer.As<std::vector<BrokerAccount>*>() = m_links->Broker().Accounts();
            return 1;
        default: return m_links && command.wParam ? LinkCommand(id, command) : 0;
        }
    }

private:
    /// The commands whose wParam is a link, or a record that names one.
    int LinkCommand(TradeCommand id, const ResourceCommand& command)
    {
        const int link = command.wParam.Int();
        switch (id) {
        case TRADECTRL_LINK_DISCONNECT: m_links->Disconnect(link); return 1;
        case TRADECTRL_LINK_RELEASE: m_links->Release(link); return 1;
        case TRADECTRL_LINK_STATUS: return m_links->Status(link);
        case TRADECTRL_CHECK_LOGIN: return IsLinkUsable(m_links->Status(link));
        case TRADECTRL_LINK_INFO: return LinkInfo(link, command.buffer.As<TRADELINKINFO*>());
        case TRADECTRL_REGISTER_WND: m_links->Register(*command.wParam.As<const TRADEREGINFO*>()); return 1;
        case TRADECTRL_SEND_REQUEST:
            return m_links->Send(*command.wParam.As<const tagREQ_HEAD*>(), command.lParam.As<const void*>());
        case TRADECTRL_READ_ANSWER: return ReadAnswer(*command.wParam.As<const tagANS_DESC*>(), command);
        case TRADECTRL_SHARE_ANSWER: return ShareAnswer(*command.wParam.As<const tagANS_DESC*>(), command);
        case TRADECTRL_READ_ORDER_REPORTS: {
            const auto* request = command.lParam.As<const struExchOrderInfoReq*>();
            return request ? CopyRows(RowTable::Of(m_links->Reports(link)), request->nRowSize, command) : 0;
        }
        case TRADECTRL_READ_ACCOUNTS: return ReadSession(command, AccountRows);
        case TRADECTRL_READ_PREFERRED_HOLDERS: return ReadSession(command, PreferredHolders);
        case TRADECTRL_READ_FUNCTIONS:
            return ReadSession(command, [](const BrokerSession& s) { return RowTable::Of(s.functions); });
        case TRADECTRL_READ_SHAREHOLDERS:
            return ReadSession(command, [](const BrokerSession& s) { return RowTable::Of(s.holders); });
        default: return 0;
        }
    }

    bool LinkInfo(int link, TRADELINKINFO* target) const
    {
        const auto settings = m_links->Settings(link);
        if (settings && target)
            *target = *settings;
        return settings.has_value();
    }

    int ReadSession(const ResourceCommand& command, RowTable (*rowsOf)(const BrokerSession&)) const
    {
        const auto& query = *command.wParam.As<const tagLINK_QUERY*>();
        return CopyRows(rowsOf(m_links->Session(query.nLinkId)), query.nRowSize, command);
    }

    /// The account list is no request of its own: the login has answered it.
    std::shared_ptr<const BrokerAnswer> LoginAnswer(int link) const
    {
        const BrokerSession session = m_links->Session(link);
        return std::make_shared<BrokerAnswer>(tagANS_HEAD{.szReturnCode = TRADE_RESULT_OK}, AccountRows(session),
                                              PreferredHolders(session));
    }

    /// The table that an answer descriptor asks for, with the head written; null without an answer.
    const RowTable* AnsweredRows(const tagANS_DESC& wanted, std::shared_ptr<const BrokerAnswer>& answer) const
    {
        answer = wanted.nFunction == FUN_ACCOUNT_LIST
                     ? LoginAnswer(wanted.nLinkId)
                     : m_links->Answer(wanted.nLinkId, {wanted.nFunction, wanted.nSub});
        if (wanted.pHead)
            *wanted.pHead =
                answer ? answer->head : tagANS_HEAD{.szReturnCode = TRADE_RESULT_REFUSED, .szMessage = "没有应答"};
        if (!answer)
            return nullptr;
        const bool second =
            wanted.nPart == 1 || (IsFundsAndPositions(wanted.nFunction) && wanted.nSub == SUB_POSITIONS);
        return second ? &answer->positions : &answer->rows;
    }

    int ReadAnswer(const tagANS_DESC& wanted, const ResourceCommand& command) const
    {
        std::shared_ptr<const BrokerAnswer> answer;
        const RowTable* rows = AnsweredRows(wanted, answer);
        return rows ? CopyRows(*rows, wanted.nRowSize, command) : 0;
    }

    int ShareAnswer(const tagANS_DESC& wanted, const ResourceCommand& command) const
    {
        std::shared_ptr<const BrokerAnswer> answer;
        auto* target = command.buffer.As<RowTable*>();
        if (!target)
            return 0;
        const RowTable* rows = AnsweredRows(wanted, answer);
        *target = rows ? *rows : RowTable();
        return 1;
    }

    int TypesOfLoginKind() const
    {
        switch (static_cast<LoginKind>(m_loginKind.load())) {
        case LOGIN_KIND_SECURITIES: break;
        case LOGIN_KIND_FUTURES: return ACCT_TYPE_FUTURES;
        case LOGIN_KIND_CREDIT: return ACCT_TYPE_CREDIT;
        }
        return ACCT_TYPE_STOCK | ACCT_TYPE_OPTION;
    }

    bool UserEntry(const ResourceCommand& command, bool set)
    {
        auto* entry = command.buffer.As<TRADEUSERENTRY*>();
        if (!entry || command.length != sizeof *entry)
            return false;
        const std::scoped_lock lock(m_userMutex);
        if (set)
            m_user = *entry;
        else
            *entry = m_user;
        return true;
    }

    std::shared_ptr<Links> m_links;  ///< null without a broker
    std::atomic<int> m_loginKind = LOGIN_KIND_SECURITIES;
    std::mutex m_userMutex;
    TRADEUSERENTRY m_user;
};

}  // namespace

ResourceRegistration TradeChannelResource()
{
    return {kResourceId, std::string(kTradeChannel), "交易通道", RuntimeClassOf<CVQResource_TradeChannel>()};
}

}  // namespace tt::platform

TT_EXTENSION_PLUGIN(tt::platform::TradeChannelResource())
