#pragma once

#include "chartkernel/api/KeyTip.h"
#include "chartkernel/api/ParamSaveSet.h"
#include "frameworkapi/framework/DataChannelCtrl.h"

namespace tt::chartkernel {

/// The lock flags of a template beyond the `copied_part` bits.
inline constexpr std::uint8_t kLockPeriod = 0x80, kLockBarSpacing = 0x40;

/// The part of a template that is stored as one block.
struct TemplateLayout {
    static constexpr int kLinesPerPane = 8;
    static constexpr int kSlots = kMaxPanes * kLinesPerPane;

    std::int32_t paneCount = 0;
    std::uint8_t twoColumns = 0;
    std::int8_t period = 0;
    std::uint8_t multiple = 3;
    std::uint8_t barSpacing = 0;
    std::uint8_t hotKey = 0;  ///< 1 to 9: Ctrl and that digit
    std::uint8_t locks = 0;   ///< what is applied besides the panes and their indicators
    CandleStyle candleStyle = CandleStyle::Hollow;
    std::uint8_t reserved = 0;
    std::array<std::uint8_t, kMaxPanes> lineCounts{};
    std::array<VQPRICE_KCHARTLINEID, kSlots> lineIds{};  ///< by slot: pane x 8 + line
    VQPRICE_KCHARTPARAMSET::Proportions proportions{};
    VQPRICE_KCHARTCOLOR colors;

    /// Whether the template has a hot key.
    bool HasHotKey() const { return hotKey >= 1 && hotKey <= 9; }
    /// The lines of a pane, the main line first.
    std::span<const VQPRICE_KCHARTLINEID> PaneLines(int pane) const
    {
        return std::span(lineIds).subspan(pane * kLinesPerPane, std::min<int>(lineCounts[pane], kLinesPerPane));
    }
};
static_assert(sizeof(TemplateLayout) == 2848 && offsetof(TemplateLayout, lineIds) == 24);

/// An analysis-screen template: the panes of a chart, their indicators and those indicators' settings.
struct VQKCHARTMAP_MODE {
    GUID category;  ///< all zero: none
    GUID guid;
    std::string name;
    TemplateLayout layout;
    std::vector<VQKChartParam_Line> lines;                          ///< pane by pane, without gaps
    std::array<std::string, TemplateLayout::kSlots> lineNames;      ///< by slot
    std::array<VQKChartParam_Items, TemplateLayout::kSlots> items;  ///< by slot
};

/// A category of templates.
struct VQKCHARTMAP_CLASS {
    GUID guid;
    std::string name;
};

/// The user's templates. The addresses that it gives out are valid until it next changes.
class CVQDCChartMap : public CVQDataChannelCtrl {
public:
    static constexpr std::size_t kRecentCount = 8;

    CVQDCChartMap();

    /// Replaces everything by what the file at a stored path holds; `SaveRegistSaveData` writes to it.
    void Load(std::string_view fileName);
    /// Adds the templates and categories of a file that `SendTemplateByGuid` or `SendCategoryFile` wrote.
    bool Import(const std::filesystem::path& file);
    /// Writes a template to a file of its own and hands that to the mail.
    void SendTemplateByGuid(const GUID& guid) const;
    /// The same for a category with its templates; false when it has none.
    bool SendCategoryFile(const GUID& guid) const;

    /// All templates, oldest first.
    const std::vector<VQKCHARTMAP_MODE>& Templates() const { return m_templates; }
    /// All categories.
    const std::vector<VQKCHARTMAP_CLASS>& Categories() const { return m_categories; }
    /// The templates that were last added or applied, newest first.
    std::span<const GUID> Recent() const;
    /// Grows with every change.
    int ChangeCount() const { return m_changeCount; }

    /// The template with this GUID, or null.
    const VQKCHARTMAP_MODE* FindTemplate(const GUID& guid) const;
    /// The next template after `current` that has this hot key, going round; or null.
    const VQKCHARTMAP_MODE* FindTemplateByHotKey(const GUID& current, int hotKey) const;
    /// The keyboard wizard's rows.
    std::vector<VQKeyTipMatchStruct> GetKeyCommandList() const;

    /// Replaces the template with its GUID, or adds it as the most recent one.
    void SaveTemplate(VQKCHARTMAP_MODE mode);
    /// Makes a template the most recent one, unless it is among them.
    void UseTemplate(const GUID& guid);
    /// Renames the template or category with this GUID.
    void Rename(const GUID& guid, std::string_view name);
    /// Removes a template; false when there is none such.
    bool DeleteTemplate(const GUID& guid);
    /// Replaces the categories.
    void SetCategories(std::vector<VQKCHARTMAP_CLASS> categories);
    /// Removes a category; false when there is none such.
    bool DeleteCategory(const GUID& guid, bool withTemplates);

    /// Runs after templates or categories have changed, with the template to select.
    std::function<void(const GUID& selected)> onChange;

private:
    void Changed(const GUID& selected = {});
    void Send(std::string_view name, std::string_view suffix, std::string_view title);

    std::array<GUID, kRecentCount> m_recent{};
    std::vector<VQKCHARTMAP_CLASS> m_categories;
    std::vector<VQKCHARTMAP_MODE> m_templates;
    int m_changeCount = 0;
};

}  // namespace tt::chartkernel
