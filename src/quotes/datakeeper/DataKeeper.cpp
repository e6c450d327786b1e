#include "quotes/datakeeper/DataResource.h"

#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/datakeeper/BarEditor.h"
#include "quotes/datakeeper/DataSheet.h"
#include "quotes/datakeeper/JobPage.h"
#include "quotes/hub/api/DataCommands.h"

#include <array>

namespace tt::datakeeper {
namespace {

constexpr int kResourceId = 4040;
/// The application value that the quote service sets in its network data mode.
constexpr int APPINT_NETWORK_DATA = 81;
/// What every command but the two of the resource answers.
constexpr int kIgnoredCommand = 1;

bool NetworkDataMode()
{
    return GetApplicationInt(APPINT_NETWORK_DATA) != 0;
}

}  // namespace

bool HasDataService()
{
    // Looked up each time: the service may have been loaded after this plug-in.
    if (GetResourceClass(quotes::kDataService))
        return true;
    ShowSystemMessageInfo(kNoDataService);
    return false;
}

CVQResource_DataCtrl::CVQResource_DataCtrl() = default;
CVQResource_DataCtrl::~CVQResource_DataCtrl() = default;

void CVQResource_DataCtrl::OnInitResource()
{
    RegisterVFCLanguageKeyID(kLanguageGroup, "数据下载", "词汇");
    SetMainFramePopupMenu("文件", "分析数据管理...", [this] {
        if (HasDataService())
            OpenSheet(true);
    });
    // The pages that only the modal sheet has are reached from the menu too.
    for (const std::string_view page : {"历史行情", "数据修复"})
        SetMainFramePopupMenu("文件", Format("%s...", page), [this, page] {
            if (HasDataService())
                OpenModalAt(page);
        });
}

CommandValue CVQResource_DataCtrl::ResourceData(const ResourceCommand& command)
{
    if (command.id != DATACTRL_OPEN_SHEET && command.id != DATACTRL_EDIT_DAY_DATA)
        return kIgnoredCommand;
    if (!HasDataService())
        return 0;
    if (command.id == DATACTRL_EDIT_DAY_DATA)
        return EditBars(command);
    OpenSheet(command.wParam.Int() == 1);
    return 1;
}

void CVQResource_DataCtrl::OpenSheet(bool modeless)
{
    if (!modeless) {
        OpenModalAt({});
        return;
    }
    // A second command brings the open sheet to the front.
    if (!m_sheet || !m_sheet->GetSafeHwnd())
        m_sheet = std::make_unique<CVQDataCtrl_PropSheet>(true, NetworkDataMode());
    m_sheet->ShowModeless();
}

void CVQResource_DataCtrl::OpenModalAt(std::string_view caption)
{
    // A command from another window while the modal sheet runs must not stack a second one over its jobs.
    if (m_modalOpen)
        return;
    m_modalOpen = true;
    CVQDataCtrl_PropSheet sheet(false, NetworkDataMode());
    const auto& captions = sheet.Captions();
    if (const auto page = std::ranges::find(captions, caption); page != captions.end())
        sheet.SetActivePage(static_cast<int>(page - captions.begin()));
    sheet.DoModal();
    m_modalOpen = false;
}

int CVQResource_DataCtrl::EditBars(const ResourceCommand& command)
{
    const auto* security = command.wParam.As<const VQStockCode_Packet*>();
    const auto* moment = command.buffer.As<const std::int32_t*>();
    // Without a security the editor opens empty, as "品种数据".
    CVQDialog_KDataEdit editor(security ? *security : VQStockCode_Packet{}, command.lParam.Int(),
                               moment ? moment[0] : 0, moment ? moment[1] : 0);
    return editor.DoModal();
}

}  // namespace tt::datakeeper

TT_EXTENSION_PLUGIN({tt::datakeeper::kResourceId, "VQDataCtrl", "分析数据管理",
                     tt::RuntimeClassOf<tt::datakeeper::CVQResource_DataCtrl>()})
