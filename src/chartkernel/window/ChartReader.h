#pragma once

#include "chartkernel/api/BaseChart.h"
#include "quotes/hub/api/Requests.h"

namespace tt::chartkernel {

/// Keeps the bars of a chart current: decides when and how much to read, places the view afterwards, and holds the
/// chart's requests to the quote servers.
class ChartReader {
public:
    explicit ChartReader(CVQWndPLXBaseChart& chart);

    /// Reads and repaints if the instrument, its quote or the settings have changed.
    void Refresh();
    /// Reads as the chart's `m_nLastStockKey` says.
    void Read();
    /// Takes the result of a read into the control block.
    void Fetch(Mb1900KDataPacket packet, bool newestOnly = false);
    /// Discards the stored data of the instrument and fetches them again.
    void Reload();
    /// Asks for the ticks of a day that is played.
    void RequestTicks(int date, bool isToday);
    /// Serves a notice of the quote service; false for any other command.
    bool OnNotice(UINT command, const quotes::AnswerNotice* notice);
    /// Ends the requests.
    void Close();
    /// Whether requests were ended that have to be made again.
    bool IsClosed() const { return m_bChannelClosed; }

private:
    /// All that decides which bars a read gives.
    struct RequestKey {
        FixedText<20> code;
        FixedText<4> market;
        int period = -100;
        int multiple = 0;
        int intradayDays = 0;
        int tradingDays = 0;
        int barSpacing = 0;
        int exRights = 0;
        bool cleanPrice = false;
        bool operator==(const RequestKey&) const = default;
    };

    RequestKey CurrentKey() const;
    bool IsNewInstrument() const;
    bool UpdateQuote();
    void SwapShownCount();
    void AnnounceBars();
    void PrepareSettings();
    void PrepareTables();
    void PrepareCursor();
    void PlaceView(int mode, int oldCount);
    void FollowNewBars(int oldCount);
    void ResetLines(int mode);
    void RequestMissing(int mode);
    void RequestToday(bool whole);
    VQStockCode_Packet CodeRecord() const;
    void OnReloadNotice(const quotes::AnswerNotice* notice);
    void OnArrival(UINT command, const quotes::AnswerNotice& notice);
    /// Today's minutes of a security are whole, of which a chart made from them read only the server's.
    void OnTodayMinutes(const quotes::AnswerNotice& notice);

    CVQWndPLXBaseChart& m_chart;
    VQPRICE_KCHARTCTRL& m_ctrl;
    VQPRICE_KCHARTSTATUS& m_status;
    VQPRICE_KCHARTPARAMSET& m_set;
    RequestKey m_LastRequest;
    int m_nLastMinutes = -1;
    std::size_t m_nNameLength = 0;
    quotes::RequestId m_nKDataRequest = quotes::kNoRequest;
    quotes::RequestId m_nKDataRequestDone = quotes::kNoRequest;
    quotes::RequestId m_nTodayRequest = quotes::kNoRequest;
    StockPosition m_nLastStockIndex = kNoPosition;
    std::int64_t m_nLastReload = 0;
    bool m_bChannelClosed = false;
    bool m_bInTimerReflash = false;
};

/// Gives the slots after the last bar the dates and times of the bars to come, so that drawings can reach there.
void DateFutureSlots(VQPRICE_KCHARTCTRL& ctrl);
/// The minute map's average line: each minute's average is that of its day so far. A minute's amount counts where
/// the price that it gives lies within the minute's range, else its close does. The bars are in the chart's units
/// (lots and 10,000 yuan) unless `rawUnits`.
void SetDayAverages(std::span<analysisdata> bars, const stock_hq& quote, bool rawUnits);

}  // namespace tt::chartkernel
