/*
 * Reads the first sheet of a spreadsheet into rows of cell texts and writes such rows to a new
 * .xlsx file. ReadSheetFile chooses the reader by file extension: FreeXL for .xls, otherwise the
 * package reader, which unzips the XML parts, finds the first sheet through the workbook's
 * relations and resolves cells against the shared strings. Both readers turn numbers into text
 * through NumberText, so a value reads alike from either format. Texts are UTF-8 in the files and
 * are converted on the way in and out. Rows may differ in length, and skipped cells before a
 * filled one are empty strings.
 */
#include "trading/baskets/sheetfiles/api/SheetFiles.h"
#include "base/Export.h"
#include "base/Format.h"
#include "base/Text.h"

#include <freexl.h>
#include <minizip/unzip.h>
#include <pugixml.hpp>
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>

namespace tt::sheets {
namespace {

/// One opened .xlsx package.
class XlsxPackage {
public:
    // A failed open leaves the handle null, so IsOpen must be asked before the first call of Part.
    explicit XlsxPackage(const Path& path) : m_zip(unzOpen64(path.c_str())) {}
    ~XlsxPackage()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    // The destructor closes the handle, so a copy would close it twice.
    XlsxPackage(const XlsxPackage&) = delete;
    XlsxPackage& operator=(const XlsxPackage&) = delete;

    bool IsOpen() const { return m_zip != nullptr; }

    /// A part's bytes, or nothing when the package has no such part.
    std::optional<std::string> Part(const std::string& name)
    {
        // Locating makes the part the package's current file, and opening and reading then work on
        // that one, so parts are read one after another.
        if (unzLocateFile(m_zip, name.c_str(), 0) != UNZ_OK || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return std::nullopt;
        std::string bytes;
        char buffer[65536];
        int read = 0;
        while ((read = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(read));
        unzCloseCurrentFile(m_zip);
        // Zero is the normal end of a part and a negative count an error; the bytes read up to
        // then are dropped rather than parsed as half a document.
        if (read < 0)
            return std::nullopt;
        return bytes;
    }

private:
    unzFile m_zip = nullptr;
};

std::optional<pugi::xml_document> ParsePart(XlsxPackage& package, const std::string& name)
{
    const auto bytes = package.Part(name);
    if (!bytes)
        return std::nullopt;
    std::optional<pugi::xml_document> document(std::in_place);
    // load_buffer parses its own copy of the bytes, so the document stays valid after they are
    // gone.
    if (!document->load_buffer(bytes->data(), bytes->size()))
        return std::nullopt;
    return document;
}

/// The part of the workbook's first sheet, through the workbook's relations.
std::string FirstSheetPart(XlsxPackage& package)
{
    const std::string fallback = "xl/worksheets/sheet1.xml";
    const auto workbook = ParsePart(package, "xl/workbook.xml");
    const auto relations = ParsePart(package, "xl/_rels/workbook.xml.rels");
    if (!workbook || !relations)
        return fallback;
    // Missing nodes and attributes give empty values in pugixml, so the chain needs no checks
    // between its steps.
    const std::string id = workbook->child("workbook").child("sheets").child("sheet").attribute("r:id").value();
    for (const pugi::xml_node relation : relations->child("Relationships").children("Relationship")) {
        if (id != relation.attribute("Id").value())
            continue;
        const std::string target = relation.attribute("Target").value();
        // Targets are relative to the xl folder unless they start with a slash:
        // "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml", and
        // "/xl/worksheets/sheet2.xml" just loses its slash.
        return target.starts_with('/') ? target.substr(1) : "xl/" + target;
    }
    return fallback;
}

std::vector<std::string> SharedStrings(XlsxPackage& package)
{
    std::vector<std::string> strings;
    // A workbook without texts may lack this part; the empty list then makes shared references
    // read as empty cells.
    const auto document = ParsePart(package, "xl/sharedStrings.xml");
    if (!document)
        return strings;
    for (const pugi::xml_node item : document->child("sst").children("si")) {
        // Plain items hold one text, formatted ones a series of runs that are joined here. An item
        // without text still adds an empty string, because cells refer to items by position.
        std::string text = item.child("t").text().get();
        for (const pugi::xml_node run : item.children("r"))
            text += run.child("t").text().get();
        strings.push_back(FromUtf8(text));
    }
    return strings;
}

/// The column of a cell reference such as "C12", from 0.
std::size_t ColumnOf(std::string_view reference)
{
    std::size_t column = 0;
    for (const char c : reference) {
        if (c < 'A' || c > 'Z')
            break;
        // The letters are digits from 1 to 26 in base 26. "C12" gives 3, so column 2; "AA1" gives
        // 1, then 1 * 26 + 1 = 27, so column 26. A reference without capital letters in front
        // gives column 0.
        column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    return column ? column - 1 : 0;
}

/// A number as a sheet shows it in the general format.
std::string NumberText(double value)
{
    // Fifteen significant digits hide the noise of binary fractions: a stored 0.30000000000000004
    // reads 0.3.
    return Format("%.15g", value);
}

/// Whether a stored value already reads as the general format shows it: a whole number of at most 15 digits, without
/// leading zeros. Most cells of a basket (quantities, codes typed as numbers) are, and skip the formatting.
bool IsShownAsStored(std::string_view value)
{
    const std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
    constexpr std::size_t kMostShownDigits = 15;
    // "600000" and "-25" pass. "007" has leading zeros, "12.5" has a point and a 16-digit number
    // would be shown with an exponent, so these go through NumberText.
    return !digits.empty() && digits.size() <= kMostShownDigits && (digits.front() != '0' || digits.size() == 1) &&
           std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
}

std::string CellText(const pugi::xml_node cell, const std::vector<std::string>& shared)
{
    const std::string_view type = cell.attribute("t").value();
    const char* value = cell.child("v").text().get();
    if (type == "s") {
        // A cell without a value yields SIZE_MAX, which fails the range check like an index past
        // the list, and both read as empty.
        const std::size_t index = cell.child("v").text().as_ullong(SIZE_MAX);
        return index < shared.size() ? shared[index] : std::string();
    }
    if (type == "inlineStr")
        return FromUtf8(cell.child("is").child("t").text().get());
    // These are the text results of formulas and the error values, kept in the cell itself.
    if (type == "str" || type == "e")
        return FromUtf8(value);
    if (type == "b")
        return std::string_view(value) == "1" ? "TRUE" : "FALSE";
    // A cell that carries just a style has no value.
    if (!*value)
        return {};
    if (IsShownAsStored(value))
        return value;
    double number = 0;
    // from_chars ignores the locale, so the point is the decimal sign everywhere. What it can't
    // convert, such as a number too large for a double, stays as stored.
    const auto [end, error] = std::from_chars(value, value + std::strlen(value), number);
    return error == std::errc() ? NumberText(number) : std::string(value);
}

Result<SheetCells> ReadXlsx(const Path& path, std::size_t mostRows, std::size_t mostColumns)
{
    XlsxPackage package(path);
    if (!package.IsOpen())
        return Failure{Format("%s is not a spreadsheet package", PathText(path))};
    const std::vector<std::string> shared = SharedStrings(package);
    const auto sheet = ParsePart(package, FirstSheetPart(package));
    if (!sheet)
        return Failure{Format("%s has no sheet", PathText(path))};
    SheetCells cells;
    for (const pugi::xml_node row : sheet->child("worksheet").child("sheetData").children("row")) {
        // Rows without cells are left out of the file; their number keeps their place.
        const std::size_t number = row.attribute("r").as_ullong(cells.size() + 1);
        // Reading ends at the first row past the limit, or at a row number that reads as 0, which
        // would leave no row for back() below.
        if (number == 0 || number > mostRows)
            break;
        // Growing to the row's own number fills the gap: after row 2, a row numbered 5 adds rows 3
        // and 4 as empty ones.
        cells.resize(number);
        std::vector<std::string>& texts = cells.back();
        for (const pugi::xml_node cell : row.children("c")) {
            // A cell without a reference stands right after the last one filled.
            const std::size_t column = cell.attribute("r") ? ColumnOf(cell.attribute("r").value()) : texts.size();
            if (column >= mostColumns)
                continue;
            // The larger size is kept, so a cell that comes out of order does not cut off those to
            // its right.
            texts.resize(std::max(texts.size(), column + 1));
            texts[column] = CellText(cell, shared);
        }
    }
    return cells;
}

Result<SheetCells> ReadXls(const Path& path, std::size_t mostRows, std::size_t mostColumns)
{
    const void* handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK)
        return Failure{Format("%s is not a spreadsheet", PathText(path))};
    SheetCells cells;
    unsigned int rows = 0;
    unsigned short columns = 0;
    // FreeXL takes the size and the cells from the active worksheet, so the first one must be
    // selected before either is asked for.
    if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
        freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
        cells.resize(std::min<std::size_t>(rows, mostRows));
        for (unsigned int r = 0; r < cells.size(); ++r) {
            for (unsigned short c = 0; c < std::min<std::size_t>(columns, mostColumns); ++c) {
                FreeXL_CellValue value{};
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                    continue;
                std::string text;
                // FreeXL delivers dates and times as formatted text, so they share the text
                // branch. Types not listed leave the text empty.
                switch (value.type) {
                case FREEXL_CELL_INT: text = Format("%d", value.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = NumberText(value.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: text = FromUtf8(value.value.text_value ? value.value.text_value : ""); break;
                default: break;
                }
                // Also fills in empty strings for cells before this one that could not be read.
                cells[r].resize(c + 1);
                cells[r][c] = std::move(text);
            }
        }
    }
    // The text pointers belong to the handle, so it is closed after the last cell has been
    // converted.
    freexl_close(handle);
    return cells;
}

}  // namespace

// The C linkage keeps the exported name plain, as kReadSheetEntry looks it up by that name.
extern "C" TT_API Result<SheetCells> ReadSheetFile(const Path& path, std::size_t mostRows, std::size_t mostColumns)
{
    // "book.XLS" matches but "book.xlsx" does not, since it ends in "lsx".
    if (EndsWithNoCase(PathText(path), ".xls"))
        return ReadXls(path, mostRows, mostColumns);
    return ReadXlsx(path, mostRows, mostColumns);
}

extern "C" TT_API Status WriteSheetFile(const Path& path, const SheetCells& cells)
{
    lxw_workbook* workbook = workbook_new(path.c_str());
    if (!workbook)
        return Failure{Format("%s cannot be written", PathText(path))};
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            const std::string& text = cells[r][c];
            // "000001" is written as text, while "0.5", "0" and "600000" become numbers. Text that
            // does not parse is written as text too.
            const auto number = ParseDouble(text);
            // Codes keep their leading zeros as texts; amounts and prices are numbers.
            if (number && !(text.size() > 1 && text.front() == '0' && text[1] != '.'))
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), *number, nullptr);
            else
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       ToUtf8(text).c_str(), nullptr);
        }
    }
    // libxlsxwriter writes the file at this point and frees the workbook, so a path that can't be
    // written shows up here.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return Failure{Format("%s cannot be written", PathText(path))};
    return {};
}

}  // namespace tt::sheets
