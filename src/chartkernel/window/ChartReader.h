#pragma once

#include "base/ReadBehind.h"
#include "chartkernel/api/BaseChart.h"
#include "quotes/hub/api/Requests.h"

#include <memory>
#include <optional>

namespace tt::chartkernel {

/// Keeps the bars of a chart current: decides when and how much to read, places the view afterwards, and holds the
/// chart's requests to the quote servers.
class ChartReader {
public:
    explicit ChartReader(CVQWndPLXBaseChart& chart);

    /// Reads and repaints if the instrument, its quote or the settings have changed.
    void Refresh();
    /// Where the bars of a security that the chart has just been given are read.
    enum class NewInstrument { ReadHere, ReadBehind };

    /// Reads as the chart's `m_nLastStockKey` says. With `ReadBehind`, another security's bars are read on a worker:
    /// the chart shows none until they come, and then reads with them.
    void Read(NewInstrument newInstrument = NewInstrument::ReadHere);
    /// Takes the result of a read into the control block.
    void Fetch(Mb1900KDataPacket packet, bool newestOnly = false);
    /// Whether a read on the worker is out, whose answer the chart waits for.
    bool IsReadingBehind() const { return m_nReadsBehind != m_nReadsTaken; }
    /// Whether the bars of another period are read on the worker, the chart still showing those it showed.
    bool IsAwaitingPeriod() const { return IsReadingBehind() && m_SentKey != m_LastRequest; }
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

    /// A read on the worker, with its own copy of the quote and its own tables.
    struct Answer {
        RequestKey key;
        /// Whether the chart showed another security as it was sent, or another period of this one.
        bool otherInstrument = false;
        /// How the chart reads as the answer comes.
        int mode = 0;
        std::uint64_t number = 0;
        stock_hq quote;
        std::vector<analysisdata> bars;
        std::vector<analysisdata_gb> capital;
        std::vector<analysisdata_bb> reports;
        Mb1900KDataPacket packet;
    };

    RequestKey CurrentKey() const;
    bool IsNewInstrument() const;
    bool UpdateQuote();
    void SwapShownCount();
    void AnnounceBars();
    bool DefersToAnswer();
    bool SendsPeriodBehind();
    bool WaitsForTodaysStream() const;
    void HoldUntilRead(int mode);
    void PrepareSettings();
    void PrepareTables();
    void PrepareCursor();
    void SendBehind(int mode);
    void OnAnswer(const std::shared_ptr<Answer>& answer);
    void TakeAnswer(Answer& answer);
    void Keep(Mb1900KDataPacket& packet);
    void PlaceView(int mode, int oldCount, bool otherInstrument);
    void FollowNewBars(int oldCount);
    void ResetLines(int mode);
    void RequestMissing(int mode);
    void RequestToday(bool whole);
    VQStockCode_Packet CodeRecord() const;
    void OnReloadNotice(const quotes::AnswerNotice* notice);
    void OnArrival(UINT command, const quotes::AnswerNotice& notice);
    /// Today's minutes of a security are whole, of which a chart made from them read only the server's.
    void OnTodayMinutes(const quotes::AnswerNotice& notice);
    /// A formula of the chart that read an instrument's ticks or trades of today while they lay on disk showed what it
    /// showed before; it is worked out again once they are in memory.
    void OnTodayStreams(const quotes::AnswerNotice& notice);

    CVQWndPLXBaseChart& m_chart;
    VQPRICE_KCHARTCTRL& m_ctrl;
    VQPRICE_KCHARTSTATUS& m_status;
    VQPRICE_KCHARTPARAMSET& m_set;
    RequestKey m_LastRequest;
    /// What the last read on the worker was sent for.
    RequestKey m_SentKey;
    int m_nLastMinutes = -1;
    std::size_t m_nNameLength = 0;
    quotes::RequestId m_nKDataRequest = quotes::kNoRequest;
    quotes::RequestId m_nKDataRequestDone = quotes::kNoRequest;
    quotes::RequestId m_nTodayRequest = quotes::kNoRequest;
    StockPosition m_nLastStockIndex = kNoPosition;
    std::int64_t m_nLastReload = 0;
    bool m_bChannelClosed = false;
    bool m_bInTimerReflash = false;
    /// Numbers the reads sent to the worker; an answer that is not the last one's is dropped.
    std::uint64_t m_nReadsBehind = 0;
    std::uint64_t m_nReadsTaken = 0;
    std::shared_ptr<Answer> m_answer;
    /// What was asked to be read while the answer was out, to be read once it is taken.
    std::optional<int> m_nDeferredMode;
    /// While another period's bars are read behind the window: how many bars the period left showed as it was left,
    /// which it keeps.
    std::optional<int> m_nShownAsLeft;
    std::unique_ptr<ReadBehind> m_behind;
};

/// Gives the slots after the last bar the dates and times of the bars to come, so that drawings can reach there.
void DateFutureSlots(VQPRICE_KCHARTCTRL& ctrl);
/// The minute map's average line: each minute's average is that of its day so far. A minute's amount counts where
/// the price that it gives lies within the minute's range, else its close does. The bars are in the chart's units
/// (lots and 10,000 yuan) unless `rawUnits`.
void SetDayAverages(std::span<analysisdata> bars, const stock_hq& quote, bool rawUnits);

}  // namespace tt::chartkernel
