#pragma once

// The dock view "基金持股统计": the fund holding rankings of a report date beside those of the date before, and
// their ratios to the circulating market value, worked out from the local day bars and reports.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/View.h"
#include "info/companyprofile/HoldingLists.h"
#include "info/companyprofile/Looks.h"
#include "info/companyprofile/StatusLine.h"
#include "quotes/hub/api/Requests.h"

#include <thread>

namespace tt::profile {

/// The rankings to choose from.
class CVQWnd_FundHoldTree : public CVQWnd {
public:
    void SelectReportKind(int kind);
    void ApplyLooks(const FontSetting& font, const ColorPair& colors);
    std::function<void(int kind)> onKind;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;

private:
    CTreeCtrl m_tree;
};

class CVQView_FundHoldView : public CVQView {
public:
    CVQView_FundHoldView();
    ~CVQView_FundHoldView() override;

    /// Shows a ranking (701 to 704); a running calculation stops.
    void LoadRanking(int kind);
    /// The studio menu's ranking command: its kind is the command's place after the first, from 700.
    void OnMenuReportKind(std::uint32_t command);
    /// Shows the records of a report date, and those of the date before in the second list.
    void ShowDate(int date);
    /// Starts the calculation of the ratios, or stops it.
    void ToggleCalculation();

    int Kind() const { return m_ranking.kind; }
    int Date() const { return m_date; }
    bool IsComputing() const { return m_computing; }
    const Ranking& Shown() const { return m_ranking; }
    CVQSeleList_FundHold& CurrentList() { return m_current; }
    CVQSeleList_FundHold& PreviousList() { return m_previous; }
    CVQWnd_FundHoldTree& Tree() { return m_tree; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnTimer(UINT id) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange&) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;

private:
    void CreateToolBar();
    void ShowReportDates();
    void RequestRanking();
    void StopCalculation();
    void OnCalculated(const RatioRun& run);
    void ApplyListLooks();
    /// The title's, the status line's and the tree's, and whether the tree shows.
    void ApplyContentLooks();
    CVQSeleList_FundHold::Host HostState() const;

    CVQSeleList_FundHold m_current, m_previous;
    CVQWnd_Status m_status;
    CVQWnd_FundHoldTree m_tree;
    CVQToolBar* m_bar = nullptr;
    CComboBox m_dates;
    CVQProgress m_progress;
    /// "内容区": a title in 楷体 over a pale gradient, the status line of the browser's.
    BarLooks m_barLooks{.title = 0x00008B,
                        .other = 0,
                        .back1 = 0xE0FFFF,
                        .back2 = 0xFAE6E6,
                        .titleFont = {.size = 18, .bold = 1, .face = "楷体_GB2312"}};
    FontSetting m_treeFont{.size = 12};
    ColorPair m_treeColors{0x000000, 0xFFFFFF};
    std::int32_t m_fixedTree = 0;  ///< the tree keeps its width when the view is sized
    std::int32_t m_showTree = 1;
    VQFC_VQSCROLLCOLORSET m_scrollColors;
    Ranking m_ranking;
    int m_date = 0;
    bool m_computing = false;
    std::jthread m_worker;
    std::string m_requested;
    quotes::RequestId m_request = quotes::kNoRequest;
    int m_askedKind = 0;
    int m_asks = 0;  ///< of the kind's ranking, while it is not here
};

}  // namespace tt::profile
