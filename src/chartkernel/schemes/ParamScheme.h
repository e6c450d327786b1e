#pragma once

#include "chartkernel/api/ParamSaveSet.h"
#include "chartkernel/schemes/SchemeDocument.h"

namespace tt::chartkernel {

/// Names the instrument of a stored record.
struct SchemeInstrument {
    FixedText<4> market;
    FixedText<8> code;

    bool operator==(const SchemeInstrument&) const = default;
};
static_assert(sizeof(SchemeInstrument) == 12);

/// The settings that hold for one instrument only.
struct VQKChartParam_Set {
    SchemeInstrument instrument;
    VQKChartParam_SaveSet set;
};

/// A parameter scheme (".prm"): general sets, for every instrument, and personal ones. A set that a look-up returns
/// is valid until the scheme next changes.
class CPimChartParam : public SchemeOf<CPimChartParam, SchemeKind::Parameters> {
public:
    /// The indicator's general set for the period, else its first one, else null.
    const VQKChartParam_SaveSet* GetKChartLineParam0(const VQPRICE_KCHARTLINEID& id, int period) const;
    /// Its personal set for exactly this instrument and period, or null.
    const VQKChartParam_SaveSet* GetKChartLineParam1(const SchemeInstrument& instrument, const VQPRICE_KCHARTLINEID& id,
                                                     int period) const;
    /// Stores the set's first instance, but for its personal parts; false when look-ups give the same already.
    bool PutKChartLineParam0(const VQKChartParam_SaveSet& set);
    /// Stores its personal parts; an instance without any is removed.
    void PutKChartLineParam1(const SchemeInstrument& instrument, const VQKChartParam_SaveSet& set);
    /// Drops `personal_part`s of instance `id.instance` from a personal set.
    void ClearSpecialKChartLineParam(const SchemeInstrument& instrument, const VQPRICE_KCHARTLINEID& id, int period,
                                     std::uint8_t parts);
    /// Copies the parameters, or only the pens, of that instance to the general sets of all other periods.
    void SynKChartLineParam(const VQPRICE_KCHARTLINEID& id, int period, bool colorsOnly);
    /// Gives every output of the general sets the colour of its position.
    void SetKChartLineToDefault(const analysis_SetColor& colors);

    std::vector<SchemeNode> CreateStockTree() const override;
    void DeleteEntry(const SchemeNode& node) override;
    void DeleteAllItems() override;
    void OnInitVQDocument() override;

private:
    int FindItem0(const VQPRICE_KCHARTLINEID& id, int period, bool exact) const;
    int FindItem(const SchemeInstrument& instrument, const VQPRICE_KCHARTLINEID& id, int period) const;
    SchemeNode GeneralNode(const VQKChartParam_SaveSet& set) const;
    SchemeNode PersonalNode(const VQKChartParam_Set& record) const;

    std::vector<VQKChartParam_Set> m_personal;
    std::vector<VQKChartParam_SaveSet> m_general;
};

}  // namespace tt::chartkernel
