// The windows of the view's seven panes, registered when the plug-in is loaded.

#include "trading/arbitrage/indexarbitrage/desk/Panes.h"

namespace tt::trading::indexarbitrage {
namespace {

template <class Pane>
PaneMaker MakerOf()
{
    return [](const DeskServices& desk) { return OwnedWnd<CVQWnd>(MakeWnd<Pane>(desk).release()); };
}

[[maybe_unused]] const bool kRegistered = [] {
    SetPaneMaker(PANE_COMB_DETAIL, MakerOf<CVQWnd_CombDetail>());
    SetPaneMaker(PANE_COMB_HEAD, MakerOf<CVQWnd_CombHead>());
    SetPaneMaker(PANE_FUT_INFO, MakerOf<CVQWnd_FutInfo>());
    SetPaneMaker(PANE_HQ_MONITOR, MakerOf<CVQWnd_HQMonitor>());
    SetPaneMaker(PANE_ARB_HEAD, MakerOf<CVQWnd_ArbHead>());
    SetPaneMaker(PANE_ARB_DETAIL, MakerOf<CVQWnd_ArbDetail>());
    SetPaneMaker(PANE_CLOSE_POS, MakerOf<CVQWnd_ClosePos>());
    return true;
}();

}  // namespace
}  // namespace tt::trading::indexarbitrage
