#include "info/companyprofile/HongKongPresenter.h"

#include "frameworkapi/login/KrvClient.h"
#include "frameworkapi/net/WebPage.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/api/ProfileCommands.h"

#include <algorithm>

namespace tt::profile {

std::string HongKongPresenter::Site()
{
    if (IsWebAddress(m_in.hongKong.site.view()))
        return m_in.hongKong.site.str();
    if (m_namedSite.empty()) {
        CClntRequest request{.name = "Service!QueryList", .body = CKrvNode("Business")};
        request.body.AddNode("Service").SetValue("Type", kHongKongPageService);
        std::string error;
        if (krv::SendRequest(request, error) >= 0 && request.answer && request.answer->succeeded)
            for (const CKrvNode* service : request.answer->node.SelectNodes("Services/Service"))
                if (const std::string url = service->GetValue("Url"); IsWebAddress(url)) {
                    m_namedSite = url;
                    break;
                }
    }
    return m_namedSite;
}

void HongKongPresenter::Show()
{
    const PageLanguage language = ToPageLanguage(m_in.hongKong.language);
    const int kind = std::clamp(m_in.hongKong.kind, 0, kHongKongPageKinds - 1);
    CVQWnd_HkTitle& title = m_page.HongKongTitle();
    title.SetTabLanguage(language);
    title.SetKind(kind);
    m_page.ShowHongKong();
    const std::string site = Site();
    const std::optional<std::string> address = HongKongPageAddress(site, kind, language, m_in.security.code);
    if (site.empty() || !address) {
        ++m_fetch;
        m_address.clear();
        m_kindPage.clear();
        m_page.HongKongView().SetPage(EmptyPage(m_in.security, HongKongPageCaption(kind, language),
                                                site.empty() ? "没有港股资料网站。" : "本栏目暂无资料。"));
        return;
    }
    // The same kind's page shown again, as the data's reload notice does, keeps the page that the user has followed
    // from it, or the one on its way: the notice tells of the market's files, not of the site's pages. A page that
    // could not be opened is asked for again, the one followed as well as the kind's own.
    if (*address == m_kindPage && !m_address.empty()) {
        if (m_failed)
            Fetch(m_address);
        return;
    }
    m_kindPage = *address;
    Fetch(*address);
}

void HongKongPresenter::Fetch(const std::string& address)
{
    m_address = address;
    m_failed = false;
    const int fetch = ++m_fetch;
    m_page.HongKongView().SetPage(EmptyPage(m_in.security, "港股资料", "正在打开网页..."));
    // The view may have moved on to another page by the time that this one comes.
    FetchWebPage(address, m_in.window(), [this, fetch](Result<WebPage> page) {
        if (fetch != m_fetch)
            return;
        if (!page) {
            m_failed = true;
            m_page.HongKongView().SetPage(EmptyPage(m_in.security, "港股资料", "无法打开网页：" + page.Reason()));
            return;
        }
        m_address = page->address;
        m_page.HongKongView().SetPage(page->html);
    });
}

void HongKongPresenter::FollowLink(std::string_view link)
{
    // Only the site's own pages open here; the view shows no other address.
    const std::string address = ResolveWebLink(m_address, link);
    const std::string site = Site();
    if (!site.empty() && address.starts_with(site + "/"))
        Fetch(address);
}

}  // namespace tt::profile
