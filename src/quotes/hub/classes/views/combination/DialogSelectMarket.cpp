/*
 * A dialog edits a set of markets held as a bit mask, where bit n stands for market n. The
 * constructor spreads the mask over one integer per check box, and `Selected` packs them again.
 * `MarketNames` turns such a mask into text for other windows.
 */
#include "quotes/hub/classes/views/combination/DialogSelectMarket.h"

#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {
namespace {

// Wider than the dialog's 16 boxes, so that names also appear for markets 16 to 23.
constexpr int kMarketsInMasks = 24;

}  // namespace

CDialog_SelectMarket::CDialog_SelectMarket(std::uint32_t allowed, std::uint32_t selected)
    : CVQDialog(ClassText("选择市场")), m_allowed(allowed)
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    // A mask of 0x5 checks markets 0 and 2. Bits from 16 up have no box and are not returned by
    // `Selected`.
    for (int market = 0; market < kMarkets; ++market)
        m_checked[market] = (selected >> market) & 1;
}

void CDialog_SelectMarket::OnInitDialog(Form& form)
{
    Form& column = form.Section();
    for (int market = 0; market < kMarkets; ++market) {
        const std::string name = GetMarketName(market, MarketNameKind::Full);
        if (name.empty())
            continue;
        // A market without a flag cannot be a class's.
        const bool offered = !GetMarketFlag(market).empty() && ((m_allowed >> market) & 1);
        // The user cannot clear a disabled box, so its mark is removed here and does not reach the
        // result.
        if (!offered)
            m_checked[market] = 0;
        column.Row().Check(name, &m_checked[market]).EnabledIf([offered] { return offered; });
    }
}

std::uint32_t CDialog_SelectMarket::Selected() const
{
    std::uint32_t mask = 0;
    for (int market = 0; market < kMarkets; ++market)
        mask |= m_checked[market] ? 1u << market : 0;
    return mask;
}

// An empty set is refused with a beep, and the dialog stays open.
bool CDialog_SelectMarket::OnOK()
{
    if (Selected() != 0)
        return true;
    MessageBeep();
    return false;
}

std::string MarketNames(std::uint32_t mask)
{
    std::string names;
    for (int market = 0; market < kMarketsInMasks; ++market) {
        if (((mask >> market) & 1) && !GetMarketFlag(market).empty())
            names += GetMarketName(market, MarketNameKind::Short);
    }
    return names;
}

}  // namespace tt::quotes
