// The files of the "basedata" folder.
#pragma once

#include "base/Bytes.h"
#include "base/Paths.h"
#include "base/Result.h"
#include "frameworkapi/quoteengine/BaseData.h"
#include "frameworkapi/quoteengine/Security.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <span>

namespace tt {

/// The size and stamp of a company's text file, as the server gave them.
struct CompanyFileInfo {
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::int32_t size = 0;
};

/// Company figures by security. Safe on any thread. Markets are named by flag text. Each table is one file, read when
/// it is asked for, so a file fetched from the server takes effect at once; only summaries wait for ReadBaseData().
class TT_API BaseDataStore {
public:
    explicit BaseDataStore(Path root);

    Path GetMDFPath_BaseData() const { return m_folder; }
    /// The names, below that folder, under which a server offers a market's summaries and a company's reports.
    static std::string SummaryFileName(std::string_view market);
    std::string ReportFileName(std::string_view code, std::string_view market) const;
    /// The same for a company's largest holders.
    std::string HolderFileName(std::string_view code, std::string_view market) const;
    /// The same for a security's dividends and changes of capital.
    static std::string DividendFileName(std::string_view code, std::string_view market);

    /// A security's summary, which stays where it is for the store's life; null when it has none.
    const BaseData_HZ* GetBaseData_HZ(std::string_view code, std::string_view market) const;
    /// All summaries of a market, by code.
    std::span<const BaseData_HZ> GetBaseDataBuffer(std::string_view market) const;
    /// The dates of the summaries' six reports, newest first.
    std::array<std::int32_t, 6> GetBaseDataDate(std::string_view market) const;
    /// The summary's company code, else market and code joined.
    std::string GetCompanyCode(std::string_view code, std::string_view market) const;

    /// A security's tables, oldest first.
    std::vector<BaseData_BB> ReadBaseData_All(std::string_view code, std::string_view market) const;
    std::vector<BaseData_FP> ReadBaseData_FPFA(std::string_view code, std::string_view market) const;
    std::vector<BaseData_10Holder> ReadBaseData_10Holder(std::string_view code, std::string_view market) const;
    std::vector<BaseData_JJJZ> ReadBaseData_JJJZ(std::string_view code, std::string_view market) const;
    /// A company's tables.
    std::vector<BaseData_BB> ReadBaseData_All(std::string_view companyCode) const;
    std::optional<BaseData_Company> GetBaseData_Company_CompanyCode(std::string_view companyCode) const;
    std::optional<BaseData_Company> GetBaseData_Company(std::string_view code, std::string_view market) const;
    std::vector<BaseData_CompanyHistory> ReadBase_CompanyHistory(std::string_view companyCode) const;
    /// A market's dividends, each with its security's code as its key.
    std::vector<BaseData_FP> GetBaseData_FPFA(std::string_view market) const;
    /// A market's former names.
    std::vector<BaseData_MCBG> GetHBD_MCBGDataPacket(std::string_view market) const;

    /// Replace a market's table. Summaries take effect with the next ReadBaseData().
    Status WriteBaseData(std::string_view market, std::span<const BaseData_HZ> summaries);
    Status WriteBaseData(std::string_view market, std::span<const BaseData_MCBG> names);
    /// Replace a table of a security or its company.
    Status WriteBaseData(std::string_view code, std::string_view market, std::span<const BaseData_BB> reports);
    Status WriteBaseData(std::string_view code, std::string_view market, std::span<const BaseData_FP> events);
    Status WriteBaseData(std::string_view code, std::string_view market, std::span<const BaseData_10Holder> holders);
    Status WriteBaseData(std::string_view code, std::string_view market, std::span<const BaseData_JJJZ> values);
    Status WriteBaseData(const BaseData_Company& company, std::span<const BaseData_CompanyHistory> history);

    /// A company's text file of kind 0 to 3, kept with the server's stamp.
    Status SaveVQCompanyData(std::string_view companyCode, int kind, int date, int time, ByteView text);
    std::optional<CompanyFileInfo> GetCompanyFileInfo(std::string_view companyCode, int kind) const;

    /// The items of a BaseLibrary and their groups. Those of the quote library are handed in by the chart module.
    std::vector<BaseDataFieldDefine> GetVQBaseDataFieldDefine(int library) const;
    std::vector<BaseDataGradeDefine> GetVQBaseDataGradeDefine(int library) const;
    void SetVQBaseDataFieldDefine(std::vector<BaseDataFieldDefine> fields, std::vector<BaseDataGradeDefine> grades);

protected:
    /// Where a market's summaries are read to. Their pages are read again and again under the engine's lock, which
    /// the window thread waits for, so they are the program's own: a mapped file's pages that the system has handed
    /// back to a busy disk would come back one at a time. A start maps them, which spares it making and filling some
    /// megabytes of new pages while the days come in, and has them read in once its first screen is drawn.
    enum class SummaryPages { Own, Mapped };

    /// Reads a market's summaries again: outside the engine's lock, which every reader of quotes waits for. Those
    /// read into the program's own memory take the place of the same still mapped. True when what they say changed.
    bool LoadSummaries(std::string_view market, SummaryPages pages = SummaryPages::Own);
    /// Whether the market's current summaries lie where their file is mapped.
    bool SummariesMapped(std::string_view market) const;

private:
    /// A market's summaries as read, in memory that `holder` keeps.
    struct Summaries {
        std::shared_ptr<const void> holder;
        std::span<const BaseData_HZ> records;
        SummaryPages pages = SummaryPages::Own;
    };

    Summaries ReadSummaries(std::string_view market, SummaryPages pages) const;

    Path CompanyFile(std::string_view companyCode, std::string_view extension) const;
    Path SecurityFile(std::string_view code, std::string_view market, std::string_view extension) const;

    Path m_folder;
    mutable std::mutex m_mutex;
    /// Per market every version loaded, the current one last: quotes still point into the older ones.
    std::map<std::string, std::deque<Summaries>, std::less<>> m_summaries;
    std::vector<BaseDataFieldDefine> m_quoteFields;
    std::vector<BaseDataGradeDefine> m_quoteGrades;
};

struct stock_hq;

/// An item as text: of a quote (ids below 500, and its summary's), of a summary, of a report (ids from 2000).
/// `shortForm` gives a report's date as year and month.
TT_API std::string GetVQBaseDataItem(const stock_hq& quote, int item);
TT_API std::string GetVQBaseDataItem(const BaseData_HZ& summary, int item);
TT_API std::string GetVQBaseDataItem(const BaseData_BB& report, int item, bool shortForm = false);

}  // namespace tt
