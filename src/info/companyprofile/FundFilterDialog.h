#pragma once

// The dialog "自定义分类" of the fund tables: which funds they show, by company, custodian, type, class and feature.

#include "info/companyprofile/FundPages.h"

namespace tt {
class CWnd;
}

namespace tt::profile {

/// Lets the user choose the funds; false when he cancels. "全部" leaves a choice open.
bool EditFundFilterDialog(CWnd* owner, std::span<const FundCompanyRecord> companies, FundFilter& filter);

}  // namespace tt::profile
