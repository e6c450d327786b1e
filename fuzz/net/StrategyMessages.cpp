/*
 * Hands each input to three readers of strategy messages in turn. No leading byte picks a reader,
 * so a seed made for one also reaches the other two. The seeds are two pushes and a download
 * answer, packed by the matching writers.
 */
#include "net/strategyfetch/api/StrategyMessages.h"
#include "driver/Fuzz.h"

namespace tt::fuzz {

using namespace strategyfetch;

std::vector<Bytes> Seeds()
{
    const Push changes{.mode = PushMode::Changes,
                       .records = {{.operation = PushOperation::Add, .key = "s1", .info = {.id = "s1"}},
                                   {.operation = PushOperation::Delete, .key = "s2"}}};
    const std::vector<Content> contents{{{"s1", "1"}, ToBytes(BytesOfAll(std::string_view("<tradeinfo/>")))},
                                        {{"s2", "1"}, {}}};
    return {WritePush(changes), WritePush({.records = {{.key = "s3"}}}), WriteDownloadAnswer(contents)};
}

void Run(ByteView input)
{
    static_cast<void>(ReadPush(input));
    static_cast<void>(ReadDownloadAnswer(input));
    static_cast<void>(ReadListMessage<Rqt_stra_id>(input));
}

}  // namespace tt::fuzz
