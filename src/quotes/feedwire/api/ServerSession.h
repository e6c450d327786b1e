#pragma once

// The server's side of one feed connection, apart from its socket and its login: what a server answers from the quote
// engine that it serves. The practice server and a relay share it; each adds what it alone knows (its history, files,
// rankings and users) by overriding `DispatchOwn` and the questions about its data.

#include "base/Paths.h"
#include "quotes/feedwire/api/FileMessages.h"
#include "quotes/feedwire/api/Level1Blocks.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/Packet.h"
#include "quotes/feedwire/api/PushLists.h"
#include "quotes/feedwire/api/SendCache.h"
#include "quotes/feedwire/api/SharedPushes.h"
#include "quotes/feedwire/api/StockMessages.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

namespace tt::feed {

/// A file that a server offers: its date, time and size, which the client compares with its own copy's, and its bytes.
struct ServedFile {
    FileVersion version;
    Bytes content;
};

/// Makes a piece of a file that takes long to make on each call, and gives the file (or null) with the last, so that
/// a server answers other requests meanwhile.
using FileSteps = std::function<std::optional<std::shared_ptr<const ServedFile>>()>;

/// A file on disk, with the date and time of its last write; null when it cannot be read.
TT_API std::shared_ptr<const ServedFile> ReadServedFile(const Path& path);

class ServerAlarms;

class TT_API ServerSession {
public:
    /// `markets` are those that this session may serve.
    ServerSession(const CVQTradeData& engine, std::uint32_t markets, int decoderVersion, PositionForm form);
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;
    virtual ~ServerSession();

    /// Takes bytes from the client. False when they are no messages of the feed, and the link should be closed.
    bool Receive(ByteView bytes);
    /// Lets each open request take a step, and returns all that is to be sent. Poll again at once unless it is empty.
    Bytes Poll();
    /// The last words of a session whose day is over: the client reconnects and loads the market's next one.
    Bytes AnnounceNewDay(int market, int date);
    /// How many requests are being answered as the market moves.
    std::size_t OpenRequests() const { return m_open.size(); }
    /// Whether the last poll made a piece of a file that is not whole yet: poll again soon, though it sent nothing.
    bool IsMaking() const { return m_making; }

protected:
    using Head = VQTELEPACKET_HEAD;
    /// The next step of an open request; false when that was its last.
    using Step = std::function<bool()>;

    /// How far the sweeps of a push have come.
    struct Sweep {
        int settledAt = -1;  ///< the count of changes and restarts when a sweep last found nothing to send
        std::size_t next = 0;
    };

    /// The most bytes of data that one answer carries; longer data are sent in pieces.
    static constexpr std::size_t PieceSize = 32000;

    // What the served data say, which only the server knows.

    /// The data level of a market.
    virtual int Level(int market) const = 0;
    /// Whether the N-day statistics of every security are known, so that they may be sent.
    virtual bool HasStatistics() const = 0;
    /// Grows whenever anything in the engine has changed.
    virtual int Changes() const = 0;
    /// Whether the security at a position may be asked about.
    virtual bool Knows(StockPosition position) const = 0;
    /// Gives a security complete streams of that kind from now on.
    virtual void Watch(StockPosition position, StreamKind kind) = 0;
    /// The trading day and the seconds since midnight of the served market.
    virtual int Today() const = 0;
    virtual int Seconds() const = 0;
    virtual std::vector<SystemSettings::ClassFile> ClassFiles() = 0;
    /// The file that a request names, as a stored path, "..\\" in front meaning the server's data root; null for a
    /// missing one and for any path that leaves the folder that the server offers.
    virtual std::shared_ptr<const ServedFile> FindFile(std::string_view requested) = 0;
    /// The file that a file request names, made in steps where that takes long; `FindFile` at once by default.
    virtual FileSteps FindFileInSteps(std::string_view requested);
    /// The system alarms that the server watches for, which live as long as the session; null for none.
    virtual const ServerAlarms* SystemAlarms() const { return nullptr; }
    /// The fewest seconds between two sorts of a page; 0 sorts again after every change.
    virtual int SortSeconds() const { return 0; }
    /// The seconds between two whole sends of every pushed market of data level 0, unasked; 0 while the server
    /// sends only what changed.
    virtual int BackgroundSeconds() const { return 0; }
    /// Whether a market pushed at data level 0 answers only in one poll round of six, within a smaller answer, as a
    /// relay paces what it passes on. A quote server sends each round's changes as they come.
    virtual bool PacesMarketPushes() const { return false; }
    /// The lists that the client has sent of what it shows: its pages then show stored lists by their keys, and the
    /// pushes of a market that it asked for only with its changes go to the stocks shown, and to those of the lists.
    /// Null where the client is pushed every quote anyway.
    virtual PushLists* Subscriptions() { return nullptr; }
    /// Answers the messages that this class does not; false for one that nobody here answers.
    virtual bool DispatchOwn(const Packet& request) = 0;
    /// The groups in which sessions alike share the encoding of their pushes; null where each encodes its own.
    /// A session that joins one is handed its pushes by `DeliverPush`, from any thread, under the engine's lock,
    /// so it must send its own answers under that lock too, or a push could pass them.
    virtual SharedPushes* PushGroups() { return nullptr; }
    /// Sends answers that a group encoded; false when the client is too far behind to be given more.
    virtual bool DeliverPush(const std::shared_ptr<const Bytes>& /*answers*/) { return false; }

    /// Ends every open request, and the session's place in a push group: a derived class calls it first in its
    /// destructor, for a group may call `DeliverPush` until then.
    void EndRequests();

    void Answer(const Head& request, ByteView body);
    void Open(const Head& request, Step step);
    /// Keeps a request open that is answered anew, at most every so many seconds, when its answer has changed.
    void Renew(const Head& request, int seconds, std::function<Bytes()> answer);
    /// A served security, or kNoPosition.
    StockPosition Find(std::string_view code, std::string_view market) const;
    bool Serves(int market) const { return IsMarket(market) && m_markets & MarketBit(market); }
    std::uint32_t ServedMarkets() const { return m_markets; }
    /// Serves those markets too, before the client has asked for any.
    void ServeAlso(std::uint32_t markets) { m_markets |= markets; }
    PositionForm Form() const { return m_form; }
    /// The form that the login has agreed on; what was sent so far is forgotten.
    void SetPositionForm(PositionForm form);
    /// For a client that may see the Hong Kong market only with a delay: the copy to send it from, in place of the
    /// live records; null for the live ones again.
    void ShowDelayedHongKong(std::shared_ptr<const DelayedMarket> copy);
    /// For a relay: a stream is served only as far as its own server sent it (see CVQSendCache).
    void ServeReceivedStreamsOnly();
    bool ShowsDelayedHongKong() const { return m_delayed != nullptr; }
    /// Price-table pages of exactly the rows asked for, without a page before and after them for scrolling.
    void SetExactPages(bool exact) { m_exactPages = exact; }
    /// A security's row in today's tables, or null.
    const VQStockCode_Packet* CodeAt(StockPosition position) const;
    /// The type word of a security of today's tables.
    std::uint32_t TypeWordOf(StockPosition position) const;
    std::size_t WriteRecordBlock(StockPosition position, ByteWriter& out);

    // Bars (HistoryAnswers.cpp).

    /// Asks `take` for up to this many bars at a time, the newest that are still to go, and answers with them until it
    /// gives none: a chart fills from its right. The last answer is empty.
    using TakeBars = std::function<std::vector<StoredBar>(std::size_t most)>;
    void StreamBars(const Head& request, BarsAnswer answer, TakeBars take);
    /// Sends a saved day in pieces; `answer` names the security, its date and its kind.
    void SendSavedDay(const Head& request, HistoryAnswer answer, const PackedStream& day);
    /// The dates that a request lists as held, sorted; none when their count or their packing is wrong.
    static std::vector<std::int32_t> HeldDates(ByteView list, int count);
    /// The client lists only its newest dates; of the ones before them it tells where they start.
    static bool IsHeld(int date, const BarsRequest& request, std::span<const std::int32_t> listed);

    const CVQTradeData& m_engine;

private:
    /// A push answer is closed after the block that takes it past this size.
    static constexpr std::size_t PushSize = 16384;
    /// The same of a market pushed at data level 0 by a session that paces it, whose answers go in one round of six.
    static constexpr std::size_t PacedPushSize = 8192 - 128;
    /// What a market push's answer may take.
    std::size_t MarketPushSize() const { return PacesMarketPushes() ? PacedPushSize : PushSize; }
    /// The record of a market's summary.
    static constexpr int SummaryIndex = 1;

    void Dispatch(const Packet& request);
    void OnResync(const Packet& request);
    void OnRelease(const Packet& request);

    // MarketAnswers.cpp
    void OnMarketStatus(const Packet& request);
    void OnServerInfo(const Packet& request);
    void OnLevel2Codes(const Packet& request);
    void OnMarketCodesEx(const Packet& request);
    void AnswerFullPush(const Packet& request);
    void OnMarketPush(const Packet& request);
    // MarketPushes.cpp
    struct MarketPush;
    /// One poll round of a market's push: the stocks shown and those of the lists.
    void StepMarketPush(const Head& head, MarketPush& push);
    /// A market that has started a new day or been loaded again is sent as if the client held none of it.
    void RestartMarketPush(MarketPush& push);
    /// The market's summary, whole, every so often, so that a client that lost it has it again.
    int PushSummary(MarketPush& push, bool found, ByteWriter& out);
    /// The client is sent the market's summary whole next time.
    void ForgetSummary(int market);
    /// Every stock of the market whole, a piece at a time, once in each background interval.
    int PushInBackground(MarketPush& push, ByteWriter& out);
    std::span<const StockPosition> SweptStocks(const PushLists* lists, MarketPush& push);
    int PushPriorityLists(const PushLists& lists, int market, ByteWriter& out);
    int ScanAlarms(PushLists& lists, MarketPush& push, ByteWriter& out);
    /// Sends a stock that has changed since the last scan when it raises one of the client's alarms.
    int EvaluateStockAlarms(const AlarmList& alarms, StockPosition position, MarketPush& push, ByteWriter& out);
    int PushRotatingList(PushLists& lists, MarketPush& push, ByteWriter& out);
    int PushListedStocks(PushLists& lists, MarketPush& push, ByteWriter& out);
    /// Writes a stock's block, and a second one (what else is due of it) while the answer has room.
    int WriteTwice(StockPosition position, ByteWriter& out);
    /// Forgets what the client holds of a stock, and writes it whole.
    std::size_t WriteWhole(StockPosition position, ByteWriter& out);
    void OnPriceTable(const Packet& request);
    /// The list record with the members of the stored list that its class names, when it names one.
    winInformation WithStoredList(winInformation list);
    /// The kinds at once, then every new alarm.
    void AnswerSystemAlarms(const Packet& request);
    std::vector<StockPosition> PositionsOf(std::uint32_t markets) const;
    int Push(Sweep& sweep, std::span<const StockPosition> positions, ByteWriter& out, std::size_t budget = PushSize);
    /// What CompressStockData() sends of a market's records.
    unsigned RecordSections(int market) const;
    /// The session's place in a push group, held by the request that took it; the place ends with it.
    struct GroupTicket {
        ServerSession& session;
        const SharedPushes::Member* member;

        /// Whether the group still sends this request's push.
        bool Holds() const { return session.m_pushMember.get() == member && !member->Dropped(); }
        ~GroupTicket();
    };
    /// Under the engine's lock, with the push settled: hands it to a group when the client holds what the group's
    /// clients hold. Null when it did not.
    std::shared_ptr<GroupTicket> JoinPushGroup(const Head& request, std::span<const StockPosition> positions);
    /// The group no longer sends the push: what the client holds of those records is not known here any more.
    void LeavePushGroup();

    // FileAnswers.cpp
    void AnswerFile(const Packet& request);
    /// The steps that send a made file, or its head alone.
    Step FileSender(const Head& head, const FileRequest& asked, std::shared_ptr<const ServedFile> file);
    void AnswerTitleFile(const Packet& request);
    void AnswerLastRecords(const Packet& request);

    // StockAnswers.cpp
    /// A Hong Kong security's market record, delayed when the client sees it so.
    VQHQHKData_Packet HongKongRecord(StockPosition position) const;
    void AnswerStockData(const Packet& request);
    void AnswerL2StockData(const Packet& request);
    void AnswerLevel2DynData(const Packet& request);
    template <class Reply>
    void Stream(const Head& request, StockPosition position, Reply reply, StreamKind kind, StreamMark held);
    BlockLengths WriteBlocks(StockPosition position, unsigned sections, StreamKind kind, bool first, ByteWriter& out);

    std::uint32_t m_markets;
    int m_decoderVersion;
    PositionForm m_form;
    int m_restarts = 0;  // how often the client has asked for everything again
    PacketSplitter m_splitter;
    ByteWriter m_out;
    bool m_making = false;
    std::map<std::pair<int, int>, Step> m_open;                 // by request id and channel
    std::map<int, std::vector<StockPosition>> m_explicitLists;  // of price tables, by request id
    MinuteOptions m_periods;
    std::unique_ptr<CVQSendCache> m_cache;
    std::unordered_map<StockPosition, SentQuote> m_sentQuotes;  // data level 0
    std::shared_ptr<const DelayedMarket> m_delayed;             // Hong Kong as the client may see it
    bool m_receivedStreamsOnly = false;
    bool m_exactPages = false;
    bool m_pushesAll = false;                            // the client has asked for every stock of a market
    std::shared_ptr<SharedPushes::Member> m_pushMember;  // while a group sends the push
    std::uint32_t m_groupMarkets = 0;                    // whose records only the group sends
    std::array<VQIndexSumRecord_Packet, kMarketCount> m_sentSummaries;
};

}  // namespace tt::feed
