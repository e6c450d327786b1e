#pragma once

// "当日信息" beside an intraday chart: the information of one security from a given day on, in a small list that
// the chart places at a point of its own.

#include "frameworkapi/controls/SelectList.h"
#include "info/infocenter/NewsLevels.h"
#include "quotes/hub/api/Requests.h"

namespace tt::info {

class CVQKrvPrice_MineList : public CVQSelectList {
public:
    /// The list never shows more items than this.
    static constexpr std::size_t kMostShown = 30;

    enum Command : UINT { OpenLinkView = 17455, EnterOpens = 17456, CtrlEnterOpens = 17457, RefreshLinks = 17463 };

    ~CVQKrvPrice_MineList() override;

    /// Shows the security's items from `startDate` on (a later day than today means today) at (x, y) of `parent`.
    void ShowAt(CPoint at, CWnd& parent, std::string_view code, std::string_view market, int startDate);
    /// Reads the security's items again, and places and shows the list anew.
    void Refresh();

    const std::vector<InfoItem>& Shown() const { return m_shown; }
    int StartDate() const { return m_startDate; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool PreTranslateMessage(MSG& message) override;

protected:
    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    void LoadSecurityItems(std::string_view code, std::string_view market);
    void Place();
    void OpenInLinkView(const InfoItem& item);
    void ReleaseRequests();

    NewsSecurity m_security;
    std::string m_loadedCode, m_loadedMarket;
    int m_today = 0, m_startDate = 0;
    CPoint m_at;
    std::vector<InfoItem> m_items, m_shown;
    quotes::RequestId m_linkRequest = quotes::kNoRequest, m_titleRequest = quotes::kNoRequest;
};

}  // namespace tt::info
