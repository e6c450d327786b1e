/*
 * Assembles the popup menu for one security from whatever the loaded plug-ins can do with it, so
 * any part may be absent. Chart items depend on the chart resource, the profile item on a
 * registered dock view, and the two submenus on their builders returning something. One stock
 * record is looked up first and shared by the profile item and the list commands. The actions
 * capture copies, so none of them refers back to the packet after the menu is returned.
 */
#include "info/landingpage/InstrumentMenu.h"

#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Security.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "quotes/hub/api/ClassMenus.h"

namespace tt::startpage {
namespace {

bool HasDockView(int id)
{
    // Kept in a local so that the search result and end() belong to the same vector.
    const std::vector<DockViewInfo> views = GetDockViews();
    return std::ranges::find(views, id, &DockViewInfo::id) != views.end();
}

void ShowProfile(const quotes::VQLPARAM_STOCKCODE& stock)
{
    // The message is sent only once the view could be activated. It carries the record's address,
    // not a copy; for a menu item that is the record held inside its action.
    if (ActiveVQView(profile::kProfileViewId))
        SendMessageTo(profile::kProfileViewId, WM_VQPROCESSOR, profile::PROFILE_SHOW_STOCK,
                      reinterpret_cast<LPARAM>(&stock));
}

/// Makes the commands of a class menu act on the security rather than go to the window that tracks the menu.
void ActOn(CMenu& menu, const quotes::VQLPARAM_STOCKCODE& stock)
{
    // Popups are walked recursively, so nested commands are bound too. Items with id 0 and items
    // that already have an action stay as they are. The id and the stock are captured by value
    // because the action runs after this loop has ended.
    for (MenuItem& item : menu.items) {
        if (item.isPopup)
            ActOn(item.popup, stock);
        else if (item.id != 0 && !item.action)
            item.action = [id = item.id, stock] { quotes::RunClassMenuCommand(id, std::span(&stock, 1)); };
    }
}

}  // namespace

CMenu BuildInstrumentMenu(const VQStockCode_Packet& security)
{
    const std::string code = security.code.str(), market = security.market.str();
    const quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo(code, market);
    CMenu menu;
    if (GetResourceClass(charts::kResourceName)) {
        menu.Add("分时走势", [code, market] { charts::ShowIntradayChart(code, market); });
        menu.Add("技术分析", [code, market] { charts::ChangeChartTo(code, market, 0); });
    }
    if (HasDockView(profile::kProfileViewId))
        menu.Add("F10资料", [stock] { ShowProfile(stock); });
    menu.AddSeparator();
    CMenu lists;
    quotes::BuildSelfMenu(lists, quotes::SelfMenu::AddTo);
    // An empty list menu adds no submenu. The actions must be bound before the move, which hands
    // the items over to the new popup.
    if (!lists.items.empty()) {
        ActOn(lists, stock);
        menu.AddPopup(Format("将《%s》加入自选", security.name.str()), std::move(lists));
    }
    if (CMenu levels; charts::CreateStockEyeMenu(code, market, levels))
        menu.AddPopup("关注标志", std::move(levels));
    return menu;
}

}  // namespace tt::startpage
