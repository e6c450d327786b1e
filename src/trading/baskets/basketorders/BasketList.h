#pragma once

// "组合列表": the user's and the system's baskets, with the store's create, modify and delete.

#include "trading/baskets/basketorders/Module.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/tickets/common/api/QueryList.h"

#include <functional>

namespace tt::trading::basketorders {

class CVQList_CombList : public CVQList_Base {
public:
    explicit CVQList_CombList(const DeskServices& desk);

    void Reload();
    /// Puts the cursor on a basket, as when it was chosen elsewhere; tells no one.
    void SelectBasket(std::int64_t id);

    std::function<void(const baskets::VQCOMBHEAD&)> onChosen;

private:
    int OnCreate() override;
    /// Every column at least as wide as its head in the head font in use, which the user may choose larger.
    bool OnGetListHeadColumeInfo(int column, ListHead& head) override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnChangedSelectItem(int line) override;

    void Modify();
    void Delete();
    /// A copy of the chosen basket; nothing when none is chosen, or when it is a system basket, which the user is told
    /// cannot be `doing` ("修改", "删除").
    std::optional<baskets::VQCOMBHEAD> ChosenUserBasket(std::string_view doing);

    DeskServices m_desk;
    VQCtrlGroup_Item *m_create = nullptr, *m_modify = nullptr, *m_delete = nullptr;
};

}  // namespace tt::trading::basketorders
