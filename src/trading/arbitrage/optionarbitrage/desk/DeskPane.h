#pragma once

// The desk's panes: framed, their face inside, and most with a band across the top.

#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::optionarbitrage {

class DeskPane : public CVQWnd_Base {
protected:
    enum class Band { None, Top };
    /// A pane of this face, with the band across its top or without it, and in the band the title when it has one.
    explicit DeskPane(COLORREF face = TradeColor::Background, Band band = Band::Top, std::string_view title = {})
        : m_face(face), m_band(band), m_bandTitle(title)
    {
    }

    /// The pane, then its controls.
    void OnDraw(CDC& dc) override;
    /// The frame, the face and the band, for a pane that draws more before its controls.
    void DrawPane(CDC& dc);

private:
    COLORREF m_face;
    Band m_band;
    std::string_view m_bandTitle;
};

}  // namespace tt::trading::optionarbitrage
