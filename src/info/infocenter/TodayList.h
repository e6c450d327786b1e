#pragma once

// "当日信息" beside an intraday chart: the information of one security from a given day on, in a small list that
// the chart places at a point of its own.

#include "info/infocenter/CursorList.h"
#include "info/infocenter/NewsLevels.h"
#include "quotes/hub/api/Requests.h"

namespace tt::info {

class CVQKrvPrice_MineList : public CVQKrvNowCursor_MineList {
public:
    /// The list never shows more items than this.
    static constexpr std::size_t kMostShown = 30;

    enum Command : UINT { RefreshLinks = 17463 };

    CVQKrvPrice_MineList() : CVQKrvNowCursor_MineList(Context::TodayList) {}
    ~CVQKrvPrice_MineList() override;

    /// Shows the security's items from `startDate` on (a later day than today means today) at (x, y) of `parent`.
    void ShowAt(CPoint at, CWnd& parent, std::string_view code, std::string_view market, int startDate);
    /// Reads the security's items again, and places and shows the list anew.
    void Refresh();

    int StartDate() const { return m_startDate; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    void OnShowWindow(bool shown) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    void LoadSecurityItems(std::string_view code, std::string_view market);
    void Place();
    void ReleaseRequests();

    std::string m_loadedCode, m_loadedMarket;
    int m_startDate = 0;
    CPoint m_at;
    std::vector<InfoItem> m_items;
    quotes::RequestId m_linkRequest = quotes::kNoRequest, m_titleRequest = quotes::kNoRequest;
    quotes::RequestId m_positionRequest = quotes::kNoRequest;
};

}  // namespace tt::info
