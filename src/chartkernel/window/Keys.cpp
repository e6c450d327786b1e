// The keyboard of a chart.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"

namespace tt::chartkernel {
namespace {

using namespace ChartCmd;
using Modifier::Alt, Modifier::Ctrl, Modifier::Shift;

/// The commands of one key; 0 where the combination has none.
struct MovementKey {
    UINT key;
    UINT plain;
    UINT ctrl = 0;
    UINT alt = 0;
    UINT shift = 0;
    UINT shiftCtrl = 0;
};

constexpr MovementKey kMovementKeys[] = {
    {VK_ESCAPE, Escape},
    {VK_UP, CursorUp, CursorUpFast, ShiftScaleDown, StatUp, StatUpFast},
    {VK_DOWN, CursorDown, CursorDownFast, ShiftScaleUp, StatDown, StatDownFast},
    {VK_LEFT, CursorLeft, CursorLeftFast, ScrollLeftFast, StatLeft, StatLeftFast},
    {VK_RIGHT, CursorRight, CursorRightFast, ScrollRightFast, StatRight, StatRightFast},
    {VK_PRIOR, PreviousStock, CursorToHigh},
    {VK_NEXT, NextStock, CursorToLow},
    {VK_HOME, DataBegin, ViewBegin, ResetScale, StatToDataBegin, StatToViewBegin},
    {VK_END, DataEnd, ViewEnd, 0, StatToDataEnd, StatToViewEnd},
    {VK_INSERT, MoreBars, 0, ShrinkScale},
    {VK_DELETE, FewerBars, 0, StretchScale},
    {VK_BACKQUOTE, NextPane, 0, 0, PreviousPane},
    {'C', 0, CopyRange},
    {'V', 0, PasteRange},
    {'F', 0, ShowLocator},
    {'0', 0, TemplateKey0},
};

struct SettingKey {
    UINT key;
    UINT modifiers;
    UINT command;
};

constexpr SettingKey kSettingKeys[] = {
    {'Q', Alt, ToggleExRights},
    {'Q', Ctrl, ToggleFixedPointRights},
    {'A', Alt, ToggleManualRights},
    {'L', Alt, ToggleLogScale},
    {'L', Ctrl, NextAxisKind},
    {VK_UP, Ctrl | Alt, MultipleUp},
    {VK_DOWN, Ctrl | Alt, MultipleDown},
    {'0', Shift, TenPanes},
    {'M', Alt, OverlayMA},
    {'S', Alt, OverlaySAR},
    {'D', Alt, ShowExtremes},
    {'I', Alt, OverlayBBI},
    {'B', Alt, OverlayBollinger},
    {'C', Alt, OverlayChannel},
    {'U', Alt, OverlayPAV},
    {'P', Alt, OverlayComparison},
    {'X', Alt, OverlayCost},
    {'Z', Alt, ShowGrid},
    {'Y', Ctrl, ShowDerived},
    {'T', Ctrl, ShowUnderlying},
    {'U', Ctrl, ShowRelated},
    {'R', Ctrl, OverlayFundValue},
};

void RegisterMovementKeys(CWnd& window, bool historyMode)
{
    for (const MovementKey& row : kMovementKeys) {
        const std::pair<UINT, UINT> combinations[] = {{Modifier::None, row.plain},
                                                      {Ctrl, row.ctrl},
                                                      {Alt, row.alt},
                                                      {Shift, row.shift},
                                                      {Shift | Ctrl, row.shiftCtrl}};
        for (const auto& [modifiers, command] : combinations)
            if (command)
                window.RegisterAccelerator(row.key, modifiers, command);
    }
    for (UINT digit = 0; digit < 9; ++digit)
        window.RegisterAccelerator('1' + digit, Ctrl, TemplateKey1 + kTemplateKeyStep * digit);
    // During playback the brackets step through the day.
    if (!historyMode) {
        window.RegisterCharAccelerator('[', ScrollLeft);
        window.RegisterCharAccelerator(']', ScrollRight);
    }
    window.RegisterCharAccelerator('{', ScrollLeftFast);
    window.RegisterCharAccelerator('}', ScrollRightFast);
}

void RegisterSettingKeys(CWnd& window)
{
    for (const auto& [key, modifiers, command] : kSettingKeys)
        window.RegisterAccelerator(key, modifiers, command);
    for (UINT digit = 0; digit < 9; ++digit)
        window.RegisterAccelerator('1' + digit, Shift, OnePane + digit);
    window.RegisterCharAccelerator(';', PreviousPeriod);
    window.RegisterCharAccelerator('\'', NextPeriod);
}

}  // namespace

void CVQWndPLXBaseChart::RegistKChartAccelerator(CWnd& window, Keys keys, bool historyMode)
{
    if (keys != Keys::Settings)
        RegisterMovementKeys(window, historyMode);
    if (keys != Keys::Movement)
        RegisterSettingKeys(window);
}

}  // namespace tt::chartkernel
