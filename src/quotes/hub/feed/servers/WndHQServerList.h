#pragma once

#include "frameworkapi/controls/Controls.h"
#include "quotes/hub/feed/servers/ServerList.h"
#include "quotes/hub/service/history/views/DataTelePage.h"

namespace tt::quotes {

/// Shows the user's quote servers under their market groups, and lets the user start, stop, time and configure them.
/// The connections belong to the `ServerList` and outlive this window.
class CVQWndHQServerList : public CVQDataTelePage {
public:
    /// Its commands. Those up to `kSettings` act on the selected site.
    enum Command : UINT {
        kStart = 51000,
        kStop = 51001,
        kAutomatic = 51003,
        kManual,
        kDisabled,
        kSettings,
        kAllAutomatic,
        kAllManual,
        kAllDisabled,
        kFindBestSite,
        kLock,  ///< with a true argument
        kUnlock,
    };

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnChangeLanguage() override;

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClkOnListRecord(int line) override;

private:
    /// A line as it was last shown.
    struct Row {
        int entry = -1;  ///< its place in the server list; -1 for a heading
        std::string name;
        std::string status = {};
        std::string received = {};
        std::string sent = {};
        std::optional<COLORREF> color = {};
        const CBitmap* icon = nullptr;

        bool operator==(const Row&) const = default;
    };

    void SetListHead();
    void Refresh();
    const CBitmap* IconOf(const CVQHqServerEntry& entry) const;
    CVQHqServerEntry* SelectedEntry() const;
    void EditEntrySettings();
    void AskForSpeedTest();

    std::vector<Row> m_rows;
    CButton m_bestSite;
    CButton m_hide;
    CBitmap m_headingIcon, m_activeIcon, m_connectingIcon, m_clearingIcon;
    std::array<CBitmap, 3> m_modeIcons;
};

}  // namespace tt::quotes
