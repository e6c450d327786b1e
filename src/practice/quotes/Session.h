#pragma once

#include "practice/quotes/PracticeFolder.h"
#include "quotes/feedwire/api/ServerSession.h"

namespace tt::practice {

/// The markets of the three kinds of connection. A client cannot have Hong Kong on the same link as the others, and
/// takes the commodity futures from a server of their own.
constexpr std::uint32_t MainlandMarkets =
    MarketBit(tt::Market::SZ) | MarketBit(tt::Market::SH) | MarketBit(tt::Market::CF);
/// The Hong Kong connection also carries the futures exchange's products and the financial market's rates and shares.
constexpr std::uint32_t HongKongMarkets =
    MarketBit(tt::Market::HK) | MarketBit(tt::Market::KF) | MarketBit(tt::Market::HKF);
/// Shanghai's futures exchange is the only commodity exchange whose quotes the practice market serves.
constexpr std::uint32_t CommodityMarkets = MarketBit(tt::Market::SHF);

/// The practice server's side of one feed connection, apart from its socket. Any user may log in: the data are
/// invented.
class TT_API Session final : public feed::ServerSession {
public:
    Session(TradingDay& day, PracticeFolder& folder, std::uint32_t markets);

    /// The answer to a login on a connection of these markets. It needs no day, so it can be given while one is being
    /// made.
    static Bytes AnswerLogin(const feed::VQTELEPACKET_HEAD& request, std::uint32_t markets)
    {
        return MakePacket(request, LoginAnswerBody(markets));
    }

private:
    /// A security that a request names.
    struct Stock {
        int id = -1;
        StockPosition position = kNoPosition;

        explicit operator bool() const { return id >= 0; }
    };

    static constexpr int DecoderVersion = 1;

    static Bytes LoginAnswerBody(std::uint32_t markets);
    static Bytes ReceiveLoginRefusal(ByteView body);

    int Level(int) const override { return m_day.Settings().level; }
    bool HasStatistics() const override { return m_day.IsWarm(); }
    int Changes() const override { return m_day.Changes(); }
    bool Knows(StockPosition position) const override { return m_day.IdAt(position) >= 0; }
    void Watch(StockPosition position, StreamKind) override { m_day.Watch(m_day.IdAt(position)); }
    int Today() const override { return m_day.Now().date; }
    int Seconds() const override { return m_day.Now().seconds; }
    std::vector<feed::SystemSettings::ClassFile> ClassFiles() override { return m_folder.ClassFiles(); }
    std::shared_ptr<const feed::ServedFile> FindFile(std::string_view requested) override
    {
        return m_folder.Find(requested);
    }
    feed::FileSteps FindFileInSteps(std::string_view requested) override { return m_folder.FindInSteps(requested); }
    const feed::ServerAlarms* SystemAlarms() const override { return &m_day.Alarms(); }
    bool DispatchOwn(const feed::Packet& request) override;

    Stock FindStock(std::string_view code, std::string_view market) const;

    // MarketAnswers.cpp
    void OnIndexComponents(const feed::Packet& request);
    void AnswerRanking(const feed::Packet& request);

    // HistoryAnswers.cpp
    void AnswerHistoryData(const feed::Packet& request);
    void AnswerKLineByDates(const feed::Packet& request);
    void SendDividends(const Head& request, Stock stock, std::string_view market);

    // HongKongAnswers.cpp
    void AnswerBrokerIndex(const feed::Packet& request);
    void AnswerBrokerDetails(const feed::Packet& request);
    void AnswerPageIndex(const feed::Packet& request);
    void AnswerPageText(const feed::Packet& request);
    void AnswerMarketInfo(const feed::Packet& request);
    void AnswerOptions(const feed::Packet& request);

    // TitleListAnswers.cpp
    /// The day's broadcasts that the market's time has reached, from the one that the client asks for on.
    void AnswerTitleList(const feed::Packet& request);

    TradingDay& m_day;
    PracticeFolder& m_folder;
    std::vector<Bytes> m_broadcasts;  // of the day, made when first asked for
};

}  // namespace tt::practice
