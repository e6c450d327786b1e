#pragma once

#include "trading/core/fundgroups/api/FundGroups.h"

#include <array>

namespace tt::trading::fundgroups {

/// The ETFs of one group, refreshed on the registry's notices while the list is shown.
class CVQList_FundGroup : public CVQList_Base {
public:
    explicit CVQList_FundGroup(ETF_GROUP_TYPE group) : m_group(group) {}

    ETF_GROUP_TYPE Group() const { return m_group; }
    /// Shows the group's records as the registry holds them now.
    void Reload();
    /// The menu commands, by their ids.
    enum Command : UINT { kAddToFirst = 12545, kAddToSecond = 12546, kDelete = 12547, kCopy = 12548 };
    void RunCommand(UINT command);

protected:
    int OnCreate() override;
    void OnTradeNotify(WPARAM notice, LPARAM) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

private:
    ETF_GROUP_TYPE m_group;
};

/// The three lists under the tabs "全部ETF", "自选一" and "自选二".
class CVQWnd_FundGroups : public CVQWnd_Base {
public:
    CVQWnd_FundGroups();
    CVQList_FundGroup& List(ETF_GROUP_TYPE group) { return m_lists[group]; }
    void ShowPage(int page) override;

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnShowWindow(bool shown) override;

private:
    std::array<CVQList_FundGroup, 3> m_lists;
};

/// The bar that collapses and expands the panel: "<<" when open, ">>" and a vertical caption when closed.
class CVQWnd_Show : public CVQWnd_Base {
public:
    enum ItemId : UINT { kCollapse = 8449, kExpand = 8450 };
    bool IsCollapsed() const { return m_collapsed; }
    void SetOwnerHandle(HWND owner) { m_owner = owner; }
    void Press(UINT id);
    /// Shows the buttons of a state without telling the owner.
    void SetCollapsed(bool collapsed);

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;

private:
    bool m_collapsed = true;
    HWND m_owner = 0;
    VQCtrlGroup_Item *m_collapse = nullptr, *m_expand = nullptr, *m_caption = nullptr;
};

}  // namespace tt::trading::fundgroups
