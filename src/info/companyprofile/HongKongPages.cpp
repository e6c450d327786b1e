/*
 * Composes the addresses of a Hong Kong company's web pages and runs the tab strip that chooses
 * among them. One table gives each kind its captions and its path pattern, and a kind's place in
 * that table is also the id of its tab. A click or an arrow key first changes the strip's own
 * state and then calls `onKind` or `onLanguage`. `SetKind` and `SetTabLanguage` change the same
 * state without calling back, so an owner may use them from within those callbacks without
 * starting a loop.
 */
#include "info/companyprofile/HongKongPages.h"

#include "base/Format.h"
#include "frameworkapi/ui/Messages.h"

#include <algorithm>
#include <array>

namespace tt::profile {

namespace {

/// A kind of page: its tab in each language and where the site keeps it. The path is filled with the server, the
/// site's folder, the language's folder (or, for the pages that take it in the query, its letter) and the code.
struct PageKind {
    std::array<std::string_view, 3> captions;  ///< simplified, traditional, English
    std::string_view path;
    bool languageLetter = false;
};
// A kind's place here is the number that the settings keep, so reordering the lines would make a
// stored choice mean another page. Each pattern takes its four values in a fixed order: server,
// site folder, language, code.
constexpr PageKind kPageKinds[kHongKongPageKinds] = {
    {{"公司精要", "公司精要", "Summary"}, "%s%s/product/sum%s/su%s.php"},
    {{"最新业绩", "最新業績", "Latest Result"}, "%s%s/product/lr%s/lr%s.php"},
    {{"基本数据", "基本數據", "Market Data"}, "%s%s/product/md%s/ma%s.php"},
    {{"公司概况", "公司概括", "Profile"}, "%s%s/product/cd%s/cp%s.php"},
    {{"公司资料", "公司資料", "Information"}, "%s%s/product/cd%s/sh%s.php"},
    {{"损益表", "損益表", "Profit"}, "%s%s/product/cd%s/pla%s.php"},
    {{"资产负债表", "資產負債表", "Balance"}, "%s%s/product/cd%s/bal%s.php"},
    {{"财务比率", "財務比率", "Financial Ratios"}, "%s%s/product/cd%s/fr%s.php"},
    {{"现金流量表", "現金流量表", "Cash Flow"}, "%s%s/product/cf%s/cf%s.php"},
    {{"派息(其他权益)", "派息(其他權益)", "Entitlements"}, "%s%s/product/dh/dh.php?language=%c&stockcode=%s", true},
    {{"ＩＰＯ概要", "ＩＰＯ概要", "IPO Summary"},
     "%s%s/product/ipo/pre/getreport.php?language=%c&report=ipo&report1=ipos&stockcode=%s",
     true},
};
// Indexed by the value of `PageLanguage`, as the captions of each kind are.
constexpr std::string_view kLanguageCaptions[] = {"简体中文", "繁體中文", "English"};
constexpr std::size_t kLongestCode = 5;
/// The tab that stands between the kinds and the languages.
constexpr int kFirstLanguageTab = kHongKongPageKinds + 1;

bool IsHongKongCode(std::string_view code)
{
    // The test for an empty code is needed because `all_of` holds for an empty range. A short code
    // passes as it is: "700" is not padded to five digits.
    return !code.empty() && code.size() <= kLongestCode &&
           std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PageLanguage ToPageLanguage(std::int32_t stored)
{
    switch (stored) {
    case 1: return PageLanguage::Traditional;
    case 2: return PageLanguage::English;
    default: return PageLanguage::Simplified;
    }
}

std::string_view HongKongPageCaption(int kind, PageLanguage language)
{
    if (kind < 0 || kind >= kHongKongPageKinds)
        return {};
    return kPageKinds[kind].captions[static_cast<std::size_t>(language)];
}

std::string_view LanguageCaption(PageLanguage language)
{
    return kLanguageCaptions[static_cast<std::size_t>(language)];
}

std::optional<std::string> HongKongPageAddress(std::string_view server, int kind, PageLanguage language,
                                               std::string_view code)
{
    if (kind < 0 || kind >= kHongKongPageKinds || !IsHongKongCode(code))
        return std::nullopt;
    // The site keeps its simplified pages apart; the other two share a folder, each language in its own.
    const std::string_view site = language == PageLanguage::Simplified ? "/quorvanexasim" : "/quorvanexa";
    // Both Chinese languages take the same folder or letter here; only the site's folder tells
    // them apart.
    const bool english = language == PageLanguage::English;
    const PageKind& page = kPageKinds[kind];
    if (page.languageLetter)
        return Format(page.path, server, site, english ? 'E' : 'C', code);
    // Kind 0 in English with the code 12345 gives the server followed by
    // "/quorvanexa/product/sum/eng/su12345.php".
    return Format(page.path, server, site, english ? "/eng" : "/chi", code);
}

int CVQWnd_HkTitle::OnCreate()
{
    const int created = CVQWnd_TabStrip::OnCreate();
    FillTabs();
    return created;
}

void CVQWnd_HkTitle::FillTabs()
{
    m_tabs.DelAllItem();
    for (int kind = 0; kind < kHongKongPageKinds; ++kind)
        m_tabs.AddTabItem({.text = std::string(HongKongPageCaption(kind, m_language)), .id = kind});
    // The spacer's id, 11, is one past the last kind, so `ChooseKind` ignores it should a click
    // report it.
    m_tabs.AddTabItem({.id = kHongKongPageKinds, .kind = TabKind::Spacer});
    for (int language = 0; language < std::ssize(kLanguageCaptions); ++language)
        m_tabs.AddTabItem({.text = std::string(kLanguageCaptions[language]),
                           .id = kFirstLanguageTab + language,
                           .kind = TabKind::Command,
                           .checked = language == static_cast<int>(m_language)});
    // The refill has dropped the selected tab, so it is set again from `m_kind`, which a change of
    // language leaves alone.
    m_tabs.SetCurSel(m_kind);
    Invalidate();
}

void CVQWnd_HkTitle::SetTabLanguage(PageLanguage language)
{
    // An empty strip is filled even when the language is unchanged.
    if (language == m_language && m_tabs.GetItemCount() > 0)
        return;
    m_language = language;
    FillTabs();
}

void CVQWnd_HkTitle::SetKind(int kind)
{
    m_kind = std::clamp(kind, 0, kHongKongPageKinds - 1);
    m_tabs.SetCurSel(m_kind);
    Invalidate();
}

void CVQWnd_HkTitle::ChooseKind(int kind)
{
    // The range test also stops the arrow keys at both ends: Left on kind 0 asks for -1 and
    // changes nothing.
    if (kind < 0 || kind >= kHongKongPageKinds || kind == m_kind)
        return;
    SetKind(kind);
    if (onKind)
        onKind(kind);
}

void CVQWnd_HkTitle::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    const int tab = m_tabs.HitTest(point);
    if (tab >= kFirstLanguageTab) {
        // The ids 12, 13 and 14 become the languages 0, 1 and 2.
        const PageLanguage language = ToPageLanguage(tab - kFirstLanguageTab);
        if (language == m_language)
            return;
        SetTabLanguage(language);
        if (onLanguage)
            onLanguage(language);
        return;
    }
    ChooseKind(tab);
}

void CVQWnd_HkTitle::OnKeyDown(UINT key)
{
    if (key == VK_LEFT)
        ChooseKind(m_kind - 1);
    else if (key == VK_RIGHT)
        ChooseKind(m_kind + 1);
    else
        CVQWnd::OnKeyDown(key);
}

}  // namespace tt::profile
