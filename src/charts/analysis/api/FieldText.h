#pragma once

// Turns one field of one security into the text and the colours of a cell.

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/FieldSet.h"

namespace tt::charts {

/// The value of a field that the quote does not hold.
struct OutsideValue {
    std::optional<double> number = {};
    std::string text = {};
};

struct FieldText {
    std::string text = {};  ///< without padding; empty when the field has no value
    ColorClass colorClass = ColorClass::Rise;
    std::optional<COLORREF> color = {};  ///< one that the text itself asked for
};

/// The text of a resolved field (see GetSvrFieldName).
TT_API FieldText FormatPriceField(const VQPRICELIST_FIELDSET& field, const stock_hq& quote,
                                  const OutsideValue& outside = {});
/// The text of a field of the catalogue.
TT_API FieldText FormatPriceField(int id, const stock_hq& quote, UnitMode unitMode = UnitMode::Plain);

/// What a screen cell showed last, so that a change can be highlighted. Assign `{}` when the cell shows another
/// security or field: its next text is then no change.
class TT_API CellMemory {
public:
    static constexpr int kHighlightedRepaints = 5;

    /// Takes the text of this repaint. True when the cell looks other than at the last one.
    bool MarkFieldChange(const FieldText& shown, char trend = 0);
    bool IsHighlighted() const { return m_step > 0; }
    /// Shows the text that it took last, and no highlight runs: taking that text again would change nothing.
    bool IsSettled() const { return m_step == 0; }

private:
    std::size_t m_text = 0;
    int m_step = -1;
};

/// What the cells of a screen row were made from: the state of its quote and the values of the fields that the row
/// reads, as a list's row read fills them in. While it stays, so does each text that a cell made from it.
class RowSource {
public:
    /// Takes the source of this repaint. True when it is not the last one.
    bool Take(const stock_hq& quote, std::span<const int> fields);

private:
    struct State {
        StockPosition position = kNoPosition;
        std::int32_t time = 0, date = 0;
        std::uint32_t type = 0;
        std::int32_t decimals = 0, lotSize = 0, linkedCount = 0, rowNumber = 0;
        std::array<std::int32_t, 6> streamCounts{};
        char trend = 0, side = 0;
        bool fromHistory = false, marked = false, fullPriceQuoted = false;
        std::int8_t bookLevels = 0;
        std::uint8_t dataLevel = 0;
        FixedText<25> name;
        FixedText<17> secondName;
        FixedText<48> statusText;
        const BaseData_HZ* finance = nullptr;
        OrderBook book;
        double rawVolume = 0, rawAmount = 0, lastClose = 0;

        bool operator==(const State&) const = default;
    };
    static State StateOf(const stock_hq& quote);

    std::optional<State> m_state;
    std::vector<int> m_fields;
    std::vector<std::uint64_t> m_values;  ///< bit for bit: a value that is not a number stays itself
};

enum class ChangeMode {
    Quiet = -1,  ///< always draws, and ends the highlight
    Always,
    ChangedOnly,
};

/// All that is needed to draw a cell.
struct FieldCell {
    std::string text;
    ColorClass colorClass = ColorClass::Rise;
    COLORREF textColor = 0;
    bool ownBackground = false;  ///< otherwise the host's background shows
    COLORREF back1 = 0;
    COLORREF back2 = 0;
    int mark = 0;  ///< a ListMark: the arrow of the last price, or room for it
    COLORREF markColor = 0;
};

/// Fetches, formats and colours a resolved field, and keeps its cell's memory. Nothing when only changes are wanted and
/// there is none. Hong Kong securities are abbreviated.
TT_API std::optional<FieldCell> FormatPriceFieldValue(const VQPRICELIST_FIELDSET& field, const stock_hq& quote,
                                                      const FieldColors& colors, CellMemory& memory,
                                                      ChangeMode mode = ChangeMode::Always,
                                                      const quotes::VQPRICELIST_FIELDCALC* calculation = nullptr);

/// Rise, Fall or Level.
constexpr ColorClass ClassOfSign(double change)
{
    return change > 0 ? ColorClass::Rise : change < 0 ? ColorClass::Fall : ColorClass::Level;
}

/// A price in ten-thousandths, with 0 to 4 decimals.
TT_API std::string FormatVolumeValue(int decimals, std::int64_t value);
/// The names of up to four securities given as "SH600000:HK00005", joined by ';'.
TT_API std::string FormatLinkedCodeNames(std::string_view codes);
/// The colour of "RGB(255,0,0)".
TT_API COLORREF ParseBracketNumber(std::string_view text);
/// Whether the field is a price that spread contracts store with kPriceBias added.
TT_API bool IsBiasedFieldType(int id);

}  // namespace tt::charts
