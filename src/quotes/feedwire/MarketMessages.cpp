/*
 * Turns market settings, server info and tables of codes into bodies and mostly back again, and
 * maps stream heads and ranking requests to types of their own. A table travels in chunks: the
 * first carries the version and setup, and each opens with a whole code, after which WriteCode
 * sends mainly what differs from the code before. ReadCode undoes this on one PlainCode carried
 * from code to code, so codes must be read in the order written. Heads that hold a length or
 * offset of later data are written first and patched once it is known.
 */
#include "quotes/feedwire/api/MarketMessages.h"

#include "frameworkapi/quoteengine/Security.h"

namespace tt::feed {

namespace {

// Caps the count taken from a message before a vector of that size is allocated.
constexpr std::uint32_t MostClassFiles = 127;

struct SettingsHead {
    std::uint16_t form = 256;
    std::uint8_t settingsByte = 0;
    std::uint8_t extraLength = 1;  // of each market's record; the first extra byte is its level
    std::uint32_t totalLength = 0;
    std::uint32_t markets = 0;
};

struct ChunkHead {
    // The offset is stored signed but read back as unsigned, so it can reach 65535.
    std::int16_t total = 0, first = 0, count = 0, codesOffset = 0;
};

// What differs from the code before; bits 0 to 5 stand for the characters of the code.
constexpr std::uint8_t NumberFollows = 0x80, TypeFollows = 0x40;
constexpr std::size_t ExtensionTextLength = 16;

std::vector<SystemSettings::ClassFile> ReadClassFiles(ByteReader& in)
{
    const auto count = in.Read<std::uint32_t>();
    // A count above the limit gives an empty list, and the bytes behind it stay unread.
    std::vector<SystemSettings::ClassFile> files(count <= MostClassFiles ? count : 0);
    for (SystemSettings::ClassFile& file : files) {
        file.size = in.Read<std::uint32_t>();
        file.date = in.Read<std::uint32_t>();
        file.time = in.Read<std::uint32_t>();
        file.reserved = in.Read<decltype(file.reserved)>();
        // The length takes in the closing zero, so that the next file starts behind it. When there
        // is no zero, min turns npos into the bytes remaining, and the one added asks for more
        // than there is. Without min, npos + 1 would wrap to 0 and pass as an empty name.
        file.name = in.ReadText(std::min(TextOf(in.Rest()).find('\0'), in.Remaining()) + 1);
    }
    return in.Ok() ? files : decltype(files){};
}

void WriteClassFiles(ByteWriter& out, std::span<const SystemSettings::ClassFile> files)
{
    out.Write(static_cast<std::uint32_t>(files.size()));
    for (const SystemSettings::ClassFile& file : files) {
        out.Write(std::array{file.size, file.date, file.time});
        out.Write(file.reserved);
        out.WriteArray(file.name);
        out.WriteZeros(1);
    }
}

void WriteType(ByteWriter& out, const PlainCode& code)
{
    out.Write(code.type);
    out.Write(code.lotSize);
    // Decimals sit in the upper four bits: 3 is sent as 0x30. ReadType shifts a signed byte back,
    // so the range that survives is -8 to 7.
    out.Write(static_cast<std::uint8_t>(code.decimals << 4));
}

void ReadType(ByteReader& in, PlainCode& code)
{
    code.type = in.Read<std::uint32_t>();
    code.lotSize = in.Read<std::uint32_t>();
    code.decimals = static_cast<std::int8_t>(in.Read<std::int8_t>() >> 4);
}

void WriteChanges(ByteWriter& out, const PlainCode& code, const PlainCode& previous)
{
    const bool sameType =
        code.type == previous.type && code.lotSize == previous.lotSize && code.decimals == previous.decimals;
    // A number one above the previous is left out, because ReadChanges counts on by itself. Going
    // from number 5, "600000", to number 6, "600004", with the same type, sets just bit 5: the
    // record starts with 0x20 and the character '4'.
    unsigned flags = (code.number != previous.number + 1 ? NumberFollows : 0) | (sameType ? 0 : TypeFollows);
    std::string characters;
    // The code's capacity of 6 keeps these bits below TypeFollows; a longer code would run into
    // the flags.
    for (std::size_t n = 0; n < code.code.capacity(); ++n) {
        if (code.code[n] != previous.code[n]) {
            flags |= 1u << n;
            characters += code.code[n];
        }
    }
    out.Write(static_cast<std::uint8_t>(flags));
    if (flags & NumberFollows)
        out.Write(code.number);
    if (flags & TypeFollows)
        WriteType(out, code);
    out.WriteArray(characters);
}

void ReadChanges(ByteReader& in, PlainCode& code)
{
    // On entry `code` is the previous code, and whatever no flag mentions stays as it was. The
    // fields must be read in the order WriteChanges uses: number, type, then characters from the
    // lowest bit up.
    const auto flags = in.Read<std::uint8_t>();
    code.number = flags & NumberFollows ? in.Read<std::int16_t>() : static_cast<std::int16_t>(code.number + 1);
    if (flags & TypeFollows)
        ReadType(in, code);
    for (std::size_t n = 0; n < code.code.capacity(); ++n)
        if (flags >> n & 1)
            code.code.data()[n] = in.Read<char>();
}

void WriteCode(ByteWriter& out, const PlainCode& code, const PlainCode* previous)
{
    if (previous) {
        WriteChanges(out, code, *previous);
    } else {
        out.Write(code.number);
        out.Write(code.code);
        WriteType(out, code);
    }
    // The length is sent less one, so a name of four characters is announced as 3. An empty name
    // cannot be expressed and goes out as one byte of the name field.
    const std::size_t nameLength = std::max<std::size_t>(code.name.size(), 1);
    out.Write(static_cast<std::uint8_t>(nameLength - 1));
    out.WriteBytes(BytesOf(code.name).first(nameLength));

    // The first code of a chunk is compared with a default PlainCode, so a default extension is
    // left out there too. Length 0 means "as before", not "empty".
    const bool sameExtension = code.extension == (previous ? *previous : PlainCode{}).extension;
    out.Write(static_cast<std::uint8_t>(sameExtension ? 0 : code.extension.size()));
    if (!sameExtension)
        out.Write(code.extension);
}

/// `code` holds the one before.
void ReadCode(ByteReader& in, PlainCode& code, bool first)
{
    if (first) {
        code.number = in.Read<std::int16_t>();
        code.code = in.Read<FixedText<6>>();
        ReadType(in, code);
    } else {
        ReadChanges(in, code);
    }
    code.name = in.ReadText((in.Read<std::uint8_t>() & 0x0Fu) + 1);

    const ByteView extension = in.ReadBytes(in.Read<std::uint8_t>());
    if (!extension.empty()) {
        const auto received = ReadRecord<decltype(code.extension)>(extension);
        // An extension of up to 16 bytes replaces just the first 16 elements and leaves the rest
        // from the code before; a longer one replaces the whole.
        std::copy_n(received.begin(), extension.size() > ExtensionTextLength ? received.size() : ExtensionTextLength,
                    code.extension.begin());
    }
}

}  // namespace

std::uint32_t SystemSettings::Mask() const
{
    std::uint32_t mask = 0;
    for (const Market& market : markets)
        mask |= 1u << market.number;
    return mask;
}

Bytes WriteSystemSettings(const SystemSettings& settings)
{
    SettingsHead head{.settingsByte = settings.settingsByte, .markets = settings.Mask()};
    ByteWriter out;
    out.Write(head);
    // The records carry no market number: the reader assigns them to the mask's bits from the
    // lowest up. The markets must therefore be in ascending order without duplicates.
    for (const SystemSettings::Market& market : settings.markets) {
        out.Write(market.version);
        out.Write(market.level);
    }
    if (head.markets >> SystemSettings::ClassMarket & 1)
        WriteClassFiles(out, settings.classFiles);
    // The length covers the head itself, the market records and the class files, so it is known
    // only now.
    head.totalLength = static_cast<std::uint32_t>(out.Size());
    out.Patch(0, head);
    return out.Take();
}

Bytes WriteServerInfo(const ServerInfo& info)
{
    ByteWriter out;
    out.Write(ServerInfo::Form);
    out.Write(FixedText<16>(ServerInfo::Name));
    // The count byte and the loop below share this limit; groups beyond it are dropped.
    const std::size_t groups = std::min(info.groups.size(), ServerInfo::MostGroups);
    out.Write(static_cast<std::uint8_t>(groups));
    for (const ServerInfo::Group& group : std::span(info.groups).first(groups))
        out.Write(group);
    out.WriteArray(info.exchanges);
    out.WriteZeros(ServerInfo::Boards);
    WriteClassFiles(out, info.classFiles);
    return out.Take();
}

std::optional<SystemSettings> ReadSystemSettings(ByteView body)
{
    ByteReader in(body);
    const auto head = in.Read<SettingsHead>();
    SystemSettings settings{head.settingsByte};
    for (int number = 0; number < kMarketCount; ++number)
        if (head.markets >> number & 1)
            settings.markets.push_back(
                {number, in.Read<TableVersion>(), ReadRecord<std::uint8_t>(in.ReadBytes(head.extraLength))});
    // Tested before the class files: a damaged file list leaves that list empty, but the markets
    // are still returned.
    if (!in.Ok())
        return std::nullopt;
    if (head.markets >> SystemSettings::ClassMarket & 1)
        settings.classFiles = ReadClassFiles(in);
    return settings;
}

Bytes WritePlainTableChunk(const PlainTableChunk& chunk)
{
    ChunkHead head{static_cast<std::int16_t>(chunk.total), static_cast<std::int16_t>(chunk.first),
                   static_cast<std::int16_t>(chunk.codes.size())};
    ByteWriter out;
    out.Write(head);
    // The version and setup go out once per table, so a receiver needs the chunk that starts at
    // code 0 to learn them.
    if (chunk.first == 0) {
        out.Write(chunk.version);
        out.Write(std::array{chunk.setup.bookDepth, chunk.setup.bookFlags,
                             static_cast<std::uint8_t>(chunk.setup.sessions.size())});
        out.WriteArray(chunk.setup.sessions);
        out.Write(chunk.setup.constants);
    }
    head.codesOffset = static_cast<std::int16_t>(out.Size());
    out.Patch(0, head);
    // `previous` starts at null for every chunk, so each chunk's codes can be decoded without the
    // chunk before. The exchange passes on the old pointer while storing the current one.
    for (const PlainCode* previous = nullptr; const PlainCode& code : chunk.codes)
        WriteCode(out, code, std::exchange(previous, &code));
    return out.Take();
}

std::optional<PlainTableChunk> ReadPlainTableChunk(ByteView body)
{
    // The answer "no table" may end after its first two fields.
    const auto head = ReadRecord<ChunkHead>(body);
    PlainTableChunk chunk{head.total, head.first};
    // Tested before the range checks, which are meant for chunks that carry codes.
    if (head.first == PlainTableChunk::NoTable)
        return chunk;
    // The sum is computed as int and cannot overflow: first 200 with count 100 in a total of 250
    // gives 300 and is turned down.
    if (head.first < 0 || head.count < 0 || head.first + head.count > head.total)
        return std::nullopt;

    ByteReader in(body);
    in.Skip(sizeof head);
    if (head.first == 0) {
        chunk.version = in.Read<TableVersion>();
        chunk.setup.bookDepth = in.Read<std::uint8_t>();
        chunk.setup.bookFlags = in.Read<std::uint8_t>();
        chunk.setup.sessions = in.ReadArray<MarketSetup::Session>(in.Read<std::uint8_t>());
        chunk.setup.constants = in.Read<MarketConstants>();
    }
    // Going by the stored offset instead of reading on lets the codes start wherever the head
    // says.
    in.Seek(static_cast<std::uint16_t>(head.codesOffset));
    // Declared outside the loop because each code after the first is decoded on top of the one
    // before; the vector receives copies.
    PlainCode code;
    for (int n = 0; n < head.count && in.Ok(); ++n) {
        ReadCode(in, code, n == 0);
        chunk.codes.push_back(code);
    }
    return in.Ok() ? std::optional(chunk) : std::nullopt;
}

SaveState KeptSaveState(int market, const VQHQDynamic_Head& head)
{
    const auto& words = head.streamState;
    SaveState state{
        .saveHeadLength = static_cast<std::int32_t>(words[HeadLength]), .date = head.date, .market = market};
    std::copy_n(words.begin() + FirstGuidWord, state.identity.size(), state.identity.begin());
    state.identityWords = {words[IdentityA], words[IdentityB], words[IdentityC]};
    state.recordCount = static_cast<std::int32_t>(words[RecordCount]);
    state.tableLength = static_cast<std::int32_t>(words[TableLength]);
    state.lastIdentityWord = words[LastIdentity];
    state.position = head.streamPosition;
    return state;
}

bool IsSameSaveSet(const SaveState& one, const SaveState& other)
{
    // Market and position are left out: states of one set that have got to different positions
    // still match, and a caller that cares about the market must compare it itself.
    return one.saveHeadLength == other.saveHeadLength && one.date == other.date &&
           one.recordCount == other.recordCount && one.tableLength == other.tableLength &&
           one.lastIdentityWord == other.lastIdentityWord && one.identity == other.identity &&
           one.identityWords == other.identityWords;
}

std::optional<KrvLevel2DynStatData_Head> RankingOf(const RankingRequest& request)
{
    const KrvLevel2DynStatData_Head ranking{.market = static_cast<std::int32_t>(request.market),
                                            .kind = static_cast<RankingKind>(request.valueA),
                                            .side = static_cast<char>(request.valueB),
                                            .type = static_cast<std::uint8_t>(request.valueC)};
    // Industries have no side, so any side value passes for them; the other kinds need 'A' or 'B'.
    const bool sided = ranking.kind != RankingKind::Industries;
    if (!IsMarket(ranking.market) || ranking.kind > RankingKind::Industries ||
        (sided && ranking.side != 'A' && ranking.side != 'B'))
        return std::nullopt;
    return ranking;
}

}  // namespace tt::feed
