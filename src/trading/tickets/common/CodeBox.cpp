/*
 * Turns what is typed in a ticket's code field into a security and its live quote. Create builds
 * the field, with suggestions if the charts template yields such an edit and as a plain edit
 * otherwise. Security reads the field back, and Follow checks the kind before FollowSecurity loads
 * the quote and renews the feed request whose id the caller keeps. Create has to come before
 * SetSecurity, which writes to the window made there.
 */
#include "trading/tickets/common/api/CodeBox.h"

#include "base/Format.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/QuoteHelpers.h"

namespace tt::trading {

int FollowQuote(HWND window, int previous, const stock_hq& quote)
{
    const VQStockCode_Packet record{.position = quote.position, .code = quote.code, .market = quote.market};
    return quotes::RequestDynData(window, previous, record, true);
}

namespace {

/// What a ticket shows for a code that the feed does not know, or that is not of the ticket's kind.
stock_hq UnknownSecurity(const SecurityKey& security)
{
    return {.code = security.code, .name = security.code, .decimals = 3};
}

}  // namespace

// An unknown code puts the placeholder into `quote` and leaves `request` as it was, so the caller
// still holds the id of the earlier request.
bool FollowSecurity(HWND window, int& request, const SecurityKey& security, stock_hq& quote)
{
    const auto known = quotes::GetQuoteByCode(security.code, security.market);
    if (!known) {
        quote = UnknownSecurity(security);
        return false;
    }
    quote = *known;
    request = FollowQuote(window, request, quote);
    return true;
}

// A failed lookup leaves the old values in place; a quote without a market is not looked up at
// all.
bool ReadQuoteAgain(stock_hq& quote)
{
    const auto known = quote.market.empty() ? std::nullopt : quotes::GetQuoteByCode(quote.code, quote.market);
    if (known)
        quote = *known;
    return known.has_value();
}

CVQEdit& CodeBox::Create(CWnd& parent, Kinds kinds)
{
    m_kinds = kinds;
    // The classes of futures and options; the index futures, by their type and the prefixes of their codes.
    constexpr std::uint32_t kFuturesAndOptions = 0x7090;
    constexpr std::string_view kIndexFuturePrefixes = "IF|IH|IC|if";
    auto fromTemplate = CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(charts::kStockCodeEditTemplate), parent);
    m_suggesting = dynamic_cast<charts::StockCodeEdit*>(fromTemplate.get());
    if (m_suggesting) {
        // The two pointers name one object: m_window owns it from here on, and m_suggesting is
        // only a typed view of it.
        m_window.reset(static_cast<CVQEdit*>(fromTemplate.release()));
        if (kinds == Kinds::IndexFutures || kinds == Kinds::Futures) {
            m_suggesting->SetIncludeTypes(SecurityType::IndexFuture);
            m_suggesting->SetCodePrefixes(kinds == Kinds::IndexFutures
                                              ? std::string(kIndexFuturePrefixes)
                                              : Format("%s|%s", kIndexFuturePrefixes, kShanghaiFuturesPrefixes));
        } else if (kinds == Kinds::StockOptions) {
            // Both types travel in one number, a byte each, so a single call admits puts and
            // calls.
            m_suggesting->SetIncludeTypes(SecurityType::StockPut << 8 | SecurityType::StockCall);
        } else if (kinds == Kinds::SecuritiesAndStockOptions) {
            m_suggesting->SetExcludeTypes(static_cast<std::uint32_t>(SecurityClass::Future));
        } else {
            m_suggesting->SetExcludeTypes(kFuturesAndOptions);
        }
    } else {
        m_window = MakeWnd<CVQEdit>();
        m_window->Create({}, &parent);
    }
    m_window->Show();
    return *m_window;
}

bool CodeBox::IsComplete() const
{
    const std::string text = Text();
    const bool wellFormed = m_kinds == Kinds::IndexFutures ? IsIndexFutureCode(text)
                            : m_kinds == Kinds::Futures    ? IsIndexFutureCode(text) || IsShanghaiFutureCode(text)
                                                           : IsDigits(text);
    // The length is a lower bound, so a longer text that passes the form check also counts as
    // complete.
    return wellFormed && text.size() >= kCodeLength;
}

SecurityKey CodeBox::Security() const
{
    const std::string text = Text();
    if (text.empty() || (m_given.code == text && !m_given.market.empty() && !m_suggesting))
        return text.empty() ? SecurityKey{} : m_given;
    // A whole code is never replaced by another that merely resembles it.
    const auto suggested = m_suggesting ? m_suggesting->GetCurrentStockCode() : std::nullopt;
    // With the whole code 600000 typed and 600001 suggested, the result is 600000 without a
    // market; with only 6000 typed, the suggestion is taken.
    return suggested && (suggested->code == text || !IsComplete()) ? *suggested : SecurityKey{{}, text};
}

bool CodeBox::Offers(const stock_hq& quote) const
{
    if (m_kinds != Kinds::StockOptions)
        return true;
    const std::uint32_t type = TypeOf(quote.type);
    return type == SecurityType::StockCall || type == SecurityType::StockPut;
}

// A known security of the wrong kind ends like an unknown one: placeholder, false, and no new
// request.
bool CodeBox::Follow(HWND window, int& request, stock_hq& quote) const
{
    const SecurityKey security = Security();
    const auto known = quotes::GetQuoteByCode(security.code, security.market);
    if (known && !Offers(*known)) {
        quote = UnknownSecurity(security);
        return false;
    }
    return FollowSecurity(window, request, security, quote);
}

void CodeBox::SetSecurity(const SecurityKey& security)
{
    m_given = security;
    if (m_suggesting)
        m_suggesting->SetCode(security);
    else
        m_window->SetWindowText(security.code);
}

}  // namespace tt::trading
