#pragma once

// How lists and boards describe their columns and cells. These records are saved and exported as they are.

#include "charts/analysis/api/FieldCatalogue.h"
#include "frameworkapi/ui/Types.h"

namespace tt::quotes {
struct VQPRICELIST_FIELDCALC;
}

namespace tt::charts {

enum class UnitMode : std::uint8_t {
    Plain,
    Abbreviated,     ///< with K, M and B, as in Hong Kong
    AbbreviatedLots  ///< the same, but book volumes count lots
};

/// Which column of a board's book level a cell is.
enum class BookColumn : std::uint8_t { None, Price, Volume };

/// One column of a list, or one cell of a board.
struct VQPRICELIST_FIELDSET {
    static constexpr std::int8_t kTitleRow = -99;

    std::int32_t id = 0;
    GUID source = {};          ///< the formula or the server's service
    std::int8_t subIndex = 0;  ///< which of its values
    std::uint8_t hidden = 0;
    std::int16_t pixelWidth = 0;  ///< 0 or less: from `width`
    std::uint8_t boardFlag = 0;
    std::uint8_t separator = 0;  ///< boards: a line under the row
    BookColumn bookColumn = BookColumn::None;
    std::int8_t extraHeight = 0;      ///< boards: added to the row's height, or kTitleRow
    std::int32_t catalogueIndex = 0;  ///< in today's catalogue, and so of its colours; 0 until resolved
    FixedText<30> caption = {};
    std::uint8_t summaryValue = 0;    ///< Field::BookSummary shows the field FieldView::First + this
    std::uint8_t captionState = 255;  ///< 0 once the catalogue has filled the caption
    std::int8_t width = 0;            ///< in digits
    FieldFormat format = FieldFormat::Whole;
    FieldStyle style = FieldStyle::Fixed;
    UnitMode unitMode = UnitMode::Plain;
    std::uint32_t reserved = 0;  ///< a calculated field's results are found by its id
    CRect cell = {};             ///< boards: where it was last painted
};
static_assert(sizeof(VQPRICELIST_FIELDSET) == 88 && offsetof(VQPRICELIST_FIELDSET, catalogueIndex) == 28 &&
              offsetof(VQPRICELIST_FIELDSET, width) == 64 && offsetof(VQPRICELIST_FIELDSET, cell) == 72);

/// A list's column.
inline VQPRICELIST_FIELDSET InitListFieldDef(int id, int pixelWidth = 0, bool hidden = false)
{
    return {.id = id, .hidden = hidden, .pixelWidth = static_cast<std::int16_t>(pixelWidth)};
}

/// A board's cell.
inline VQPRICELIST_FIELDSET InitPanFieldDef(int id, std::string_view caption = {}, bool separator = false)
{
    return {.id = id, .separator = separator, .caption = caption};
}

/// A named set of columns: a list's header.
struct VQPRICELIST_FIELDDEF {
    static constexpr int kMostColumns = 64;

    FixedText<32> name;
    std::uint8_t lockedCount = 3;
    std::uint8_t current = 0;  ///< the one in use for its header type and list kind
    std::uint8_t multiColumn = 0;
    std::uint8_t listKind = ListKind::Today;
    std::uint8_t reserved[2] = {};
    std::int16_t rowSpacing = 5;
    std::int32_t count = 0;
    std::int32_t headerType = 0;  ///< see GetSecurityClassOfType()
    std::uint32_t reserved2 = 0;
    /// The first is the ranking column, which is shown right after the locked ones.
    std::array<VQPRICELIST_FIELDSET, kMostColumns> columns{};

    std::span<VQPRICELIST_FIELDSET> Columns() { return std::span(columns).first(std::clamp(count, 0, kMostColumns)); }
    std::span<const VQPRICELIST_FIELDSET> Columns() const
    {
        return std::span(columns).first(std::clamp(count, 0, kMostColumns));
    }
    /// The index in `columns` of a column as displayed.
    int GetPriceListHeadOrder(int shown) const
    {
        return shown < lockedCount ? shown + 1 : shown == lockedCount ? 0 : shown;
    }
};
static_assert(sizeof(VQPRICELIST_FIELDDEF) == 5684 && offsetof(VQPRICELIST_FIELDDEF, columns) == 52);

/// All headers of an analysis view.
using VQPRICELIST_GROUPFIELDDEF = std::vector<VQPRICELIST_FIELDDEF>;

/// The header that a list starts with.
TT_API VQPRICELIST_FIELDDEF NewPriceFieldDefine(int headerType, int listKind);

enum class Caption { Keep, Rewrite };
/// Fills in a column's width, format, style and catalogue index, and its caption if that is empty or to be rewritten.
/// A calculated field needs its `calculation`. False when nothing is known of the field.
TT_API bool GetSvrFieldName(VQPRICELIST_FIELDSET& field, int listKind = ListKind::Today,
                            Caption caption = Caption::Keep,
                            const quotes::VQPRICELIST_FIELDCALC* calculation = nullptr);

}  // namespace tt::charts
