#pragma once

// "下载数据并计算数据": before a calculation, brings the members' day bars up to date and then fetches today's trades,
// one member after another.

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/Requests.h"
#include "trading/baskets/basketstore/api/Baskets.h"

namespace tt::baskets {

class CVQDialog_Modify : public CVQDialog {
public:
    /// `basketCode` names the basket in the title; empty: all baskets.
    CVQDialog_Modify(std::vector<VQCOMBDETAIL> rows, std::string basketCode);
    ~CVQDialog_Modify() override;

    /// "下载数据并计算": the first member's day bars.
    void StartDownload();
    const std::string& Status() const { return m_status; }
    int Done() const { return m_done; }
    int Total() const { return 2 * static_cast<int>(m_rows.size()); }

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow& row) override;
    bool OnOK() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    bool PreTranslateMessage(MSG& message) override;

private:
    /// What is fetched: the day bars of every member first, then their trades.
    enum class Phase { DayBars, Trades };

    std::string_view PhaseName() const;
    /// Asks for the member at `m_member` or the next known one; false when none is left.
    bool RequestMember();
    void NextMember();
    void LostFeed();
    void ShowProgress();

    std::vector<VQCOMBDETAIL> m_rows;
    std::string m_title;
    Phase m_phase = Phase::DayBars;
    std::size_t m_member = 0;
    int m_done = 0;
    int m_spinner = 0;
    quotes::RequestId m_request = quotes::kNoRequest;
    VQStockCode_Packet m_record;
    std::string m_status;
    bool m_downloading = false;
    CVQProgress m_progress;
    Timer m_statusTimer;
};

}  // namespace tt::baskets
