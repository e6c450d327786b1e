#pragma once

// The dock view "十大股东搜索": where one holder holds shares, among the largest holders of all securities.

#include "base/FixedText.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/View.h"
#include "info/companyprofile/HoldingLists.h"

#include <thread>

namespace tt::profile {

/// The names searched for, newest last; a name is kept once.
class SearchHistory {
public:
    static constexpr std::size_t kMostNames = 80;
    using Name = FixedText<50>;
    /// Keeps a name; at the most the oldest gives way.
    void AddSearchHistory(std::string_view name);
    std::vector<Name>& Names() { return m_names; }

private:
    std::vector<Name> m_names;
};

class CVQView_10Holder : public CVQView {
public:
    CVQView_10Holder();
    ~CVQView_10Holder() override;

    /// Looks for the holder, as the start button does.
    void Search(std::string_view name);
    /// Stops the search; what was found stays.
    void OnStopSearch();
    bool IsSearching() const { return m_searching; }
    /// Shows a holder's holdings found elsewhere, unless a search runs.
    void SetSearchResult(std::string_view name, std::vector<Shareholding> holdings);

    CVQSeleList_10Holder& List() { return m_list; }
    std::string ProgressText() const { return m_progress.GetWindowText(); }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange&) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;

private:
    void CreateToolBar();
    void OnStartSearch();
    HolderQuery Query() const;
    bool ConfirmEverybody();
    void RememberName(std::string_view name);
    /// Shows the buttons of a running or an idle search.
    void ShowSearching(bool searching);
    void OnSearchProgress(std::string text, std::size_t done, std::size_t total, std::vector<Shareholding> found);
    void OnSearchDone(std::vector<Shareholding> found);
    void ShowResults(std::vector<Shareholding> results);

    CVQSeleList_10Holder m_list;
    CVQToolBar* m_bar = nullptr;
    CComboBox m_name;
    CDateTimeCtrl m_start, m_end;
    CVQProgress m_progress;
    CStatic m_hint;
    SearchHistory m_history;
    std::vector<Shareholding> m_results;
    bool m_searching = false;
    std::jthread m_worker;
};

}  // namespace tt::profile
