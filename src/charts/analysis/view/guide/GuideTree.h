#pragma once

// The guide view's menu tree and what a choice in it does, apart from the windows.

#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/ViewWindows.h"
#include "charts/analysis/wizard/GuideMenu.h"

#include <array>
#include <string>

namespace tt::charts {

/// What an entry of the tree stands for, beside what its menu shows.
struct VQABCMENU_ITEM {
    int id = 0;  ///< at the root, the command that the branch ends in
    VQTradeData_StockClassType stockClass{};
    int action = 0;  ///< the next node, a class group, a period, an indicator or a sort field, by node
    std::string code;
    int market = -1;  ///< -1 both exchanges, 0 Shenzhen, 1 Shanghai
};

/// One level of the tree: what the menu window shows, and the entries behind its items.
struct VQABCMENU_NODE : GuideMenuNode {
    int kind = 0;  ///< 3 for the display and period nodes
    std::vector<VQABCMENU_ITEM> entries;
    VQABCMENU_NODE* parent = nullptr;

    /// Appends an item; its menu action is the entry's id at the root only, where 100 to 104 open views of their own.
    void Add(std::string_view text, VQABCMENU_ITEM entry, COLORREF color = 0xFFFF, bool root = false);
    void Clear();
};

/// The tree and the choices made in it so far. Only the self-selected node is ever rebuilt.
class GuideTree {
public:
    /// The class nodes, by the quote-classes node's actions 0 to 4.
    enum ClassPlace : int { SelfSelected, Common, Industry, Business, Region, ClassPlaceCount };

    /// A choice that ends the branch: the view shows `command` for the entry's security, or lists the class's.
    struct Outcome {
        GuideMenuHost::Outcome result = GuideMenuHost::Outcome::Done;
        bool notify = false;  ///< look up `code` and send the top command
        std::string code;
        int market = -1;
        bool fromTop = false;  ///< a ranking, which is read from its first line
    };

    GuideTree();
    GuideTree(const GuideTree&) = delete;
    GuideTree& operator=(const GuideTree&) = delete;

    VQABCMENU_NODE* Current() { return m_current; }
    /// The parent becomes current; null at the root, which stays current.
    VQABCMENU_NODE* GoToParent();
    /// Builds the self-selected node from the user's lists: at most 11, then "新建自选品种".
    void RefreshSelfSelected();
    /// Carries out the choice of item `index` of the current node; `list` is the view's list, which it may change.
    Outcome Select(int index, winInformation& list);

    VQABCMENU_NODE& Root() { return m_root; }
    VQABCMENU_NODE& Markets() { return m_markets; }
    VQABCMENU_NODE& QuoteClasses() { return m_quoteClasses; }
    VQABCMENU_NODE& ClassNode(int place) { return m_classes[place]; }
    VQABCMENU_NODE& Displays() { return m_displays; }
    VQABCMENU_NODE& Periods() { return m_periods; }
    VQABCMENU_NODE& Indicators() { return m_indicators; }
    VQABCMENU_NODE& Rankings() { return m_rankings; }

    std::uint32_t TopCommand() const { return m_topCommand; }
    int ChosenPeriod() const { return m_period; }
    int ChosenIndicator() const { return m_indicator; }
    bool Ranking() const { return m_ranking; }

private:
    void FillClassNode(VQABCMENU_NODE& node, int kind, std::string_view title);
    GuideMenuHost::Outcome Open(VQABCMENU_NODE& node);
    GuideMenuHost::Outcome OpenClassNode(int place);
    int ClassPlaceOf(const VQABCMENU_NODE* node) const;
    /// Takes the entry's class, and its market as the class's choice of markets.
    void TakeClass(const VQABCMENU_ITEM& entry, winInformation& list);
    Outcome Notify(const VQABCMENU_ITEM& entry);

    VQABCMENU_NODE m_root, m_markets, m_quoteClasses, m_displays, m_periods, m_indicators, m_rankings;
    std::array<VQABCMENU_NODE, ClassPlaceCount> m_classes;
    VQABCMENU_NODE* m_current = &m_root;
    int m_group = 0;  ///< the class group chosen in the quote-classes node; -1 for a single class
    std::uint32_t m_topCommand = static_cast<std::uint32_t>(-1);
    bool m_ranking = false;
    int m_market = -1;
    int m_period = 0;
    int m_indicator = 0;
};

/// The commands that the guide's branches end in.
namespace GuideCommand {
enum : std::uint32_t {
    QuoteList = ViewKey::ListScreen,
    Ranking = Screen::Ranking,
    Intraday = ViewKey::IntradayScreen,
    KLine = ViewKey::KLineScreen,
    MultiChart = 0x2003EF,  ///< the grid of intraday charts
};
}

}  // namespace tt::charts
