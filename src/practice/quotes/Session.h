#pragma once

#include "practice/quotes/PracticeFolder.h"
#include "quotes/feedwire/api/Level1Blocks.h"
#include "quotes/feedwire/api/SendCache.h"

namespace tt::practice {

/// The markets of the two kinds of connection. A client cannot have Hong Kong on the same link as the others.
constexpr std::uint32_t MainlandMarkets =
    MarketBit(tt::Market::SZ) | MarketBit(tt::Market::SH) | MarketBit(tt::Market::CF);
constexpr std::uint32_t HongKongMarkets = MarketBit(tt::Market::HK);

/// The server's side of one feed connection, apart from its socket. Any user may log in: the data are invented.
class TT_API Session {
public:
    Session(TradingDay& day, PracticeFolder& folder, std::uint32_t markets);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// The answer to a login. It needs no day, so it can be given while one is being made.
    static Bytes AnswerLogin(const feed::VQTELEPACKET_HEAD& request);
    /// Takes bytes from the client. False when they are no messages of the feed, and the link should be closed.
    bool Receive(ByteView bytes);
    /// Lets each open request take a step, and returns all that is to be sent. Poll again at once unless it is empty.
    Bytes Poll();
    /// The last words of a session whose day is over: the client reconnects and loads the next one.
    Bytes AnnounceNewDay(int date);

private:
    using Head = feed::VQTELEPACKET_HEAD;
    /// The next step of an open request; false when that was its last.
    using Step = std::function<bool()>;

    /// A security that a request names.
    struct Stock {
        int id = -1;
        StockPosition position = kNoPosition;

        explicit operator bool() const { return id >= 0; }
    };

    /// How far the sweeps of a push have come.
    struct Sweep {
        int settledAt = -1;  ///< the count of changes and restarts when a sweep last found nothing to send
        std::size_t next = 0;
    };

    static constexpr int DecoderVersion = 1;
    /// The most bytes of data that one answer carries; longer data are sent in pieces.
    static constexpr std::size_t PieceSize = 32000;
    static constexpr feed::PositionForm Form = feed::PositionForm::Compact;

    // Session.cpp
    void Dispatch(const feed::Packet& request);
    void Answer(const Head& request, ByteView body);
    void Open(const Head& request, Step step);
    /// Keeps a request open that is answered anew as the market moves.
    void Renew(const Head& request, std::function<Bytes()> answer);
    Stock Find(std::string_view code, std::string_view market) const;
    bool Serves(int market) const { return IsMarket(market) && m_markets & MarketBit(market); }
    void OnResync(const feed::Packet& request);
    void OnRelease(const feed::Packet& request);

    // MarketAnswers.cpp
    void OnMarketStatus(const feed::Packet& request);
    void OnLevel2Codes(const feed::Packet& request);
    void OnMarketCodesEx(const feed::Packet& request);
    void AnswerFullPush(const feed::Packet& request);
    void OnMarketPush(const feed::Packet& request);
    void OnPriceTable(const feed::Packet& request);
    void OnIndexComponents(const feed::Packet& request);
    void AnswerRanking(const feed::Packet& request);
    void AnswerSystemAlarms(const feed::Packet& request);
    std::vector<StockPosition> PositionsOf(std::uint32_t markets) const;
    int Push(Sweep& sweep, std::span<const StockPosition> positions, ByteWriter& out);
    std::size_t WriteRecordBlock(StockPosition position, ByteWriter& out);

    // StockAnswers.cpp
    void AnswerStockData(const feed::Packet& request);
    void AnswerL2StockData(const feed::Packet& request);
    void AnswerLevel2DynData(const feed::Packet& request);
    template <class Reply>
    void Stream(const Head& request, Stock stock, Reply reply, StreamKind kind, StreamMark held);
    feed::BlockLengths WriteBlocks(StockPosition position, unsigned sections, StreamKind kind, bool first,
                                   ByteWriter& out);

    // HistoryAnswers.cpp
    void AnswerHistoryData(const feed::Packet& request);
    void AnswerKLineByDates(const feed::Packet& request);
    void SendDividends(const Head& request, Stock stock, std::string_view market);

    // HongKongAnswers.cpp
    void AnswerBrokerIndex(const feed::Packet& request);
    void AnswerBrokerDetails(const feed::Packet& request);

    // FileAnswers.cpp
    void AnswerFile(const feed::Packet& request);
    void AnswerTitleFile(const feed::Packet& request);
    /// The day's broadcasts that the market's time has reached, from the one that the client asks for on.
    void AnswerTitleList(const feed::Packet& request);

    TradingDay& m_day;
    CVQTradeData& m_engine;
    PracticeFolder& m_folder;
    std::uint32_t m_markets;
    int m_restarts = 0;  // how often the client has asked for everything again
    feed::PacketSplitter m_splitter;
    ByteWriter m_out;
    std::map<std::pair<int, int>, Step> m_open;  // by request id and channel
    std::map<int, std::vector<StockPosition>> m_explicitLists;
    std::vector<Bytes> m_broadcasts;  // of the day, made when first asked for  // of price tables, by request id
    MinuteOptions m_periods;
    feed::CVQSendCache m_cache;
    std::unordered_map<StockPosition, feed::SentQuote> m_sentQuotes;  // data level 0
    std::array<VQIndexSumRecord_Packet, kMarketCount> m_sentSummaries;
};

}  // namespace tt::practice
