#pragma once

#include "frameworkapi/framework/View.h"

#include <string_view>

namespace tt {

class CMenu;
struct CRect;
struct VQStockCode_Packet;

/// The base of the home page: the frame's first tab, which cannot be closed. Offer it with `LoadDockView` under
/// `kStudioViewId`.
class TT_API CVQAppStudioView : public CVQView {
public:
    /// Serves `AppStudioProcessor`.
    virtual CommandValue OnAppStudioProcessor(std::uint32_t /*command*/, CommandValue, CommandValue) { return 0; }
    /// A login is about to be sent.
    virtual void OnBeforeLogin(std::string_view /*userName*/) {}
};

/// `AppStudioProcessor(kStudioInstrumentMenu, const CRect* screenArea, const VQStockCode_Packet*)` pops up the home
/// page's menu of a security; `ShowInstrumentMenu` sends it.
inline constexpr std::uint32_t kStudioInstrumentMenu = 3;
/// `AppStudioProcessor(kStudioLinksMenu, CMenu*, const VQStockCode_Packet*)` fills a menu with the home page's links
/// for a security; the home page's `OnVQProcessor` carries out a picked link, whose command lies in the range below.
inline constexpr std::uint32_t kStudioLinksMenu = 4, kFirstStudioLink = 52830, kLastStudioLink = 52864;

/// The home page, or null while there is none.
TT_API CVQAppStudioView* GetAppStudioView();
/// Gives the home page a command; 0 while there is none.
TT_API CommandValue AppStudioProcessor(std::uint32_t command, CommandValue wParam = {}, CommandValue lParam = {});
/// Pops up the home page's menu of what can be done with a security below the left edge of an area of the screen,
/// such as the button that asked for it; a point is an empty area. Returns once the menu has closed.
TT_API void ShowInstrumentMenu(const CRect& screenArea, const VQStockCode_Packet& security);
/// Adds the home page's links for a security to a menu as its "相关链接" popup; nothing when there are none.
TT_API void AddStudioLinks(CMenu& menu, std::string_view code, std::string_view market);

}  // namespace tt
