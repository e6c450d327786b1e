#pragma once

// The engine's lifetime and what its windows share: the desk's managers, the account type of the stock legs, and the
// texts of trade types, strategy kinds and progress.

#include "base/Export.h"
#include "frameworkapi/tradesettings/SetMgr.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/core/api/UserInfoMgr.h"

#include "base/Paths.h"

#include <atomic>
#include <source_location>
#include <string>

namespace tt::trading::optionarbitrage {

/// The fee rates and their page; the plug-in keeps no settings of its own there.
class TT_API CMySetMgr : public CSetMgr {
public:
    /// The process's own, which the view's settings pages reach by its type; everything else takes `DeskServices`.
    static CMySetMgr& GetInstance();
};

/// The plug-in's stock, credit and option accounts.
class TT_API CMyUserInfoMgr : public CUserInfoMgr {
public:
    /// The process's own, for `LiveServices`.
    static CMyUserInfoMgr& GetInstance();
};

/// The account types that the plug-in serves: stock, credit and option.
inline constexpr int kServedAccountTypes = ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT | ACCT_TYPE_OPTION;

/// The account type of the stock legs: 1 ordinary or 4 credit, as the account bar last picked; 1 at start. Any thread:
/// the monitor's worker values the parities by it.
class StockLegAccount {
public:
    int Type() const { return m_type; }
    /// Any other type than credit is an ordinary stock account.
    void SetType(int type) { m_type = type == ACCT_TYPE_CREDIT ? ACCT_TYPE_CREDIT : ACCT_TYPE_STOCK; }

private:
    std::atomic<int> m_type = ACCT_TYPE_STOCK;
};

class TLMgr;
class StrategyMgr;
class CTradeSetMgr;
class CAutoOpenPosSetMgr;
class DeskChase;

/// The managers that the engine and the desk's windows and dialogs work with. The plug-in makes it once, from the
/// process's own managers (`LiveServices`), and hands it to every window it makes; a test hands in its own.
struct DeskServices {
    CUserInfoMgr& accounts;  ///< the stock, credit and option accounts that the legs go through
    CSetMgr& settings;       ///< the fee rates
    StockLegAccount& stockLeg;
    TLMgr& positions;
    StrategyMgr& strategies;
    CTradeSetMgr& tradeSets;  ///< the user's order settings of opening and closing
    CAutoOpenPosSetMgr& autoOpen;
    DeskChase& chase;  ///< the cancel-and-chase service of the positions' orders
};

/// The desk's services over the process's managers.
TT_API DeskServices LiveServices();

/// The engine is started once per document, at the first showing of the view: the accounts, the positions and their
/// workers, the own strategies. A view made again finds it running and loads nothing twice. `Stop` ends every worker
/// and joins it, at the end of the process or of a test.
class TT_API OptionArbitrageEngine {
public:
    explicit OptionArbitrageEngine(const DeskServices& desk) : m_desk(desk) {}
    ~OptionArbitrageEngine() { Stop(); }
    OptionArbitrageEngine(const OptionArbitrageEngine&) = delete;
    OptionArbitrageEngine& operator=(const OptionArbitrageEngine&) = delete;

    /// A user's document opened: the managers take their folders and settings from its data root, and forget what
    /// they held of the one before.
    void OpenDocument();
    /// The accounts are the view's: `owner` receives their notices.
    void Start(CWnd* owner);
    bool IsStarted() const { return m_started; }
    void Stop();
    /// The view was shown or hidden: the current position's pace, the settings and the subscriptions.
    void OnViewShown(bool shown);
    /// The quote service reloaded: subscribe again.
    void OnQuotesReloaded();

private:
    DeskServices m_desk;
    std::atomic<bool> m_started = false;
    /// The view whose window the account managers live in.
    HWND m_owner = 0;
};

/// The process's engine, over `LiveServices()`.
TT_API OptionArbitrageEngine& LiveEngine();

/// "买入开仓", "备兑开仓" ... of an option leg's side, kind and covered flag; empty for others.
TT_API std::string FormatTradeTypeText(char side, char kind, char covered);
/// "自建策略", "平价套利", "垂直套利", "箱型套利"; empty for other kinds.
TT_API std::string FormatStrategyKindText(int kind);
/// "正在开仓(66.66%)", "开仓完成", "正在平仓(…)" or "平仓完成" by the head's state, "状态未知" while a position read
/// back has not taken up its orders; empty for another state.
TT_API std::string FormatTLProgress(const STRATEGYTLHEAD& head);

/// The engine's own trace of its life, "DebugLog.txt" in the terminal's own folder.
TT_API Path DebugLogPath();
/// Adds "2027-1-5 9:30:5 View.cpp(27) text" to `log` (the trace when empty), and the text to the program's log. An
/// empty text writes nothing.
TT_API void WriteDebugLog(std::string_view text, std::source_location where = std::source_location::current(),
                          const Path& log = {});

}  // namespace tt::trading::optionarbitrage
