#pragma once

#include "frameworkapi/framework/Resource.h"

#include <string>
#include <string_view>

namespace tt::quotes::watchboard {

inline constexpr int kResourceId = 4650;
inline constexpr std::string_view kResourceName = "VQWatchBoard";
/// The user's setting that names the view, and its value when there is none.
inline constexpr std::string_view kTitleSetting = "VQZRTCHARTNAME", kDefaultTitle = "多股看盘";
/// The file of the view's settings, in the user's document folder. The template of its type fills it when missing.
inline constexpr std::string_view kSettingsFile = "\\WatchBoard.zrtcht", kSettingsType = "zrtcht";

/// The caption of the view: the setting cut to 62 bytes at a character boundary, and one blank.
std::string BoardTitle(std::string_view setting);
/// The caption from the user's setting.
std::string PluginTitle();

/// Whether the quote data service is there; without it the boards and the chart neither look up nor subscribe.
bool HasQuoteData();

/// Offers the dock view and makes its settings file when it is missing.
class CVQWatchBoard_Resource : public CVQResource {
public:
    void OnInitResource() override;
    void OnOpenUserDocument() override;
};

}  // namespace tt::quotes::watchboard
