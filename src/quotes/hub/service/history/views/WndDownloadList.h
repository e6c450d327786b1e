#pragma once

#include "frameworkapi/controls/Controls.h"
#include "quotes/hub/api/HistoryJobs.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/service/history/views/DataPageList.h"
#include "quotes/hub/service/history/views/DownloadSelection.h"

namespace tt::quotes {

namespace history {
class CVQDataTranslateThread;
}

/// "分析数据": per market served, a row for each kind of history. A run fetches the server's file of every weekday
/// in the range of each checked row, and then turns each row's files into history.
class CVQWndDownloadList : public CVQDataPageList {
public:
    /// One line: a market or kind that heads a group, a row to download, or a spacer.
    struct DownloadItem {
        int kind = 0;  ///< DownloadKind; 0 on a group head
        int market = -1;
        int level = 0;       ///< 0 group head, 1 member
        bool latest = true;  ///< from the latest start up to the market's day, else the given range
        std::string flag;
        std::string name;
        double progress = 0;
        std::string status;
        int latestFrom = 0;
        int latestTo = 0;
        int rangeFrom = -1;
        int rangeTo = 0;
        int done = 0;
        int total = 0;
        int nextDate = 0;  ///< of the last file recorded: a run goes on after it
        std::string code;
        std::uint8_t doneFlag = 0;

        int From() const { return latest ? latestFrom : rangeFrom; }
        int To() const { return latest ? latestTo : rangeTo; }
        bool IsMember() const { return level > 0 && kind > 0 && kind < 95; }
    };

    CVQWndDownloadList();
    ~CVQWndDownloadList() override;

    /// Builds the rows anew from the served markets, once no run is going on; returns their number.
    int BuildMarketList();
    /// After the close: starts a run when the box is checked and nothing runs.
    void AutoStartAtClose();
    /// Every row's latest end becomes the market's current day.
    void RefreshLatestDates();
    /// Starts a run, or stops the one that runs.
    void StartStop() override;

    bool IsDownloading() const { return m_downloading; }
    bool IsConverting() const { return m_converting; }
    const std::vector<DownloadItem>& GetRows() const { return m_rows; }

    /// Kept in the view's settings file.
    std::vector<DownloadSelection> selection;

    /// The settings are to be written.
    std::function<void()> onSave;

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnChangeLanguage() override;
    void OnBeforeSaveRegistSaveData() override;

    /// The time-range text of a row.
    std::string RangeText(const DownloadItem& row) const;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    bool IsBusy() const override { return m_downloading || m_converting; }
    bool OnCommand(UINT id, LPARAM argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool CanChangeCheck(int record) override;
    void OnCheckChanged(int record) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDblClkOnListRecord(int line) override;

private:
    void SetListHead();
    void AddMarketRows(int market);
    void AddKindRows(std::uint32_t markets);
    void ApplySelection();
    void ShowRows();
    bool UncheckMinuteUnderTick(bool tell);
    void EditRowDates(int record);
    int StartNextItem();
    void RecordDownloadedFile(int record, std::string_view path);
    void OnAnswer(UINT code, const AnswerNotice& notice);
    void StartConversion();
    void ConvertNextRow();
    void StopRun();
    void ShowIdle();
    void SweepTeleFolders();

    std::vector<DownloadItem> m_rows;
    std::vector<std::unique_ptr<TeleJob>> m_jobs;  ///< parallel to the rows; a converting row's belongs to the thread
    std::unique_ptr<history::CVQDataTranslateThread> m_translator;
    VQDataThread_TranslateData_Ctrl m_control;
    bool m_downloading = false;
    bool m_converting = false;
    bool m_rebuildWanted = false;  ///< the served markets changed during a run
    int m_currentRow = -1;
    int m_currentDate = -1;
    int m_converted = -1;  ///< the conversion cursor: the place of the row being converted among those with files
    int m_convertingRow = -1;
    RequestId m_request = kNoRequest;
    int m_lastStart = 0;
    std::int64_t m_lastActivity = 0;
    CVQProgress m_progress;
};

}  // namespace tt::quotes
