#pragma once

#include "frameworkapi/controls/Controls.h"
#include "quotes/hongkong/Windows.h"

#include <array>
#include <vector>

namespace tt {
class CVQToolBar;
}

namespace tt::quotes::hongkong {

class CHKChartView;

/// The categories of the quick quote list: the built-in ones, then the classes of the system's class documents, at
/// most `kMostCategories`.
inline constexpr std::size_t kMostCategories = 64;
std::vector<QuickCategory> BuildCategories();

/// Whether two class records name the same class, whichever of the desk's ids names the index classes' document.
bool IsSameClass(const VQTradeData_StockClassType& one, const VQTradeData_StockClassType& other);

/// The selectors' lines from the code table of the Hong Kong market.
struct SelectorLines {
    struct Line {
        std::string text;
        std::intptr_t data = 0;  ///< the record's place in the table, or the code as a number
    };
    std::vector<Line> stocks, indexes, futures, underlyings;
};
SelectorLines BuildSelectorLines(std::span<const VQStockCode_Packet> codes);
/// Whether a selector's line is the one that the user typed: its text, its first word, or for a stock the code in
/// any number of leading zeros.
bool SelectorLineMatches(std::string_view line, std::string_view typed);
/// The option series of the options table, in its order, each once.
std::vector<OptionSeries> SeriesOfOptions(std::span<const VQHQHKOptions_Packet> options);
/// The line of a series: "HSI 恒生指数期权(26年03月)", with the name of the class's spot futures when there is one.
std::string SeriesText(const OptionSeries& series, std::string_view futuresName);

/// The seven selectors of the main view's tool bar, filled from the quote data and the class resource.
class DeskSelectors {
public:
    explicit DeskSelectors(CHKChartView& view) : m_view(view) {}

    /// Puts the selectors on the bar, hidden.
    void Create(CVQToolBar& bar);
    /// Fills them from the code table, the classes and the option tables.
    void Fill();
    /// Fills the option selector again when the number of series changed.
    void RefillOptions();
    /// After a cancelled choice: the stock and index selectors show the current security again.
    void RestoreStock();
    void RestoreIndex();
    /// Selects a line by its text, and hands it on as a choice; false when there is none.
    bool Choose(UINT selector, std::string_view text);
    /// Shows the category of a class in the category selector, without choosing it; false when it has none.
    bool ShowCategory(const VQTradeData_StockClassType& classType);

    CComboBox& Box(UINT selector);
    /// Enter typed into a selector: it opens its list; Esc gives the keys back to the view. True when taken.
    bool OnKey(const MSG& message);

private:
    struct Row {
        UINT id;
        std::string_view caption;
        int width;
        bool editable;
    };
    static const std::array<Row, 7> kRows;

    void OnChoice(UINT selector);
    void OnStockChoice(UINT selector);
    /// Shows the current security again; `always` also when the box showed it last, as after an unknown typed code.
    void Restore(UINT selector, std::string_view fallback, bool always = false);
    void FillOptions(bool first);
    std::optional<OptionSeries> FindSeries(std::string_view text, int key) const;

    CHKChartView& m_view;
    std::array<CComboBox, 7> m_boxes;
    std::vector<VQStockCode_Packet> m_codes;
    std::vector<QuickCategory> m_categories;
    std::vector<OptionSeries> m_series;
    std::size_t m_seriesShown = 0;
    bool m_typed = false;
    /// The security that each of the stock and index selectors last showed.
    std::array<std::pair<std::string, std::string>, 2> m_lastShown;
};

}  // namespace tt::quotes::hongkong
