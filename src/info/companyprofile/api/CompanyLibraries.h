#pragma once

// The company libraries that the history download keeps ("下载完整的基本资料"), shared with the practice server: for
// each company a text of its changes, one of its reports and one of its largest holders, each a title line followed
// by one line for each record.

#include "base/Format.h"

#include <string>
#include <string_view>

namespace tt::profile {

enum class CompanyLibrary : int { Changes = 0, Reports = 1, Holders = 2 };

/// The stored path of a company's library: "basedata\company2\<company code>.co2" and the like.
inline std::string CompanyLibraryFile(CompanyLibrary library, std::string_view companyCode)
{
    const int number = static_cast<int>(library);
    return Format("basedata\\company%d\\%s.co%d", number, companyCode, number);
}

/// A report's line: its date, then words of a label and a figure; the total capital in shares is labelled so.
inline constexpr std::string_view kTotalSharesLabel = "总股本";
/// A change's line: its date, then the cash and the shares given for ten held and the capital after it, in shares:
/// "20250708 每10股派3.80元 送0.00股 变更后总股本3354480000股".
inline constexpr std::string_view kCashLabel = "每10股派", kCashUnit = "元", kBonusLabel = "送",
                                  kCapitalAfterLabel = "变更后总股本";
/// A holder's line: date, rank, name, the shares followed by this unit, the kind of the shares.
inline constexpr std::string_view kSharesUnit = "股";

}  // namespace tt::profile
