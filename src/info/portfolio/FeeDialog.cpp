/*
 * Edits a copy of a fee table through one set of five number fields that serves whichever market
 * and category is shown. Load fills the fields from the table and notes the cell they came from;
 * Store writes them back to that noted cell. Choose therefore runs Store before Load, and OnOK
 * ends with a last Store.
 */
#include "info/portfolio/FeeDialog.h"

#include "base/Format.h"
#include "info/portfolio/Language.h"

namespace tt::portfolio {

CDialog_SetFee::CDialog_SetFee(const FeeTable& table, const MarketSlots& markets, std::string_view account)
    : CVQDialog(account.empty() ? std::string("设置费率(系统缺省帐号)") : Format("设置费率[%s]", account)),
      m_table(table)
{
    // Absent markets are left out, so a combo position is not a table slot: with slots 0 and 2
    // present, position 1 means slot 2. m_slots and m_marketNames must grow together.
    for (int slot = 0; slot < kMarketSlots; ++slot)
        if (markets[slot].present) {
            m_slots.push_back(slot);
            m_marketNames.push_back(markets[slot].name);
        }
    Load();
}

void CDialog_SetFee::Store()
{
    if (m_slots.empty())
        return;
    // The shown indexes are used because the combos may already have moved m_market and
    // m_category.
    FeeBlock& block = m_table[m_slots[m_shownMarket]];
    block.commission[m_shownCategory] = m_commission;
    block.stampTax[m_shownCategory] = m_stampTax;
    block.transferFee[m_shownCategory] = m_transferFee;
    block.otherFee[m_shownCategory] = m_otherFee;
    block.minimumCommission[m_shownCategory] = m_minimum;
    block.categoryType[m_shownCategory] = kFeeCategoryTable[m_shownCategory].type;
}

void CDialog_SetFee::Load()
{
    m_shownMarket = m_market;
    m_shownCategory = m_category;
    if (m_slots.empty())
        return;
    const FeeBlock& block = m_table[m_slots[m_market]];
    m_commission = block.commission[m_category];
    m_stampTax = block.stampTax[m_category];
    m_transferFee = block.transferFee[m_category];
    m_otherFee = block.otherFee[m_category];
    m_minimum = block.minimumCommission[m_category];
}

void CDialog_SetFee::Choose(int market, int category)
{
    Store();
    // The inner max keeps the upper bound at 0 when no market is present, as std::clamp needs low
    // <= high.
    m_market = std::clamp(market, 0, std::max(0, static_cast<int>(m_slots.size()) - 1));
    m_category = std::clamp(category, 0, static_cast<int>(kFeeCategoryTable.size()) - 1);
    Load();
}

void CDialog_SetFee::OnInitDialog(Form& form)
{
    RegisterLanguageKeyID(TextGroup::Dialogs);
    std::vector<std::string> categories;
    for (const FeeCategory& category : kFeeCategoryTable)
        categories.emplace_back(category.name);
    // The combos move the indexes at once; the change handler then stores what was shown before.
    const auto switched = [this] {
        // The combos' new indexes are saved first, since the members go back to the shown cell
        // before Choose moves on.
        const int market = m_market, category = m_category;
        m_market = m_shownMarket;
        m_category = m_shownCategory;
        Choose(market, category);
    };
    const VQPROPERTY_FORMAT rate{.maximum = 1000, .decimals = 2, .step = 0.1};
    const VQPROPERTY_FORMAT yuan{.maximum = 1'000'000, .decimals = 2};
    form.Row("交易所:").Combo(m_marketNames, &m_market).Width(180).OnChange(switched);
    form.Row("类别:").Combo(categories, &m_category).Width(180).OnChange(switched);
    form.Row("印花税率:").Number(&m_stampTax, rate).Label("‰");
    form.Row("手续费率:").Number(&m_commission, rate).Label("‰");
    form.Row("过户费:").Number(&m_transferFee, yuan).Label("元/千股");
    form.Row("其它费用:").Number(&m_otherFee, yuan).Label("元");
    form.Row("最低佣金:").Number(&m_minimum, yuan).Label("元");
}

bool CDialog_SetFee::OnOK()
{
    Store();
    return true;
}

}  // namespace tt::portfolio
