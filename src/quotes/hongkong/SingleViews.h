#pragma once

#include "frameworkapi/framework/View.h"
#include "quotes/hongkong/lists/BrokerWindows.h"
#include "quotes/hongkong/panels/PageText.h"

namespace tt::quotes::hongkong {

/// "港股经纪跟踪": the broker tracking window in a view of its own.
class CHKBrokerDebugView : public CVQView {
public:
    CVQWndHKBrokerDebug& Window() { return m_window; }
    /// 1 with a seat code: the broker table moves to the first seat that begins with it.
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnChangeLanguage() override { m_window.OnChangeLanguage(); }

protected:
    int OnCreate() override;
    void OnSetFocus(CWnd* previous) override;

private:
    CVQWndHKBrokerDebug m_window;
};

/// "港股经纪活跃排行": the ranking of the busiest seats, which follows the broker index while the view is shown.
class CHKBrokerHotView : public CVQView {
public:
    CVQWndHKBrokerHot& Window() { return m_window; }
    /// The text that "复制" puts on the clipboard: the sell ranking, a line break and the buy ranking.
    std::string CopiedText();

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnChangeLanguage() override { m_window.OnChangeLanguage(); }

protected:
    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void OnSetFocus(CWnd* previous) override;

private:
    CVQWndHKBrokerHot m_window;
};

/// "港股PageText": the exchange's text pages in a view of its own, refreshed every second.
class CHKPageTextIndexView : public CVQView {
public:
    CVQWndHKPageText& Window() { return m_window; }

protected:
    int OnCreate() override;
    void OnSetFocus(CWnd* previous) override;
    void OnTimer(UINT id) override;

private:
    static constexpr UINT kRefreshTimer = 1000;

    CVQWndHKPageText m_window;
};

}  // namespace tt::quotes::hongkong
