#pragma once

#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/feed/servers/WndHQServerList.h"
#include "quotes/hub/service/history/views/WndAutoDataList.h"
#include "quotes/hub/service/history/views/WndDownloadList.h"

namespace tt::quotes {

/// The dock view "数据自动更新": the quote servers, the base-data update and the history download, under tabs.
class CVQDataTeleView : public CVQView {
public:
    /// The tabs, by the id of their item.
    enum Page : int { BaseData = 0, Downloads = 1, Servers = 2 };
    /// What the feed asks of the view.
    enum Command : UINT { MarketsConnected = 997, MarketsClosed = 998, UpdateListRead = 999 };

    CVQDataTeleView();
    ~CVQDataTeleView() override;

    CVQWndDownloadList* DownloadList() const { return m_downloads.get(); }
    CVQWndAutoDataList* BaseDataList() const { return m_baseData.get(); }
    CVQWndHQServerList* ServerList() const { return m_servers.get(); }

    /// Writes the lists' selections to "dlsave.sav".
    void SaveSettings();
    /// Turns to the next tab.
    void SelectNextItem();
    /// The page shown.
    int CurrentPage() const;
    void SelectPage(int page);

    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    void OnOpenUserDocument() override;
    void OnCloseUserDocument() override;
    void OnChangeLanguage() override;
    void OnActivateVQView(bool active) override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnPaint(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    bool OnCommand(UINT id, LPARAM argument) override;

private:
    void BuildTabs();
    void SelectTab();
    void LayoutLists();
    std::string BannerText();
    bool IsStandardMode() const;

    CDockViewTabCtrl m_tabs{this};
    int m_bannerStep = 0;
    CBitmap m_banner;
    CVQDataChannelCtrl m_settings;
    OwnedWnd<CVQWndAutoDataList> m_baseData;
    OwnedWnd<CVQWndDownloadList> m_downloads;
    OwnedWnd<CVQWndHQServerList> m_servers;
};

}  // namespace tt::quotes
