// Importing a 2,000-row .xlsx file against reading the same cells with the same libraries into a vector.

#include "base/Files.h"
#include "base/Format.h"
#include "harness/Bench.h"
#include "trading/baskets/basketstore/imports/CombImport.h"

#include <minizip/unzip.h>
#include <pugixml.hpp>

#include <unordered_map>

namespace tt::baskets {
namespace {

// The row number is added to 600000, so the rows get the distinct six-digit codes 600000 to
// 601999, and known gets one entry for each of them.
constexpr int kRows = 2000;

std::string ReadPart(unzFile zip, const char* name)
{
    std::string bytes;
    // A part that is absent or cannot be opened gives an empty string. The parser then finds no
    // nodes in it, so PlainRead returns fewer cells or none instead of failing.
    if (unzLocateFile(zip, name, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
        return bytes;
    char buffer[65536];
    int read = 0;
    // unzReadCurrentFile gives the number of bytes read, 0 at the end and a negative number on an
    // error. An error therefore ends the loop as the end does, with the bytes so far kept.
    while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(read));
    unzCloseCurrentFile(zip);
    return bytes;
}

/// The floor: the shared strings and the first sheet's cells, as texts, in a vector.
std::vector<std::vector<std::string>> PlainRead(const Path& path)
{
    std::vector<std::vector<std::string>> cells;
    unzFile zip = unzOpen64(path.c_str());
    const std::string sharedXml = ReadPart(zip, "xl/sharedStrings.xml");
    const std::string sheetXml = ReadPart(zip, "xl/worksheets/sheet1.xml");
    unzClose(zip);
    pugi::xml_document shared, sheet;
    shared.load_buffer(sharedXml.data(), sharedXml.size());
    sheet.load_buffer(sheetXml.data(), sheetXml.size());
    std::vector<std::string> strings;
    // The order must be kept, because a cell refers to a shared string by its position in this
    // list.
    for (const pugi::xml_node item : shared.child("sst").children("si"))
        strings.emplace_back(item.child("t").text().get());
    for (const pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        auto& texts = cells.emplace_back();
        for (const pugi::xml_node cell : row.children("c")) {
            const pugi::xml_node value = cell.child("v");
            // A cell of type "s" holds an index, not its text: a value of 3 stands for strings[3].
            // In other cells the value is taken as it is.
            texts.emplace_back(std::string_view(cell.attribute("t").value()) == "s" ? strings[value.text().as_uint()]
                                                                                    : std::string(value.text().get()));
        }
    }
    return cells;
}

const bench::Benchmark import("basket-import", [] {
    SheetCells rows;
    std::unordered_map<std::string, KnownSecurity> known;
    for (int n = 0; n < kRows; ++n) {
        const std::string code = Format("%06d", 600000 + n);
        // The third text is the quantity, from 100 to 900: row 10 gets 100 * (1 + 1) = 200.
        rows.push_back({code + ".SH", "成分", Format("%d", 100 * (1 + n % 9))});
        known.emplace(code, KnownSecurity{"成分", "SH", 1});
    }
    const Path path = DataPath("basket-import.xlsx");
    if (!WriteSheetFile(path, rows))
        return bench::Measurement{};
    const SecurityLookup lookup = [&](std::string_view code, std::string_view) -> std::optional<KnownSecurity> {
        // The key is the bare code without ".SH". The map finds only by std::string, so the view
        // is copied for each lookup.
        const auto found = known.find(std::string(code));
        return found == known.end() ? std::nullopt : std::optional(found->second);
    };
    // The file was written once before this, so writing it is in neither side's work; each run
    // opens and parses it again.
    return bench::Compare([&] { bench::Keep(ImportFile(path, lookup)->rows.size()); },
                          [&] { bench::Keep(PlainRead(path).size()); });
});

}  // namespace
}  // namespace tt::baskets
