/*
 * Keeps the two charts of the current basket, intraday and history, on the same security and
 * compared with the same reference. Both are always created, placed and fed together, and changing
 * the page only swaps which one is visible. Notices from the basket store drive the updates.
 */
#include "trading/baskets/basketstore/view/BasketCharts.h"

#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/ShownQuote.h"

namespace tt::baskets {

stock_hq BasketQuote(std::string_view market, std::string_view code)
{
    return trading::QuoteOrFallback(code, market, kReferenceCode, kReferenceMarket);
}

void CVQWnd_ShowCharts::CreateCtrl()
{
    m_tabBar.AddTabItem({.text = "分时走势", .id = kIntradayPage});
    m_tabBar.AddTabItem({.text = "历史走势", .id = kHistoryPage});
    m_tabBar.SetCurSelTo(kIntradayPage);
    m_history.Create("", this, -1);
    m_history.ShowWindow(false);
    m_intraday.Create("", this, -1);
    m_intraday.ShowWindow(true);
    // Registered once both charts exist, because a notice sets their quotes; the call after it
    // shows the basket that was already current.
    CVQBasketStore::GetInstance().RegObserver(GetSafeHwnd());
    ShowCurrentBasket();
}

void CVQWnd_ShowCharts::ResetCtrlPos(const CRect& area)
{
    const CRect charts{area.left, area.top + kTabBarHeight, area.right, area.bottom};
    m_history.MoveWindow(charts);
    m_intraday.MoveWindow(charts);
    Compare();
}

void CVQWnd_ShowCharts::Compare()
{
    // Set again at each layout and basket: the charts replace their comparison rather than adding another.
    m_intraday.SetVQData("TAG_ZST", kReferenceCode.data(), kReferenceMarket.data());
    m_history.SetVQData("TAG_KXT", kReferenceCode.data(), kReferenceMarket.data());
}

void CVQWnd_ShowCharts::ShowPage(int page)
{
    m_history.ShowWindow(page == kHistoryPage);
    m_intraday.ShowWindow(page == kIntradayPage);
    m_tabBar.SetCurSelTo(page);
}

void CVQWnd_ShowCharts::ShowCurrentBasket()
{
    const auto current = CVQBasketStore::GetInstance().GetCurCombInfo();
    // Without a current basket both texts are empty, and the charts fall back to the reference.
    const std::string market = current ? current->market.str() : std::string();
    const std::string code = current ? current->code.str() : std::string();
    m_intraday.SetCombQuote(market, code);
    m_history.SetCombQuote(market, code);
    Compare();
}

// While the intraday chart has no quote position, any notice serves as a retry; after that only a
// change of the current basket matters.
void CVQWnd_ShowCharts::OnTradeNotify(WPARAM wParam, LPARAM)
{
    // Until the quotes are connected the reference has no quote either; the stores' notices come soon after.
    if (wParam == COMB_CURRENT_CHANGED || m_intraday.Shown().position == kNoPosition)
        ShowCurrentBasket();
}

}  // namespace tt::baskets
