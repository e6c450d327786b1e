#pragma once

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/api/HistoryJobs.h"

namespace tt::quotes {

/// "转换历史数据": lists the markets with today's data, and turns the checked ones into history on the worker.
class CDialog_TranslateData : public CVQDialog {
public:
    /// `market` -1 offers all markets. With `autoStart` the unconverted markets start at once, and the dialog closes
    /// when they are done.
    CDialog_TranslateData(bool autoStart, int market);

    /// One line of the market list.
    struct Row {
        int market = 0;
        std::string name;
        std::string state;
    };
    const std::vector<Row>& Rows() const { return m_rows; }
    bool IsRunning() const { return m_running; }

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow& row) override;
    bool OnOK() override;
    bool OnCancel() override { return !m_running; }
    bool OnCommand(UINT id, LPARAM argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillMarkets();
    std::string StateText(int market) const;
    std::uint32_t CheckedMarkets() const;
    bool ConfirmStart(int firstMarket) const;
    void Start();
    void OnDone();

    bool m_autoStart;
    int m_wanted;
    bool m_running = false;
    bool m_interrupted = false;
    int m_minutes = 0;
    std::string m_timeText;
    std::string m_status;
    std::vector<Row> m_rows;
    CVQSelectList m_list;
    CVQProgress m_progress;
    JobControl m_control;
};

/// Whether the market has closed long enough to convert its day: ten minutes after its last session.
bool IsAfterClose(int market, int minutes);

}  // namespace tt::quotes
