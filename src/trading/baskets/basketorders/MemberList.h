#pragma once

// The members of the chosen basket as each side of a combination order would order them.

#include "trading/baskets/basketorders/BasketLegs.h"
#include "trading/baskets/basketorders/api/CombRecords.h"
#include "trading/tickets/common/api/QueryList.h"

#include <functional>
#include <vector>

namespace tt::trading::basketorders {

/// A member as each side would order it.
struct MemberLine {
    COMBLEG buy;
    COMBLEG sell;
    int decimals = 2;  ///< of the member's prices, as its code record gives them
};

/// The members of the chosen basket with the buy and the sell orders each would get.
class CVQList_CombStockHQ : public CVQList_Base {
public:
    CVQList_CombStockHQ();

    /// The lines, with the rules and the account type that their direction and price columns name, and the basket's
    /// value above them.
    void ShowLines(std::vector<MemberLine> lines, const COMBTRADERULE& rules, bool credit, const BasketValue& value);

    /// "导出为Excel组合文件" of the members shown.
    std::function<void()> onExport;

private:
    void OnRButtonUp(UINT flags, CPoint point) override;
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    std::string Direction(bool buys) const;
    /// How the buy or the sell basket orders each member, in the colour of its side.
    std::vector<ListColumn<MemberLine>> SideColumns(bool buys) const;

    static constexpr int kSummaryHeight = 26;
    COMBTRADERULE m_rules{};
    bool m_credit = false;
    VQCtrlGroup_Item* m_summary = nullptr;
};

}  // namespace tt::trading::basketorders
