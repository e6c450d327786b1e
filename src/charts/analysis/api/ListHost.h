// What a quote list needs of the windows around it.
#pragma once

#include "charts/analysis/api/FieldSet.h"
#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/quoteengine/Classes.h"

namespace tt {
class CDC;
class CMenu;
class CWnd;
}  // namespace tt

namespace tt::charts {

/// A base of the analysis view; a list finds it among its ancestors. The defaults are those of a list on its own.
/// Commands that the list does not take, and `Screen::Intraday` for a double click, arrive by `SendCommand`.
class TT_API PriceListHost {
public:
    virtual ~PriceListHost() = default;

    /// Gives a new list the look of the view's style.
    virtual void FillListSettings(VQLISTSET_FONT&, VQLISTSET_COLOR&, VQLISTSET_SET&) {}
    /// Whether lists show English names.
    virtual bool ShowsSecondNames() const { return false; }
    /// The list's cursor is on another security.
    virtual void OnListCursorChanged(const stock_hq&) {}

    /// The day that the view's lists show; null is today.
    virtual VQPriceListDateTable* GetSelectDateTable() { return nullptr; }
    /// Carries out `PriceListCmd::PreviousDate`, `NextDate` or a date command of the menus; true when the day changed.
    virtual bool SetQuotationDate(UINT /*command*/) { return false; }
    /// Asks the server for a past day; its notices go to the list. False leaves the list to read what is stored.
    virtual bool ReadHistoryHQData(std::uint32_t /*markets*/, VQPriceListDateTable&, int /*mode*/, CWnd& /*list*/)
    {
        return false;
    }
    /// Whether the server has been asked for some of those lists and has not answered yet.
    virtual bool AwaitsPastDay() const { return false; }
    /// One of those requests was answered, `delivered` when with the server's list rather than word that it has none;
    /// `kNoRequest` when the connection closed, which voids them all.
    virtual void OnPastDayAnswer(int /*request*/, bool /*delivered*/) {}
    /// The quote data were loaded anew: the lists that the server gave are asked of it again.
    virtual void ForgetPastDays() {}
    /// The past day that a list showed was named anew, for the server had no list of it: so are the view's others.
    virtual void OnPastDayRenamed() {}
    /// The height of the strip of date labels, and of the gap above it.
    static constexpr int kDateLabelsHeight = 23, kDateLabelsGap = 4;
    /// Whether a strip of date labels lies under the list's title.
    virtual bool ShowsDateLabels() const { return false; }
    /// Draws that strip in the list's window.
    virtual void DrawDateLabels(CWnd& /*list*/, CDC&, const CRect&) {}
    /// A mouse message over that strip. The list then takes up `GetSelectDateTable`.
    virtual void OnDateLabelMouse(UINT /*message*/, UINT /*flags*/, CPoint) {}

    /// The items that open a list's context menu, and those before its "属性".
    virtual void CreatePLXChartMainRMenu(CMenu&) {}
    virtual void AppendViewItems(CMenu&) {}
    /// The view's switches on the list's own property page: whether a typed code that the list finds opens the
    /// intraday chart, and whether lists show English names. None outside a view.
    virtual std::optional<PropertyCell> TypedCodeSwitch() { return std::nullopt; }
    virtual std::optional<PropertyCell> SecondNamesSwitch() { return std::nullopt; }
    /// The view's pages after the list's own.
    virtual void AddListPages(PropertyPages&, const VQPRICELIST_FIELDDEF&, bool /*mainWindow*/) {}
};

/// The server has no list of `day`, which a window of `host` asked for. Where that told the quote service that the day
/// did not trade, the day and the host's others are named anew as the days that traded before them, and true is
/// returned: the window reads its day again. A list missing for any other reason keeps its day.
TT_API bool TakeUpTradedDay(PriceListHost& host, VQPriceListDateTable& day);

/// Where a list stands. In all but `Normal` it has a small header of its own and its owner's ranking.
enum class ListMode { Normal, MultiChart, MultiList, CombinedBoard };

/// How the owner of such a list follows it. Any may be empty.
struct ListOwnerHooks {
    std::function<void()> clicked = {};      ///< any button went down in the list
    std::function<void()> cursorMoved = {};  ///< the cursor is on another line
    /// Another security is under the cursor: the cursor moved to it, or a new order of the rows put it there.
    std::function<void()> cursorSecurityChanged = {};
    std::function<void()> rankingChanged = {};             ///< the user changed the bound order
    std::function<void(CMenu&)> fillMenu = {};             ///< the owner's items of the context menu
    std::function<std::string(const stock_hq&)> tip = {};  ///< the tool tip of a name
    /// The server answered the past day that the list asked for, also for the owner's other lists: they follow at once
    std::function<void()> pastDayAnswered = {};
};

}  // namespace tt::charts
