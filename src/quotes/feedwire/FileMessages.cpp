#include "quotes/feedwire/api/FileMessages.h"

namespace tt::feed {

namespace {

constexpr TitleStamp KindList{-1, -1, -1};

template <class Head>
ByteWriter WriteWithPath(Head head, std::string_view path)
{
    path = CutText(path, LongestFilePath);
    head.pathLength = static_cast<std::uint32_t>(path.size());
    ByteWriter out;
    out.Write(head);
    out.WriteArray(path);
    return out;
}

/// Leaves the reader at the data, or failed. The path follows the fields even in a head that says it is longer.
template <class Head>
Head ReadWithPath(ByteReader& in, std::string& path)
{
    constexpr std::size_t LongestHead = 32;
    const auto head = in.Read<Head>();
    if (head.headLength < sizeof head || head.headLength > LongestHead || head.pathLength == 0 ||
        head.pathLength > LongestFilePath)
        in.Fail();
    path = in.ReadText(head.pathLength);
    in.Skip(head.headLength - sizeof head);
    return head;
}

}  // namespace

Bytes WriteFileRequest(const FileRequest& request)
{
    const FileRequestHead head{.held = request.held,
                               .blockSize = request.blockSize,
                               .headWanted = request.headWanted,
                               .offset = request.offset};
    return WriteWithPath(head, request.path).Take();
}

std::optional<FileRequest> ReadFileRequest(ByteView body)
{
    ByteReader in(body);
    std::string path;
    const auto head = ReadWithPath<FileRequestHead>(in, path);
    if (!in.Ok())
        return std::nullopt;
    return FileRequest{head.held, head.blockSize, head.headWanted, head.offset, path};
}

Bytes WriteFileBlock(const FileBlock& block)
{
    const AnswerHead<FileVersion> head{
        .stamp = block.file, .offset = block.offset, .length = static_cast<std::int32_t>(block.data.size())};
    ByteWriter out = WriteWithPath(head, block.path);
    out.WriteBytes(block.data);
    return out.Take();
}

std::optional<FileBlock> ReadFileBlock(ByteView body)
{
    ByteReader in(body);
    std::string path;
    const auto head = ReadWithPath<AnswerHead<FileVersion>>(in, path);
    if (head.length > 0 && (head.offset < 0 || std::int64_t{head.offset} + head.length > head.stamp.size))
        return std::nullopt;
    const FileBlock block{head.stamp, head.offset, path,
                          in.ReadBytes(static_cast<std::size_t>(std::max(head.length, 0)))};
    return in.Ok() ? std::optional(block) : std::nullopt;
}

std::string_view RemotePath(std::string_view requested)
{
    return requested.starts_with(';') ? requested.substr(1, requested.find(';', 1) - 1) : requested;
}

std::string_view LocalPath(std::string_view requested)
{
    const std::size_t second = requested.starts_with(';') ? requested.find(';', 1) : std::string_view::npos;
    return second == std::string_view::npos ? RemotePath(requested) : requested.substr(second + 1);
}

Bytes WriteTitleRequest(const TitleRequest& request)
{
    const auto kinds = std::span(request.heldKinds).first(std::min(request.heldKinds.size(), TitleRequest::MostKinds));
    const TitleRequestHead head{.newest = request.newest,
                                .recordSize = request.recordSize,
                                .kindCount = static_cast<std::uint32_t>(kinds.size())};
    ByteWriter out = WriteWithPath(head, request.path);
    out.WriteArray(kinds);
    return out.Take();
}

std::optional<TitleRequest> ReadTitleRequest(ByteView body)
{
    ByteReader in(body);
    std::string path;
    const auto head = ReadWithPath<TitleRequestHead>(in, path);
    const TitleRequest request{
        head.newest, head.recordSize, path,
        in.ReadArray<std::uint32_t>(head.kindCount <= TitleRequest::MostKinds ? head.kindCount : 0)};
    return in.Ok() ? std::optional(request) : std::nullopt;
}

Bytes WriteTitleAnswer(const TitleAnswer& answer)
{
    AnswerHead<TitleStamp> head{.stamp = answer.newest, .offset = answer.heldKinds};
    if (answer.missing) {
        head.length = -1;
    } else if (!answer.kinds.empty()) {
        head.stamp = KindList;
        head.offset = head.length = static_cast<std::int32_t>(answer.kinds.size());
    } else if (answer.recordSize > 0) {
        head.length = static_cast<std::int32_t>(answer.records.size() / answer.recordSize);
    }
    ByteWriter out = WriteWithPath(head, answer.path);
    out.Write(answer.recordSize);
    for (const TitleAnswer::Kind& kind : answer.kinds) {
        out.Write(kind.id);
        out.WriteSized(BytesOfAll(kind.name + '\0'));
    }
    out.WriteBytes(answer.records);
    return out.Take();
}

std::optional<TitleAnswer> ReadTitleAnswer(ByteView body)
{
    ByteReader in(body);
    TitleAnswer answer;
    const auto head = ReadWithPath<AnswerHead<TitleStamp>>(in, answer.path);
    answer.missing = head.length < 0;
    answer.newest = head.stamp;
    answer.heldKinds = head.offset;
    answer.recordSize = in.Read<std::uint32_t>();
    if (head.length > 0 && head.stamp == KindList) {
        for (int n = 0; n < head.offset && in.Ok(); ++n)
            answer.kinds.push_back({in.Read<std::uint32_t>(), std::string(in.ReadText(in.Read<std::uint32_t>()))});
    } else if (head.length > 0) {
        if (answer.recordSize < sizeof(TitleStamp))
            in.Fail();
        answer.records = in.ReadBytes(static_cast<std::size_t>(head.length) * answer.recordSize);
    }
    return in.Ok() ? std::optional(answer) : std::nullopt;
}

Bytes WriteLastRecordsRequest(std::string_view path, int held, int wanted)
{
    return ToBytes(BytesOf(LastRecordsForm{
        .held = held, .wanted = wanted, .pathLength = static_cast<std::int32_t>(path.size()), .path = path}));
}

std::optional<LastRecords> ReadLastRecords(ByteView body)
{
    if (body.size() < sizeof(LastRecordsForm))
        return std::nullopt;
    LastRecords answer{ReadRecord<LastRecordsForm>(body)};
    if (answer.form.recordSize != static_cast<std::int32_t>(RecordFileHead::RecordSize) ||
        answer.form.recordsAt > body.size())
        return std::nullopt;
    for (ByteView rest = body.subspan(answer.form.recordsAt); !rest.empty();
         rest = rest.subspan(RecordFileHead::RecordSize)) {
        if (rest.size() < RecordFileHead::RecordSize)
            return std::nullopt;
        answer.records.push_back(rest.first(RecordFileHead::RecordSize));
    }
    return answer;
}

}  // namespace tt::feed
