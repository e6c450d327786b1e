#pragma once

// The pages of a Hong Kong company, under their tabs: fetched from the information service's site.

#include "info/companyprofile/PagePane.h"
#include "info/companyprofile/PresenterSources.h"

#include <string>
#include <string_view>

namespace tt::profile {

/// Shows the Hong Kong company's page of the kind and language that the settings keep, and the site's pages that its
/// links open.
class HongKongPresenter {
public:
    HongKongPresenter(const PresenterSources& sources, PagePane& page) : m_in(sources), m_page(page) {}

    /// Shows the tabs over the page of the chosen kind and language, and fetches it; when that kind's page is shown
    /// already, the page that the user followed from it is kept, and asked for again if it could not be opened.
    void Show();
    /// Opens a link of the page shown when it stays on the site.
    void FollowLink(std::string_view link);
    /// The address of the page last asked for; empty when none was.
    const std::string& Address() const { return m_address; }

private:
    void Fetch(const std::string& address);
    /// Where the pages lie: the user's setting, else what the login service names; empty when neither does.
    std::string Site();

    const PresenterSources& m_in;
    PagePane& m_page;
    std::string m_namedSite;  ///< by the login service, asked for once
    std::string m_address;    ///< of the page asked for last
    std::string m_kindPage;   ///< of the kind's own page, from which the user's links led to the one shown
    int m_fetch = 0;          ///< counts the fetches: an answer to one before the last is not shown
    bool m_failed = false;    ///< the page asked for last could not be opened
};

}  // namespace tt::profile
