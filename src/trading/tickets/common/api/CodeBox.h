#pragma once

#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/quoteengine/Quote.h"

namespace tt::trading {

/// Asks the quote feed to push the changes of a quote and its book to a window, in place of the request `previous`
/// (-1 for none); the new request's id.
TT_API int FollowQuote(HWND window, int previous, const stock_hq& quote);

/// Puts the quote of a security into `quote` and has the feed push it to a window, in place of `request`. False when
/// the feed does not know the security: `quote` then stands in with the code as its name, and nothing is followed.
TT_API bool FollowSecurity(HWND window, int& request, const SecurityKey& security, stock_hq& quote);

/// Reads the quote of the security that `quote` holds again, as after a push of the feed. False, with `quote` as it
/// was, while it stands in for an unknown code (it has no market then) or the feed no longer knows the security.
TT_API bool ReadQuoteAgain(stock_hq& quote);

/// Where the user types a security's code: the chart module's box with its suggestions, or a plain one without it.
class TT_API CodeBox {
public:
    static constexpr std::size_t kCodeLength = 6;
    /// What the box offers: stocks, funds and bonds, the contracts of the index futures, those and the contracts of
    /// Shanghai's futures exchange, stock options, or the securities and the stock options together (the legs of an
    /// option strategy of the user's own).
    enum class Kinds { Securities, IndexFutures, Futures, StockOptions, SecuritiesAndStockOptions };

    /// Creates the window, shown.
    CVQEdit& Create(CWnd& parent, Kinds kinds = Kinds::Securities);
    CVQEdit& Window() const { return *m_window; }

    std::string Text() const { return m_window->GetWindowText(); }
    bool IsComplete() const;
    /// What the text stands for; the market is empty where only a code is known.
    SecurityKey Security() const;
    void SetSecurity(const SecurityKey& security);
    /// Whether a security is of the kinds that the box is for: an option box holds no share, whatever is typed.
    bool Offers(const stock_hq& quote) const;
    /// `FollowSecurity` for what the box holds, where a security of another kind stands in as an unknown code.
    bool Follow(HWND window, int& request, stock_hq& quote) const;

private:
    OwnedWnd<CVQEdit> m_window;
    charts::StockCodeEdit* m_suggesting = nullptr;
    SecurityKey m_given;
    Kinds m_kinds = Kinds::Securities;
};

}  // namespace tt::trading
