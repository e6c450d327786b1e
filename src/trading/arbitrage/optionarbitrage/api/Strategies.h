#pragma once

// Strategies: a head and legs from one of three sources (the user's own strategies, the parity table's selected
// row, the spread tables' selected row), the store of own strategies with one file each under
// "OptionArbitrageV1\SelfStrategyInfo", and the strategy manager, which holds the current strategy and tells the
// windows of every change. Everything here is for the window thread, but for the store's load thread.

#include "base/Clock.h"
#include "base/Export.h"
#include "base/Paths.h"
#include "trading/arbitrage/optionarbitrage/api/Calculators.h"
#include "trading/arbitrage/optionarbitrage/api/Events.h"
#include "trading/arbitrage/optionarbitrage/api/OptionQuoteSubscription.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/core/api/DeskSaves.h"
#include "trading/core/api/Observer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

namespace tt {
class CWnd;
}

namespace tt::trading::optionarbitrage {

/// A strategy with its legs, as the store keeps it.
struct StrategyEntry {
    OPSTRATEGYHEAD head;
    std::vector<OPSTRATEGYLEG> legs;
};

/// What the strategy sources read; tests put their own in.
struct StrategySources {
    std::function<std::optional<OptionLegQuote>(std::string_view code, std::string_view market)> quote;
    std::function<DateTime()> now;
    std::function<std::chrono::system_clock::time_point()> utcNow;
    /// Makes these the subscribed quotes of one source.
    std::function<void(std::span<const SecurityKey>)> subscribe;
    /// Runs a notice on the window thread; without it the notice is sent at once.
    std::function<void(std::function<void()>)> post;
};
TT_API StrategySources LiveStrategySources(DeskQuotes& quotes);

/// The id text of a strategy made at a UTC time: yyyymmddhhmmss.
TT_API std::string NewStrategyId(std::chrono::system_clock::time_point utc);
/// The account type that trades a security of a quote's type: 8 options, 1 stocks and funds, 2 futures, else 0.
TT_API int AccountTypeOfSecurity(std::uint32_t type);

/// A source of strategies.
class TT_API IStrategyInfo {
public:
    explicit IStrategyInfo(StrategySources sources);
    virtual ~IStrategyInfo();

    /// Builds head and legs from the source; `key` selects where the source has several.
    virtual void LoadStrategy(std::string_view key) = 0;
    const std::vector<OPSTRATEGYLEG>& GetLegs() const { return m_legs; }
    /// The head of the last load; nothing before one.
    const std::optional<OPSTRATEGYHEAD>& GetHead() const { return m_head; }
    /// 1 take the row as listed, -1 reverse it, 0 follow the row's own direction; for the next load.
    void SetDirection(int direction) { m_direction = direction; }

    /// Subscribes the legs' codes that are new; true when a subscription went out.
    bool AddLegQuotes(std::span<const OPSTRATEGYLEG> legs);
    /// Sends the whole subscription again.
    bool SubscribeQuotes();
    /// Ends the subscription and forgets its codes: they were another user's.
    void ForgetQuotes();

protected:
    StrategySources m_sources;
    std::optional<OPSTRATEGYHEAD> m_head;
    std::vector<OPSTRATEGYLEG> m_legs;
    int m_direction = 0;

private:
    OptionQuoteSubscription m_quotes;  ///< the store's load thread subscribes too
};

/// The selected row of a calculated list, as the windows hand it.
using SelectedRowSource = std::function<std::optional<OPSELECTEDROW>()>;

/// The row selected in the parity detail list as a strategy.
class TT_API OPDetailCallInfo : public IStrategyInfo {
public:
    using IStrategyInfo::IStrategyInfo;
    void SetRowSource(SelectedRowSource source) { m_row = std::move(source); }
    void LoadStrategy(std::string_view key) override;

private:
    SelectedRowSource m_row;
};

/// The row selected in the vertical-spread or box-spread list as a strategy.
class TT_API OPResultInfo : public IStrategyInfo {
public:
    using IStrategyInfo::IStrategyInfo;
    void SetRowSources(SelectedRowSource vertical, SelectedRowSource box);
    /// 2 reads the box list, any other value the vertical one.
    void SetKind(int kind) { m_kind = kind; }
    void LoadStrategy(std::string_view key) override;

private:
    SelectedRowSource m_vertical, m_box;
    int m_kind = 2;
};

/// The user's own strategies, one file each. The load thread fills the store once; the window thread does the rest.
class TT_API SelfStrategyInfo : public IStrategyInfo {
public:
    SelfStrategyInfo(StrategySources sources, Path folder);
    ~SelfStrategyInfo() override;

    /// Lists the strategy files and loads them on a thread; once.
    void LoadStrategies();
    /// Forgets the strategies and their quotes, which are kept in `folder` from now on and loaded from there once
    /// again: a document opened after another's.
    void UseFolder(Path folder);
    /// Waits for the load thread; for tests and the shutdown.
    void JoinLoad();
    /// Adds a strategy, with an id of its own, and hands its file to the writer behind the window thread; tells the
    /// manager with `code`. `heard` hears once the file is on disk, or why it is not: the strategy stays listed.
    void SaveStrategy(StrategyEntry entry, int code, SaveHeard heard = {});
    /// Replaces the strategy of the same id, writes its file and makes it current.
    bool UpdateStrategy(const StrategyEntry& entry);
    void DeleteStrategy(std::string_view idText);
    /// Reads a text file of legs: "code[.market] quantity [B|S]" per line, "//" comments, "xcash" the cash leg. Unless
    /// `noSave`, stores it as a new strategy named `name`. `errors` gets the texts to show the user.
    StrategyEntry ImportFromText(const Path& path, std::string_view name, bool noSave,
                                 std::vector<std::string>* errors);
    /// Makes the strategy of that id text current.
    void LoadStrategy(std::string_view idText) override;
    /// Asks the user for a text file to import; nothing when the user cancels.
    static std::optional<Path> SelectImportFile(CWnd* parent);

    /// Copies of all strategies, in store order.
    std::vector<StrategyEntry> GetStrategies() const;
    std::vector<OPSTRATEGYHEAD> GetHeads() const;
    Path FileOf(std::string_view idText) const;
    /// The strategies as their files hold them now, whether or not the store has loaded them; on the
    /// window thread, where the folder changes.
    std::vector<StrategyEntry> ReadFiles() const;

    /// Told of STRATEGY_EVENT_LIST_CHANGED (kind: the save code) and STRATEGY_EVENT_CUR_CHANGED (kind CURRENT_OWN);
    /// also on the load thread.
    std::function<void(int event, int kind)> onEvent;
    /// Told of the head of an updated strategy, which becomes the current one.
    std::function<void(const OPSTRATEGYHEAD& head)> onCurrentHead;

private:
    void LoadFiles(std::vector<Path> files);
    void WriteFile(const StrategyEntry& entry, SaveHeard heard = {}) const;
    std::string UnusedId() const;

    Path m_folder;
    mutable std::mutex m_mutex;  ///< the strategies: the load thread fills them
    std::vector<StrategyEntry> m_strategies;
    bool m_loadStarted = false;
    std::jthread m_loader;
};

/// One import line: the leg and its side ('B', 'S', or another letter for an illegal line).
TT_API OPSTRATEGYLEG ParseImportLine(std::string_view line);

/// The strategy manager of the desk.
class TT_API OptionStrategyMgr : public Observer {
public:
    /// "OptionArbitrageV1\SelfStrategyInfo" of the users' folder.
    static Path DefaultOwnFolder();
    OptionStrategyMgr(StrategySources sources, Path ownFolder);
    ~OptionStrategyMgr() override;
    /// Forgets the own strategies and the current one; the own ones are kept in `folder` from now on.
    void UseOwnFolder(Path folder);

    /// The event entry: STRATEGY_EVENT_LIST_CHANGED, STRATEGY_EVENT_CUR_CHANGED (kind a CurrentSource, param the
    /// spread table), STRATEGY_EVENT_SAVE_DETAIL and STRATEGY_EVENT_SAVE_RESULT (kind 0 as listed, 1 reversed).
    void OnStrategyEvent(int event, int kind, int param, int extra);
    /// Copies of the own strategies' heads.
    std::vector<OPSTRATEGYHEAD> GetStrategyList() const;
    /// Kind 0 makes the own strategy of that id text current; other kinds do nothing.
    void SetStrategyState(std::string_view idText, int kind);
    SelfStrategyInfo& GetSelfStrategyInfo() { return m_own; }
    OPDetailCallInfo& GetDetailTable() { return m_detail; }
    OPResultInfo& GetResultTable() { return m_result; }
    const OPSTRATEGYHEAD& GetCurStrategy() const { return m_current; }
    void SetCurStrategy(const OPSTRATEGYHEAD& head) { m_current = head; }
    const std::vector<OPSTRATEGYLEG>& GetCurRows() const { return m_currentLegs; }
    /// The last event's kind and extra value.
    const StrategyEventPair& LastEvent() const { return m_event; }

private:
    void Notify(WPARAM event, StrategyEventPair pair);

    SelfStrategyInfo m_own;
    OPResultInfo m_result;
    OPDetailCallInfo m_detail;
    OPSTRATEGYHEAD m_current;
    std::vector<OPSTRATEGYLEG> m_currentLegs;
    StrategyEventPair m_event;
    std::function<void(std::function<void()>)> m_post;
    /// Posted notices run only while the manager lives.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace tt::trading::optionarbitrage
