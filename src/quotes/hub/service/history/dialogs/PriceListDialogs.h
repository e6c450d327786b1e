#pragma once

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/api/HistoryJobs.h"

namespace tt::quotes {

namespace history {
class CVQDataThread;
}

/// "读取历史行情数据": builds the past-day price lists of a table on a worker of its own. One at a time.
class CDialog_ReadHistoryHQ : public CVQDialog {
public:
    CDialog_ReadHistoryHQ(std::uint32_t markets, VQPriceListDateTable& table, int further);
    ~CDialog_ReadHistoryHQ() override;

    /// Whether the lists have been built, or the building was stopped.
    bool IsDone() const { return m_done; }

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow& row) override;
    bool OnCancel() override;
    bool OnCommand(UINT id, LPARAM argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    PriceListJob m_job;
    /// The caller's table, which windows read while the dialog is open; the worker builds into `m_building`, which
    /// takes its place once the worker has stopped.
    VQPriceListDateTable& m_table;
    VQPriceListDateTable m_building;
    JobControl m_control;
    std::string m_status;
    CVQProgress m_progress;
    std::unique_ptr<history::CVQDataThread> m_worker;
    bool m_owner = false;  ///< whether this is the dialog that runs
    bool m_done = false;
};

/// "设置历史行情时间": which past day, week, month, quarter, year or stretch a price list shows.
class CDialog_SetHistoryHQ : public CVQDialog {
public:
    /// Edits the caller's table on "确定"; its lists are dropped when its dates change.
    explicit CDialog_SetHistoryHQ(VQPriceListDateTable& table);

    /// A preset period of a tab.
    struct Preset {
        int kind = 0;
        std::string name;
        std::string dates;
    };

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    void Refresh();
    void Choose(int line);
    /// Marks the chosen row, and the row of a date of the user's own while it is not chosen.
    void MarkRows(int chosen);
    VQPriceListDateTable Named(int kind, int date, int endDate) const;

    VQPriceListDateTable& m_table;
    std::string m_label;
    int m_tab = 0;
    int m_kind = 0;
    int m_days = 5;
    int m_date = 0;
    int m_from = 0;
    int m_to = 0;
    int m_custom = 1;  ///< on the last tab: 1 the most recent days, 0 a stretch of dates
    std::vector<Preset> m_presets;
    CVQSelectList m_list;
    CBitmap m_periodIcon;
};

/// "设置分钟统计参数": which minute statistics are kept, and over how many minutes.
class CDialog_SetDynMinute : public CVQDialog {
public:
    explicit CDialog_SetDynMinute(MinuteOptions& options);

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    MinuteOptions& m_options;
    std::array<int, 6> m_enabled{};
    std::array<int, 5> m_minutes{};
};

}  // namespace tt::quotes
