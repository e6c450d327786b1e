#pragma once

// The resource of a trading plug-in that offers one dock view: the view is on offer from the start, and the trade
// channel learns of the module each time a user's document opens. It tells the home page and the system log what they
// need of the desk as it is made, so that neither lists the desks: the home page sends the view the logins that its
// class hears. A plug-in derives from it and adds its commands.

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

/// A desk's view as the frame offers it, and the account types whose logins and logouts it hears.
struct DeskView {
    DockViewInfo info;
    int heardAccountTypes = 0;
};

/// The desk's view of class `View`: the account types that it hears are those of its class (`LinkEventView`).
template <class View>
DeskView DeskViewOf(DockViewInfo info)
{
    info.viewClass = RuntimeClassOf<View>();
    return {std::move(info), HeardAccountTypesOf<View>()};
}

/// The same, floating, `size` large at first.
template <class View>
DeskView FloatingView(int id, std::string title, CSize size)
{
    return DeskViewOf<View>({.id = id, .title = std::move(title), .size = size});
}

/// What a desk tells the system log about itself.
struct DeskRole {
    /// The number that its lines in the system log carry (`LogSender`), and the log's name for them; 0 for none.
    std::uint32_t logSource = 0;
    const char* logName = "";
};

class DeskResource : public CVQResource {
public:
    void OnInitResource() override { LoadDockView(m_view); }
    void OnOpenUserDocument() override { tradechannel::RegisterModule(m_view.id, m_caption); }

protected:
    /// `caption`: how the trade channel names the module, which the view's title need not match.
    DeskResource(DeskView view, const char* caption, DeskRole role = {})
        : m_view(std::move(view.info)), m_caption(caption)
    {
        if (role.logSource)
            logbook::NameLogSource(role.logSource, role.logName);
        SetRegisterInt(kLinkEventViews, m_view.id, view.heardAccountTypes);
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
