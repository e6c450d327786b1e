#pragma once

// The engine's lifetime, the texts of trade types, strategy kinds and progress, and the engine's trace.

#include "base/Export.h"
#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"

#include "base/Paths.h"

#include <atomic>
#include <source_location>
#include <string>

namespace tt::trading::optionarbitrage {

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

/// "买入开仓", "备兑开仓" ... of an option leg's side, kind and covered flag; empty for others.
TT_API std::string FormatTradeTypeText(char side, char kind, char covered);
/// "自建策略", "平价套利", "垂直套利", "箱型套利"; empty for other kinds.
TT_API std::string FormatStrategyKindText(int kind);
/// "正在开仓(66.66%)", "开仓完成", "正在平仓(…)" or "平仓完成" by the head's state, "状态未知" while a position read
/// back has not taken up its orders; empty for another state.
TT_API std::string FormatTLProgress(const OPSTRATEGYTLHEAD& head);

/// The engine's own trace of its life, "DebugLog.txt" in the terminal's own folder.
TT_API Path DebugLogPath();
/// Adds "2027-1-5 9:30:5 View.cpp(27) text" to `log` (the trace when empty), and the text to the program's log. An
/// empty text writes nothing.
TT_API void WriteDebugLog(std::string_view text, std::source_location where = std::source_location::current(),
                          const Path& log = {});

}  // namespace tt::trading::optionarbitrage
