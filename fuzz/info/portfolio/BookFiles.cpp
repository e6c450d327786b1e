// Every way that outside bytes become a book: its own file, the older program's file that it merges, a broker's
// statement and converted clipboard rows. Each book is then opened and reported on as its window does.

#include "base/Files.h"
#include "common/SaveDataFile.h"
#include "driver/Fuzz.h"
#include "driver/Inputs.h"
#include "info/portfolio/BookDocument.h"
#include "info/portfolio/ClipImport.h"
#include "info/portfolio/Holdings.h"
#include "info/portfolio/OlderBook.h"
#include "info/portfolio/Periods.h"
#include "info/portfolio/Reports.h"

#include <cstring>

namespace tt::fuzz {
namespace {

using namespace portfolio;

constexpr std::int32_t kToday = 20260105;

/// Every security trades at 10 yuan, and did so on the two days before.
class FlatPrices : public PriceSource {
    std::optional<SecurityQuote> Quote(std::string_view market, std::string_view) override
    {
        return SecurityQuote{.name = "甲", .market = std::string(market), .latest = 10, .previousClose = 9.9};
    }
    std::vector<DayPrice> DayBars(std::string_view, std::string_view) override
    {
        return {{20260102, 9.8, 9.9}, {kToday, 9.9, 10}};
    }
    std::int32_t TradingDate(std::string_view) override { return kToday; }
};

MarketSlots Markets()
{
    MarketSlots markets;
    markets[0] = {true, "深圳证券", "SZ"};
    markets[1] = {true, "上海证券", "SH"};
    return markets;
}

/// The reports' built-in templates, read once.
std::optional<std::string> Template(std::string_view name)
{
    static std::map<std::string, std::optional<std::string>, std::less<>> read;
    auto known = read.find(name);
    if (known == read.end())
        known = read.emplace(name, ReadReportTemplate(name)).first;
    return known->second;
}

/// What the book's window shows of it: the holdings, the three reports and the periods.
void Show(BookData& book)
{
    PrepareBook(book, Markets());
    FlatPrices prices;
    const BookFigures figures = RecalculateBook(book, {}, {}, kToday, prices);
    static_cast<void>(BuildHoldingLines(figures));
    for (const ReportKind kind : {ReportKind::Trading, ReportKind::Funds, ReportKind::Assets})
        static_cast<void>(BuildReport(kind, figures, {}, true, Template));
    // Every year of the span is laid out alike, and a date that a mutation sends back centuries would spend the run on
    // thousands of them: the tree starts at most ten years back, where its first year's cut is still reached.
    constexpr std::int32_t kEarliest = 20160101;
    const std::int32_t first = book.DateSpan().first;
    static_cast<void>(PeriodTree(first == 0 ? 0 : std::max(first, kEarliest), kToday, book.head));
}

Bytes BookFileSeed()
{
    CPimInvest book;
    book.OpenVQDocument("seed.inv");
    PrepareBook(book.Data(), Markets());
    INVEST_DETAIL entry{.market = "SH", .subject = Buy, .date = 20260102, .code = "600000", .quantity = 100};
    entry.accountId = book.Data().accounts.front().id;
    book.Data().AddEntry(entry);
    book.SaveVQDocumentRegistData();
    return SaveDataFile::Load(DataPath("seed.inv"))->blocks.Encode();
}

/// The older program writes no more; its file is laid out here as its reader expects it: the head, then one account
/// and one entry of it.
Bytes OlderBookSeed()
{
    constexpr std::size_t kRecordsAt = 436;
    const std::string banner = "澄岚“启衡”用户投资管理系统数据文件，" + std::string(kOlderBookMaker) + "。";
    const std::uint32_t signature[] = {0x0007A5DD, 0x2929DC83, 0x000AAEDB, 0x000EF87C};
    const std::int32_t counts[] = {1, 0, 0, 1, static_cast<std::int32_t>(kRecordsAt)};  // accounts to records
    Bytes file(kRecordsAt);
    std::memcpy(file.data(), banner.data(), banner.size());
    std::memcpy(file.data() + 128, signature, sizeof signature);
    std::memcpy(file.data() + 236, counts, sizeof counts);
    ByteWriter records;
    records.WriteBytes(file);
    records.WriteBytes(BytesOf(OlderAccount{.name = "老帐号", .id = 8}));
    const OlderEntry entry{.marketSlot = 1, .accountId = 8, .date = 20260102, .code = "600000", .quantity = 100};
    records.WriteBytes(BytesOf(entry));
    return records.Take();
}

}  // namespace

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds{BookFileSeed()};
    StatementHead head{.account = "30001", .currency = 11};
    const StatementRow rows[] = {{.marketSlot = 1, .subject = Buy, .date = 20260102, .code = "600000", .quantity = 100},
                                 {.marketSlot = 1, .subject = Deposit, .date = 20260101, .amount = 5000}};
    ByteWriter statement;
    statement.WriteBytes(BytesOf(head));
    for (const StatementRow& row : rows)
        statement.WriteBytes(BytesOf(row));
    seeds.push_back(statement.Take());
    const ClipEntryRow clip{.date = 20260102, .subject = "买入", .code = "600000", .quantity = 100, .price = 10};
    seeds.push_back(ToBytes(BytesOf(clip)));
    seeds.push_back(OlderBookSeed());
    return seeds;
}

void Run(ByteView input)
{
    // The book's own file, its blocks without the checksum around them, which would stop nearly every mutation.
    {
        const auto blocks = SaveDataBlocks::Decode(input);
        const Bytes image = blocks ? SaveDataFile{"", *blocks}.Encode() : ToBytes(input);
        CPimInvest book;
        book.OnInitVQDocument();
        if (book.RestoreSaveData(image))
            Show(book.Data());
    }
    if (const auto older = ReadOlderBook(input)) {
        BookData book;
        PrepareBook(book, Markets());
        MergeOlderBook(book, *older, Markets());
        Show(book);
    }
    if (input.size() >= sizeof(StatementHead)) {
        BookData book;
        PrepareBook(book, Markets());
        StatementHead head;
        std::memcpy(&head, input.data(), sizeof head);
        ImportStatement(book, head, RecordsOf<StatementRow>(input.subspan(sizeof head)), Markets());
        Show(book);
    }
    BookData book;
    PrepareBook(book, Markets());
    ImportClipRows(book, book.accounts.front().id, RecordsOf<ClipEntryRow>(input));
    Show(book);
}

}  // namespace tt::fuzz
