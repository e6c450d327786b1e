// What an upload session sends the server further up on its own: a market whole, when that server asks for it
// before the market opens, so that it has every security before the first pushes.

#include "base/Format.h"
#include "quotes/feedwire/api/SendCache.h"
#include "quotes/feedwire/api/StockMessages.h"
#include "quotes/hub/service/relay/RelaySession.h"

namespace tt::quotes {

using namespace feed;

std::string UploadLink::Transfer() const
{
    const std::scoped_lock lock(m_transferMutex);
    return m_transfer;
}

void UploadLink::SetTransfer(std::string text)
{
    const std::scoped_lock lock(m_transferMutex);
    m_transfer = std::move(text);
}

// The request id names the market. A market at Level 2 goes by the kept streams of a saving relay instead. Each
// security is sent with its quote and then its ticks, a piece per poll round, and the next one after its last piece.
void CVQNetFrameProcessor_HQServer::OnMarketRefresh(const Packet& request)
{
    constexpr int kFirstPushId = 20;
    const int market = request.head.requestId % RequestIdsPerConnection - kFirstPushId;
    if (!m_upload || !Serves(market) || Level(market) >= 2)
        return;
    const VQTELEPACKET_HEAD upload{.requestId = request.head.requestId, .type = TELEPACKET_STOCK_UPLOAD};
    // What is on its way is shown while the push lasts: it goes with the push's last step, and with a cancel too.
    const std::shared_ptr<UploadLink> shown(m_upload.get(), [link = m_upload](UploadLink*) { link->SetTransfer({}); });
    Open(request.head, [this, upload, market, shown, index = kFirstStockIndex, held = StreamMark{}]() mutable {
        const int end = kFirstStockIndex + m_engine.GetStockItems(market);
        while (index < end && !CodeAt(MakePosition(market, index)))
            ++index;
        if (index >= end)
            return false;
        const StockPosition position = MakePosition(market, index);
        const std::string_view code = CodeAt(position)->code.view(), flag = m_engine.GetExchangeFileFlag(market);
        if (held.records == 0)
            shown->SetTransfer(Format("%s.%s", flag, code));
        TickAnswer answer{.type = static_cast<std::uint8_t>(TypeWordOf(position)), .date = Today()};
        SetCode(answer, code, flag);
        ByteWriter data;
        if (held.records == 0)
            answer.quoteLength = static_cast<std::uint16_t>(WriteRecordBlock(position, data));
        const StreamPiece piece =
            CutStreamPiece(m_engine.GetVQDynStream(StreamKind::Ticks, position), held, PieceSize, data);
        answer.SetPiece(piece);
        Answer(upload, MakeBody(answer, data.View()));
        if (piece.IsLast()) {
            ++index;
            held = {};
        }
        return true;
    });
}

}  // namespace tt::quotes
