#pragma once

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/ui/DC.h"

namespace tt::platform {

/// Draws one cell of a property grid with the value that its field has now.
class CellPainter {
public:
    CellPainter(const PropertyCell& cell, const CRect& rect, int languageGroup);

    void Draw(CDC& dc) const;
    /// Where the value is shown and edited.
    CRect ValueRect() const;
    /// Whether the label has to be cut.
    bool IsCut() const;
    /// The label in the user's language.
    const std::string& Label() const { return m_label; }

private:
    std::string ValueText() const;
    void DrawValue(CDC& dc, COLORREF color) const;

    const PropertyCell& m_cell;
    CRect m_rect;
    int m_languageGroup;
    std::string m_label;
};

/// Whether a check box or option button is set.
bool IsSet(const PropertyCell& cell);

}  // namespace tt::platform
