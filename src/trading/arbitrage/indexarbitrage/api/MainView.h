#pragma once

// The main view "期现套利" and its seven panes. The view starts the managers and follows the account links; each
// pane's window is made by the maker registered for its id, so that the pane windows live in their own files.

#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/framework/View.h"
#include "trading/arbitrage/indexarbitrage/api/Module.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/ViewIds.h"

#include <functional>
#include <memory>

namespace tt::trading::indexarbitrage {

inline constexpr int kViewId = TradingModuleIdOf("IndexArbitrage");
inline constexpr const char* kResourceName = "IndexArbitrage";
inline constexpr const char* kCaption = "期现套利";
/// The background of the plug-in's windows.
inline constexpr COLORREF kPaneBackground = 0xF3EEDB;

/// The panes, by their docking ids.
enum PaneId : int {
    PANE_COMB_DETAIL = 1,  ///< "组合明细": the stocks of the current basket
    PANE_COMB_HEAD = 2,    ///< "组合头信息": baskets and the new arbitrage order
    PANE_FUT_INFO = 3,     ///< "期货信息": the futures quote list
    PANE_HQ_MONITOR = 4,   ///< "行情走势": the market charts
    PANE_ARB_HEAD = 5,     ///< "套利头信息": the positions
    PANE_ARB_DETAIL = 6,   ///< "套利明细": legs, cancellable orders, fills and orders of the selected position
    PANE_CLOSE_POS = 7,    ///< "平仓功能界面": the closing summary
};
inline constexpr int kPaneCount = 7;

/// A pane's window before its own is registered: its title on the plug-in's background.
class CVQWnd_ArbPane : public CVQWnd {
public:
    explicit CVQWnd_ArbPane(std::string title) : m_title(std::move(title)) {}

protected:
    void OnDraw(CDC& dc) override;

private:
    std::string m_title;
};

/// Makes the window of a pane over the desk's managers.
using PaneMaker = std::function<OwnedWnd<CVQWnd>(const DeskServices& desk)>;
/// Registers the window of a pane; views made later use it.
void SetPaneMaker(int id, PaneMaker maker);

/// It hears the logins of every account type: a basket may be traded in a stock or a credit account.
class CVQView_IndexArbitrage : public LinkEventView<CVQView, kEveryAccountType> {
public:
    CVQView_IndexArbitrage();
    ~CVQView_IndexArbitrage() override;
    /// Makes the arbitrage detail pane show its cancellable orders; false while that pane cannot.
    bool ShowCancellableTab();
    CVQWnd* Pane(int id) const;
    /// Set by the detail pane: how it shows its cancellable orders.
    std::function<bool()> onShowCancellable;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

private:
    void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) override;

    /// The managers that live with the view, over the process's own: its windows take them from here.
    std::unique_ptr<LiveDesk> m_desk;
    std::array<OwnedWnd<CVQWnd>, kPaneCount> m_panes;
    bool m_firstShow = true;
    std::mutex m_linkLock;
};

}  // namespace tt::trading::indexarbitrage
