#pragma once

// The lists of the shareholder search and of the fund holding rankings. Each line names a security: a double click
// opens its chart, the menu adds it to a self-selected list or shows its largest holders.

#include "frameworkapi/controls/SelectList.h"
#include "info/companyprofile/FundRanking.h"
#include "info/companyprofile/HolderSearch.h"
#include "quotes/hub/api/Codes.h"

namespace tt {
class CMenu;
}

namespace tt::profile {

/// The commands of the lists' menus. Those that a list leaves alone go on to its view.
namespace HoldingCmd {
enum : UINT {
    Properties = 0x4500,
    Copy = 0x4508,
    ShowHolders = 0x4509,
    FirstKind = 0x4C01,  ///< + kind - 701, for the four rankings
    FirstDate = 0x4D00,  ///< + the place of a report date
    LastDate = 0x4DFF,
    PreviousPeriod = 0x8010,
    ComputeRatios = 0x8022,
    AddToSelf = 32165,
};
}

class HoldingList : public CVQSelectList {
public:
    /// The security of a record; one with an empty code when there is none.
    virtual quotes::VQLPARAM_STOCKCODE SecurityOf(int record) const = 0;

protected:
    /// Builds the right button's menu; `clicked` is the record under the pointer, or -1.
    virtual void BuildMenu(CMenu& menu, int clicked) = 0;
    /// Appends "将[name]加入自选股" and "查看[name]相关股东资料" for the clicked security.
    void AddSecurityItems(CMenu& menu);
    /// The securities of the selected lines; `once` takes each security a single time.
    std::vector<quotes::VQLPARAM_STOCKCODE> SelectedSecurities(bool once) const;
    virtual bool TakesEachSecurityOnce() const { return false; }

    void OnLButtonDblClkOnListRecord(int line) override;
    void OnDrag(CPoint pressPoint) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

    quotes::VQLPARAM_STOCKCODE m_clicked;  ///< of the line last clicked with the right button
};

/// Where one holder holds shares: the lines that the shareholder search found.
class CVQSeleList_10Holder : public HoldingList {
public:
    quotes::VQLPARAM_STOCKCODE SecurityOf(int record) const override;

protected:
    int OnCreate() override;
    void BuildMenu(CMenu& menu, int clicked) override;
    bool TakesEachSecurityOnce() const override { return true; }
};

/// A fund holding ranking at one report date.
class CVQSeleList_FundHold : public HoldingList {
public:
    /// Installs the columns of a ranking (701 to 704).
    void SetReportKind(int kind);
    int ReportKind() const { return m_kind; }
    /// The view whose menu items it offers; null offers only the rankings.
    struct Host {
        bool computing = false;
        bool previousShown = false;
        std::vector<int> dates;
    };
    std::function<Host()> host;
    quotes::VQLPARAM_STOCKCODE SecurityOf(int record) const override;

protected:
    int OnCreate() override;
    void BuildMenu(CMenu& menu, int clicked) override;

private:
    int m_kind = HeaviestHoldings;
};

/// The columns of each list, for the tests and the settings.
std::vector<ListColumn<Shareholding>> ShareholdingColumns();
std::vector<ListColumn<FundRankRecord>> FundRankColumns(int kind);
/// The name of a ranking.
std::string_view RankingName(int kind);

}  // namespace tt::profile
