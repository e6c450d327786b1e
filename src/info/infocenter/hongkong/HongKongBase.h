#pragma once

// "HK Base": the company pages of one Hong Kong security as tabs over a page view, and its daily prices.

#include "frameworkapi/controls/HtmlView.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "info/infocenter/SeeMine.h"
#include "info/infocenter/SeeMineTab.h"
#include "info/infocenter/hongkong/CompanyPages.h"
#include "quotes/hub/api/Requests.h"

namespace tt::info {

/// The commands of the company view and of its windows.
enum HongKongBaseCommand : UINT {
    SimplifiedPages = 17541,                  ///< to 17543, by the page language
    SimplifiedButton = kFirstLanguageButton,  ///< to 32777
    RefreshPages = 32809,
    ShowPageTab = 18018,  ///< the tab in the argument
    RefreshDays = 2097261,
};

/// The page view of the company view.
class CVQHtmView_HKBase : public CVQWnd {
public:
    CHtmlView& Browser() { return m_view; }

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;

private:
    CHtmlView m_view;
};

/// The daily prices of one Hong Kong security, newest first.
class CVQList_HKBase : public CVQSelectList {
public:
    void SetDayColumns(int decimals);

protected:
    int OnCreate() override;
    void OnRButtonUp(UINT flags, CPoint point) override;
};

/// Below the tabs: the page view or the day list, one at a time, filling the room.
class CVQWnd_HKBasePages : public CVQWnd {
public:
    void ShowHistory(bool history);
    bool ShowsHistory() const { return m_history; }
    CVQHtmView_HKBase& Html() { return m_html; }
    CVQList_HKBase& Days() { return m_days; }

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;

private:
    CVQHtmView_HKBase m_html;
    CVQList_HKBase m_days;
    bool m_history = false;
};

class CVQView_HKBase : public CVQView {
public:
    static constexpr std::string_view kHistoryFile = "..\\data\\day\\hk\\hk%s.day";

    /// Builds the tabs for the current security and language, and shows the chosen one.
    void BuildPages();
    /// Shows a tab; one outside the pages is ignored.
    void ShowPage(int tab);
    /// Follows a security; false, with a message, for one outside Hong Kong.
    bool ChangeSecurity(std::string_view market, std::string_view code, std::string_view name);

    const std::vector<CompanyPage>& Pages() const { return m_pages; }
    int CurrentTab() const { return m_tabs.Current(); }
    std::string_view Code() const { return m_code; }
    CHtmlView& Browser() { return m_pagesArea.Html().Browser(); }
    CVQList_HKBase& DayList() { return m_pagesArea.Days(); }
    const std::vector<analysisdata>& Days() const { return m_dayRows; }
    bool ShowsHistory() const { return m_pagesArea.ShowsHistory(); }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    using CVQView::GetVQData;
    CommandValue GetVQData(std::string_view name, CommandValue = {}, CommandValue = {}) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnActivateVQView(bool active) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;

private:
    void ShowWebPage(const CompanyPage& page);
    void ShowHistory();
    void ReadDays();
    void OnLocalPage(std::string_view address);
    PageLanguage Language() const;
    void SetLanguage(int language);
    void OnTabMenu(CPoint screenPoint);
    void CheckLanguageButton();

    CVQWnd_SeeMineTab m_tabs{ShowPageTab};
    CVQWnd_HKBasePages m_pagesArea;
    std::vector<CompanyPage> m_pages;
    std::string m_shownPage;  ///< the stored path of the kept page on show
    std::vector<analysisdata> m_dayRows;
    std::string m_code = "00001", m_market = "HK", m_name = "长江实业";
    int m_decimals = 3;
    quotes::RequestId m_dayRequest = quotes::kNoRequest, m_pageRequest = quotes::kNoRequest;
    bool m_pagesPending = true;
};

}  // namespace tt::info
