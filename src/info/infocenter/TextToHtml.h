#pragma once

// Information texts as pages: plain texts keep their lines, blanks and tab stops, the securities that a text names
// become links, and the whole takes the user's font.

#include "frameworkapi/controls/ColorSets.h"

#include <string>
#include <vector>

namespace tt::info {

/// A security that a text names.
struct NamedSecurity {
    std::string market, code, name;
};

/// How a page is made.
struct PageStyle {
    int viewId = 0;  ///< Hong Kong securities are linked only in the Hong Kong views
    FontSetting font{12};
    std::string currentCode, currentName;  ///< highlighted where they are linked
    COLORREF highlight = 0xFFFF00;
};

/// The scheme of the links to securities: "app:hcode[SZ:000001]".
inline constexpr std::string_view kSecurityLink = "app:hcode[";

/// Whether a text carries the markup of a page.
bool IsHtmlText(std::string_view text);

/// Strips the markup of a page. Without any of the tags that open an element with attributes, the text is left as
/// it is. With `checkOnly`, only whether it has one.
bool TransHtmlToTxt(std::string& text, bool checkOnly = false);

/// The body of a page for a text: plain text is converted, and the securities become links.
std::string SetTxtForIE(std::string_view text, const std::vector<NamedSecurity>& securities, const PageStyle& style);

/// What the search for the securities that a text names looks at: its start, stripped of markup when it is long.
std::string SearchedText(std::string_view text);
/// The securities that a text names, as the code tables know them, the first of them only.
std::vector<NamedSecurity> SecuritiesNamedIn(std::string_view text);

/// The security of a link, or nothing for another address.
std::optional<std::pair<std::string, std::string>> SecurityOfLink(std::string_view address);

}  // namespace tt::info
