#pragma once

// The guide view's menu tree and what a choice in it does, apart from the windows.

#include "charts/analysis/wizard/GuideMenu.h"

#include <array>
#include <string>

namespace tt::charts {

/// What an entry of the tree stands for, beside what its menu shows.
struct GuideEntry {
    int id = 0;  ///< at the root, the command that the branch ends in
    VQTradeData_StockClassType stockClass{};
    int action = 0;  ///< the next node, a class group, a period, an indicator or a sort field, by node
    std::string code;
    int market = -1;  ///< -1 both exchanges, 0 Shenzhen, 1 Shanghai
};

/// One level of the tree: what the menu window shows, and the entries behind its items.
struct GuideNode : GuideMenuNode {
    int kind = 0;  ///< 3 for the display and period nodes
    std::vector<GuideEntry> entries;
    GuideNode* parent = nullptr;

    /// Appends an item; its menu action is the entry's id at the root only, where 100 to 104 open views of their own.
    void Add(std::string_view text, GuideEntry entry, COLORREF color = 0xFFFF, bool root = false);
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
    };

    GuideTree();
    GuideTree(const GuideTree&) = delete;
    GuideTree& operator=(const GuideTree&) = delete;

    GuideNode* Current() { return m_current; }
    /// The parent becomes current; null at the root, which stays current.
    GuideNode* GoToParent();
    /// Builds the self-selected node from the user's lists: at most 11, then "新建自选品种".
    void RefreshSelfSelected();
    /// Carries out the choice of item `index` of the current node; `list` is the view's list, which it may change.
    Outcome Select(int index, winInformation& list);

    GuideNode& Root() { return m_root; }
    GuideNode& Markets() { return m_markets; }
    GuideNode& QuoteClasses() { return m_quoteClasses; }
    GuideNode& ClassNode(int place) { return m_classes[place]; }
    GuideNode& Displays() { return m_displays; }
    GuideNode& Periods() { return m_periods; }
    GuideNode& Indicators() { return m_indicators; }
    GuideNode& Rankings() { return m_rankings; }

    std::uint32_t TopCommand() const { return m_topCommand; }
    int ChosenPeriod() const { return m_period; }
    int ChosenIndicator() const { return m_indicator; }
    int ChosenMarket() const { return m_market; }
    bool Ranking() const { return m_ranking; }

private:
    void FillClassNode(GuideNode& node, int kind, std::string_view title);
    GuideMenuHost::Outcome Open(GuideNode& node);
    GuideMenuHost::Outcome OpenClassNode(int place);
    int ClassPlaceOf(const GuideNode* node) const;
    /// Takes the entry's class, and its market as the class's choice of markets.
    void TakeClass(const GuideEntry& entry, winInformation& list);
    Outcome Notify(const GuideEntry& entry);

    GuideNode m_root, m_markets, m_quoteClasses, m_displays, m_periods, m_indicators, m_rankings;
    std::array<GuideNode, ClassPlaceCount> m_classes;
    GuideNode* m_current = &m_root;
    int m_group = 0;  ///< the class group chosen in the quote-classes node; -1 for a single class
    std::uint32_t m_topCommand = static_cast<std::uint32_t>(-1);
    bool m_ranking = false;
    int m_market = -1;
    int m_period = 0;
    int m_indicator = 0;
};

/// The commands that the guide's branches end in.
namespace GuideCommand {
enum : std::uint32_t { QuoteList = 32780, Ranking = 32308, Intraday = 32791, KLine = 32792, MultiChart = 2098159 };
}

}  // namespace tt::charts
