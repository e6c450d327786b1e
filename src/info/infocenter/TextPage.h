#pragma once

// A plain text as the text panes show it: a title strip above the body, in the user's fonts and colours, with the
// searched text marked.

#include "info/infocenter/Settings.h"

#include <string>

namespace tt::info {

/// What a text pane shows besides the text.
struct TextPageParts {
    std::string_view title;
    bool active = false;    ///< the pane has the keyboard: its title takes the active colours
    std::string_view mark;  ///< marked wherever it occurs
    int currentMark = 0;    ///< the occurrence that is the current mark, from 0
};

/// The anchor of an occurrence of the mark in a plain text's page, from 0.
std::string MarkAnchor(int occurrence);
/// How often a plain text's page marks `mark`.
int CountMarks(std::string_view text, std::string_view mark);

/// The page of a plain text: its markup characters are shown as they are, line ends break lines.
std::string PlainTextPage(std::string_view text, const TextPaneLook& look, const TextPageParts& parts);

/// "#RRGGBB".
std::string HtmlColor(COLORREF color);

}  // namespace tt::info
