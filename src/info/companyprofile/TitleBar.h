#pragma once

// The title bar over the pages: its buttons and list of dates, what they show, its switches and the visits that
// "后退" and "前进" go through.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/ToolBar.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tt::profile {

/// The title bar's switches, which the user's document keeps.
struct TitleChoices {
    std::int32_t previous = 1;  ///< "上期资料"
    std::int32_t history = 0;   ///< "历史持仓"
    /// Of the history tables: 0 every report, 1 annual, 2 third quarter, 3 half year, 4 first quarter.
    std::int32_t reportPeriod = 0;
    /// Of the texts: 20 the system's text files, 10 + n the information service's kind n.
    std::int32_t textSource = 20;
    /// Whether the section tree is shown; "更多资料" shows it again.
    std::int32_t showTree = 1;
    /// The largest holders: 0 of all shares ("十大股东"), 1 of the circulating ones ("十大流通股东").
    std::int32_t holderList = 0;
};

/// The sections that the user has visited, for "后退到上次操作" and "前进".
class VisitHistory {
public:
    struct Visit {
        int section = 0;
        std::string market, code;
        bool operator==(const Visit&) const = default;
    };
    /// The latest visits that are kept.
    static constexpr std::size_t kMostVisits = 98;

    /// A new visit, unless it is the last one again: what lay ahead of the current one is forgotten.
    void Add(Visit visit);
    bool CanGoBack() const { return m_position > 1; }
    bool CanGoForward() const { return m_position < m_visits.size(); }
    /// The visit before the current one, or after it, which becomes the current one.
    std::optional<Visit> Back();
    std::optional<Visit> Forward();

private:
    std::vector<Visit> m_visits;
    std::size_t m_position = 0;  ///< the number of the visit after the current one
};

/// What the title bar shows over a section: the view works it out, the bar shows it.
struct TitleBarState {
    /// "前一股票" or "后一股票", and the security that it goes to.
    struct Step {
        bool enabled = false;
        std::string text;
    };

    std::string title;
    bool canGoBack = false, canGoForward = false;
    Step previousSecurity, nextSecurity;
    bool showsHolderLists = false;  ///< "十大股东" and "十大流通股东"
    bool circulatingHolders = false;
    bool showsHoldingSwitches = false;  ///< "上期资料" and "历史持仓"
    bool previous = false, history = false;
    bool showsReportType = false;
    std::string reportType;
    bool showsDates = false;
    bool showsFundType = false;
    bool showsStockClass = false;
    std::string stockClass;
    bool showsFundClass = false;
    std::string fundClass;
    bool showsMoreData = false;
    std::string fundType;
    /// Newest first; the one shown is chosen, none when it is not among them.
    std::vector<int> dates;
    int shownDate = 0;
};

/// The bar's buttons on the view's tool bar, and its list of report dates.
class ReportTitleBar {
public:
    /// Puts the buttons on `bar`; `onDate` takes a date that the user chooses in the list.
    void Create(CVQToolBar& bar, std::function<void(int)> onDate);
    void Show(const TitleBarState& state);
    /// Null before `Create`.
    CVQToolBar* Bar() { return m_bar; }

private:
    CVQToolBar* m_bar = nullptr;
    CComboBox m_dates;
};

}  // namespace tt::profile
