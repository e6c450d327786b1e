// The delivered classes, written out for other systems. docs/classes.md describes the files.

#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/framework/Checksum.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/classes/commands/ClassCommands.h"
#include "quotes/hub/classes/commands/SystemFileRecords.h"
#include "quotes/hub/classes/model/ClassCatalogue.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kIdsPerDocument = 2000;
constexpr std::size_t kMostLinuxDocuments = 16, kLongestIndustryCode = 3;
/// The constants of the two scrambles.
constexpr std::uint8_t kCodeScramble = 0x5A, kValueScramble = 0xA7;

/// So much of a `BaseData_FP` is written.
constexpr std::size_t kDividendSize = 68;

/// Adds to each byte, or with `sign` -1 subtracts, a value that depends on its place.
Bytes Scrambled(ByteView plain, std::uint8_t constant, int sign)
{
    Bytes bytes = ToBytes(plain);
    for (std::size_t place = 0; place < bytes.size(); ++place)
        bytes[place] += static_cast<std::uint8_t>(sign * static_cast<std::uint8_t>((constant - place) * place));
    return bytes;
}

int LevelLimit(std::int32_t kind)
{
    switch (kind) {
    case ClassKind::Industry: return 3;
    case ClassKind::Region:
    case ClassKind::ClassIndex:
    case ClassKind::SampleIndex: return 2;
    default: return 1;
    }
}

std::vector<LinuxCode> CodesOf(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table)
{
    std::vector<LinuxCode> codes;
    const auto add = [&](const auto& entries) {
        for (const auto& entry : entries)
            codes.push_back({entry.stock.market, entry.stock.code});
    };
    if (IsSampleKind(info.kind))
        add(table.SamplesOn(Clock::Today()));
    else if (IsListKind(info.kind))
        add(table.datedStocks);
    else
        add(table.stocks);
    return codes;
}

class SystemFileWriter {
public:
    Status WriteAll()
    {
        CreateVQSystemBlockTable();
        CreateVQSystemClassForLinux();
        return m_status;
    }

private:
    struct Block {
        BlockRecord record;
        const VQINDEX_ClassTable* table;
    };

    std::vector<const VQINDEX_ClassInfo*> Delivered() const
    {
        auto documents = m_catalogue->Documents();
        std::erase_if(documents, [](const VQINDEX_ClassInfo* info) {
            return !info->system || info->kind == ClassKind::Basic || info->kind == ClassKind::Visited;
        });
        return documents;
    }

    void Write(const std::string& name, ByteView content)
    {
        const auto file = ResolvePath(Engine().GetMDFPath_BaseData(), name);
        if (Status written = ReplaceFile(file.value_or(Path()), content, Durability::Unsynced); !written && m_status)
            m_status = std::move(written);
    }

    template <class Record>
    void WriteTable(const std::string& name, const std::vector<Record>& records)
    {
        ByteWriter file;
        file.Write(BlockFileHead{.count = static_cast<std::int32_t>(records.size()), .recordSize = sizeof(Record)});
        file.WriteArray(records);
        Write(name, file.View());
    }

    void CreateVQSystemBlockTable()
    {
        NumberBlocks();
        std::vector<BlockRecord> records;
        for (const Block& block : m_blocks)
            records.push_back(block.record);
        WriteTable("vqclass.dos", records);
        WriteTable("hzclass.dos", IndexRecords());
        for (int market = 0; market < kMarketCount; ++market) {
            if (market != Market::HZ && market != Market::SP)
                WriteMarket(market);
        }
    }

    void NumberBlocks()
    {
        int id = 0;
        for (const VQINDEX_ClassInfo* info : Delivered()) {
            if (info->kind == ClassKind::BlockIndex)
                continue;
            for (const VQINDEX_ClassTable* table : info->AllTables()) {
                const int level = table == &info->own ? 0 : table->Depth() + 1;
                const bool tooFine =
                    info->kind == ClassKind::Industry && level > 0 && table->code.size() > kLongestIndustryCode;
                if (level > LevelLimit(info->kind) || tooFine)
                    continue;
                const BlockRecord record{.id = static_cast<std::uint16_t>(id++),
                                         .level = static_cast<std::uint16_t>(level),
                                         .name = table->name,
                                         .code = table->code,
                                         .document = info->Id(),
                                         .position = table->type.position};
                m_blocks.push_back({record, table});
            }
            id = (id / kIdsPerDocument + 1) * kIdsPerDocument;
        }
    }

    std::vector<BlockIndexRecord> IndexRecords() const
    {
        std::vector<BlockIndexRecord> records;
        for (const VQINDEX_ClassInfo* info : Delivered()) {
            if (info->kind != ClassKind::BlockIndex)
                continue;
            for (const VQINDEX_ClassTable& table : info->classes) {
                const auto level = static_cast<std::uint8_t>(table.treeCode == 0 ? 0 : std::min(table.Depth() + 1, 3));
                records.push_back({.level = level,
                                   .isGroup = 1,
                                   .name = table.name,
                                   .code = table.code,
                                   .document = info->Id(),
                                   .position = table.type.position,
                                   .markets = table.type.markets});
                for (const IndexEntry& entry : table.indexes) {
                    const auto block = std::ranges::find_if(
                        m_blocks, [&](const Block& own) { return IsSameClass(own.table->type, entry.source); });
                    records.push_back({.blockId = block != m_blocks.end() ? block->record.id : -1,
                                       .level = level,
                                       .name = entry.name,
                                       .code = entry.code,
                                       .document = entry.source.id,
                                       .position = entry.source.position,
                                       .markets = entry.source.markets});
                }
            }
        }
        return records;
    }

    void SetVQClass_DOS(StockPosition position, VQINDEX_fpfaIndex_DOS& record) const
    {
        for (std::size_t used = 0; const Block& block : m_blocks) {
            if (used < record.blockIds.size() && FindMember(*block.table->members, position, ListKind::PastDay))
                record.blockIds[used++] = block.record.id;
        }
    }

    void WriteMarket(int market)
    {
        std::vector<VQStockCode_Packet> codes;
        {
            const auto lock = Engine().Lock();
            std::ranges::copy(GetHistoryCodes(market), std::back_inserter(codes));
        }
        if (codes.empty())
            return;
        const std::string flag(Engine().GetExchangeFileFlag(market));
        std::vector<BaseData_FP> dividends = GetDividendTable(market);
        std::ranges::stable_sort(dividends, {}, &BaseData_FP::key);

        ByteWriter securities, events;
        for (const VQStockCode_Packet& code : codes) {
            const auto own = std::ranges::equal_range(dividends, ToInt(code.code), {}, &BaseData_FP::key);
            VQINDEX_fpfaIndex_DOS record{.code = code.code,
                                         .firstDividend = static_cast<std::int32_t>(own.begin() - dividends.begin()),
                                         .dividendCount = static_cast<std::int32_t>(own.size())};
            SetVQClass_DOS(code.position, record);
            securities.Write(record);
            if (const auto values = ReadFundValues(code.code, flag); !values.empty())
                Write(Format("jjjz_%s\\%s%s.hjz", flag, flag, CleanFileName(code.code)),
                      Scrambled(BytesOfAll(values), kValueScramble, -1));
        }
        for (const BaseData_FP& dividend : dividends)
            events.WriteBytes(BytesOf(dividend).first(kDividendSize));

        ByteWriter file;
        file.Write(
            BlockFileHead{.market = flag,
                          .count = static_cast<std::int32_t>(codes.size()),
                          .recordSize = sizeof(VQINDEX_fpfaIndex_DOS),
                          .dividendSize = kDividendSize,
                          .dividendOffset = static_cast<std::int32_t>(sizeof(BlockFileHead) + securities.Size())});
        file.WriteBytes(Scrambled(securities.View(), kCodeScramble, 1));
        file.WriteBytes(Scrambled(events.View(), kValueScramble, -1));
        Write(Format("fpfa_%s.dos", flag), file.View());
    }

    static void WriteClasses(ByteWriter& body, const VQINDEX_ClassInfo& info)
    {
        for (const VQINDEX_ClassTable& table : info.classes) {
            const std::vector<LinuxCode> codes = CodesOf(info, table);
            body.Write(LinuxClass{.code = table.code,
                                  .name = table.name,
                                  .kind = info.kind,
                                  .level = table.level,
                                  .type = table.type,
                                  .codeCount = static_cast<std::int32_t>(codes.size()),
                                  .indexCount = static_cast<std::int32_t>(table.indexes.size())});
            body.WriteArray(codes);
            for (const IndexEntry& entry : table.indexes)
                body.Write(LinuxIndex{entry.name, entry.code, entry.source});
        }
    }

    void CreateVQSystemClassForLinux()
    {
        auto documents = Delivered();
        documents.resize(std::min(documents.size(), kMostLinuxDocuments));
        ByteWriter body;
        body.WriteZeros(documents.size() * sizeof(LinuxDocument));
        for (std::size_t place = 0; const VQINDEX_ClassInfo* info : documents) {
            const auto file = std::ranges::find(m_catalogue->Files(), info->Id(), &SystemClassFileRecord::id);
            body.Patch(place++ * sizeof(LinuxDocument),
                       LinuxDocument{.name = info->Name(),
                                     .fileName = file->fileName,
                                     .id = info->Id(),
                                     .classCount = static_cast<std::int32_t>(info->classes.size()),
                                     .classesOffset = static_cast<std::int32_t>(body.Size())});
            WriteClasses(body, *info);
        }

        const Bytes packed = Deflate(body.View());
        const DateTime now = Clock::Now();
        ByteWriter file;
        file.Write(LinuxFileHead{.date = now.date,
                                 .time = now.time,
                                 .documentCount = static_cast<std::int32_t>(documents.size()),
                                 .bodySize = static_cast<std::uint32_t>(body.Size()),
                                 .packedSize = static_cast<std::uint32_t>(packed.size()),
                                 .bodyChecksum = CalCRC(body.View()),
                                 .packedChecksum = CalCRC(packed)});
        file.WriteBytes(packed);
        Write("vqclass.linuxsyc", file.View());
    }

    std::shared_ptr<const ClassCatalogue> m_catalogue = Catalogue();
    std::vector<Block> m_blocks;
    Status m_status;
};

}  // namespace

Status WriteSystemFiles()
{
    return SystemFileWriter().WriteAll();
}

}  // namespace tt::quotes
