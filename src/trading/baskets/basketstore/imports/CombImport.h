#pragma once

// Members of a basket from the lines of a text file or the rows of a sheet. Codes are looked up once each; what the
// quote service does not know is listed for the user.

#include "trading/baskets/basketstore/imports/SheetWriter.h"
#include "trading/baskets/basketstore/model/Basket.h"

#include <functional>

namespace tt::baskets {

/// What a lookup gives of a known code.
struct KnownSecurity {
    std::string name;
    std::string market;
    int memberClass = -1;
    bool tradable = true;  ///< false for an index: no order can buy it, so an import does not take it as a member
};
using SecurityLookup = std::function<std::optional<KnownSecurity>(std::string_view code, std::string_view market)>;

/// The kinds of text that give members.
enum class LineFormat {
    Csv,       ///< fields split by commas
    Text,      ///< by the first of ',', '|', blank or TAB in the first line
    Template,  ///< by blanks
};

/// Most members looked up from a file, besides the cash member.
inline constexpr std::size_t kMostImportedMembers = 2000;

inline constexpr std::string_view kFailureListStart = "因为格式或数据有问题，有如下代码未导入成功：\n";
inline constexpr std::string_view kBadSeparatorText =
    "    分隔符格式不允许，请使用‘, | 空格或Tab’作为分隔符\n并且同一文件使用同一分隔符。";

/// What an import made, and what it has to tell.
struct ImportResult {
    int kind = COMB_KIND_UNDECIDED;
    std::vector<VQCOMBDETAIL> rows;  ///< the cash member last
    bool hasCash = false;
    std::string failures;  ///< the codes not found, after `kFailureListStart`; empty when all were found
    std::string message;   ///< a format problem that stopped the import
};

/// Members from text lines ("600000.sh,1000,b").
ImportResult ImportLines(std::string_view text, LineFormat format, const SecurityLookup& lookup);
/// Members from sheet rows: code, name, amount, price.
ImportResult ImportSheetRows(const SheetCells& cells, const SecurityLookup& lookup);

/// Reads a file by its kind: .csv, .txt, .xls or .xlsx.
Result<ImportResult> ImportFile(const Path& path, const SecurityLookup& lookup);

/// Weight ratios from the raw weights, and the head's total.
void CalcWeightRatio(VQCOMBHEAD& head, std::span<VQCOMBDETAIL> rows);

/// The member class of a quote's type word, -1 for a kind that no basket trades.
int MemberClassOfType(std::uint32_t type);

/// The quote service's lookup.
std::optional<KnownSecurity> LookUpSecurity(std::string_view code, std::string_view market);

}  // namespace tt::baskets
