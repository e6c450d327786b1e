#pragma once

#include "chartkernel/api/ParamSaveSet.h"

#include <memory>
#include <span>

namespace tt {
class CVQDataChannelCtrl;
}

namespace tt::chartkernel {

struct OldLayouts;

/// A chart's look, the settings of its indicators, and which lines are laid over which.
class TT_API CVQChartParamete {
public:
    /// A store in one of the built-in looks.
    explicit CVQChartParamete(int look = kLookWindows);
    CVQChartParamete(const CVQChartParamete& other);
    CVQChartParamete& operator=(const CVQChartParamete& other);
    ~CVQChartParamete();

    /// The look given at construction.
    int Look() const { return m_look; }
    /// Sets fonts, colours and switches to the light look.
    void InitilizeColor_WIN();
    /// The same for the dark look.
    void InitilizeColor_DOS();
    /// The same for the 翊岭 look.
    void InitilizeColor_YL();

    /// Registers the look and the overlay lists as blocks 103 to 107.
    void RegisterKLineSet(CVQDataChannelCtrl& channel);
    /// Registers the indicator settings as block 200, and their old layouts as 110 to 116.
    void RegisterKLineParamete(CVQDataChannelCtrl& channel);
    /// Widens settings that were read in the oldest layout, of eight parameters and pens.
    void TransSaveParamete8_16();
    /// Turns settings that were read in an old layout into sets; true when there were any.
    bool CompatibleTranslate();

    /// The index of the indicator's set for the period; unless `exact`, else of its first set; else -1.
    int FindKChartLineParam(const VQPRICE_KCHARTLINEID& id, int period, bool exact = false) const;
    /// That set, else one of defaults, valid until the next call. Null for a user or server indicator, whose
    /// defaults come with its definition.
    const VQKChartParam_SaveSet* GetKChartLineParam(const VQPRICE_KCHARTLINEID& id, int period);
    /// Stores the set's first instance, but for its personal parts. False when look-ups give the same already.
    bool PutKChartLineParam(const VQKChartParam_SaveSet& set);
    /// Copies the parameters, or only the pens, of instance `id.instance` in this period to all other periods.
    void SynKChartLineParam(const VQPRICE_KCHARTLINEID& id, int period, bool colorsOnly);
    /// Gives every stored output the default colour of its position.
    void SetKChartLineToDefault();
    /// Fills the parameters, pens, range and signals that an instance lacks with the indicator's defaults.
    void FillDefaults(int key, VQKChartParam_Line& line, VQKChartParam_Items& items) const;

    /// Keeps the lines laid over a pane's main line: up to six, and up to the first that is not valid.
    void SetTagID(const VQPRICE_KCHARTLINEID& main, int pane, std::span<const VQPRICE_KCHARTLINEID> lines);
    /// Those lines.
    std::vector<VQPRICE_KCHARTLINEID> GetTagID(const VQPRICE_KCHARTLINEID& main, int pane) const;

    analysis_SetColor m_defaultColor;  ///< the pens that an indicator starts with
    VQPRICE_KCHARTFONT m_fonts;
    VQPRICE_KCHARTCOLOR m_colors;
    VQPRICE_KCHARTSWITCH m_switches;

private:
    struct TagRecord {
        VQPRICE_KCHARTLINEID main;  ///< `instance` holds the pane
        std::array<VQPRICE_KCHARTLINEID, 8> lines;

        bool Matches(const VQPRICE_KCHARTLINEID& id, int pane) const;
    };
    static_assert(sizeof(TagRecord) == 216);

    int m_look;
    std::vector<TagRecord> m_tags;
    std::vector<VQKChartParam_SaveSet> m_sets;
    VQKChartParam_SaveSet m_scratch;
    std::unique_ptr<OldLayouts> m_old;
};

}  // namespace tt::chartkernel
