#pragma once

// Pop tips: small windows by the pointer that, unlike tool tips, can be clicked. A window opens one over a spot of
// its own, and hears of the links that the user clicks in `CVQWnd::OnVQTip`.

#include "base/Export.h"
#include "frameworkapi/ui/Types.h"

#include <string>
#include <vector>

namespace tt {

class CVQWnd;
class CWnd;

/// A line of a pop tip that acts when clicked: the tip closes and its owner's `OnVQTip` gets `command`.
struct PopTipLink {
    std::string text;
    int command = 0;
    bool checked = false;  ///< shown with a tick, for a switch
};

/// What a pop tip shows. Tips are told apart by `id`: at most one of each is open.
struct PopTip {
    int id = 0;
    std::string heading;  ///< bold, may be empty
    std::string text;     ///< lines separated by '\n'
    std::vector<PopTipLink> links = {};
};

/// Opens a tip beside `screenPoint` after a short pause, or refills and moves at once the one of that id that is open.
/// It stays while the pointer is over the tip or over `hotArea` (the owner's client coordinates; empty: a few pixels
/// round the point), and closes when the pointer leaves both, when the owner hides, or by `HideVQPopTip`.
TT_API void ShowVQPopTip(CVQWnd& owner, CPoint screenPoint, const CRect& hotArea, PopTip tip);
/// Closes the tip of that id (-1: any), only if `owner` opened it unless `owner` is null.
TT_API void HideVQPopTip(int id = -1, const CWnd* owner = nullptr);
/// The tip of that id that is open, or null; its window, for tests.
TT_API CWnd* GetVQPopTip(int id);

}  // namespace tt
