#pragma once

#include "frameworkapi/framework/View.h"

#include <string_view>

namespace tt {

class CMenu;

/// The base of the home page: the frame's first tab, which cannot be closed. Offer it with `LoadDockView` under
/// `kStudioViewId`.
class TT_API CVQAppStudioView : public CVQView {
public:
    /// Serves `AppStudioProcessor`.
    virtual CommandValue OnAppStudioProcessor(std::uint32_t /*command*/, CommandValue, CommandValue) { return 0; }
    /// A login is about to be sent.
    virtual void OnBeforeLogin(std::string_view /*userName*/) {}
};

/// `AppStudioProcessor(kStudioLinksMenu, CMenu*, const VQStockCode_Packet*)` fills a menu with the home page's links
/// for a security; the home page's `OnVQProcessor` carries out a picked link, whose command lies in the range below.
inline constexpr std::uint32_t kStudioLinksMenu = 4, kFirstStudioLink = 52830, kLastStudioLink = 52864;

/// The home page, or null while there is none.
TT_API CVQAppStudioView* GetAppStudioView();
/// Gives the home page a command; 0 while there is none.
TT_API CommandValue AppStudioProcessor(std::uint32_t command, CommandValue wParam = {}, CommandValue lParam = {});
/// Adds the home page's links for a security to a menu as its "相关链接" popup; nothing when there are none.
TT_API void AddStudioLinks(CMenu& menu, std::string_view code, std::string_view market);

}  // namespace tt
