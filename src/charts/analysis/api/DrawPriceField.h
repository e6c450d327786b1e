#pragma once

#include "charts/analysis/api/FieldText.h"
#include "frameworkapi/ui/DC.h"

#include <map>

namespace tt::charts {

/// The settings with which a board draws. They belong to its host.
struct BoardLook {
    VQPRICE_PANFONT* font = nullptr;
    VQPRICE_PANCOLOR* color = nullptr;
    VQPRICE_PANSET* set = nullptr;
    FieldColors* fieldColors = nullptr;

    explicit operator bool() const { return font && color && set && fieldColors; }
};

/// The quote and the settings of a board that stands outside an analysis view.
struct OwnBoardData {
    stock_hq quote;
    VQPRICE_PANFONT font;
    VQPRICE_PANCOLOR color;
    VQPRICE_PANSET set;
    FieldColors fieldColors = CopyDataItemTable();

    /// Points to these settings.
    BoardLook Look() { return {&font, &color, &set, &fieldColors}; }
};

/// How a field fills its cell.
struct FieldCellStyle {
    COLORREF back1 = 0;
    COLORREF back2 = 0;
    UINT align = DT_CELL_RIGHT;
    std::optional<COLORREF> text = {};  ///< in place of the field's own colour
};

/// Paints single fields of one quote, and remembers each cell's text so as to highlight its changes.
class TT_API CVQDrawPriceField {
public:
    /// Sets the quote, which stays the caller's.
    void SetStockHQShow(stock_hq* quote) { m_quote = quote; }
    /// Sets fonts and colours.
    void SetFieldLook(const BoardLook& look) { m_look = look; }
    /// Makes the next paint show no change.
    void InitilizeScreenFlag() { m_memories.clear(); }

    /// Paints a resolved field and returns its text. `cell` is any number that names the place on the screen. A
    /// rectangle without width grows to hold the text.
    std::string DrawField(CDC& dc, int cell, const VQPRICELIST_FIELDSET& field, CRect rect, const FieldCellStyle& style,
                          const quotes::VQPRICELIST_FIELDCALC* calculation = nullptr);
    /// The same for a field of the catalogue.
    std::string DrawField(CDC& dc, int cell, int fieldId, const CRect& rect, const FieldCellStyle& style);

protected:
    /// The font of the prices that stand out.
    CFont HighlightFont() const;

    stock_hq* m_quote = nullptr;
    BoardLook m_look;

private:
    CFont FontOf(const VQPRICELIST_FIELDSET& field, std::string_view text, int room) const;

    std::map<int, CellMemory> m_memories;
};

/// Whether a futures trade of side 'B' or 'S' opened, closed or swapped positions; four blanks when it cannot be told.
TT_API std::string_view FormatFuturesOpenClose(char side, std::int64_t volume, std::int64_t interestChange);

}  // namespace tt::charts
