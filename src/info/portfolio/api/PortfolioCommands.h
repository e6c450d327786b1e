#pragma once

// What other modules may ask of the investment books.

#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/ui/Menu.h"
#include "info/portfolio/api/BookRecords.h"

#include <span>

namespace tt::portfolio {

inline constexpr std::string_view kResourceName = "KrvInvest";
inline constexpr int kResourceId = 4004;
/// The document type of the books.
inline constexpr std::string_view kBookType = "投资管理";
inline constexpr std::string_view kBookExtension = ".INV";

/// Menu ids of the books menu: the new book, then the open books from 1 up.
inline constexpr UINT kNewBookCommand = 3500;
inline constexpr UINT kFirstBookCommand = 3501;

enum PortfolioCommand : std::uint32_t {
    INVEST_RUN_MENU_COMMAND = 1,
    INVEST_FILL_BOOK_MENU = 2,
};

/// A broker statement for a book: its head and rows. Empty to only open the book.
struct StatementImport {
    const StatementHead* head = nullptr;
    std::span<const StatementRow> rows;
};

/// Appends the user's books and "新建投资管理" to a menu.
inline constexpr TypedCommand<void(CMenu* menu)> FillBookMenu{kResourceName, INVEST_FILL_BOOK_MENU};
/// Opens the book of a menu id, or creates one for `kNewBookCommand`, and imports the statement into it.
inline constexpr TypedCommand<void(UINT command, const StatementImport* statement)> RunBookMenuCommand{
    kResourceName, INVEST_RUN_MENU_COMMAND};

}  // namespace tt::portfolio
