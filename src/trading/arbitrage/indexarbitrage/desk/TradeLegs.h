#pragma once

// The legs that "期现委托" prepares, and the figures it shows of them: what each side still has to trade, what it
// filled, the exposure between the sides and the basis at the book prices.

#include "trading/arbitrage/indexarbitrage/api/Records.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::trading::indexarbitrage {

/// A new position's legs from the current basket's rows: the first futures row with a target, then the stocks.
std::vector<ARBLEG> MakeOpenLegs(std::span<const COMBSTOCK> rows, int direction, const FUTROW& index);
/// A further wave for what the position's rows have not opened yet.
std::vector<ARBLEG> MakeReorderLegs(std::span<const ARBDETAIL> rows, const FUTROW& index);
/// The close of what the position's rows still hold: each side reversed.
std::vector<ARBLEG> MakeCloseLegs(std::span<const ARBDETAIL> rows, const FUTROW& index);

/// What the figures are computed from besides the legs.
struct FigureInputs {
    int mode = WAVE_OPEN;
    bool running = false;
    double indexPrice = 0;  ///< the index's last price, its previous close before the open
    int multiplier = 300;
    /// Of the selected position (FiguresHead); nothing for a new position before its wave goes out.
    const ARBHEAD* head = nullptr;
};

/// The position whose figures a window shows beside its legs': the one that it re-orders or closes, or the one that
/// its open created once the wave runs (the open basis is the fills' against that position's index); none before.
const ARBHEAD* FiguresHead(int mode, bool running, const std::optional<ARBHEAD>& selected);

struct WaveFigures {
    int futLines = 0, stockLines = 0;
    double futAmount = 0, stockAmount = 0;  ///< yuan still to trade
    double futFilledAmount = 0, stockFilledAmount = 0;
    double futProgress = 0, stockProgress = 0;  ///< percent of the lines finished
    double indexBasis = 0;
    double exposure = 0;              ///< 万 yuan; the estimated profit when closing
    std::optional<double> bookBasis;  ///< none while a running open has opened no contract
    double progress = 0;
    int finished = 0, unfinished = 0;
    double plannedExposure = 0, filledExposure = 0;  ///< yuan
};

/// The figures over the checked legs (all legs once running). `checked` has one entry for each leg.
WaveFigures ComputeFigures(std::span<const ARBLEG> legs, const std::vector<bool>& checked, const FigureInputs& inputs);

/// The status line of a running wave's window: the state of its position as the list of positions says it, and the
/// counts of the wave's lines ("开仓OK 未完成：0 可撤：0 已完成：51"). Without the position's state, the wave's own:
/// "正在开仓(…%)" while some order of it is on its way or works, "开仓未完成(…%)" once none does and lines are short
/// of their goal, "开仓OK" when every line is done (the closing words in a close).
std::string WaveStatusText(const WaveFigures& figures, int mode, const ARBHEAD* position, bool underWay,
                           int cancellable);

/// The divisor of the close ratio: "全部", "1/2" ... "1/5", "1/10".
int CloseRatioDivisor(int index);

}  // namespace tt::trading::indexarbitrage
