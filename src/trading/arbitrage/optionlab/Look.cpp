/*
 * Gives all windows one look, recorded or fallback. The pointer is atomic, so it can be read while
 * RecordLook sets it.
 */
#include "trading/arbitrage/optionlab/Look.h"

#include <atomic>

namespace tt::optionlab {
namespace {

const OptionLook kFallbackLook;
std::atomic<const OptionLook*> g_recorded = nullptr;

}  // namespace

const OptionLook& CurrentLook()
{
    const OptionLook* recorded = g_recorded.load();
    return recorded ? *recorded : kFallbackLook;
}

void RecordLook(const OptionLook& look)
{
    // Initialised once: the first look stays and later calls change nothing. Being a copy, it
    // outlives the caller's object.
    static const OptionLook kept = look;
    g_recorded = &kept;
}

VQLISTSET_COLOR DarkListColors()
{
    VQLISTSET_COLOR colors = CurrentLook().listColors;
    colors.row.back2 = colors.row.back1;
    colors.idleCursor.text = colors.cursor.text;
    constexpr COLORREF kCursorBack = 0x333300;
    colors.cursor.back1 = colors.cursor.back2 = colors.idleCursor.back1 = colors.idleCursor.back2 = kCursorBack;
    return colors;
}

}  // namespace tt::optionlab
