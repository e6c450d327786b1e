// "多股看盘": sixteen books with their Level-2 queues and trades side by side, beside a quote list and an intraday
// chart, in a dock view that derives from the chart module's analysis view.

#include "quotes/watchboard/Resource.h"

#include "base/Files.h"
#include "base/Text.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/watchboard/WatchView.h"

namespace tt::quotes::watchboard {

namespace {

// The caption leaves room for the blank that follows it and for a terminator, as the registration record has.
constexpr std::size_t kTitleBytes = 62;

}  // namespace

std::string BoardTitle(std::string_view setting)
{
    return std::string(CutText(setting, kTitleBytes)) + ' ';
}

std::string PluginTitle()
{
    return BoardTitle(GetPrivateProfileString_UserDef(kTitleSetting, kDefaultTitle));
}

bool HasQuoteData()
{
    return GetResourceClass(kDataService) != nullptr;
}

void CVQWatchBoard_Resource::OnInitResource()
{
    LoadDockView({.id = kResourceId,
                  .title = PluginTitle(),
                  .viewClass = RuntimeClassOf<CVQView_WatchBoard>(),
                  .place = DockPlace::Tab,
                  .size = {1400, 800}});
}

void CVQWatchBoard_Resource::OnOpenUserDocument()
{
    CopyTemplateFileToUserDocument(kSettingsType, GetUserDocumentPath() + std::string(kSettingsFile));
}

}  // namespace tt::quotes::watchboard

TT_CONVENTION_PLUGIN(tt::quotes::watchboard::kResourceId, std::string(tt::quotes::watchboard::kResourceName),
                     tt::quotes::watchboard::PluginTitle(), tt::quotes::watchboard::CVQWatchBoard_Resource)
