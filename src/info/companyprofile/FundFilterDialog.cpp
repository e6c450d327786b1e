/*
 * Shows one combo box for each of five fund properties and turns the choices back into a
 * FundFilter. The current filter is first translated into list positions, the dialog edits only
 * those positions, and after OK they are translated back. The caller's filter is written at the
 * very end, so cancelling leaves it as it was.
 */
#include "info/companyprofile/FundFilterDialog.h"

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/Form.h"

#include <algorithm>

namespace tt::profile {

namespace {

constexpr std::string_view kAll = "全部";

/// A choice of the dialog: its caption, the texts that it offers after "全部", and where the chosen one goes.
struct Choice {
    std::string_view caption;
    std::vector<std::string> texts;
    std::string* chosen;
    int index = 0;
};

}  // namespace

bool EditFundFilterDialog(CWnd* owner, std::span<const FundCompanyRecord> companies, FundFilter& filter)
{
    std::vector<std::string> companyNames;
    for (const FundCompanyRecord& company : companies)
        companyNames.push_back(company.name.str());
    // The company is kept by its code, the others by their texts.
    std::string companyName;
    if (const auto held = std::ranges::find(companies, std::string_view(filter.company),
                                            [](const FundCompanyRecord& each) { return each.code.view(); });
        held != companies.end())
        companyName = held->name.str();
    // The choices point into this copy and into companyName, so both must outlive the dialog.
    FundFilter chosen = filter;
    std::vector<Choice> choices = {
        {"基金管理人:", companyNames, &companyName},
        {"基金托管人:",
         {"中国工商银行", "中国农业银行", "中国银行", "中国建设银行", "交通银行", "招商银行", "中国光大银行",
          "上海浦东发展银行"},
         &chosen.custodian},
        {"基金类型:", {"契约型开放式", "契约型封闭式"}, &chosen.type},
        {"基金分类:", {"股票型", "混合型", "债券型", "货币型"}, &chosen.style},
        {"基金特性:", {"主动型", "指数型", "指数增强型"}, &chosen.feature},
    };
    // Position 0 is "全部", which stands for an empty text; a held text that is not offered also
    // opens there. For example "债券型" is found at position 3, behind "全部", "股票型" and "混合型".
    for (Choice& choice : choices) {
        choice.texts.insert(choice.texts.begin(), std::string(kAll));
        const auto at = std::ranges::find(choice.texts, *choice.chosen);
        choice.index =
            at == choice.texts.end() || choice.chosen->empty() ? 0 : static_cast<int>(at - choice.texts.begin());
    }
    CVQDialog dialog("自定义分类", [&](Form& form) {
        for (Choice& choice : choices)
            form.Row(choice.caption).Combo(choice.texts, &choice.index).Width(200);
    });
    if (dialog.DoModal(owner) != IDOK)
        return false;
    for (Choice& choice : choices)
        *choice.chosen = choice.index > 0 && choice.index < std::ssize(choice.texts) ? choice.texts[choice.index] : "";
    // The combo deals in names, so the name is looked up again for its code; of companies with
    // equal names the first one's code is taken.
    const auto company = std::ranges::find(companies, std::string_view(companyName),
                                           [](const FundCompanyRecord& each) { return each.name.view(); });
    chosen.company = company != companies.end() ? company->code.str() : std::string();
    filter = chosen;
    return true;
}

}  // namespace tt::profile
