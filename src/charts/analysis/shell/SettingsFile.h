#pragma once

#include <string>
#include <string_view>

namespace tt::charts {

/// The stored path of a file in the user's folder. A file that still has its old name is given the new one.
std::string UserSettingsFile(std::string_view name, std::string_view oldName);

/// Read and write "MyAnalysis.set": the module's settings, and which securities' quotes are kept.
void ReadMyAnalysisSet();
void SaveMyAnalysisSet();
/// Marks the securities that the file named in the code tables, which may have arrived since it was read.
void ReadStockSaveDataFlag();

}  // namespace tt::charts
