#pragma once

// The resource of a trading plug-in that offers one dock view: the view is on offer from the start, and the trade
// channel learns of the module each time a user's document opens. It tells the home page and the system log what they
// need of the desk as it is made, so that neither lists the desks. A plug-in derives from it and adds its commands.

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/TradeTexts.h"

#include <string>
#include <utility>

namespace tt::trading {

/// What a desk's view is: floating, `size` large at first.
inline DockViewInfo FloatingView(int id, std::string title, CRuntimeClass<CVQView> viewClass, CSize size)
{
    return {.id = id, .title = std::move(title), .viewClass = viewClass, .size = size};
}

/// What a desk tells the rest of the terminal about itself.
struct DeskRole {
    /// The number that its lines in the system log carry (`LogSender`), and the log's name for them; 0 for none.
    std::uint32_t logSource = 0;
    const char* logName = "";
    /// The account types of the links whose logins and logouts the home page sends its view; 0 for a desk that
    /// follows its accounts otherwise.
    int hearsLogins = 0;
};

class DeskResource : public CVQResource {
public:
    void OnInitResource() override { LoadDockView(m_view); }
    void OnOpenUserDocument() override { tradechannel::RegisterModule(m_view.id, m_caption); }

protected:
    /// `caption`: how the trade channel names the module, which the view's title need not match.
    DeskResource(DockViewInfo view, const char* caption, DeskRole role = {})
        : m_view(std::move(view)), m_caption(caption)
    {
        if (role.logSource)
            logbook::NameLogSource(role.logSource, role.logName);
        if (role.hearsLogins)
            HearLinkEvents(m_view.id, role.hearsLogins);
    }

    /// For a view that watches while it is hidden: it is made once the first screen has been drawn, unless the
    /// document has closed by then.
    void MakeViewAfterFirstScreen() const
    {
        AfterFirstScreen([id = m_view.id] {
            if (IsUserDocumentOpened())
                GetVQView(id);
        });
    }

private:
    DockViewInfo m_view;
    const char* m_caption;
};

}  // namespace tt::trading
