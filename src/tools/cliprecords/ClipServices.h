#pragma once

// What the dialog asks of the rest of the terminal; tests give their own.

#include "tools/cliprecords/RelatedRows.h"

namespace tt::cliprecords {

struct ClipServices {
    /// The quote service's text search: the securities that a text names.
    std::function<std::vector<VQStockCode_Packet>(std::string_view text, std::uint32_t options)> search;
    NameLookup nameOf;
    std::function<std::string()> clipboardText;

    /// The quote service and the system clipboard.
    static ClipServices Terminal();
};

}  // namespace tt::cliprecords
