#pragma once

#include "formula/api/OriginalData.h"
#include "frameworkapi/quoteengine/Security.h"

#include <span>
#include <vector>

// The charts that work bars into figures of their own.
namespace tt::chartkernel {

/// What one bar adds to a point-and-figure chart.
struct FigureStep {
    int level = 0;  ///< the box at which its boxes begin
    int boxes = 0;  ///< positive for X, negative for O
    int column = 0;
};

/// The settings of a point-and-figure chart.
struct FigureSettings {
    int reversal = 3;
    int boxSteps = 50;  ///< the size of a box in price steps
    int box = 0;        ///< the same in ten-thousandths

    /// From the two parameters of the line.
    FigureSettings(int reversalParameter, int boxParameter, int decimals);
    /// The price of a level.
    double Price(int level) const { return level * PriceValue(box); }
};

/// The step of each bar.
std::vector<FigureStep> PointAndFigure(std::span<const analysisdata> bars, const FigureSettings& settings);

/// The outputs of the price-volume chart.
namespace price_volume {
enum : int { Price, Volume, Move, Count };
}

/// Fills those outputs: the averages over `length` bars, and how they moved.
void PriceVolumeLoop(formula::originalData& calc, int length);

/// The outputs of the tower line: a block runs from `Start` to the close, and changes colour at `Turn` if that is not
/// 0.
namespace tower {
enum : int { High, Low, Turn, Start, Count };
}

/// Fills those outputs; `patternMarks` is 1 where the block ends as a rising one.
void TowerLine(formula::originalData& calc);

}  // namespace tt::chartkernel
