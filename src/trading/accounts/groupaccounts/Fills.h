#pragma once

// The fills of the accounts: today's ("成交(F4)") and those of a range of days that the brokers are asked for
// ("历史成交"), each under a pane that sums them by security and side, whose lines narrow the fills shown.

#include "frameworkapi/controls/Dialog.h"
#include "trading/accounts/groupaccounts/QueryLists.h"
#include "trading/accounts/groupaccounts/ScalablePane.h"

#include <functional>

namespace tt::trading::groupaccounts {

/// One fill as the fills lists show it, or one security's fills on one side summed.
struct DealLine {
    DealRow deal;
    std::string name;
    std::string accountName;
    CAccount* account = nullptr;
    int decimals = 4;
    double amount = 0;
    double lastPrice = 0;
    double profit = 0;
};

/// The lines of an account's fills, named and priced from the quotes.
TT_API std::vector<DealLine> DealLines(const DeskQuotes& quotes, CAccount& account, std::span<const DealRow> deals);

/// What was bought and sold over some fills, in yuan, cancellations included.
struct DealTotals {
    double bought = 0;
    double sold = 0;
};
TT_API DealTotals TotalDeals(std::span<const DealLine> deals);

/// One line per security, market and side over the ordinary fills, by code; a text that the fills do not share
/// stays empty. Each line is priced at the last price, with its floating profit.
TT_API std::vector<DealLine> SummarizeDeals(const DeskQuotes& quotes, std::span<const DealLine> deals);

/// The fills of a summed line, oldest first.
TT_API std::vector<DealLine> FillsOf(const DealLine& summed, std::span<const DealLine> deals);

/// The sums of some fills, inside a pane whose header shows what was bought and sold.
class TT_API CVQList_SummarizingTransaction : public CVQList_Base {
public:
    /// `totalsFormat` takes the bought and the sold amount in 万.
    CVQList_SummarizingTransaction(const DeskQuotes& quotes, CVQWnd_Scalable& pane, std::string totalsFormat,
                                   bool withDate);

    /// The fills to sum; those shown below are narrowed again.
    void RebuildSummary(std::vector<DealLine> deals);
    /// The same fills summed again at the current quotes: the latest prices and floating profits move with the
    /// market, and the fills below stay as they are.
    void RefreshQuotes();
    const std::vector<DealLine>& Deals() const { return m_deals; }
    /// Tells the owner what to show below: all fills under "全部", or those of the chosen line while the pane is
    /// open.
    void ShowFillsOfSummaryRow();

    /// The owner's list takes a title and its fills.
    std::function<void(std::string title, std::vector<DealLine> deals)> onShowDeals;
    std::function<void(std::string_view code)> onPickCode;

protected:
    void OnChangedSelectItem(int line) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    const DeskQuotes& m_quotes;
    CVQWnd_Scalable& m_pane;
    std::string m_totalsFormat;
    std::vector<DealLine> m_deals;
    int m_chosen = -1;
};

/// What the fills lists share: a pane of sums over the fills, a line that names what the fills are, and the fills, in
/// which a click on a line hands its security to the order window.
class TT_API CFillsPage : public CVQList_AccountQuery, public CVQWnd_Scalable_Observer {
public:
    CVQWnd_Scalable& Pane() { return m_pane; }
    CVQList_SummarizingTransaction& Summary() { return m_summary; }

protected:
    CFillsPage(const DeskServices& desk, std::string title, int refreshMilliseconds, std::string totalsFormat,
               bool withDate);

    /// Makes the pane and the title item after the list.
    int OnCreate() override;
    /// Places the pane and the title line from `area.top` on, and takes them out of `area`.
    void LayOutFooter(CDC& dc, CRect& area) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void ShowFills(std::string title, std::vector<DealLine> deals);

    CVQWnd_Scalable m_pane;
    CVQList_SummarizingTransaction m_summary;
    VQCtrlGroup_Item* m_fillsTitle = nullptr;
};

/// "成交(F4)": today's fills of the chosen accounts.
class TT_API CVQList_Transaction : public CFillsPage {
public:
    explicit CVQList_Transaction(const DeskServices& desk);
    void Reload() override;

protected:
    int OnCreate() override;
    void OnChosen() override;
    void OnScalableChanged(bool expanded) override;

private:
    std::size_t m_shownCount = 0;
    const CAccount* m_shownChoice = nullptr;
};

/// "历史成交": the fills of a range of days, which "查询" asks every chosen account's broker for, one after the
/// other; choosing another account or range afterwards narrows them without asking again.
class TT_API AccountsHistoryFillList : public CFillsPage {
public:
    explicit AccountsHistoryFillList(const DeskServices& desk);

    void Reload() override;
    /// Asks the brokers, over the progress dialog.
    void Query();
    void SetRange(int from, int to);
    /// Takes the fills that a query collected.
    void TakeQueried(std::vector<DealLine> deals);

protected:
    int OnCreate() override;
    void OnChosen() override;
    void PlaceHeaderItems(int x, int top, int bottom, int right) override;
    void OnScalableChanged(bool expanded) override;

private:
    int m_from = 0;
    int m_to = 0;
    std::vector<DealLine> m_queried;  ///< every fill of the last query
    VQCtrlGroup_Item* m_fromLabel = nullptr;
    VQCtrlGroup_Item* m_fromItem = nullptr;
    VQCtrlGroup_Item* m_toLabel = nullptr;
    VQCtrlGroup_Item* m_toItem = nullptr;
    VQCtrlGroup_Item* m_queryItem = nullptr;
};

/// How long one account's broker may take over its history before the query goes on without it.
inline constexpr int kHistoryAnswerMilliseconds = 30000;

/// The progress of a history query: it asks the accounts one after the other, each as soon as the one before has
/// answered or its time ran out, and names the one it waits for.
class TT_API CVQWnd_QueryHistoryTransaction : public CVQWnd_Base {
public:
    CVQWnd_QueryHistoryTransaction(const DeskQuotes& quotes, std::vector<CAccount*> accounts, int from, int to);

    /// Stops asking; what came so far is kept.
    void Stop();
    bool Finished() const { return m_next >= m_accounts.size() && !m_waiting; }
    std::vector<DealLine> TakeDeals() { return std::move(m_deals); }
    /// "取消" or "关闭".
    std::function<void()> onClose;

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

private:
    void AskNext();
    void TakeAnswer();

    const DeskQuotes& m_quotes;
    std::vector<CAccount*> m_accounts;
    int m_from;
    int m_to;
    std::size_t m_next = 0;
    CTradeAccount* m_waiting = nullptr;
    std::vector<DealLine> m_deals;
    VQCtrlGroup_Item* m_warning = nullptr;
    VQCtrlGroup_Item* m_warningMore = nullptr;
    VQCtrlGroup_Item* m_status = nullptr;
    VQCtrlGroup_Item* m_button = nullptr;
};

/// The modal frame of a history query's progress. Enter, like "取消" or "关闭", stops the query and ends it with
/// IDOK; the close box and Escape end it too, and the query asks no further account.
class TT_API CVQDialog_QueryHistoryTransaction : public CVQDialog {
public:
    explicit CVQDialog_QueryHistoryTransaction(CVQWnd_QueryHistoryTransaction& progress);

protected:
    void OnEnter() override;

private:
    void StopQuery();

    CVQWnd_QueryHistoryTransaction& m_progress;
};

}  // namespace tt::trading::groupaccounts
