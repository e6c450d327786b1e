#pragma once

// "AHList": the companies listed as A shares on the mainland and as H shares in Hong Kong, with the live H price,
// the A share's close and the A share's premium over the H share.

#include "base/Bytes.h"
#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/api/Requests.h"

#include <array>
#include <map>

namespace tt::info {

/// The table of the pairs, as the quote server sends it.
inline constexpr std::string_view kAHTableFile = "..\\basedata\\AHTable.dbf";

/// One company of the table.
struct AHTABLE_PAIR {
    FixedText<12> hCode;   ///< without its market
    FixedText<12> aCode;   ///< without its market
    FixedText<4> aMarket;  ///< "SH" or "SZ"
    FixedText<36> name;
    double aClose = 0;
};

/// What the table holds: the pairs, and in its rate record the HKD/RMB rate and the date of the A closes.
struct AHTable {
    std::vector<AHTABLE_PAIR> pairs;
    std::optional<double> rate;  ///< yuan for one Hong Kong dollar
    std::optional<int> date;     ///< yyyymmdd
};

/// The table in a file's bytes; none when they are no table.
std::optional<AHTable> ReadAHTable(Bytes bytes);

/// One row as the list shows it, from the pair and the H share's quote.
struct AHRow {
    double hPrice = 0;       ///< 0 without a quote
    double aInHkd = 0;       ///< the A close in Hong Kong dollars
    double premium = 0;      ///< of the A share over the H share, in Hong Kong dollars
    double premiumRate = 0;  ///< percent of the H price
    bool priced = false;     ///< both prices are there
};
AHRow PriceRow(const AHTABLE_PAIR& pair, double hPrice, double rate);

/// A cell's colours in one state of its column.
struct AHCellColors {
    COLORREF text = 0;
    COLORREF back1 = RGB(255, 255, 255);
    COLORREF back2 = RGB(230, 230, 255);
    std::int32_t automaticBack = 1;  ///< the list's own background
};

class CVQList_AHTable : public CVQSelectList {
public:
    /// A cell's state: by the sign of its change, or changed since it was last drawn.
    enum State : int { Up, Down, Flat, Changed, kStates };
    static constexpr int kColumns = 8;
    /// Rows from this one on are never marked as changed.
    static constexpr int kMarkedRows = 100;

    /// Reads the table again; with `request` also asks the quote server for it.
    void LoadTable(bool request);

    const std::vector<AHTABLE_PAIR>& Pairs() const { return m_table.pairs; }
    double Rate() const { return m_rate; }
    int QuoteDate() const { return m_date; }
    /// The title band's left text: the rate.
    std::string RateText() const;
    /// The title band's right text, in its own colour: the date of the A closes.
    std::string DateText() const;
    /// The column that a header click sorts by, and its direction: 1 ascending, -1 descending, 0 the file's order.
    int SortColumn() const { return m_sortColumn; }
    int SortDirection() const { return m_sortDirection; }
    /// Puts the lines in the order of the sort column, by the prices of now.
    void SortRows();
    /// A row's figures by its pair.
    AHRow RowOf(const AHTABLE_PAIR& pair) const;
    /// The window that a double click shows the line's H share in.
    void SetTarget(CWnd* target) { m_target = target; }
    /// Shows the H share of a line in the target window; false without either.
    bool ShowInTarget(int line);

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    using CVQSelectList::GetVQData;
    CommandValue GetVQData(std::string_view name, CommandValue = {}, CommandValue = {}) override;
    using CVQSelectList::SetVQData;
    /// "GotoHLS": the target window of a double click.
    CommandValue SetVQData(std::string_view name, CommandValue = {}, CommandValue = {}) override;
    /// "A+H行情": the quote colours of every column.
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    bool OnGetListHeadColumeInfo(int column, ListHead& head) override;
    /// Steps the clicked column's direction: none, ascending, descending, none again.
    void OnSetListHeadSort(int column) override;
    void OnDrawTitle(CDC& dc, const CRect& rect) override;

private:
    void SetColumns();
    void Subscribe();
    void RegisterColors();
    void ApplyListLook();
    int ColumnIdAt(int column);
    /// A pair's key for the sort column: a number, or for the name its text.
    ListValue SortKey(const AHTABLE_PAIR& pair) const;

    AHTable m_table;
    /// The pairs in the order of the lines.
    std::vector<AHTABLE_PAIR> m_lines;
    std::vector<int> m_lineOrder;
    std::int32_t m_sortColumn = 0, m_sortDirection = 0;
    COLORREF m_dateColor = RGB(255, 0, 0);
    VQFC_VQSCROLLCOLORSET m_scrollColors;
    double m_rate = 1.0;
    int m_date = 0;
    quotes::RequestId m_request = quotes::kNoRequest;
    GUID m_subscriber{};
    std::uint32_t m_served = 0;
    /// The last text of each cell of the first lines, by line and column, to mark the changes.
    std::map<std::pair<int, int>, std::string> m_shown;
    std::array<std::array<AHCellColors, kStates>, kColumns> m_colors;
    std::array<std::int32_t, kColumns> m_widths{};
    WndRef<CWnd> m_target;
};

}  // namespace tt::info
