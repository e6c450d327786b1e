#pragma once

// "组合设置": the user's baskets with their figures, and the pane above the charts that holds them.

#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::baskets {

class CVQList_CombInfo : public trading::CVQList_Base {
public:
    /// The columns with actions, by their ids.
    enum Column : int { kModify = 10, kDelete = 11 };

    /// Shows the user baskets as the manager holds them now.
    void Reload();
    /// What a click on a line's button does.
    void Press(int line, Column column);

protected:
    int OnCreate() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    /// On a line: "下载数据并计算数据" and "计算组合走势" of all baskets.
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    std::int64_t m_current = 0;
};

/// The pane: a caption, "文件导入" for a new basket, and the list.
class CVQWnd_CombInfo : public trading::CVQWnd_Base {
public:
    enum ItemId : UINT { kImport = 1000 };
    CVQList_CombInfo& List() { return m_list; }

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnCtrlGroupCommand(UINT id) override;

private:
    CVQList_CombInfo m_list;
    VQCtrlGroup_Item *m_caption = nullptr, *m_import = nullptr;
};

}  // namespace tt::baskets
