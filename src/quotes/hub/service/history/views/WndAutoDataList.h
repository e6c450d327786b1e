#pragma once

#include "frameworkapi/controls/Controls.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/service/UpdateLists.h"
#include "quotes/hub/service/history/views/DataPageList.h"
#include "quotes/hub/service/history/views/DownloadSelection.h"

namespace tt::quotes {

/// "基本资料": the base-data libraries and company files, each brought up to date from the server when checked.
class CVQWndAutoDataList : public CVQDataPageList {
public:
    /// The libraries, by the kind of their row.
    enum Kind : int {
        SecuritiesList = 72,
        Summaries = 74,
        Dividends,
        FundValues,
        Warrants,
        FormerNames,
        PriceChanges,
        CompanyChanges,
        CompanyReports,
        CompanyHolders
    };
    /// The commands that the list gives itself.
    enum Notice : UINT { NOTIFY_UPDATE_LIST_READ = 1201, NOTIFY_COMPANY_ROW = 0xF666FF80 };

    struct Row {
        int kind = 0;  ///< 0 on a group head
        RequestId request = kNoRequest;
        int market = -1;
        int level = 0;
        std::string flag;
        std::string path;  ///< of the library, or the company folder; the request of a company row
        std::string name;
        double progress = 0;
        std::string status;
        int done = 0;
        int total = 0;
        std::vector<OutdatedCompanyFile> files;

        bool IsCompany() const { return kind >= CompanyChanges && kind <= CompanyHolders; }
        bool IsLibrary() const { return kind == SecuritiesList || (kind >= Summaries && kind <= PriceChanges); }
    };

    CVQWndAutoDataList();
    ~CVQWndAutoDataList() override;

    void BuildBaseDataList();
    /// Starts a run when the box is checked and none runs.
    void AutoStart();
    void StartStop() override;
    bool IsRunning() const { return m_running; }
    const std::vector<Row>& GetRows() const { return m_rows; }

    std::vector<DownloadSelection> selection;

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnChangeLanguage() override;
    void OnBeforeSaveRegistSaveData() override;

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    bool IsBusy() const override { return m_running; }
    bool OnCommand(UINT id, LPARAM argument) override;
    bool CanChangeCheck(int record) override;
    void OnCheckChanged(int record) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

private:
    void SetListHead();
    void RequestRow(int record);
    void OnAnswer(UINT code, const AnswerNotice* notice, int record);
    void NextCompanyFile(Row& row);
    void FinishRow(Row& row);
    void SumGroups();

    std::vector<Row> m_rows;
    std::array<RequestId, CompanyLibrary::Count> m_listRequests{kNoRequest, kNoRequest};
    bool m_running = false;
    std::int64_t m_lastActivity = 0;
};

}  // namespace tt::quotes
