#pragma once

// The windows of the desk that show a view of another module: the A+H list, the company data and the latest news. Each
// creates the view that its template names, when that module is there.

#include "quotes/hongkong/Windows.h"

namespace tt {
class CVQSelectList;
}

namespace tt::quotes::hongkong {

/// A window that holds one hosted view, laid over the room that it leaves, and tells it the desk's security.
class CVQWndHKHost : public CVQWnd, public DeskWindow {
public:
    /// `templateId` names the template whose hosted view the window creates.
    explicit CVQWndHKHost(int templateId) : m_templateId(templateId) {}
    ~CVQWndHKHost() override;

    CWnd* Hosted() const { return m_hosted.get(); }
    /// The security to show: the view hears of it at once, and again whenever it is another.
    void SetQuote(const stock_hq* quote);
    /// How many times the view was told of a security.
    int SecuritiesSent() const { return m_sent; }

    void TakeDeskSettings(const DeskSettings& settings) override;
    bool RefreshFromDesk(const DeskSettings&) override;
    void TimerReflash() override;

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    void OnShowWindow(bool shown) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    /// The room of the hosted view.
    virtual CRect HostedRect() const { return GetClientRect(); }
    /// The hosted view's channel, when it is a framework window.
    CVQDataChannelCtrl* HostedChannel() const;

private:
    int m_templateId;
    OwnedWnd<CWnd> m_hosted;
    stock_hq* m_deskQuote = nullptr;
    const stock_hq* m_quote = nullptr;
    StockPosition m_sentPosition = kNoPosition;
    int m_sent = 0;
};

/// "A+H": the companies listed in Shanghai or Shenzhen and in Hong Kong. A row opened in the table becomes the desk's
/// security on its single-security page.
class CVQWndHK_AH : public CVQWndHKHost {
public:
    CVQWndHK_AH() : CVQWndHKHost(HKWnd::AShareH) {}
    int OnCreate() override;
};

/// "最新消息": today's information, with that of the desk's security.
class CVQWndHKTodayNews : public CVQWndHKHost {
public:
    CVQWndHKTodayNews() : CVQWndHKHost(HKWnd::TodayNews) {}
};

/// "公司资料": the pages of the company of the desk's security.
class CVQWndHKCompanyData : public CVQWndHKHost {
public:
    CVQWndHKCompanyData() : CVQWndHKHost(HKWnd::CompanyData) {}

    /// The view's list of daily data, when it has one.
    CVQSelectList* GetKDataList() const;
};

}  // namespace tt::quotes::hongkong
