#pragma once

#include "charts/analysis/api/FieldCatalogue.h"
#include "charts/analysis/api/FieldSet.h"
#include "frameworkapi/controls/SelectCtrl.h"

namespace tt::charts {

/// A field on offer or chosen.
struct SelectedFieldRow {
    int id = 0;
    GUID source = {};  ///< of a calculated or server field
    std::int8_t subIndex = 0;
    FixedText<36> name;
    FixedText<32> type;

    bool operator==(const SelectedFieldRow& other) const
    {
        return id == other.id && source == other.source && subIndex == other.subIndex;
    }
};

/// Picks the columns of a header from the fields of one group at a time; the header's first column, the ranking
/// column, is never offered among the chosen.
class CVQWndSelectPriceField : public CVQSelectCtrl<SelectedFieldRow> {
public:
    CVQWndSelectPriceField();
    /// The header to edit, of this header type and list kind; null keeps the present one.
    void SetFieldSet(int headerType, int listKind, const VQPRICELIST_FIELDDEF* definition);
    /// The header with the chosen columns; a column that stays keeps its width and caption.
    void GetSelectedFields(VQPRICELIST_FIELDDEF& definition);
    /// Offers the fields of a group.
    void LoadSourceFields(FieldGroup group);

protected:
    int OnCreate() override;

private:
    void FillSelectedFields();
    VQPRICELIST_FIELDDEF m_definition;
};

}  // namespace tt::charts
