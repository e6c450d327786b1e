#pragma once

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/api/TodayTicks.h"
#include "quotes/hub/service/history/dialogs/DownloadRunDialog.h"

namespace tt::quotes {

/// "补齐动态走势数据": asks the server again for today's ticks of every security of the chosen classes and markets.
class CDialog_DownLoadDyn : public DownloadRunDialog {
public:
    CDialog_DownLoadDyn();
    ~CDialog_DownLoadDyn() override;

    /// A class whose securities are fetched.
    struct Range {
        VQTradeData_StockClassType type;
        std::string name;
    };
    const std::vector<Range>& Ranges() const { return m_ranges; }
    /// The securities of this run, once it has started.
    const std::vector<StockPosition>& Stocks() const { return m_run.Stocks(); }
    /// How many securities have been asked for.
    int Asked() const { return m_run.Asked(); }

    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    void AddRange(const VQTradeData_StockClassType& type);
    void ShowRanges();
    void ChooseRange();
    void RemoveRange();
    void ListStocks();
    bool RequestNext();

    std::vector<Range> m_ranges;
    std::array<int, 6> m_boxes{};
    std::array<int, 6> m_boxMarkets{-1, -1, -1, -1, -1, -1};
    TodayTicksRun m_run;
    CVQSelectList m_list;
    CVQProgress m_progress;
};

}  // namespace tt::quotes
