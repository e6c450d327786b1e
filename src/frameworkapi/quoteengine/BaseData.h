// Company figures. Share counts are in 10,000 shares and sums of money in 10,000 yuan.
#pragma once

#include "base/FixedText.h"
#include "frameworkapi/quoteengine/QuoteFields.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tt {

/// The shares, or yuan, in one unit of the summary's counts and sums.
inline constexpr double kSummaryUnit = 10000;

/// The main figures of one report period inside the summary. Number j of report k has the field id 1000 + 100k + j.
struct ReportSummary {
    double shares = 0;
    std::array<double, 9> balanceItems{};
    double netProfit = 0;
    std::array<double, 37> incomeItems{};
};

/// The base-data summary of one security, to which its quote points.
struct BaseData_HZ {
    FixedText<16> code;
    FixedText<16> companyCode;  ///< shared by the A and B shares of a company
    FixedText<16> industry;
    FixedText<16> region;
    FixedText<15> typeText;
    std::uint8_t delisted = 0;
    std::int32_t delistingDate = 0;
    std::int32_t reserved = 0;
    std::array<double, 73> items{};          ///< by field id, from 500: use operator[]
    std::array<ReportSummary, 6> reports{};  ///< of the dates that GetBaseDataDate() gives, newest first
    FixedText<84> mainBusiness;
    FixedText<16> underlying;  ///< market and code, of a warrant
    float couponRate = 0;      ///< bonds, percent
    std::int32_t valueDate = 0;
    std::uint8_t reserved2[12] = {};
    FixedText<36> derivedCodes;  ///< market and code of each, separated by ':'
    FixedText<36> relatedCodes;
    std::uint8_t reserved3[8] = {};

    /// The item of a field id from 500 on; 0 for an id that the summary lacks.
    double operator[](int field) const
    {
        const auto at = static_cast<std::size_t>(field - kFirstBaseField);
        return at < items.size() ? items[at] : 0;
    }
    /// The same, to write.
    double& item(int field) { return items.at(field - kFirstBaseField); }
};
static_assert(sizeof(BaseData_HZ) == 3176 && offsetof(BaseData_HZ, delisted) == 79 &&
              offsetof(BaseData_HZ, items) == 88 && offsetof(BaseData_HZ, reports) == 672 &&
              offsetof(BaseData_HZ, derivedCodes) == 3096);

/// Indexes into BaseData_BB::items. As a field id, item k is kFirstReportItem + k.
namespace ReportItem {
enum : int {
    Date = 2,
    EarningsPerShare = 4,
    NetAssetsPerShare = 5,
    ReturnOnEquity = 6,
    CirculatingShares = 31,
    CirculatingBShares = 32,  ///< in a B share's reports the circulating shares of its own class
    TotalShares = 38,
    TotalAssets = 62,
    Equity = 78,
    MainIncome = 80,
    MainProfit = 83,
    NetProfit = 103,
    OperatingCashFlow = 119,
};
}

/// One financial report.
struct BaseData_BB {
    std::int32_t date = 0;
    std::int32_t reserved = 0;
    std::array<double, 180> items{};
};
static_assert(sizeof(BaseData_BB) == 1448);

/// A dividend, bonus issue, rights issue or other change of capital.
struct BaseData_FP {
    std::int32_t key = 0;   ///< in a market's table: the security's code as a number
    std::int32_t date = 0;  ///< the ex-rights day
    std::int32_t recordDate = 0;
    std::int32_t totalShares = 0;  ///< after the change, like the next two
    std::int32_t issuedShares = 0;
    std::int32_t circulatingShares = 0;
    std::int32_t reserved = 0;
    float ratio = 0;
    FixedText<68> plan;  ///< such as "10派2.5送3配2股(5.80元)"
};
static_assert(sizeof(BaseData_FP) == 100 && offsetof(BaseData_FP, circulatingShares) == 20);

/// What a plan gives for one share held.
struct DividendPlan {
    double cash = 0;
    double bonus = 0;  ///< given and converted shares together
    double rights = 0;
    double rightsPrice = 0;
};

/// One of the ten largest holders at a date. Rank 0 is that date's total.
struct BaseData_10Holder {
    std::int32_t date = 0;
    std::uint8_t rank = 0;
    std::uint8_t kind = 0;  ///< 0 of all shares, 1 of the circulating ones
    std::uint8_t reserved = 0;
    FixedText<37> name;
    std::int32_t reserved2 = 0;
    double shares = 0;
    double frozenShares = 0;
    FixedText<12> shareKind;
    std::int32_t reserved3 = 0;
};
static_assert(sizeof(BaseData_10Holder) == 80 && offsetof(BaseData_10Holder, name) == 7);

/// A fund's net value per unit on a day.
struct BaseData_JJJZ {
    std::int32_t date = 0;
    float netValue = 0;
};
static_assert(sizeof(BaseData_JJJZ) == 8);

/// A security of a company.
struct CompanySecurity {
    std::array<char, 2> market{};
    FixedText<7> code;
    FixedText<9> name;
};

/// A company's profile, as its company file stores it.
struct BaseData_Company {
    std::int32_t key = 0;
    std::int32_t date = 0;
    FixedText<9> companyCode;
    FixedText<49> name;
    FixedText<49> englishName;
    std::array<CompanySecurity, 4> securities{};
    FixedText<19> legalRepresentative;
    FixedText<49> registeredAddress;
    FixedText<49> officeAddress;
    FixedText<25> email;
    FixedText<37> webAddress;
    FixedText<9> postCode;
    FixedText<49> secretary;
    FixedText<49> auditor;
    FixedText<17> telephone;
    FixedText<17> fax;
    FixedText<81> mainBusiness;
    FixedText<49> industry;
    std::uint8_t reserved[3] = {};
};
static_assert(sizeof(BaseData_Company) == 640 && offsetof(BaseData_Company, companyCode) == 8 &&
              offsetof(BaseData_Company, securities) == 115 && offsetof(BaseData_Company, webAddress) == 329 &&
              offsetof(BaseData_Company, industry) == 588);

/// An event in a company's history.
struct BaseData_CompanyHistory {
    std::int32_t date = 0;
    FixedText<15> subject;
    FixedText<81> text;
};
static_assert(sizeof(BaseData_CompanyHistory) == 100);

/// A security's former names, for the keyboard wizard.
struct BaseData_MCBG {
    std::array<char, 2> market{};
    FixedText<7> code;
    FixedText<9> name;
    FixedText<9> secondName;
    FixedText<9> searchKey;
    std::int32_t date = 0;
};
static_assert(sizeof(BaseData_MCBG) == 40);

/// Describes one item of a base-data library.
struct BaseDataFieldDefine {
    std::uint8_t grade = 0;  ///< the group it is listed under
    char kind = 'N';         ///< 'N' a number, else the format code ('c' text, 'd' date)
    std::uint8_t width = 0;
    std::int8_t format = 0;
    std::int32_t group = 0;
    std::int32_t id = 0;
    FixedText<40> name;
    FixedText<12> unit;
};

/// A group of items.
struct BaseDataGradeDefine {
    std::uint8_t kind = 0;
    FixedText<19> name;
    std::int32_t group = 0;
};

/// The libraries of field definitions.
namespace BaseLibrary {
enum : int { Quote = 0, Report = 2, Summary = 3 };
}

}  // namespace tt
