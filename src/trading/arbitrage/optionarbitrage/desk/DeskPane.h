#pragma once

// The desk's panes: framed, their face inside, and most with a band across the top.

#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::optionarbitrage {

class DeskPane : public CVQWnd_Base {
protected:
    /// The frame round the pane and its face inside.
    void FramePane(CDC& dc, COLORREF face);
    /// The same with the band across the top, and in the band the pane's title when it has one.
    void DrawBandedPane(CDC& dc, COLORREF face, std::string_view title = {});
};

}  // namespace tt::trading::optionarbitrage
