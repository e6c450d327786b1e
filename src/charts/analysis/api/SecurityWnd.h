#pragma once

#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Quote.h"

namespace tt::charts {

/// A base of the views that hold boards; a board finds it among its ancestors.
class TT_API BoardHost {
public:
    /// What boards send to the view's `OnVQProcessor`.
    enum Notice : UINT {
        QuoteReplaced = 32590,  ///< the window in the argument has put another security into the view's quote
        ShowQuoteList = 32780,
    };

    virtual ~BoardHost() = default;

    /// Whether the view plays back a past day.
    virtual bool IsPlayback() const { return false; }
    /// Shows the menu of the view's main window.
    virtual void PopupMainVQWndMenu(CPoint /*screenPoint*/) {}
    /// After `QuoteReplaced`: moves a quote list to the security, or loads its past day.
    virtual void FollowDroppedSecurity(const stock_hq&) {}
    /// Opens the view's property group of that title: "报价板" or "委托队列".
    virtual void ShowBoardProperties(std::string_view /*group*/) {}
};

/// A window that shows the security of its view. The security can be dragged out, and another dropped in.
class TT_API SecurityWnd : public CVQWnd {
public:
    /// Tells the view that the quote holds another security.
    void SynchReflash();

    void OnDrag(CPoint pressPoint) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMButtonUp(UINT flags, CPoint point) override;

protected:
    BoardHost* Host() const { return FindAncestor<BoardHost>(); }
    /// Puts another security into the view's quote.
    void ReplaceQuote(const stock_hq& quote);
    /// Asks the view for its quote list.
    void ShowQuoteList(int argument);
    /// The arrow keys, Home and End.
    void RegisterScrollKeys();

    stock_hq* m_quote = nullptr;
};

}  // namespace tt::charts
