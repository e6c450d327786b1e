#pragma once

// The information navigation: a tree of all that the news view can show, with the user's links and searches. It is
// the studio's page "信息", and the news view shows the same tree beside its list.

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/VQWnd.h"
#include "info/infocenter/NewsMenu.h"

#include <chrono>

namespace tt::info {

class CVQInfoCenterSuperWnd;

/// The installation's switch of the branch's own information: a file that the branch's set-up leaves.
inline constexpr std::string_view kBranchSwitchFile = "..\\VQCONFIG\\NEWSFLAG.REG";

/// The most brokers, and lists of one broker, that the tree shows; and the most classes of a category.
inline constexpr int kMostNewsChannels = 20, kMostChannelItems = 50, kMostClasses = 50;

/// The classes of a category: the in-use sub-categories whose parent it is, in menu order.
std::vector<InfoDefRecord> ClassesOf(const NewsMenu& menu, const InfoDefRecord& category);

/// The ids of the nodes; an entry's id is its part's id plus its place in that part.
namespace NodeId {
enum : int {
    SecuritySearch = 0,
    Branch = 1,  ///< the branch's own information, from `FirstBranchItem` its news sets
    Channels = 2,
    Records = 3,
    Links = 6,
    LatestOverview = 24,
    FirstBranchItem = 100,
    FirstNewsChannel = 1000,  ///< a broker's information, and from `FirstChannelItem` its lists, 50 to a broker
    FirstChannelItem = 1100,
    Topics = 3000,
    FirstTopic = 3100,
    FirstCategory = 4000,
    FirstClass = 5000,  ///< a category's classes, 50 to a category
    FirstRecord = 10000,
    FirstLink = 200000,
    FirstSearch = 300000,
};
}

/// How the navigation looks where a view keeps it beside its list: the rows of "导航区" in "F9信息".
struct NavigationLook {
    enum Docking : std::int32_t { FreeWidth = 0, FixedWidth = 1 };
    static constexpr int kLowestRow = 8, kHighestRow = 60;

    FontSetting font{12};
    COLORREF back = 0xFFFFFF;
    COLORREF text = 0x000000;
    std::int32_t docking = FreeWidth;
    std::int32_t width = 200;  ///< kept while the width is fixed
    std::int32_t rowHeight = 16;
    std::int32_t shown = 1;
};

/// The node that opens an entry of the news menu, or -1: a broker's list that the tree leaves out stands under its
/// broker's node.
int NodeOfEntry(const NewsMenu& menu, int entry, bool latestOverview);

/// A broker's title: the name of the service's kind or of the user's channel that has its code as id, else its code
/// ("交易所信息" for the exchange's).
std::string BrokerTitle(std::string_view code);

/// The navigation tree, beside a view's list or as the studio's page. The page is made when it is first shown or
/// asked for: the tool box that holds it is hidden on most first screens.
class CVQInfoCenterTreeView : public CVQWnd {
public:
    /// Whose look the tree shows: the module's, as the studio's page, or its own, beside a view's list.
    enum class LookKeeper { Module, Own };
    explicit CVQInfoCenterTreeView(LookKeeper keeper = LookKeeper::Module) : m_keeper(keeper) {}

    enum Command : UINT {
        AddLink = 17460,
        EditLink = 17461,
        DeleteLink = 17462,
        AddSearch = 17479,
        DeleteSearch = 17481
    };

    /// Builds the tree from the news menu and the user's lists; a page that is not made yet is built when it is.
    void Build();
    /// Opens a node in the news view.
    void Open(int id);
    /// Selects, without opening it, the node that stands for an entry of the news menu, as the node that the news
    /// view shows: the view chose the entry itself.
    void SelectEntry(int entry);
    /// Selects and opens the node of a function code of the information menus (`NewsFunction`); false when the
    /// code names none.
    bool SelectByFunctionCode(std::uint32_t code);
    /// The node of an id, or 0.
    HTREEITEM Find(int id);
    /// The nodes of the brokers' information, in their order.
    std::vector<HTREEITEM> NewsChannelNodes();
    CTreeCtrl& Tree()
    {
        Make();
        return m_tree;
    }
    /// The look that a view keeps for the tree beside its list.
    NavigationLook& Look() { return m_look; }
    /// Shows the look: font, colours, row height, and beside a view its width and whether it is shown. With
    /// `measure` a fixed width is the one the pane has now.
    void ApplyLook(bool measure = false);

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void OnSize(CSize size) override;
    void OnAfterReadRegistSaveData(bool partial) override;

private:
    /// Makes the tree control, in its look, and builds it; false when it cannot be made.
    bool Make();
    bool IsMade() const { return m_tree.GetSafeHwnd() != 0; }
    int SelectedId() const;
    void OpenCategory(CVQInfoCenterSuperWnd& news, int id);
    void ShowMenu(HTREEITEM item, CPoint screenPoint);
    void AddMyLink();
    void EditMyLink(std::size_t index);
    void DeleteMyLink(std::size_t index);
    void AddMySearch();
    void DeleteMySearch(std::size_t index);

    using Clock = std::chrono::steady_clock;
    /// The longest pause between the two clicks of a double click.
    static constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);

    CTreeCtrl m_tree;
    LookKeeper m_keeper;
    NavigationLook m_look;
    HTREEITEM m_openedBySelection{};  ///< the node that the last selection beside a list opened, and when
    Clock::time_point m_selectionOpenedAt;
};

}  // namespace tt::info
