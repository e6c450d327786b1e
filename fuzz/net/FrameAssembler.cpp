#include "driver/Fuzz.h"
#include "net/linkframe/Assembler.h"

namespace tt::fuzz {
namespace {

/// Reads every frame as a link does: cut, then decoded.
class Reader : public linkframe::CCCEPacket {
    void OnPacket(ByteView frame) override
    {
        if (const auto read = linkframe::ReadFrame(frame))
            static_cast<void>(linkframe::PayloadOf(*read));
    }
};

}  // namespace

std::vector<Bytes> Seeds()
{
    Bytes two = linkframe::BuildFrame(0x00650001, BytesOfAll(std::string(300, 'a')), linkframe::kCompressed);
    const Bytes second = linkframe::BuildFrame(0, BytesOfAll(std::string("ping")), 0, linkframe::SystemKind::Echo);
    two.insert(two.end(), second.begin(), second.end());
    return {two, Bytes(12)};
}

void Run(ByteView input)
{
    // Whole, then in pieces of a size that the input's first byte gives.
    Reader().OnReceiveData(input);
    const std::size_t piece = input.empty() ? 1 : input[0] % 17 + 1;
    Reader pieces;
    for (std::size_t at = 0; at < input.size(); at += piece) {
        if (!pieces.OnReceiveData(input.subspan(at, std::min(piece, input.size() - at))))
            break;
    }
}

}  // namespace tt::fuzz
