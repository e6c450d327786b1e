#pragma once

// The windows of the desk that show a view of another module: the A+H list, the company data and the latest news. Each
// creates the view that its template names, when that module is there.

#include "base/FixedText.h"
#include "quotes/hongkong/Windows.h"

namespace tt {
class CVQSelectList;
}

namespace tt::quotes::hongkong {

/// What the company data window asks its view to show.
struct CompanyDataRequest {
    static constexpr std::int32_t kShowCompany = 1000;

    std::int32_t reserved = 0;
    std::int32_t command = kShowCompany;
    std::uint8_t reserved8[8] = {};
    FixedText<16> code;
    FixedText<16> market;
    std::uint8_t reserved48[160] = {};
};
static_assert(sizeof(CompanyDataRequest) == 208 && offsetof(CompanyDataRequest, code) == 16 &&
              offsetof(CompanyDataRequest, market) == 32);

/// A window that holds one hosted view, laid over the room that it leaves.
class CVQWndHKHost : public CVQWnd, public DeskWindow {
public:
    /// `templateId` names the template whose hosted view the window creates.
    explicit CVQWndHKHost(int templateId) : m_templateId(templateId) {}
    ~CVQWndHKHost() override;

    CWnd* Hosted() const { return m_hosted.get(); }
    void TakeDeskSettings(const DeskSettings&) override {}

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    void OnShowWindow(bool shown) override;

protected:
    /// The room of the hosted view.
    virtual CRect HostedRect() const { return GetClientRect(); }
    /// The hosted view's channel, when it is a framework window.
    CVQDataChannelCtrl* HostedChannel() const;

private:
    int m_templateId;
    OwnedWnd<CWnd> m_hosted;
};

/// "A+H": the companies listed in Shanghai or Shenzhen and in Hong Kong.
class CVQWndHK_AH : public CVQWndHKHost {
public:
    CVQWndHK_AH() : CVQWndHKHost(HKWnd::AShareH) {}
};

/// "最新消息".
class CVQWndHKTodayNews : public CVQWndHKHost {
public:
    CVQWndHKTodayNews() : CVQWndHKHost(HKWnd::TodayNews) {}
};

/// "公司资料": tells its view the company of the current security.
class CVQWndHKCompanyData : public CVQWndHKHost {
public:
    CVQWndHKCompanyData() : CVQWndHKHost(HKWnd::CompanyData) {}

    void SetQuote(const stock_hq* quote);
    /// The view's list of daily data, when it has one.
    CVQSelectList* GetKDataList() const;
    /// How many times the view was told of a company.
    int CompaniesSent() const { return m_sent; }

    void TakeDeskSettings(const DeskSettings& settings) override { SetQuote(settings.quote); }
    void TimerReflash() override;

private:
    const stock_hq* m_quote = nullptr;
    StockPosition m_sentPosition = kNoPosition;
    int m_sent = 0;
};

}  // namespace tt::quotes::hongkong
