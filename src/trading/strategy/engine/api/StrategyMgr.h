#pragma once

// The catalogue of strategies and the owner of the strategy server's link: published strategies, messages and
// notifications as the server pushes them, the user's own strategies, and the legs of the one that is picked.

#include "net/strategyfetch/api/StrategyMessages.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/strategy/engine/api/PostingObserver.h"
#include "trading/strategy/engine/api/StrategyRecords.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::strategy {

struct ServerAddress;

/// Where the link to the strategy server stands.
enum LinkState : int { LINK_LOST = -1, LINK_DOWN = 0, LINK_UP = 1 };

/// The legs of one strategy, long and short.
struct StrategyLegs {
    std::vector<STRATEGYLEG> longLegs, shortLegs;
    bool empty() const { return longLegs.empty() && shortLegs.empty(); }
};

/// The combined list of GetStrategyList: own strategies first.
struct StrategyList {
    std::vector<STRATEGYHEAD> heads;
    int ownCount = 0;
};

class StrategyAccounts;
class StrategyPositionBook;

class TT_API StrategyMgr : public PostingObserver {
public:
    /// Reaches the strategy server as the broker record of `accounts` says, gives `positions` the published
    /// strategies' news, and knows the legs' codes by `quotes`.
    StrategyMgr(const StrategyAccounts& accounts, StrategyPositionBook& positions, trading::DeskQuotes& quotes);
    ~StrategyMgr() override;

    /// Starts loading the own strategies on a worker; STRATEGY_EVENT_LIST_CHANGED (0) follows.
    void LoadSelfStrategies();
    /// Connects to the broker record's strategy server, through the user entry's proxy.
    void Connect();
    /// Drops the published lists and the link, then connects again to the addresses now held: how a new address
    /// takes effect.
    void Disconnect();
    /// Ends the link and every worker; once, when the view goes.
    void Shutdown();

    /// Own strategies, then published ones in their order, leaving out published ones of that state (-1: none).
    StrategyList GetStrategyList(int excludeState = -1) const;
    /// Published: downloads it, and STRATEGY_EVENT_LIST_READY (1) follows. Own: its legs become current at once
    /// (event with 0).
    void LoadStrategyContent(const strategyfetch::Rqt_stra_id& id, bool published);
    void UploadUsedInfo(std::span<const strategyfetch::Rqt_sps_used_info> records);
    LinkState GetLinkState() const;

    void AddUserAccount(std::string_view account);
    void RemoveUserAccount(std::string_view account);
    /// Renews the quote subscriptions of every strategy's legs.
    void Resubscribe();

    /// The strategy that the windows picked; StrategyPositionBook::OpenTL reads it.
    STRATEGYHEAD GetSelfStrategyInfo() const;
    void SetCurStrategy(const STRATEGYHEAD& head);
    /// Copies of the current legs: of the published strategy last downloaded, or of the own one asked for.
    std::vector<STRATEGYLEG> GetLongLegs() const;
    std::vector<STRATEGYLEG> GetShortLegs() const;

    std::vector<STRATEGYHEAD> GetMessages() const;
    std::vector<STRATEGYHEAD> GetNotifications() const;
    /// The text of the last notification downloaded, with its ids.
    struct Notice {
        strategyfetch::Rqt_stra_id id;
        std::string text;
    };
    Notice GetNotice() const;
    /// Marks the notices read and writes "NotifyInfo.info".
    void MarkNoticesShown(std::span<const strategyfetch::Rqt_stra_id> ids);

    /// Imports an own strategy from a text file, and lists the codes that were not taken in a box; those lines
    /// ("code  market"). A file of unknown codes makes a strategy without legs, which the next start leaves out.
    std::vector<std::string> ImportOwnStrategy(const std::filesystem::path& file, std::string_view name);
    /// Removes an own strategy and its file.
    void DeleteOwnStrategy(std::string_view id);

private:
    /// The notices that were shown before, from their file.
    void ReadSeenNotices();
    std::optional<ServerAddress> ServerAddressNow() const;
    void OnPushed(std::string_view kinds);
    void OnDownloaded(std::span<const strategyfetch::Rqt_stra_id> ids);
    std::vector<std::string> AccountsCopy() const;
    void SendAccounts(strategyfetch::UserOperation operation, const std::vector<std::string>& accounts) const;

    const StrategyAccounts& m_accounts;
    StrategyPositionBook& m_positions;
    trading::DeskQuotes& m_quotes;
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tt::strategy
