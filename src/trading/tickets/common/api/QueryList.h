#pragma once

#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/TicketAccount.h"
#include "trading/tickets/common/api/WndBase.h"

#include <functional>
#include <initializer_list>

namespace tt::trading {

/// The securities whose quotes a list keeps live, such as those of its positions. The set only grows: a security that
/// leaves the list and comes back is live at once.
class TT_API QuoteSubscription {
public:
    QuoteSubscription();
    ~QuoteSubscription() { Clear(); }
    QuoteSubscription(const QuoteSubscription&) = delete;
    QuoteSubscription& operator=(const QuoteSubscription&) = delete;

    /// Subscribes those that are new, in one request.
    void Add(std::span<const SecurityKey> securities);
    /// The securities of some rows, each named by its market number and a code of the row.
    template <class Row, class Code>
    void AddRows(const std::vector<Row>& rows, const Code Row::*code)
    {
        std::vector<SecurityKey> securities;
        for (const Row& row : rows)
            securities.push_back({GetQuoteMarketCode(row.cMarket), (row.*code).str()});
        Add(securities);
    }
    void Clear();

private:
    GUID m_subscriber;
    std::vector<SecurityKey> m_subscribed;
    std::uint32_t m_served = 0;
};

/// A button of a page's bottom bar, on the bar's face.
TT_API VQCtrlGroup_Item& AddBarButton(CVQCtrlGroup& group, std::string_view caption, COLORREF text,
                                      std::function<void()> pressed);
/// The width of a bar button that shows its whole caption, at least `least`.
TT_API int BarButtonWidth(std::string_view caption, int least);
/// The same for a button made by `AddBarButton`, from the caption it shows.
TT_API int BarButtonWidth(const VQCtrlGroup_Item& button, int least);
/// Draws the bottom bar of a page, takes it out of `area` and returns where its items go.
TT_API CRect BottomBar(CDC& dc, CRect& area, int height = 26);
/// A list's footer: the bottom bar framed in the background colour, taken out of `area`; returns the footer whole.
TT_API CRect FramedFooter(CDC& dc, CRect& area, int height);

/// Texts written one after another along a line of a footer, as its totals are.
class TT_API TextRun {
public:
    TextRun(CDC& dc, CPoint start) : m_dc(dc), m_pen(start) {}
    /// Writes `text` at the pen and moves the pen on by `advance`.
    void Write(std::string_view text, COLORREF color, int advance);

private:
    CDC& m_dc;
    CPoint m_pen;
};

/// The box of a bar that ticks or unticks every line of a list with check marks ("全选"). It shows ticked after it
/// ticked them all, until it is cleared.
class TT_API CheckAllBox {
public:
    /// The box of `list`, in `group`, which the list holds; both outlive the box.
    CheckAllBox(CVQCtrlGroup& group, CVQSelectList& list) : m_group(group), m_list(list) {}

    /// Adds the box to the group under `caption`, once the list's window exists.
    VQCtrlGroup_Item& Add(std::string_view caption);
    /// Ticks or unticks every line, and the box with them.
    void CheckAll(bool checked);
    /// Unticks the box, leaving the lines as they are.
    void Clear();

private:
    CVQCtrlGroup& m_group;
    CVQSelectList& m_list;
    int m_checked = 0;
};

/// An item of a bottom bar, `gap` after the one before it: a button as wide as its caption and at least `width`, or
/// another item (a check, a label) of just `width`.
struct BarItem {
    enum Fit { FitCaption, FixedWidth };

    int gap;
    VQCtrlGroup_Item* item;
    int width;
    Fit fit = FitCaption;
};
/// Places the items from the bar's left edge, each after the one before; `bar` keeps what is left.
TT_API void PlaceFromLeft(CRect& bar, std::initializer_list<BarItem> items);
/// The same from its right edge, each to the left of the one before.
TT_API void PlaceFromRight(CRect& bar, std::initializer_list<BarItem> items);

/// A right click at `point` over a list's rows offers "删除", which runs `remove`, where the chosen row may go.
TT_API void OfferDeletion(CVQList_Base& list, CPoint point, bool deletable, std::function<void()> remove);

/// A page of working orders, which the '/' key cancels from every page.
class TT_API CancellingPage {
public:
    virtual void CancelAll() = 0;
    /// Asks the broker for the orders, whether the page is shown or not.
    virtual void AskOrders() = 0;

protected:
    ~CancellingPage() = default;
};

/// The part of a QueryList that does not depend on its rows.
class TT_API QueryPage : public CVQList_Base {
public:
    /// Asks the broker again, as "刷新" does.
    void Refresh() { Request(); }

protected:
    static constexpr int kBandHeight = 22;

    /// A title gives the list a band with it and a "刷新" link. Rows that come in the answer to another query, as the
    /// positions come with the funds, name it as `askedBy`: that query is the one asked, and both are watched.
    QueryPage(TicketAccount& account, QueryId query, std::string_view title = {},
              std::optional<QueryId> askedBy = std::nullopt);

    /// Asks the broker: when the page is shown, and for "刷新".
    virtual void Request() { m_account.Ask(m_asked); }
    /// Shows the rows of the last answer.
    virtual void Reload() = 0;

    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;
    void LayOutBands(CDC& dc, CRect& area) override;

    TicketAccount& m_account;
    VQCtrlGroup_Item* m_title = nullptr;
    VQCtrlGroup_Item* m_refresh = nullptr;

private:
    QueryId m_query, m_asked;
    std::string m_titleText;
};

/// A page that shows the answer to one query of the current account. A list is its columns and its few own rules.
template <class Row>
class QueryList : public QueryPage {
public:
    using RowType = Row;
    using Columns = std::vector<ListColumn<Row>>;

protected:
    QueryList(TicketAccount& account, const Columns& columns, std::string_view title = {},
              std::optional<QueryId> askedBy = std::nullopt)
        : QueryPage(account, Row::kQuery, title, askedBy)
    {
        SetHeadDef<Row>(columns);
    }

    virtual bool Shows(const Row&) const { return true; }
    virtual std::optional<COLORREF> ColorOf(const Row&) const { return std::nullopt; }
    /// Turns the rows that are shown into the rows of the display, such as their sums by security.
    virtual void Arrange(std::vector<Row>&) {}

    void Reload() override
    {
        std::vector<Row> rows = m_account.template Rows<Row>();
        std::erase_if(rows, [this](const Row& row) { return !Shows(row); });
        Arrange(rows);
        SetListData(std::move(rows));
    }

    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD&, int record, ListCell& cell) override
    {
        cell.textColor = ColorOf(*GetRecordData<Row>(record)).value_or(cell.textColor);
    }

    /// A column of a table by its caption, shown under another caption where one is given.
    struct PickedColumn {
        PickedColumn(const char* caption) : caption(caption) {}
        PickedColumn(std::string_view caption, std::string_view shownAs) : caption(caption), shownAs(shownAs) {}
        std::string_view caption, shownAs;
    };

    /// A table that goes on with another.
    static Columns Joined(Columns first, const Columns& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }

    /// Some of `columns`, in the order of their captions.
    static Columns Pick(const Columns& columns, std::initializer_list<PickedColumn> captions)
    {
        Columns picked;
        for (const PickedColumn& wanted : captions) {
            picked.push_back(*std::ranges::find(columns, wanted.caption, &VQLISTCTRL_HEAD::title));
            if (!wanted.shownAs.empty())
                picked.back().title = wanted.shownAs;
        }
        return picked;
    }
};

/// The options of a time or a date column: a number shown as text, which stands left as the texts do.
inline constexpr ListColumnOptions kTimeCol{.format = ListFormat::Time, .align = ListAlign::Left};
inline constexpr ListColumnOptions kDateCol{.format = ListFormat::Date, .align = ListAlign::Left};

/// A price in ten-thousandths, blank where it is below `lowest`.
template <class Row, class Owner>
ListColumn<Row> PriceColumn(std::string_view caption, int width, std::int32_t Owner::*price, int lowest = 0,
                            int decimals = 3)
{
    return {caption,
            width,
            [price](const Row& row) { return ReadMember(row, price); },
            {.decimals = decimals, .divisor = kPriceScale},
            [=](const Row& row, ListCell& cell) {
                if (ReadMember(row, price) < lowest)
                    cell.text.clear();
            }};
}

/// An amount of money, blank where it is zero.
template <class Row, class Getter>
ListColumn<Row> AmountColumn(std::string_view caption, int width, Getter amount)
{
    return {caption, width, amount, {.decimals = 2}, [](const Row&, ListCell& cell) {
                if (ToDouble(cell.text) == 0)
                    cell.text.clear();
            }};
}

}  // namespace tt::trading
