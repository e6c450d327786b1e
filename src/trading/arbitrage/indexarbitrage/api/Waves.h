#pragma once

// The steps of the order progress windows that act on the market: confirming a wave of the open, re-order and close
// windows (funds check, batch number, sending, log line, limit remarks), 追单补单 and 撤单 through the cancel service,
// and the replacement notices. The window hands over its legs (one for each list line, its check mark in the send
// flag) and what it shows; these run on its thread.

#include "base/Result.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/Module.h"

#include <functional>
#include <optional>
#include <string>

namespace tt::trading::indexarbitrage {

/// Message box flags, as the framework's VQMessageBox takes them.
enum WaveAsk : UINT { ASK_OK = 0x0, ASK_OK_CANCEL = 0x1, ASK_STOP = 0x10, ASK_EXCLAMATION = 0x30, ASK_INFO = 0x40 };
inline constexpr int kAnswerOk = 1;

/// What the window shows of a wave, and how it asks the user.
struct WaveWindow {
    CWnd* owner = nullptr;
    std::string title;         ///< the first label: the basket and the contract
    double futuresAmount = 0;  ///< yuan
    double stockAmount = 0;
    double plannedExposure = 0;
    double filledExposure = 0;
    /// A message box with a caption; the answer of OK is kAnswerOk.
    std::function<int(std::string_view text, std::string_view caption, UINT flags)> ask;
    /// Names the two figures that the window shows under the legs once a wave is confirmed.
    std::function<void(std::string_view exposure, std::string_view basis)> nameFigures;
    /// The fund accounts that the open window names, which a new position is made on: kept by their numbers, since
    /// an account may log out while the window is open and another be current by then. Empty: the current ones. A
    /// position's further waves go from its own.
    std::string futuresAccount, stockAccount;
    int stockAccountType = LEG_STOCK;
};

/// The price modes and offsets of a chase, as the chase dialog shows and returns them.
struct ChaseChoice {
    int stockMode = 0;
    int stockOffset = 7;
    int futMode = 0;
    int futOffset = 7;
};
/// The chase dialog: the choice, or nothing when cancelled.
using ChaseDialog = std::function<std::optional<ChaseChoice>(const ChaseChoice& shown, int stockLines, int futLines)>;

/// What became of a confirmed wave, on the window thread: whether it was sent, and its legs as the window shows them
/// from then on.
using WaveSent = std::function<void(bool sent, std::vector<ARBLEG> legs)>;
/// Confirms the wave of the open window and creates the position, which sends it once its file is on disk; false
/// when the user or the checks stopped it (`sent` is not told then). Each wave's accounts are read again by their
/// numbers after its questions, and one that cannot send then is named and nothing goes.
bool ConfirmOpen(const DeskServices& desk, std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent);
/// Confirms a further wave of the selected position.
bool ConfirmReorder(const DeskServices& desk, std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent);
/// Confirms the close of the selected position.
bool ConfirmClose(const DeskServices& desk, std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent);
/// Cancels what still works of the checked legs and orders the rest again at the chosen price.
bool ChaseOrders(const DeskServices& desk, std::vector<ARBLEG>& legs, int buildMode, const WaveWindow& window,
                 const ChaseDialog& dialog);
/// Cancels the working orders of the checked legs.
bool CancelOrders(const DeskServices& desk, std::span<const ARBLEG> legs, const WaveWindow& window);
/// The selected position once a question about its orders is answered: its accounts read again by their numbers, as
/// they are logged in now, with the links that its orders go on from then. Why not, naming the account ("账号88010001
/// 未登录"), when one that the orders need (`futures`, `stocks`) cannot send; an empty reason when another position is
/// selected by then.
Result<CurrentPosition> PositionAfterQuestion(const DeskServices& desk, const ARBHEAD& asked, bool futures,
                                              bool stocks);
/// Whether an account of the position was taken up on another link between the two heads: what it had working is not
/// known on the new link until it answers, and a chase is told `kRowsPending` and orders nothing.
bool LinksMoved(const ARBHEAD& asked, const ARBHEAD& now);
inline constexpr std::string_view kRowsPending = "部分委托信息尚未返回，请稍后再试！";
/// What is told when nothing went for that reason: "账号88010001未登录，委托未发送！".
std::string NothingSent(std::string_view why);
/// What the open and re-order windows do with the replacement notices; true when their legs must be reloaded
/// from the order being built.
bool OnReplaceNotice(const DeskServices& desk, WPARAM notice, int buildMode);

}  // namespace tt::trading::indexarbitrage
