/*
 * Declares the routines that take a ready Calculation and leave their results in it or in the data
 * behind it, so none returns a value. Parameters are read from the Calculation too, which is why
 * the signatures are all alike.
 */
#pragma once

#include "formula/indicators/Calculation.h"

// The indicator routines that only `calc_analysis_Line_System` reaches.

namespace tt::formula {

// Over the price chart.
void ExponentialAverages(Calculation& calc);
void WeightedAverages(Calculation& calc);
void VolumeWeightedAverages(Calculation& calc);
void MovingCost(Calculation& calc);
void CostDistribution(Calculation& calc);
void ZigzagLine(Calculation& calc);
// Leaves marks and signals in the data instead of filling a line.
void CandlestickPatterns(Calculation& calc);

// Momentum.
void CommodityChannel(Calculation& calc);
void Coppock(Calculation& calc);
void DetrendedPrice(Calculation& calc);
void PriceOscillator(Calculation& calc);

// Volatility.
void calc_analysis_Line_Volatility(Calculation& calc);
// Starts its line at bar n, one later than StandardDeviation, and writes nothing unless there are
// more than n bars.
void Dispersion(Calculation& calc);
void StandardDeviation(Calculation& calc);
void RelativeVolatility(Calculation& calc);
void VerticalHorizontalFilter(Calculation& calc);
void AverageTrueRange(Calculation& calc);
void VolatilityRatio(Calculation& calc);
void MassIndex(Calculation& calc);
void ChaikinVolatility(Calculation& calc);

// Volume and money flow.
void AccumulationDistribution(Calculation& calc);
void WilliamsAccumulation(Calculation& calc);
void MoneyFlowIndex(Calculation& calc);
void EaseOfMovement(Calculation& calc);
void ChaikinOscillator(Calculation& calc);
void ChaikinMoneyFlow(Calculation& calc);
void VolumeOscillator(Calculation& calc);
void PositiveVolumeIndex(Calculation& calc);
void NegativeVolumeIndex(Calculation& calc);

// Families that choose by key.
void MarketBreadth(Calculation& calc);
// Also receives the keys that the volume statistics do not handle themselves.
void calc_analysis_Line_Capital(Calculation& calc);

}  // namespace tt::formula
