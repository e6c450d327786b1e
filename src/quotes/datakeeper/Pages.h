#pragma once

// The pages whose work is not a history job: the code tables, clearing, and the downloads, which are requests to
// the feed one security after another.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/datakeeper/DownloadPlan.h"
#include "quotes/datakeeper/Markets.h"
#include "quotes/hub/api/HistoryJobs.h"
#include "quotes/hub/api/Requests.h"

namespace tt::datakeeper {

/// "代码维护": the history code table of a market, to which codes are added and from which they are removed.
class CPropPage_Code : public FormWnd {
public:
    CPropPage_Code();

    struct Row {
        std::string code;
        std::string name;
        std::string kind;  ///< the class name of its type
    };
    /// Shows the stored table of the chosen market.
    void LoadTable();
    /// Adds the code and name of the edits; false when the code is there already or empty.
    bool AddCode();
    void RemoveCode();
    /// Writes the table, sorted by code; the modified flag stays set when the write failed.
    bool SaveTable();

    const std::vector<Row>& Codes() const { return m_rows; }
    bool IsModified() const { return m_modified; }

    int market = 0;  ///< index into `markets`
    std::string code, name;
    int securityClass = 3;  ///< index into `kSecurityClasses` of a code to add, "A股" at first
    std::vector<MarketChoice> markets;

protected:
    void OnInitDialog(Form& form) override;

private:
    std::vector<Row> m_rows;
    std::vector<VQStockCode_Packet> m_records;  ///< as stored, keyed by the rows' codes
    bool m_modified = false;
    CVQSelectList m_list;
};

/// "清盘处理": forgets the chosen markets' day so that the feed fetches it again.
class CPropPage_ClearData : public FormWnd {
public:
    CPropPage_ClearData();
    void ClearChosen();
    std::vector<MarketChoice> markets;
    std::string status;

protected:
    void OnInitDialog(Form& form) override;
};

/// "当日走势 ": today's ticks again for the securities of chosen classes, through the service's own download.
class CPropPage_DynData : public FormWnd {
public:
    CPropPage_DynData();
    std::string status;

protected:
    void OnInitDialog(Form& form) override;
};

/// "数据下载": the market files of a period of days, which are then translated into the history; every security of
/// chosen markets; or one security. One request is open at a time, and the next goes once it has been answered.
class CPropPage_AddData : public FormWnd {
public:
    CPropPage_AddData();
    ~CPropPage_AddData() override;

    enum Mode : int { ByPeriod, ByMarket, BySecurity };
    /// Checks the choices and sends the first request; false when nothing was started.
    bool StartDownload();
    void Stop();
    /// Downloading, or translating what a period's run fetched.
    bool IsRunning() const { return m_running || m_translating; }
    const DownloadPlan& Plan() const { return m_plan; }

    int mode = BySecurity;
    std::string entry;  ///< "SZ000001"
    std::array<int, KindCount> kinds{1, 0, 0, 0};
    int from = 0, to = 0;
    std::vector<MarketChoice> markets;
    std::string status;

    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    void OnInitDialog(Form& form) override;
    bool OnCommand(UINT id, LPARAM argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool BuildPlan();
    bool SendNextRequest();
    bool RequestItem(const DownloadItem& item);
    void OnAnswered(Path file);
    void Finish(std::string text);
    void LockSheet(bool locked);
    // The translation of a period's files, a market and kind at a time.
    void ConvertNextBatch();
    void OnTranslateDone();
    void OnTranslateProgress();

    bool m_running = false;
    DownloadPlan m_plan;
    std::size_t m_index = 0;
    int m_kind = Days;
    std::array<int, KindCount> m_chosenKinds{};
    VQStockCode_Packet m_record;
    quotes::RequestId m_request = quotes::kNoRequest;
    int m_spinner = 0;

    bool m_translating = false;
    int m_translateKind = Days;
    std::size_t m_marketOrdinal = 0;
    std::vector<std::string> m_runMarkets;  ///< the checked markets of the run, in market number order
    quotes::TeleJob m_job;
    quotes::VQDataThread_TranslateData_Ctrl m_translateControl;
    std::shared_ptr<quotes::TeleConversion> m_conversion;

    CVQProgress m_progress;
    CWnd* m_startButton = nullptr;
};

}  // namespace tt::datakeeper
