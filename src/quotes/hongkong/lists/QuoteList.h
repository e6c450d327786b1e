#pragma once

// The tabbed quote list from which the Hong Kong boards, indexes, forex, rates and the rest derive: a strip of class
// tabs over the chart module's quote list, with two lines of notice under it when there is something to say.

#include "charts/analysis/api/PriceList.h"
#include "frameworkapi/controls/TabStrip.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hongkong/lists/ClassTabs.h"

#include <array>
#include <optional>
#include <vector>

namespace tt::quotes::hongkong {

/// A list column as a family member's table gives it: the field, its width in pixels, and a caption of its own.
struct QuoteListColumn {
    int field = 0;  ///< 0: a blank first column, which is not shown
    int width = 0;
    std::string_view caption = {};
    bool hidden = false;  ///< offered in the column menu, not shown at first
};

/// The number of column widths that a list keeps from one run to the next.
inline constexpr std::size_t kKeptWidths = 32;
using ColumnWidths = std::array<std::int32_t, kKeptWidths>;

/// Where the ranking column, entry 0, is shown: first, or after the three that precede it (code and name).
enum class RankingPlace : std::uint8_t { First = 0, Fourth = 3 };

/// A header of the columns in their table order, with the widths of `widths` (a width of 0 stays 0).
charts::VQPRICELIST_FIELDDEF BuildColumnDefine(std::span<const QuoteListColumn> columns, const ColumnWidths& widths,
                                               RankingPlace ranking);
/// The default widths of such a table.
ColumnWidths DefaultWidths(std::span<const QuoteListColumn> columns);

/// The desk's list fonts: four of height 12 in the dialog face.
void SetDeskListFonts(CVQListCtrl& list);
/// Those fonts, with white and pale blue rows.
void SetDeskListLook(charts::CVQWndPriceList& list);
/// Copies the widths of the header's columns into `widths`, or `widths` into the header.
void KeepColumnWidths(const charts::VQPRICELIST_FIELDDEF& header, ColumnWidths& widths);
void PutColumnWidths(charts::VQPRICELIST_FIELDDEF& header, const ColumnWidths& widths);

/// The captions that a list's own columns carry in place of the catalogue's, which the list writes again whenever the
/// catalogue or the language changes.
class OwnCaptions {
public:
    void Take(const charts::VQPRICELIST_FIELDDEF& definition);
    /// Writes them back where the list has replaced them.
    void Apply(charts::CVQWndPriceList& list) const;

private:
    std::vector<std::pair<int, FixedText<30>>> m_captions;
};

/// The base of the module's tabbed quote lists.
class CVQWndHKQuoteList : public CVQWnd, public DeskWindow {
public:
    /// How long a reload notice waits after the last one that was followed.
    static constexpr int kReloadPause = 1000;
    /// Commands of the tab menu: the first tab's, then one for each.
    static constexpr UINT kFirstTabCommand = 10000;

    CVQWndHKQuoteList();
    ~CVQWndHKQuoteList() override;

    /// Replaces the tabs, and shows the first one's class.
    void SetClassTabs(std::span<const HKQuoteTab> tabs);
    /// Puts the desk's mark beside a tab's name.
    void MarkClassTab(int index);
    /// Whether a tab carries the desk's mark.
    bool IsClassTabMarked(int index)
    {
        return m_tabStrip.GetTabItem(index) && !m_tabStrip.GetTabItem(index)->icon.IsNull();
    }
    std::span<const HKQuoteTab> ClassTabs() const { return m_tabs; }
    /// Hands the list its columns.
    void SetColumnDefine(const charts::VQPRICELIST_FIELDDEF& definition);
    /// Shows a tab's class; the derived list may change its columns for it.
    void SelectClassTab(int index);
    /// Shows the tab of a class; without one, the last tab takes the class and its caption.
    void SelectTabByClass(const HKQuoteTab& tab);
    int CurrentTab() const { return m_tabStrip.GetCurSel(); }
    /// A notice line under the list (0 or 1); no text hides the strip, though the lines are kept.
    void SetInfoText(int line, std::optional<std::string_view> text);
    bool ShowsInfoStrip() const { return m_infoShown; }

    /// The host's quote, which the list's cursor follows.
    void SetStockHQ(stock_hq* quote);
    /// The host's field colours.
    void SetPriceListSet(charts::FieldColors* colors);
    /// The host's fonts, colours and layout for the list.
    void SetListSet(const VQLISTSET_FONT& fonts, const VQLISTSET_COLOR& colors, const VQLISTSET_SET& set);

    /// The widths that the user gave the columns go to the kept widths, and back.
    void SaveColumnWidths();
    void ApplyColumnWidths();
    ColumnWidths& Widths() { return m_widths; }

    charts::CVQWndPriceList& List() { return *m_list; }

    void TakeDeskSettings(const DeskSettings& settings) override;
    std::optional<DeskExport> ExportRows(const DeskSettings& settings) override;

    void TimerReflash() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnBeforeSaveRegistSaveData() override { SaveColumnWidths(); }
    void OnAfterReadRegistSaveData(bool partial) override;

protected:
    /// A tab was selected and its class loaded.
    virtual void OnSelectClassTab(int /*index*/) {}

    /// Keeps the widths as save data and restores them; `defaults` stand until something is stored.
    void KeepWidths(const ColumnWidths& defaults);
    /// Has the tab strip offer a menu of all tabs.
    void SetTabListButton(bool on);
    /// While on, the list stays where it is: a page that the derived window shows lies over its place.
    void SetPageMode(bool on) { m_pageMode = on; }
    /// The room under the tab strip.
    CRect PageRect() const;

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    void OnShowWindow(bool shown) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT, CPoint) override {}

private:
    void ShowClassOfTab(int index);
    void ReloadList();
    void PopupTabMenu(CPoint screenPoint);
    CRect ListRect(CDC* dc);
    void PlaceList(const CRect& rect);
    void DrawInfoStrip(CDC& dc, const CRect& strip);

    std::vector<HKQuoteTab> m_tabs;
    OwnCaptions m_captions;
    ColumnWidths m_widths{};
    winInformation m_information;
    charts::FieldColors* m_colors = nullptr;
    charts::FieldColors m_deskColors;
    std::array<std::string, 2> m_infoLines;
    bool m_infoShown = false;
    bool m_pageMode = false;
    std::optional<std::uint64_t> m_lastReload;
    CDockViewTabCtrl m_tabStrip{this};
    OwnedWnd<charts::CVQWndPriceList> m_list;
};

}  // namespace tt::quotes::hongkong
