#pragma once

// The ten tabbed quote lists of the Hong Kong module. Each is the base with its own tabs and columns; four change
// their columns with the tab.

#include "quotes/hongkong/lists/QuoteList.h"

namespace tt {
class CHtmlView;
}

namespace tt::quotes::hongkong {

/// What makes one list of the family: its tabs, its columns and where its ranking column stands.
struct QuoteListKind {
    TabGroup group = TabGroup::Board;
    std::span<const TabRow> tabs;
    std::span<const QuoteListColumn> columns;
    RankingPlace ranking = RankingPlace::First;
    bool tabListButton = false;
};

/// A member of the family: builds its tabs and columns from its kind when it is created.
class CVQWndHKFamilyList : public CVQWndHKQuoteList {
public:
    explicit CVQWndHKFamilyList(const QuoteListKind& kind) : m_kind(kind) {}

    void OnBeforeSaveRegistSaveData() override;

protected:
    int OnCreate() override;
    /// Installs the columns of the table, with the kept widths and the hidden flags of `hidden`.
    void InstallColumns(std::span<const int> hiddenFields = {});

private:
    const QuoteListKind& m_kind;
};

/// "大盈穗市": the stock boards and kinds, the warrants and the index classes.
class CVQWndHKAList : public CVQWndHKFamilyList {
public:
    CVQWndHKAList();
    /// The class box shows the class of a category.
    bool TakeSelection(const DeskSelection& selection) override;

protected:
    void OnSelectClassTab(int index) override;
};

/// "特别统计": new highs and lows, strong and weak stocks.
class CVQWndHKStat : public CVQWndHKFamilyList {
public:
    CVQWndHKStat();
};

/// "活跃股票": the same classes ranked by their change.
class CVQWndHKStockHot : public CVQWndHKFamilyList {
public:
    CVQWndHKStockHot();
    /// The sort box ranks by another field.
    bool TakeSelection(const DeskSelection& selection) override;

protected:
    int OnCreate() override;

private:
    void RankBy(int field, int direction);
};

/// "我的股票": the user's three investment lists, with their holdings.
class CVQWndHKInvest : public CVQWndHKFamilyList {
public:
    /// The list's commands: add, delete and edit a holding.
    enum Command : UINT { kAddHolding = 32816, kDeleteHolding, kEditHolding };

    CVQWndHKInvest();
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;

private:
    std::optional<VQTradeData_StockClassType> CurrentInvestment();
    std::optional<int> CursorHolding();
};

/// "市场指数": Hong Kong indexes in the list; the world's indexes as a page.
class CVQWndHKIndex : public CVQWndHKFamilyList {
public:
    /// The user's setting for the page of the world's indexes, and its value when there is none.
    static constexpr std::string_view kWorldIndexSetting = "HKWorldIndexURL";
    static constexpr std::string_view kDefaultWorldIndexPage = "https://www.hkex.com.hk/";

    CVQWndHKIndex();
    ~CVQWndHKIndex() override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSelectClassTab(int index) override;

private:
    void ShowWorldIndexPage(bool show);

    OwnedWnd<CHtmlView> m_page;
};

/// "期货报价快": the futures by kind.
class CVQWndHKFuturesQuoteList : public CVQWndHKFamilyList {
public:
    CVQWndHKFuturesQuoteList();
};

/// "外汇": dollar rates, cross rates and bank notes; only the notes show their unit.
class CVQWndHKForex : public CVQWndHKFamilyList {
public:
    CVQWndHKForex();

protected:
    void OnSelectClassTab(int index) override;
};

/// "贵金属".
class CVQWndHKMetal : public CVQWndHKFamilyList {
public:
    CVQWndHKMetal();
};

/// "银行利率".
class CVQWndHKBankRate : public CVQWndHKFamilyList {
public:
    CVQWndHKBankRate();
};

/// "美国股市": American stocks with their change, and the Hong Kong shares listed there with both closes.
class CVQWndHKUSStocks : public CVQWndHKFamilyList {
public:
    CVQWndHKUSStocks();

protected:
    void OnSelectClassTab(int index) override;
};

}  // namespace tt::quotes::hongkong
