#pragma once

#include "chartkernel/api/IndicatorEntry.h"
#include "chartkernel/api/KeyTip.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/TypedCommand.h"

#include <memory>

namespace tt {
class CMenu;
}

namespace tt::chartkernel {

class CVQDCChartMap;
class IndicatorRegistry;
struct ChartCopies;

/// The name of the chart kernel's resource.
inline constexpr std::string_view kResourceName = "VQPLXBaseChart";
/// The id of `SelectKChartLine`.
inline constexpr std::uint32_t BASECHART_SELECT_KCHARTLINE = 0x70000001;
/// Lets the user choose an indicator of the classes in the mask. Only IDOK sets `line` and `name`.
inline constexpr TypedCommand<int(int classMask, VQPRICE_KCHARTLINEID& line, std::string& name)> SelectKChartLine{
    kResourceName, BASECHART_SELECT_KCHARTLINE};

/// The ids of the kernel's pages in the archives view.
inline constexpr int kIndicatorPageId = 1000, kTemplatePageId = 1040;

/// What all charts share: the indicators on offer, the user's own among them, and the screen templates.
class TT_API CVQPLXBaseChart : public CVQResource {
public:
    CVQPLXBaseChart();
    ~CVQPLXBaseChart() override;

    /// The resource; it is registered now if the plug-in was not loaded from the list.
    static CVQPLXBaseChart& Instance();

    // Indicators

    /// The entries of a `LineClass`; none for any other number.
    LineClassList GetLineClassList(int lineClass) const;
    /// Fills a tree with the classes of the mask, and returns the item to select. A class item's data is its
    /// `LineClass` as an `int`; a group's or leaf's is a `VQEZPROGRAM_LIST`.
    HTREEITEM FillLineClassTree(CTreeCtrl& tree, bool withLeaves, int classMask = -1) const;
    /// The user's own indicators, of both kinds of chart.
    std::span<VQEZPROGRAM_LIST> GetMyLineList();
    /// Makes an indicator one of them and tells the charts; false when it is one already, or unknown.
    bool AddMyLine(const VQPRICE_KCHARTLINEID& id, std::uint8_t tag);
    /// Removes it; false when it is not one.
    bool RemoveMyLine(const VQPRICE_KCHARTLINEID& id, std::uint8_t tag);
    /// Reads the formula and server lists again.
    void OnLineListImported();
    /// Grows whenever the lists were rebuilt.
    int RegistryVersion() const;
    /// Adds the indicator tool box to the archives view, once, refills its class tree and returns that.
    CTreeCtrl* ShowLineArchive();

    // The keyboard wizard's tables; each is valid until it is next asked for.

    /// The system indicators and the periods.
    std::span<const VQKeyTipMatchStruct> GetSystemKeyTable();
    /// The formulas and server indicators.
    std::span<const VQKeyTipMatchStruct> GetExtendKeyTable();
    /// The templates.
    std::span<const VQKeyTipMatchStruct> GetTemplateKeyTable();

    // Templates

    /// The template registry.
    CVQDCChartMap& Templates() { return *m_templates; }

    /// The range and the drawing that the user last copied.
    ChartCopies& Copies() { return *m_copies; }
    /// Adds the template tree to the archives view, once, and returns it.
    CTreeCtrl* CreateTemplateArchive();
    /// Appends the recent templates, with `current` marked, and the template commands.
    void FillTemplateMenu(CMenu& menu, const GUID& current = {}) const;

    CommandValue ResourceData(const ResourceCommand& command) override;
    bool OnCreate() override;
    void OnAfterOpenUserDocument() override;
    void OnCloseUserDocument() override;

private:
    struct KeyTable {
        std::optional<int> version;
        std::vector<VQKeyTipMatchStruct> rows;
    };

    std::unique_ptr<IndicatorRegistry> m_indicators;
    std::unique_ptr<CVQDCChartMap> m_templates;
    std::unique_ptr<ChartCopies> m_copies;
    KeyTable m_systemKeys;
    KeyTable m_extendKeys;
    KeyTable m_templateKeys;
    bool m_userLoaded = false;
};

/// The groups of drawing tools that `FillToolLineGroupMenu` knows.
inline constexpr int kToolGroupCount = 11;
/// The group, from 0, that a tool-bar button's group command stands for; else -1.
TT_API int ToolGroupOfCommand(UINT command);
/// The tools of a group alone, their commands raised by `idOffset`; `restricted` greys those that need candles.
TT_API CMenu ToolLineGroupMenu(int group, int idOffset = 0, bool restricted = false);
/// Appends them to `parent` as a titled submenu.
TT_API void FillToolLineGroupMenu(CMenu& parent, int group, int idOffset = 0, bool restricted = false);

/// Each appends "none", the open schemes of its kind with `current` marked, and "new".
TT_API void FillToolLineSchemeMenu(CMenu& menu, const GUID& current);
TT_API void FillParamSchemeMenu(CMenu& menu, const GUID& current);
TT_API void FillPersonalParamSchemeMenu(CMenu& menu, const GUID& current);
TT_API void FillSimulateSchemeMenu(CMenu& menu, const GUID& current);

/// The line `intercept + slope * x`, where x is 1 at the first bar.
struct Regression {
    double intercept = 0;
    double slope = 0;
};
/// The least-squares line through the closes of the `n` bars that end at `last`; nothing for fewer than three.
TT_API std::optional<Regression> CalcRegression(std::span<const analysisdata> bars, int n, int last);

}  // namespace tt::chartkernel
