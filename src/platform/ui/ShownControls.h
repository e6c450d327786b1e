#pragma once

class QObject;

namespace tt::platform {

/// For the tools that drive the program from outside, as a user does (tools/soak-memory): where the environment names
/// a file in TRADETERM_CONTROLS_FILE, the window thread writes it whenever it is missing, with a line for each button
/// and each tab that shows on the screen: its window's title, its text (its lines between blanks) and the screen point
/// of its middle, between tabs. A tool removes the file and waits for it, and so finds a button by its text wherever
/// the layout has put it. Without the variable, nothing.
void ListShownControlsWhereAsked(QObject& application);

}  // namespace tt::platform
