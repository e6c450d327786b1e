/*
 * Implements the home page's resource, which other plug-ins query by command id and which owns the
 * accounts and the broker's record. The constructor fills a map of handlers, and ResourceData only
 * looks up and calls them. The framework drives the rest through the overrides: the home view is
 * registered at initialisation, the broker's record is replaced at each login answer, and the
 * accounts are open between the opening and closing of the user document. The exported load
 * function runs earlier and leaves settings in the register, one of which is read back after the
 * user document has opened.
 */
#include "info/landingpage/LandingPage.h"

#include "base/Files.h"
#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/KrvNode.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Menu.h"
#include "info/landingpage/HomeView.h"
#include "info/landingpage/api/StartPage.h"
#include "quotes/hub/api/DataCommands.h"
#include "trading/core/api/AccountLogin.h"

namespace tt::startpage {
namespace {

constexpr int kResourceId = 4600;
constexpr std::string_view kChartModule = charts::kResourceName;
using charts::kChartDocuments;
constexpr std::string_view kChartMenus[] = {"报价", "走势", "分析", "分类"};
using charts::REGINT_CT_HOT_KEYS;
constexpr std::uint32_t kOpenCtKeyView = 9661;

constexpr std::string_view kQuoteService = quotes::kDataService;
using quotes::REGINT_DOWNLOAD_LIST_DAT, quotes::REGINT_DOWNLOAD_LIST_HBD, quotes::REGINT_DOWNLOAD_LIST_SERVERS;

std::uint32_t DescribeMode(int* edition, FixedText<64>* markets, FixedText<13>* product)
{
    if (edition)
        *edition = 0;
    if (markets)
        *markets = GetPrivateProfileString_UserDef("Markets", "SZ1;SH1;CF1;");
    if (product)
        *product = kApplicationName;
    return kTerminalMode;
}

bool DescribeChartView(int* viewId, int* viewType)
{
    CVQView* view = GetActiveVQDocumentView(kChartDocuments, false);
    if (!view)
        return false;
    if (viewId)
        *viewId = view->GetViewID();
    if (viewType)
        *viewType = view->GetVQDocument()->GetFileType()->kind;
    return true;
}

void OpenChartScreen()
{
    // The lookup can yield no view, in which case nothing is activated.
    if (CVQView* view = GetActiveVQDocumentView(kChartDocuments))
        ActiveVQView(*view);
}

void ShowAttentionMenu(std::string_view code, std::string_view market, const CPoint& screenPoint)
{
    // The main window is tested first because it tracks the menu; without it the menu is not even
    // built. A security for which no menu is created pops up nothing.
    if (CMenu menu; GetMainWnd() && charts::CreateStockEyeMenu(code, market, menu))
        menu.TrackPopupMenu(screenPoint, *GetMainWnd());
}

}  // namespace

std::vector<Module> ListModules()
{
    std::vector<Module> modules;
    if (GetResourceClass(kChartModule))
        modules.push_back({"行情分析", OpenChartScreen});
    for (const DockViewInfo& view : GetDockViews()) {
        // The home view is left out so that the page offers no button leading to itself. The id is
        // captured by value, since the reference to the loop's element is gone by the time the
        // button is pressed.
        if (view.listed && view.id != kStudioViewId)
            modules.push_back({view.title, [id = view.id] { ActiveVQView(id); }});
    }
    return modules;
}

// The handlers that capture `this` read the members when a command arrives, so they answer with
// the current accounts and broker. The account list is served as two commands, one for the address
// of the first record and one for the count; a caller needs both, and the address holds only while
// the list is not changed.
CVQResource_LandingPage::CVQResource_LandingPage()
    : m_handlers{
          GetMode.Serve(DescribeMode),
          GetActiveChartView.Serve(DescribeChartView),
          PopUpAttentionMenu.Serve(ShowAttentionMenu),
          {RESCMD_STARTPAGE_1000,
           [this](const ResourceCommand& command) {
               // The record is copied into the caller's buffer, which must have room for a whole
               // BrokerRecord. The command's own answer is empty with or without a buffer.
               if (command.buffer)
                   *command.buffer.As<BrokerRecord*>() = m_broker;
               return CommandValue();
           }},
          {trading::RESCMD_STARTPAGE_5006, [this](auto&) { return m_accounts.All().data(); }},
          {trading::RESCMD_STARTPAGE_5007, [this](auto&) { return m_accounts.All().size(); }},
      }
{
    // Both ends are included, so 0x200003 to 0x20000A gives eight commands sharing one handler,
    // which tells them apart by the command's id.
    for (std::uint32_t style = kFirstScreenStyle; style <= kLastScreenStyle; ++style)
        m_handlers[style] = [this](const ResourceCommand& command) { return ScreenStyleFile(command.id); };
}

CVQResource_LandingPage& CVQResource_LandingPage::Instance()
{
    // Valid only while the resource is registered under this name: the lookup's result is
    // dereferenced and cast without a test.
    return static_cast<CVQResource_LandingPage&>(*GetResourceClass(kResource));
}

CommandValue CVQResource_LandingPage::ResourceData(const ResourceCommand& command)
{
    // An id without a handler gets an empty value, not an error.
    const auto handler = m_handlers.find(command.id);
    return handler == m_handlers.end() ? CommandValue() : handler->second(command);
}

void CVQResource_LandingPage::OnInitResource()
{
    LoadDockView({kStudioViewId, "首页", RuntimeClassOf<HomeView>(), DockPlace::Tab});
    // The menus belong to the chart module, so they are added only when it is loaded.
    if (GetResourceClass(kChartModule)) {
        for (const std::string_view menu : kChartMenus)
            AddResourceAppStudioMenu(kChartModule, menu);
    }
}

void CVQResource_LandingPage::OnVQKrvServerSet(const CKrvNode* loginAnswer)
{
    // Cleared before the answer is looked at, so that a null answer leaves an empty record instead
    // of the previous broker's servers.
    m_broker = {};
    if (!loginAnswer)
        return;
    m_broker.brokerId = loginAnswer->GetValue("Broker/BrokerID");
    m_broker.strategyHost = loginAnswer->GetValue("Broker/StrategyIP");
    m_broker.strategyPort = static_cast<std::uint32_t>(loginAnswer->GetInt("Broker/StrategyPort"));
    m_broker.backupHost = loginAnswer->GetValue("Broker/BackupIP");
    m_broker.backupPort = static_cast<std::uint32_t>(loginAnswer->GetInt("Broker/BackupPort"));
}

/// Before the views of the last session come back, since a ticket closes when it finds no account.
void CVQResource_LandingPage::OnOpenUserDocument()
{
    m_accounts.Open();
}

void CVQResource_LandingPage::OnAfterOpenUserDocument()
{
    // The register value was written by StartPageLoadResource_DLL, before this resource existed.
    if (GetRegisterInt(kChartModule, REGINT_CT_HOT_KEYS))
        ActiveVQView(kOpenCtKeyView);
    // Tested only now that the last session's views are back: a chart document restored with them
    // means that no further chart screen is opened.
    if (GetResourceClass(kChartModule) && GetVQDocuments(kChartDocuments).empty())
        OpenChartScreen();
}

void CVQResource_LandingPage::OnCloseUserDocument()
{
    m_accounts.Close();
}

// The answer points into m_screenStyleFile, which the next call overwrites whatever its command,
// so a caller must copy the text at once, as GetScreenStyleFile does. It is null when the file
// does not exist.
const char* CVQResource_LandingPage::ScreenStyleFile(std::uint32_t command)
{
    // Files are numbered from 1: command 0x200005 is 2 above the first, which gives
    // ScreenStyle3.aim, and the last command gives ScreenStyle8.aim.
    m_screenStyleFile = Format("%s\\ScreenStyle%d.aim", GetVQKrvSystemInformation(SYSINFO_TEMPLATE_DIR),
                               command - kFirstScreenStyle + 1);
    // The file is looked for under DataPath, but the path is returned in its stored form, without
    // that step.
    return FileExists(DataPath(m_screenStyleFile)) ? m_screenStyleFile.c_str() : nullptr;
}

/// Runs before any other plug-in's resource is made: they read these values as they start.
extern "C" TT_API void StartPageLoadResource_DLL()
{
    // The HBD and DAT downloads are on unless the user's settings say otherwise, while the server
    // list is set to 1 regardless of them.
    SetRegisterInt(kQuoteService, REGINT_DOWNLOAD_LIST_HBD, GetPrivateProfileInt_UserDef("DownLoadList_HBD", 1));
    SetRegisterInt(kQuoteService, REGINT_DOWNLOAD_LIST_DAT, GetPrivateProfileInt_UserDef("DownLoadList_DAT", 1));
    SetRegisterInt(kQuoteService, REGINT_DOWNLOAD_LIST_SERVERS, 1);
    // With the default "VQ", or any value but "CT", the register is not touched.
    if (GetPrivateProfileString_UserDef("PLXChartHotKeyMode", "VQ") == "CT")
        SetRegisterInt(kChartModule, REGINT_CT_HOT_KEYS, 1);
}

}  // namespace tt::startpage

TT_CONVENTION_PLUGIN(tt::startpage::kResourceId, "StartPage", "首页", tt::startpage::CVQResource_LandingPage)
