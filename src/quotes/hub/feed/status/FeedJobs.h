#pragma once

#include "frameworkapi/ui/Wnd.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/service/UpdateLists.h"

namespace tt::quotes {

/// The commands by which the feed starts the downloads of the data transfer view.
enum class TransferViewCommand : UINT { MarketsConnected = 997, MarketsClosed = 998, UpdateListRead = 999 };
/// Posts one, if the view exists.
void PostToTransferView(TransferViewCommand command);

/// What is done by the clock while a user is logged in. It is a window only to get the notices of its requests.
class FeedJobs : private CWnd {
public:
    void Start();
    void Stop() { DestroyWindow(); }

    /// The update lists are fetched again as soon as their servers take requests.
    void FetchUpdateLists();
    /// From now on the markets are reloaded whenever another program has moved their files on.
    void FollowMarketFiles() { m_followsFiles = true; }
    /// Brings the day bars of all indexes up to date, one after the other.
    void StartPrefetch();
    /// From now on the day is saved in the course of the day and converted into history after the close; without
    /// this, only the own indexes are converted, when the user asked for that.
    void ConvertDays() { m_convertsDays = true; }

private:
    /// The day's course of one update list.
    struct UpdateLog {
        bool wanted = false;
        RequestId request = kNoRequest;
        int ticksSinceRead = 0;
        int announcedOn = 0;  ///< dates, like the next two
        int eveningOn = 0;
        int closedOn = 0;
    };

    void OnTimer(UINT) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CheckUpdateLog(int library);
    void PrefetchNextStock();
    void ConvertTheDay();
    void SaveTheDayInSteps();
    void ConvertOwnIndexes();

    std::array<UpdateLog, CompanyLibrary::Count> m_logs;
    std::atomic<bool> m_followsFiles = false;
    std::vector<VQStockCode_Packet> m_prefetch;
    RequestId m_prefetchRequest = kNoRequest;
    bool m_convertsDays = false;
    bool m_ticking = false;  ///< a conversion dialog can run inside a tick
    int m_marketDate = 0;
    int m_savesToday = 0;  ///< of the day's saves at fixed times
    int m_ownIndexesConvertedOn = 0;
};

}  // namespace tt::quotes
