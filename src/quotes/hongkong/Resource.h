#pragma once

#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/View.h"

#include <initializer_list>
#include <span>

namespace tt::quotes::hongkong {

inline constexpr int kResourceId = 5200;
inline constexpr std::string_view kResourceName = "DARADizad";

/// The dock views of the module.
namespace DeskView {
enum : int {
    BrokerTracking = 1050,  ///< "港股经纪跟踪"
    HotBrokers = 1051,      ///< "港股经纪活跃排行"
    PageTextIndex = 1052,   ///< "港股PageText"
    WarrantGuide = 1053,    ///< "港股涡轮指南"
    Options = 1054,         ///< "港股期权"
    Frame = 1060,           ///< "碧汀澄岚盈穗市"
};
}

/// What the quote data service tells the module when the Hong Kong feed logged in, started, turned to a new day or
/// changed its state. The argument is the mask of the markets concerned.
inline constexpr std::uint32_t kFeedNotice = 999;
/// How the resource passes the notice on to the frame, and the frame's refresh command.
inline constexpr UINT kDeskNoticeMessage = WM_USER + 1;

/// Whether a notice concerns the module: its mask holds the Hong Kong market (6) or the Hong Kong futures (9).
bool IsHongKongNotice(std::uint32_t markets);

/// One dock view of the module.
struct DeskDockView {
    int id = 0;
    std::string_view caption;
    CRuntimeClass<CVQView> viewClass;
    CSize size = {};  ///< where it floats; none: the single views' size
};

/// Adds dock views while the library loads, like the window templates.
class DeskDockViewRows {
public:
    DeskDockViewRows(std::initializer_list<DeskDockView> rows);
};
std::span<const DeskDockView> DeskDockViews();
/// The size at which a view floats.
CSize FloatingSize(const DeskDockView& view);

/// The module's resource: it offers the dock views, keeps the module-wide values and hears the feed's notices.
class CHKChartResource : public CVQResource {
public:
    CHKChartResource();

    CommandValue ResourceData(const ResourceCommand& command) override;
    bool OnCreate() override;
    void OnAfterOpenUserDocument() override;
};

}  // namespace tt::quotes::hongkong
