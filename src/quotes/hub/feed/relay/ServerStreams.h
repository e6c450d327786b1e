#pragma once

#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/hub/feed/relay/RecvThread.h"

#include <map>

namespace tt::quotes {

class RelayClient;

/// The raw Level-2 streams that a relay takes from its upstream server: for each market the code table, a snapshot
/// if need be, and then every record. A stream that stops decoding is asked for again.
class ServerStreams {
public:
    /// How much of a market is asked for.
    enum class Mode { Continue, Reload, Current, Resume };

    explicit ServerStreams(RelayClient& client) : m_client(client) {}

    /// Asks for these markets. With `saves`, their streams are kept for passing on.
    void Start(std::uint32_t markets, bool saves);
    void RequestCodeTable(int market, Mode mode);

    void OnServerCodeTableChunk(ByteView body);
    void OnDynData(ByteView body);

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

    void RequestDynData(int market);
    void RequestSnapshot(int market);
    void ApplyTables();
    void ApplySnapshot(int market, const feed::DynDataAnswer& head, ByteView records);
    void Parse(int market, ByteView bytes);
    void OnBadData(int market, int result);
    feed::SaveState StateOf(int market, bool withHead) const;

    RelayClient& m_client;
    bool m_saves = false;
    std::map<int, Stream> m_streams;
    std::optional<CVQHqRecvThread> m_thread;
};

}  // namespace tt::quotes
