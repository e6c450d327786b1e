#pragma once

// The book document (".INV") and its type.

#include "frameworkapi/framework/Document.h"
#include "info/portfolio/Holdings.h"

namespace tt::portfolio {

inline constexpr int kFirstBookDocumentId = 40040;

/// Fonts and colours of the book's windows, stored with the book.
struct BookLook {
    struct Font {
        std::int32_t height = 12;
        std::uint8_t bold = 0;
        std::uint8_t italic = 0;
        FixedText<30> face = "宋体";
    };
    std::array<Font, 4> listFonts{};
    std::array<std::uint32_t, 22> listColours{};
    std::array<std::uint8_t, 12> displayOptions{};
    std::array<std::int32_t, 13> gridOptions{};
    std::array<std::uint32_t, 7> colours{};  ///< view back and text, then the report colours
    Font reportFont{};
};
static_assert(sizeof(BookLook::Font) == 36);
/// The looks of a new book.
BookLook DefaultBookLook();

/// One investment book: accounts, shareholder codes, the journal, fee tables and custom periods.
class CPimInvest : public CVQDocument {
public:
    BookData& Data() { return m_data; }
    const BookData& Data() const { return m_data; }
    const BookLook& Look() const { return m_look; }
    BookLook& Look() { return m_look; }

    /// Marks the book changed, so that the framework saves it.
    void Changed();
    /// Adds an entry, or tells the user why not; the entry's index.
    std::optional<std::size_t> AddEntry(const INVEST_DETAIL& entry, CWnd* parent = nullptr);

    void OnInitVQDocument() override;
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
