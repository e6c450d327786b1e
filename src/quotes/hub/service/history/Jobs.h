#pragma once

// The jobs of the history worker. Each reads its own copy of the settings, tests the cancel flag before every
// security, and leaves what it wrote when cancelled.

#include "quotes/hub/service/history/DataThread.h"

namespace tt::quotes::history {

/// Writes a market's day to its file.
void SaveTerminalBuffer(JobContext& job, int market);
/// Turns the day of the chosen markets into history; only those in `level1Markets` fully.
void ConvertToday(JobContext& job, const ConvertTodayJob& settings, std::uint32_t level1Markets);
void DeleteHistoryData(JobContext& job, const VQDataThread_DeleteHistoryData_Set& settings);
void BackupHistoryData(JobContext& job, const VQDataThread_BackupHistoryData_Set& settings);
void RestoreHistoryData(JobContext& job, const VQDataThread_RestoreHistoryData_Set& settings);
/// Fills the caller's table, and `further` copies of it for their own dates, for the markets that it lacks.
void BuildPriceLists(JobContext& job, const PriceListJob& settings, int today);
void CreateHistoryPriceLists(JobContext& job, const VQDataThread_CreateHistoryHQ_Set& settings, int today);
void RebuildMinutes(JobContext& job, const VQDataThread_RepairData_Set& settings);
void RebuildMinuteBars(JobContext& job, const VQDataThread_RepairData_Set& settings);

/// A market's history code table, as it stands.
std::vector<VQStockCode_Packet> HistoryCodes(const CVQTradeData& engine, int market);

}  // namespace tt::quotes::history
