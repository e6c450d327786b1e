#pragma once

// The list beside the holders' and the funds' pages that follows one of their lines through the report dates: every
// holding of the chosen holder, or every report of the chosen fund's holding of the security.

#include "frameworkapi/controls/Controls.h"
#include "info/companyprofile/HoldingLists.h"
#include "info/companyprofile/Pages.h"
#include "info/companyprofile/api/FundFiles.h"

#include <array>
#include <span>

namespace tt::profile {

/// The line of the holders' page that stands for all of them, whose history is none.
inline constexpr std::string_view kAllHolders = "全部股东";
/// A holder's history stops at so many holdings.
inline constexpr std::size_t kMostHistoryHoldings = 200;

/// Every holding of the holders whose name holds `name` (trimmed), in the order of the records, at most
/// `kMostHistoryHoldings`; none for `kAllHolders`.
std::vector<Shareholding> HolderHistory(const ShownSecurity& security, const CompanyFigures& figures,
                                        std::string_view name, HolderList list = HolderList::AllShares);

/// One report of a fund's holding of the shown security.
struct FundHistoryLine {
    FundHoldingRecord report;
    std::string market, code, name;  ///< of the security held
};
/// Every report of the funds whose code holds `code` (trimmed), in the order of the records.
std::vector<FundHistoryLine> FundHistory(const ShownSecurity& security, std::span<const FundHoldingRecord> records,
                                         std::string_view code);
/// The list's title over a fund's history: with the fund's trading code when the profiles know the fund.
std::string FundHistoryTitle(const FundHoldingRecord& chosen, std::span<const FundProfileRecord> profiles);

/// The columns of each history, for the tests and the settings.
std::vector<ListColumn<Shareholding>> HolderHistoryColumns();
std::vector<ListColumn<FundHistoryLine>> FundHistoryColumns();

class CVQSeleList_SpecBB0 : public HoldingList {
public:
    /// The histories that it shows, as the sections of their pages are numbered.
    static constexpr int kHolders = 310, kFunds = 320;
    /// The button "搜索其它持仓", and its item in the list's menu.
    static constexpr UINT kSearchOther = 17669;

    /// Installs the columns of a history; another kind changes nothing.
    void SetReportKind(int kind);
    int ReportKind() const { return m_kind; }
    /// Fills the history of a holder; null empties it. Returns the number of lines.
    int FillHolderHistory(const char* name, HolderList list = HolderList::AllShares);
    /// Fills the history of a fund's holding; null empties it. Returns the number of lines.
    int FillFundHistory(const FundHoldingRecord* chosen);
    /// The holder's name or the fund's code whose history is shown.
    const std::string& Caption() const { return m_caption; }
    /// "共有:n条记录" of the lines shown, empty when there are none.
    const std::string& StatusText() const { return m_statusText; }
    CButton& SearchButton() { return m_search; }

    /// Where the list reads: the page's figures and the fund profiles. Set before it is filled.
    const ShownSecurity* security = nullptr;
    const CompanyFigures* figures = nullptr;
    const std::vector<FundProfileRecord>* profiles = nullptr;
    /// Runs "搜索其它持仓" on a holder's name.
    std::function<void(const std::string& name)> onSearch;

    /// The widths of each history's columns, kept with the settings: entry 0 the line numbers, then the columns.
    static constexpr std::size_t kKeptWidths = 10;
    using Widths = std::array<std::int32_t, kKeptWidths>;
    Widths m_holderWidths{}, m_fundWidths{};

    quotes::VQLPARAM_STOCKCODE SecurityOf(int record) const override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void BuildMenu(CMenu& menu, int clicked) override;
    void OnDrag(CPoint) override {}
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnUpdateNoListRect(CDC& dc) override;

private:
    void Empty(std::string title);
    void PlaceButton();

    int m_kind = 0;
    std::string m_caption;
    std::string m_statusText;
    CButton m_search;
};

}  // namespace tt::profile
