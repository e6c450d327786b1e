// The view's Hong Kong pages, fetched from the information service's site.

#include "info/companyprofile/ProfileView.h"

#include "frameworkapi/login/KrvClient.h"
#include "frameworkapi/net/WebPage.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/api/ProfileCommands.h"

namespace tt::profile {

std::string CVQView_BaseView::HongKongSite()
{
    // A usable address in the user's settings wins, and the login service is then not asked at
    // all.
    if (IsWebAddress(m_hongKong.site.view()))
        return m_hongKong.site.str();
    // Only a found address is remembered. After a failed request or an answer without a web
    // address the name stays empty, and the next call asks again.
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

void CVQView_BaseView::ShowHongKongPage()
{
    const PageLanguage language = ToPageLanguage(m_hongKong.language);
    const int kind = std::clamp(m_hongKong.kind, 0, kHongKongPageKinds - 1);
    CVQWnd_HkTitle& title = Pane().HongKongTitle();
    title.SetTabLanguage(language);
    title.SetKind(kind);
    Pane().ShowHongKong();
    const std::string site = HongKongSite();
    const std::optional<std::string> address = HongKongPageAddress(site, kind, language, m_security.code);
    // The site is tested on its own because a valid code would still yield an address from an
    // empty server, one that begins with the site's folder.
    if (site.empty() || !address) {
        // Counting up without fetching makes the answer to an earlier fetch stale, so that it
        // can't replace the notice set below.
        ++m_hongKongFetch;
        m_hongKongAddress.clear();
        Pane().HongKongView().SetPage(EmptyPage(m_security, HongKongPageCaption(kind, language),
                                                site.empty() ? "没有港股资料网站。" : "本栏目暂无资料。"));
        return;
    }
    FetchHongKongPage(*address);
}

void CVQView_BaseView::FetchHongKongPage(const std::string& address)
{
    m_hongKongAddress = address;
    const int fetch = ++m_hongKongFetch;
    Pane().HongKongView().SetPage(EmptyPage(m_security, "港股资料", "正在打开网页..."));
    // The view may have moved on to another page by the time that this one comes.
    FetchWebPage(address, GetSafeHwnd(), [this, fetch](Result<WebPage> page) {
        // If fetch 3 is still under way when fetch 4 starts, the answer to 3 finds the counter at
        // 4 and is dropped, failure or not.
        if (fetch != m_hongKongFetch)
            return;
        if (!page) {
            Pane().HongKongView().SetPage(EmptyPage(m_security, "港股资料", "无法打开网页：" + page.Reason()));
            return;
        }
        // Links are resolved against the address that came with the page, which may differ from
        // the one asked for.
        m_hongKongAddress = page->address;
        Pane().HongKongView().SetPage(page->html);
    });
}

void CVQView_BaseView::FollowHongKongLink(std::string_view link)
{
    // Only the site's own pages open here; the view shows no other address.
    const std::string address = ResolveWebLink(m_hongKongAddress, link);
    const std::string site = HongKongSite();
    // The added slash makes the match end at a folder's name: a site ending in "hkinfo" does not
    // take in a neighbour called "hkinfo2".
    if (!site.empty() && address.starts_with(site + "/"))
        FetchHongKongPage(address);
}

}  // namespace tt::profile
