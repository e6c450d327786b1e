#pragma once

// The information navigation: a tree of all that the news view can show, with the user's links and searches. It is
// the studio's page "信息", and the news view shows the same tree beside its list.

#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt::info {

/// The most brokers, and lists of one broker, that the tree shows.
inline constexpr int kMostNewsChannels = 20, kMostChannelItems = 50;

/// The ids of the nodes; an entry's id is its part's id plus its place in that part.
namespace NodeId {
enum : int {
    SecuritySearch = 0,
    Channels = 2,
    Records = 3,
    Links = 6,
    LatestOverview = 24,
    FirstNewsChannel = 1000,  ///< a broker's information, and from `FirstChannelItem` its lists, 50 to a broker
    FirstChannelItem = 1100,
    Topics = 3000,
    FirstTopic = 3100,
    FirstCategory = 4000,
    FirstRecord = 10000,
    FirstLink = 200000,
    FirstSearch = 300000,
};
}

class CVQInfoCenterTreeView : public CVQWnd {
public:
    enum Command : UINT {
        AddLink = 17460,
        EditLink = 17461,
        DeleteLink = 17462,
        AddSearch = 17479,
        DeleteSearch = 17481
    };

    /// Builds the tree from the news menu and the user's lists.
    void Build();
    /// Opens a node in the news view.
    void Open(int id);
    /// The node of an id, or 0.
    HTREEITEM Find(int id) const;
    /// The nodes of the brokers' information, in their order.
    std::vector<HTREEITEM> NewsChannelNodes() const;
    CTreeCtrl& Tree() { return m_tree; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;

private:
    int SelectedId() const;
    void ShowMenu(HTREEITEM item, CPoint screenPoint);
    void AddMyLink();
    void EditMyLink(std::size_t index);
    void DeleteMyLink(std::size_t index);
    void AddMySearch();
    void DeleteMySearch(std::size_t index);

    CTreeCtrl m_tree;
};

}  // namespace tt::info
