#pragma once

// "分析数据管理": the sheet whose pages download, convert, clear, back up, restore, repair and delete the local
// market data and keep the code tables. A page that starts a job locks the sheet until the job has ended.

#include "frameworkapi/controls/Dialog.h"

#include <memory>
#include <vector>

namespace tt::datakeeper {

/// The sheet's commands, as pages send them.
inline constexpr UINT ID_SHEET_SHOW_RESTORE = 0x4C00, ID_SHEET_UNLOCK = 0x4C0A, ID_SHEET_LOCK = 0x4C0B;

class CVQDataCtrl_PropSheet : public CVQPropertySheet {
public:
    /// `modeless` leaves out the pages that only a modal sheet has; the network data mode leaves out two more.
    CVQDataCtrl_PropSheet(bool modeless, bool networkData);
    ~CVQDataCtrl_PropSheet() override;

    /// The tab texts, in order.
    const std::vector<std::string>& Captions() const { return m_captions; }
    bool IsModeless() const { return m_modeless; }
    /// The page of that class, if the sheet has it.
    template <class Page>
    Page* FindPage() const
    {
        for (const auto& page : m_pages)
            if (auto* found = dynamic_cast<Page*>(page.get()))
                return found;
        return nullptr;
    }

    bool OnCommand(UINT id, LPARAM argument) override;

protected:
    void OnEnter() override {}
    /// The program's name, painted left of the buttons.
    void OnInitButtons(FormRow& row) override;

private:
    void AddOwnPage(std::unique_ptr<CWnd> page, std::string caption);

    bool m_modeless;
    std::vector<std::unique_ptr<CWnd>> m_pages;
    std::vector<std::string> m_captions;
    int m_restorePage = -1;
};

}  // namespace tt::datakeeper
