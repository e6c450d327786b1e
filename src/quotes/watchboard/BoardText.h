#pragma once

// What a board writes in its cells, and in which colour: plain functions over a quote's field values.

#include "frameworkapi/ui/Types.h"

#include <span>
#include <string>
#include <string_view>

namespace tt::quotes::watchboard {

/// The looks of a board's book, as its menu commands name them.
enum BookModeCommand : UINT {
    kFiveLevels = 300001,
    kFiveTraditional = 300002,
    kTenLevels = 300003,
    kTenTraditional = 300004,
};

struct BookMode {
    UINT command;
    int depth;
    bool traditional;
    std::string_view text;
};

/// By mode index; the default is the ten levels, which a security without Level-2 data shows as five.
inline constexpr BookMode kBookModes[] = {
    {kFiveLevels, 5, false, "标准5档模式"},
    {kFiveTraditional, 5, true, "传统5档模式"},
    {kTenLevels, 10, false, "标准10档模式"},
    {kTenTraditional, 10, true, "传统10档模式"},
};
inline constexpr UINT kDefaultBookMode = kTenLevels;

/// The mode index of a command, or -1.
int BookModeIndex(UINT command);
/// The mode that a board shows: ten levels only where the market sends them, else five in the same colours.
int SettleBookMode(int index, bool tenLevelData);

/// The colours of a board.
struct BoardColors {
    COLORREF background;
    COLORREF label;
    COLORREF neutral;
    COLORREF up;
    COLORREF down;
    COLORREF previousClose;
    COLORREF grid;
};
/// The standard set (grey, silver, cyan, light red and green) and the traditional one (yellow, white, red, green,
/// cyan).
const BoardColors& BoardColorsOf(bool traditional);

/// The decimals of a security, as its formats use them; a damaged count is brought into range.
int PriceDecimals(int decimals);

/// A cell of the figures block: its label and field.
struct FigureCell {
    std::string_view label;
    int field;
};
/// The figures of a security of that type, two to a row, ten rows.
std::span<const FigureCell> FigureCells(int type);
/// After which rows of the figures a line is drawn.
std::span<const int> FigureSeparators(int type);

/// The text of a field's value.
std::string FieldValueText(int field, double value, int decimals);
/// Its colour: prices against the previous close, the last volume by the side of the last trade, changes by sign.
COLORREF FieldValueColor(const BoardColors& colors, int field, double value, double previousClose, char lastSide);

/// The line under a queue's price: its volume in lots, its orders, the lots per order and when it last changed
/// (seconds of the day, shown as hours and minutes).
std::string QueueSummary(double lots, int orders, double lotsPerOrder, int seconds);

/// The label of a book row: level 1 to 10 of the asks or the bids.
std::string_view BookLabel(bool ask, int level);

}  // namespace tt::quotes::watchboard
