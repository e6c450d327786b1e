#pragma once

#include "frameworkapi/ui/WinThread.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/hub/feed/relay/RecvThread.h"

#include <map>

namespace tt::quotes {

class RelayClient;

/// The raw Level-2 streams that a relay takes from its upstream server: for each market the code table, a snapshot
/// if need be, and then every record. A stream that stops decoding is asked for again.
///
/// The streams are decoded on a worker of their own, which also keeps what each stands at: the messages reach it in
/// the order in which they came, so that a stream asked for again or a snapshot keeps its place among the records.
/// Only the code tables are applied on the window thread, and the messages that come meanwhile wait for them.
class ServerStreams {
public:
    /// How much of a market is asked for.
    enum class Mode { Continue, Reload, Current, Resume };

    explicit ServerStreams(RelayClient& client) : m_client(client) {}
    ServerStreams(const ServerStreams&) = delete;
    ServerStreams& operator=(const ServerStreams&) = delete;
    ~ServerStreams();

    /// Asks for these markets. With `saves`, their streams are kept for passing on.
    void Start(std::uint32_t markets, bool saves);
    /// A piece of a code table or of a stream, as it came.
    void Take(const feed::Packet& packet);

private:
    struct Stream {
        Mode mode = Mode::Continue;
        bool awaitsTable = false;
        bool ignored = false;  ///< until what was asked for again has come
        Bytes table;
        Bytes unparsed;
        int badMessages = 0;
        int repeats = 0;
    };
    struct Message {
        feed::MessageType type;
        Bytes body;
    };

    // The rest runs on the worker.

    void Receive(Message message);
    void RequestCodeTable(int market, Mode mode);
    void RequestDynData(int market);
    void RequestSnapshot(int market);
    void OnServerCodeTableChunk(ByteView body);
    void OnDynData(ByteView body);
    /// Hands the tables that came to the window thread, and holds the messages until they are applied.
    void ApplyTables();
    void OnTablesApplied();
    void ApplySnapshot(int market, const feed::DynDataAnswer& head, ByteView records);
    void Parse(int market, ByteView bytes);
    void OnBadData(int market, int result);
    feed::SaveState StateOf(int market, bool withHead) const;
    /// Sends from the window thread, where the link's requests go out.
    void Send(feed::MessageType type, int market, Bytes body) const;

    RelayClient& m_client;
    bool m_saves = false;
    /// The kept streams are decoded by the receiving worker, from where they are kept.
    bool m_decodedAside = false;
    int m_idBase = 0;
    bool m_shortStateHeads = false;
    std::map<int, Stream> m_streams;
    /// While the window thread applies the code tables, what came since.
    std::optional<std::vector<Message>> m_waiting;
    CVQWinThread m_worker;
    std::optional<CVQHqRecvThread> m_thread;
};

}  // namespace tt::quotes
