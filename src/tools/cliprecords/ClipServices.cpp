/*
 * Connects the dialog's requests to the live terminal: text search and name lookup go to the quote
 * service, clipboard text comes from the system.
 */
#include "tools/cliprecords/ClipServices.h"

#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::cliprecords {

ClipServices ClipServices::Terminal()
{
    return {
        .search = [](std::string_view text, std::uint32_t options) { return quotes::SearchByText(text, options); },
        .nameOf =
            [](std::string_view code, std::string_view market) {
                // A code without a quote gives an empty name.
                const auto quote = quotes::GetQuoteByCode(code, market);
                return quote ? quote->name.str() : std::string();
            },
        .clipboardText = [] { return GetTextFromSysClipboard(); },
    };
}

}  // namespace tt::cliprecords
