#pragma once

// The pages of a Hong Kong company on the information service's web site: eleven kinds of page in three languages,
// and the tab strip over them.

#include "base/FixedText.h"
#include "frameworkapi/controls/TabStripWnd.h"

#include <optional>
#include <string>
#include <string_view>

namespace tt::profile {

enum class PageLanguage : std::int32_t { Simplified = 0, Traditional = 1, English = 2 };

/// The kinds of page, in the order of their tabs.
inline constexpr int kHongKongPageKinds = 11;

/// What the user's document keeps of the Hong Kong pages.
struct HongKongSettings {
    std::int32_t kind = 0;
    std::int32_t language = 0;  ///< a `PageLanguage`
    /// The site's address; empty: the one that the login service names.
    FixedText<256> site;
};

/// A stored language, which may be anything: what is not traditional or English is simplified.
PageLanguage ToPageLanguage(std::int32_t stored);
/// The caption of a kind's tab in a language; empty for a kind that is none.
std::string_view HongKongPageCaption(int kind, PageLanguage language);
/// The caption of a language's choice.
std::string_view LanguageCaption(PageLanguage language);

/// Where a company's page of a kind lies on the site at `server` (such as "http://host:port/hkinfo"); nothing for a
/// kind that is none or a code that is no Hong Kong code (at most five characters, digits only).
std::optional<std::string> HongKongPageAddress(std::string_view server, int kind, PageLanguage language,
                                               std::string_view code);

/// The tab strip over the pages: a tab for each kind, then the three languages. Left and Right step through the kinds.
class CVQWnd_HkTitle : public CVQWnd_TabStrip {
public:
    static constexpr int kStripHeight = 30;
    CVQWnd_HkTitle() : CVQWnd_TabStrip(kStripHeight) {}

    void SetTabLanguage(PageLanguage language);
    void SetKind(int kind);
    int Kind() const { return m_kind; }
    PageLanguage Language() const { return m_language; }

    /// The user chose another kind or another language.
    std::function<void(int kind)> onKind;
    std::function<void(PageLanguage language)> onLanguage;

protected:
    int OnCreate() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key) override;

private:
    void FillTabs();
    void ChooseKind(int kind);

    int m_kind = 0;
    PageLanguage m_language = PageLanguage::Simplified;
};

}  // namespace tt::profile
