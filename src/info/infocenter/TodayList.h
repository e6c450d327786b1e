#pragma once

// "当日信息" beside an intraday chart: the information of one security from a given day on, in a small list that
// the chart places at a point of its own.

#include "base/ReadBehind.h"
#include "info/infocenter/CursorList.h"
#include "info/infocenter/NewsLevels.h"
#include "info/infocenter/SeeMine.h"
#include "quotes/hub/api/Requests.h"

#include <memory>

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
    /// Whether the security's files are being read.
    bool Reading() const { return m_itemsRead != 0; }
    const SecurityItemRequests& Requests() const { return m_requests; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    void OnShowWindow(bool shown) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    /// The security's files are read on a worker: a busy disk holds a first read for most of a second. Meanwhile
    /// the list shows what it showed of the same security, and nothing of another.
    void LoadSecurityItems(std::string_view code, std::string_view market, bool remove = false);
    void TakeSecurityItems(SecurityItemsRead read);
    /// Shows the items from the start date on, the cursor on the item that it was on.
    void ShowItems();
    /// Whether a notice of an arrived file reads the list again: only for its own requests, the links once whole.
    bool Counts(const quotes::AnswerNotice* notice) const;
    void Place();
    void ReleaseRequests();

    std::string m_loadedCode, m_loadedMarket;
    int m_startDate = 0;
    CPoint m_at;
    std::vector<InfoItem> m_items;
    std::string m_itemsOf;  ///< the market and code that the items are of
    SecurityItemRequests m_requests;
    std::unique_ptr<ReadBehind> m_reader;
    std::uint64_t m_itemsRead = 0;  ///< the read whose answer is awaited; none when 0
    CarriedRemoval m_removal;       ///< a refresh's deletion of its security's local copies
};

}  // namespace tt::info
