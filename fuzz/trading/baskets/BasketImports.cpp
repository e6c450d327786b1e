// The files that a basket's members are imported from: text and comma-separated lines, and spreadsheets of both
// kinds. The first byte picks the file's kind; the rest is the file.

#include "base/Files.h"
#include "base/Format.h"
#include "driver/Fuzz.h"
#include "driver/Inputs.h"
#include "trading/baskets/basketstore/imports/CombImport.h"

namespace tt::fuzz {
namespace {

using namespace baskets;

constexpr std::string_view kExtensions[] = {".csv", ".txt", ".xls", ".xlsx"};
/// Lines of the basket template, which are read by blanks.
constexpr std::uint8_t kTemplate = std::size(kExtensions);

/// Every code is known, in the market that it names or else in Shanghai.
std::optional<KnownSecurity> Anything(std::string_view, std::string_view market)
{
    return KnownSecurity{.name = "甲", .market = market.empty() ? "SH" : std::string(market), .memberClass = 0};
}

/// The editor weighs what it imported.
void Weigh(ImportResult result)
{
    VQCOMBHEAD head{};
    CalcWeightRatio(head, result.rows);
}

}  // namespace

std::vector<Bytes> Seeds()
{
    const SheetCells cells{
        {"代码", "名称", "数量", "价格"}, {"600000", "浦发银行", "1000", "10.5"}, {"000001.sz", "", "200", ""}};
    const Path sheet = DataPath("seed.xlsx");
    if (!WriteSheetFile(sheet, cells))
        std::abort();
    const auto lines = BytesOfAll(std::string_view("600000.sh,1000,b\r\n000001.sz,500,s\r\n"));
    return {Tagged(0, lines), Tagged(1, BytesOfAll(std::string_view("600000|1000\n000001|200\n"))),
            Tagged(3, *ReadFile(sheet)),
            Tagged(kTemplate, BytesOfAll(std::string_view("600000 1000\n510050 1 0.5\n")))};
}

void Run(ByteView input)
{
    if (input.empty() || input[0] > kTemplate)
        return;
    const ByteView file = input.subspan(1);
    if (input[0] == kTemplate) {
        Weigh(ImportLines(TextOf(file), LineFormat::Template, Anything));
        return;
    }
    const Path path = DataPath(Format("members%s", kExtensions[input[0]]));
    if (!ReplaceFile(path, file, Durability::Unsynced))
        std::abort();
    if (auto imported = ImportFile(path, Anything))
        Weigh(std::move(*imported));
}

}  // namespace tt::fuzz
