#pragma once

// "期权": the T-shaped board of one option class, calls left and puts right of the strikes, and the list of classes
// that chooses it.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/HongKong.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hub/api/Requests.h"

#include <array>
#include <string>
#include <vector>

namespace tt::quotes::hongkong {

/// The feed defines decimals 0 to 9 only.
inline constexpr int kMostOptionDecimals = 9;

/// A scaled option price: "     -" when there is none, "-" when the feed's decimals are undefined.
std::string FormatScaledPrice(std::int32_t value, int decimals);
/// A price with its quantity, "123.45(  10)"; one blank when both are 0.
std::string FormatPriceQty(std::int32_t price, int decimals, std::int32_t quantity);

/// An option class: the underlying's three letters, the expiry year and month.
struct OptionClassKey {
    std::array<char, VQHQHKOptions_Packet::kClassKeyLength> bytes{};

    static OptionClassKey Of(const VQHQHKOptions_Packet& option);
    static OptionClassKey Of(const std::array<std::uint32_t, 2>& marketEntry);
    static OptionClassKey Of(const OptionSeries& series);
    std::string_view underlying() const { return BoundedText(bytes.data(), 3); }
    int year() const { return static_cast<std::uint8_t>(bytes[3]); }
    int month() const { return static_cast<std::uint8_t>(bytes[4]); }
    std::string_view view() const { return {bytes.data(), bytes.size()}; }
    bool empty() const { return bytes[0] == 0; }
    bool operator==(const OptionClassKey&) const = default;
};

/// One row of the class list.
struct OptionClassRow {
    static constexpr std::size_t kTextBytes = 29;

    FixedText<kTextBytes + 1> text;
    OptionClassKey key;
    int group = 0;  ///< counts the changes of underlying down the list, from 1
};

/// "HSI 恒生指数期权(24年06月)": cut to the row's 29 bytes at a character boundary. `underlyingName` may be empty.
std::string OptionClassText(const OptionClassKey& key, std::string_view underlyingName);
/// The rows of the classes in the order given, each named after its underlying's first futures contract.
std::vector<OptionClassRow> BuildOptionClassRows(std::span<const OptionClassKey> classes);
/// The classes of an option table in table order, without repeats.
std::vector<OptionClassKey> ClassesOfOptionTable(std::span<const VQHQHKOptions_Packet> table);

/// The colours of one kind of cell.
struct OptionCellColors {
    COLORREF text = 0;
    COLORREF changedText = 0;
    COLORREF changedBack = 0;
    COLORREF changedBorder = 0;
};

/// The five kinds of cell, as the colour page lists them.
enum class OptionItem { Volume, Last, Bid, Ask, Strike };
inline constexpr int kOptionItems = 5;

/// The options board of one class.
class CVQWndHKOptions : public CVQListCtrl, public DeskWindow {
public:
    CVQWndHKOptions();

    /// The board keeps fonts and colours of its own.
    void TakeDeskSettings(const DeskSettings&) override {}
    /// The main view's option selector chooses the class.
    bool TakeSelection(const DeskSelection& selection) override;
    /// The board's columns and rows as they are shown.
    std::optional<DeskExport> ExportRows(const DeskSettings&) override;

    /// Shows another class; an empty key shows none. The title heads the board.
    void SetOptionClass(const OptionClassKey& key, std::string_view title);
    const OptionClassKey& OptionClass() const { return m_class; }
    std::span<const VQHQHKOptions_Packet> Rows() const { return m_rows; }
    /// Every third call reloads the class from the option table.
    void TimerReflash() override;
    /// Takes the class's options from a table; an empty table changes nothing.
    void ShowTable(std::span<const VQHQHKOptions_Packet> table);

    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange&) override;
    /// A display scheme was applied.
    void OnAfterReadRegistSaveData(bool partial) override;

    /// Text colour and changed text colour by item (item x 2 + changed), then the changed background and border.
    std::array<COLORREF, 12> m_textColors{};
    std::array<COLORREF, 12> m_changeColors{};

protected:
    bool OnGetListHeadColumeInfo(int column, ListHead& head) override;
    void OnGetListItemInfo(ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell) override;

private:
    void RequestClass();

    OptionClassKey m_class;
    std::string m_title;
    std::vector<VQHQHKOptions_Packet> m_rows;
    /// The values last drawn, so that a cell that changed is highlighted once.
    std::vector<VQHQHKOptions_Packet> m_drawn;
    /// By row, a bit for each column whose cell is drawn highlighted.
    std::vector<std::uint16_t> m_highlighted;
    int m_refreshes = 0;
    RequestId m_request = kNoRequest;
};

/// The list of option classes; the cursor row is the class that the board shows.
class CVQWndHKOptionsIndex : public CVQSelectList {
public:
    /// The board that a selection drives, which the caller keeps.
    void SetBoard(CVQWndHKOptions* board) { m_board = board; }
    /// Rebuilds the rows when the number of classes changed.
    void RefreshClasses();
    void TimerReflash() override { RefreshClasses(); }

    int OnCreate() override;
    void OnSetVQWndDockSize() override;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnChangedSelectItem(int line) override;

private:
    CVQWndHKOptions* m_board = nullptr;
};

}  // namespace tt::quotes::hongkong
