#pragma once

// "多盈穗市": up to nine Hong Kong securities side by side, each with its board, book, trades and broker queues,
// chosen from five groups of nine codes.

#include "charts/analysis/api/BoardSettings.h"
#include "frameworkapi/controls/TabStrip.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hongkong/panels/PanelCell.h"

namespace tt::quotes::hongkong {

/// The five groups of nine codes.
inline constexpr int kCodeGroups = 5, kGroupCodes = 9;
using CodeGroup = std::array<CodeGroupEntry, kGroupCodes>;

/// The grid commands that the main view's menu sends.
namespace PanelCmd {
enum : UINT {
    OneByTwo = 32800,
    TwoByOne = 32801,
    TwoByTwo = 32802,
    ThreeByThree = 32803,
    OneColumn = 32804,  ///< to 32806, three columns
    OneRow = 32807,     ///< to 32809, three rows
};
}

/// The grid's rows and columns after a grid command, or nothing for another command.
std::optional<std::pair<int, int>> GridAfterCommand(UINT command, int rows, int columns);

/// Where the cells of a grid lie in a client area: row by row, below the group tabs.
std::vector<CRect> LayoutPans(const CRect& client, int rows, int columns);

/// The panel. It owns the settings that all its cells share, and saves them with the code groups.
class CVQWndHKPans : public CVQWnd, public DeskWindow {
public:
    static constexpr int kMostRows = 3, kMostColumns = 3, kSlotsPerSide = 4;
    static constexpr int kTabHeight = 20;

    CVQWndHKPans();
    ~CVQWndHKPans() override;

    void TakeDeskSettings(const DeskSettings& settings) override;
    bool RefreshFromDesk(const DeskSettings&) override;
    CSize BoardGrid() const override { return {m_columns, m_rows}; }

    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    int SelectedGroup() const { return m_selectedTab; }
    void SelectGroup(int group);
    const CodeGroup& Group(int group) const { return m_groups.at(group); }
    /// The cell in a slot of the 4 x 4 table, or null when that slot is empty.
    CVQWndHKPan* Cell(int row, int column) const;
    int CellCount() const;

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;
    /// A display scheme was applied: the cells take its settings.
    void OnAfterReadRegistSaveData(bool partial) override;

    // The settings that the cells share, registered as saved blocks.
    VQLISTSET_FONT m_queueFonts;
    VQLISTSET_SET m_queueSet;
    VQLISTSET_COLOR m_sellColors;
    VQLISTSET_COLOR m_buyColors;
    std::array<std::int32_t, 4> m_queueWidths{30, 27, 0, 0};
    std::int32_t m_queueShowMode = 0;
    std::int32_t m_queueArrangement = 0;
    charts::VQPRICE_PANFONT m_boardFonts;
    charts::VQPRICE_PANCOLOR m_boardColors;
    charts::VQPRICE_PANSET m_boardSet;

private:
    CellQueueSettings QueueSettings() const;
    charts::BoardLook Look();
    void SetDefaults();
    void CreateCell(int row, int column);
    void ApplySettingsToCells();
    void Relayout();
    void OpenFromCell(const stock_hq& quote, int templateId);
    void FollowBroker(std::string_view broker);

    std::array<CodeGroup, kCodeGroups> m_groups;
    CDockViewTabCtrl m_tabs{this};
    std::array<OwnedWnd<CVQWndHKPan>, kSlotsPerSide * kSlotsPerSide> m_cells;
    std::int32_t m_rows = 2, m_columns = 2;
    int m_selectedTab = -1;
    charts::FieldColors m_fieldColors = charts::CopyDataItemTable();
    DeskSettings m_desk;
};

}  // namespace tt::quotes::hongkong
