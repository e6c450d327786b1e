#pragma once

// The files that the window system reads as they are first needed, which the window thread would otherwise wait for
// on a busy disk: read ahead of them, beside the start. What is read is thrown away; the files' pages stay with the
// system for the window system's own reads.

#include <optional>
#include <string>

namespace tt::platform {

/// Reads the key compositions of `locale` (a dead key and a letter: an accented letter), which the toolkit's input
/// reads as a field takes its first key: a file of some 500 KB, which a busy disk gives back a page at a time
/// (350 ms). Skipped where the user chose another input method, which reads no such file.
void ReadKeyCompositions(const std::string& locale);

/// The theme and size that the window system reads its cursors in; no name where none is chosen, and the default
/// theme's are read.
struct CursorTheme {
    std::optional<std::string> name;
    int size = 0;
};
/// As the window system's connection tells, on the window thread, which owns it.
CursorTheme ChosenCursorTheme();
/// Reads the cursors of the shapes that the windows show, by their standard names, which the toolkit reads from the
/// theme's files as the pointer first enters a window of each shape (970 ms for the theme's index beside a busy disk).
void ReadCursors(const CursorTheme& theme);

}  // namespace tt::platform
