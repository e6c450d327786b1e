#pragma once

// The resource of the company information browser: its view and the studio menu "资讯".

#include "frameworkapi/framework/Resource.h"
#include "info/companyprofile/api/FundFiles.h"
#include "info/infocenter/api/InfoCommands.h"

namespace tt::profile {

inline constexpr std::string_view kResourceName = "CompanyProfile";

class CVQResource_CompanyProfile : public CVQResource {
public:
    void OnInitResource() override;
    void GetResourceAppStudioMenu(std::string_view name, CMenu& menu) override;
    void DoResourceAppStudioMenu(std::uint32_t command) override;
};

/// The studio menu's commands.
namespace MenuId {
enum : std::uint32_t {
    News = 0x400000,
    Profile = 0x400001,
    InfoLinks = 0x400002,
    Diary = 0x400003,
    TodayInfo = 0x400004,
    BroadcastSettings = 0x400005,
    HolderSearch = 0x400006,
    Monitor = 0x400007,
    SecuritySearch = 0x40000A,  ///< the news view's "个股信息检索"
    SecurityTexts = 0x40000B,   ///< the security's own texts, of a stock or of a fund
    LinkSettings = 0x40003C,
    FirstDiaryCommand = 0x400046,  ///< the diary's new entry, editing and one more of its own
    LastDiaryCommand = 0x400048,
    FirstInfoMark = 0x40003D,  ///< six chart marks of the information module follow
    KeyEnter = 0x400043,
    KeyCtrlEnter = 0x400044,
    FirstInfoLink = 0x400050,  ///< + an information position: "不链接其它资讯" and the sources the marks link
    LastInfoLink = 0x400063,
    FirstFundRanking = kFirstRankingCommand,  ///< + a ranking's kind - 700
    EndFundRanking = kEndRankingCommand,
    First = 0x400000,
    Last = 0x4FFFFF,
};
}

/// What the menu "资讯" shows of the information module: its chart-mark switches, its key, the sources the marks can
/// link and the current one.
struct InfoMenuState {
    std::uint32_t viewFlags = 0;
    int keyMode = 0;
    std::vector<info::InfoLinkChoice> links;
    int currentLink = 0;
    /// Beside a home page there is no monitor strip to show or hide.
    bool withMonitor = false;
    bool monitorShown = false;
    int edition = 0;  ///< the installation's, whose wording the menu follows
};

/// Builds the menu "资讯" from the information module's switches.
CMenu BuildStudioMenu(const InfoMenuState& info);

/// Opens the browser, activated, on `section` (0: the one it is on) of the current security, or of the one named.
void OpenProfile(int section, std::string_view market = {}, std::string_view code = {});
/// Opens the browser on the texts of its security.
void OpenSecurityTexts();

/// Opens the fund holding statistics on the ranking of a studio menu command.
void OpenFundRanking(std::uint32_t command);

}  // namespace tt::profile
