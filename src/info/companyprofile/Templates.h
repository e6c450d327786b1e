#pragma once

// The pages that are written from templates: HTML in which "VFd:n" stands for a figure of the current report and
// "VFdP:n" for one of the annual report a year before. The templates lie in "vqconfig\basehtm"; where one is missing
// the browser's own takes its place.

#include "frameworkapi/quoteengine/BaseData.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/ui/Types.h"
#include "info/companyprofile/Pages.h"
#include "info/companyprofile/api/FundFiles.h"

#include <functional>
#include <span>

namespace tt::profile {

/// Which placeholders a pass fills.
enum class FillPass { Current, Previous };

/// Replaces each placeholder of the pass by `replacement(n)`, in one pass: a replacement is not searched again, and a
/// tag without a number stays as it is.
std::string FillPlaceholders(std::string_view text, FillPass pass,
                             const std::function<std::string(int n)>& replacement);

/// The page colours that templates ask for as RRGGBB.
struct PageColors {
    COLORREF title = RGB(0, 0, 139), field = RGB(240, 240, 240), content = RGB(0, 0, 0), grid = RGB(192, 192, 192);
};

/// The classes of the terminal that hold the security, as the company's head names them.
struct SecurityClasses {
    std::string industryCode, industry;  ///< the most detailed industry class
    std::vector<std::string> regions, blocks;

    bool operator==(const SecurityClasses&) const = default;
};

/// The page templates by their file names, as read behind the window.
using PageTemplates = std::function<std::string(std::string_view name)>;
/// A template of the page: as read, or the browser's own where none were read.
std::string TemplateOf(const PageTemplates& templates, std::string_view name);

/// What the figures of a template are read from; any may be missing.
struct FigureSource {
    const stock_hq* quote = nullptr;
    const BaseData_HZ* summary = nullptr;
    const BaseData_BB* report = nullptr;
    /// The items as the quote service writes them.
    std::function<std::string(int item)> quoteItem, summaryItem;
    /// What follows each figure of the quote while the quote is not live; empty while it is.
    std::string staleMark;
    std::function<std::string(const BaseData_BB& report, int item)> reportItem;
    std::vector<std::string> gradeNames;  ///< of the summaries' groups
    SecurityClasses classes;
    PageColors colors;
    PageTemplates templates;
};

/// The colour that a placeholder 90000 to 90003 asks for, as RRGGBB; nothing for any other number.
std::optional<std::string> PageColorText(const PageColors& colors, int n);
/// The text of a figure placeholder ("VFd:" of the quote, the summary and the report).
std::string FigureText(const FigureSource& source, int n);
/// The text of a placeholder of the company's head, which links its name to its web address; 30 to 32 name its
/// industry "(code)name", its regions and its blocks.
std::string CompanyText(const ShownSecurity& security, const std::optional<BaseData_Company>& company,
                        const FigureSource& source, int n);
/// The text of a placeholder of the dividend list, newest first: n a plan, 10000 + n its date.
std::string DividendText(std::span<const BaseData_FP> newestFirst, int n);

/// The text of a placeholder of the information items of the texts' chosen source: n below 100 the link to item n
/// (on item 0 "没有相关记录..." when there is none), 100 + n its category, 200 + n its column, 10000 + n its date;
/// an item dated after `today` is marked so.
std::string InfoItemText(std::span<const InfoLine> items, int n, int today);

/// The text of a placeholder of a fund's head: 1 its full name linked to its company's web site, 2 its founding
/// date, 3 its trading code, 4 its text, 5 to 7 its type, class and feature, 8 its company, 9 its custodian, 10 its
/// sponsor. Either record may be missing.
std::string FundText(const FundProfileRecord* fund, const FundCompanyRecord* company, const PageColors& colors, int n);
/// The text of a placeholder of a fund's value records, n = 100 x row + column: 1 the date, 2 the unit value, 3 the
/// shares, 4 the share of stocks, 5 the net subscription, 6 the stocks, 7 and 8 subscriptions and redemptions, 9 and
/// 10 the stocks bought and sold, 11 the net value; in hundred millions where not said.
std::string FundValueText(std::span<const FundValueRecord> values, const PageColors& colors, int n);

/// The annual report of the year before a report: 20140930 takes 20131231. Null when there is none.
const BaseData_BB* PreviousAnnualReport(std::span<const BaseData_BB> reports, const BaseData_BB& report);

/// A template by its file name, read from the disk.
std::string ReadTemplate(std::string_view name);
/// The browser's own template of that name; empty for an unknown name.
std::string_view BuiltInTemplate(std::string_view name);

}  // namespace tt::profile
