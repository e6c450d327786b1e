#pragma once

// A security's quote as it stood at one tick of a recorded day.

#include "frameworkapi/quoteengine/Intraday.h"

#include <span>

namespace tt::chartkernel {

/// Writes prices, volumes and the book of tick `index`, 1 or later. `dayShare` is the part of the day that has passed.
void FillQuoteFromTick(const VQHistoryTickData_Head& day, int index, double dayShare, stock_hq& quote);
/// Writes how many shares the last of the ticks added to each level of the book.
void CalcLevelChanges(std::span<const VQTickData_Packet> ticks, stock_hq& quote);
/// The newest complete order queues at a second of the day; empty ones when there are none yet.
KrvDynamicData_AB200data QueuesAt(std::span<const VQAB50Data_Packet> packets, int time);

}  // namespace tt::chartkernel
