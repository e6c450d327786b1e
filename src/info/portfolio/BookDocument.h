#pragma once

// The book document (".INV") and its type.

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/framework/Document.h"
#include "info/portfolio/Holdings.h"

namespace tt::portfolio {

inline constexpr int kFirstBookDocumentId = 40040;

/// Fonts and colours of the book's windows, stored with the book.
struct BookLook {
    VQLISTSET_FONT listFonts;
    VQLISTSET_COLOR listColours;
    VQLISTSET_SET displayOptions;
    VQFC_VQSCROLLCOLORSET scrollColours;
    std::array<std::uint32_t, 7> colours{};  ///< view back and text, then the report colours
    FontSetting reportFont;
};
/// The looks of a new book.
BookLook DefaultBookLook();

/// One investment book: accounts, shareholder codes, the journal, fee tables and custom periods.
class CPimInvest : public CVQDocument {
public:
    BookData& Data() { return m_data; }
    const BookData& Data() const { return m_data; }
    const BookLook& Look() const { return m_look; }
    BookLook& Look() { return m_look; }

    /// Marks the book changed and writes it behind the window thread.
    void Changed();
    /// Adds an entry, or tells the user why not; the entry's index.
    std::optional<std::size_t> AddEntry(const INVEST_DETAIL& entry, CWnd* parent = nullptr);

    void OnInitVQDocument() override;
    /// The tab of its view is titled with its name.
    void OnRenameVQDocument() override;
    /// The statement import of the books menu: `kind` 1 with a `StatementImport`.
    CommandValue SetVQDocumentData(int kind, CommandValue statement, CommandValue) override;

private:
    BookData m_data;
    BookLook m_look = DefaultBookLook();
    FeeTable m_storedFees{};  ///< what the file keeps of the module's fee table
};

/// The book type.
class CZelKrvInvest : public CVQRegistVQFileType {
public:
    void OnRegistFileType() override;
};

/// The fee table for accounts without one of their own, shared by all books; kept in the module's settings file.
FeeTable& DefaultFees();
/// Saves it after the user changed it.
void SaveDefaultFees();
/// The quote service's markets as the books name them.
MarketSlots ReadMarketSlots();
/// Prices from the quote data service.
PriceSource& QuotePrices();

}  // namespace tt::portfolio
