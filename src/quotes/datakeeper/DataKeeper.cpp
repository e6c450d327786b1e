// The resource "VQDataCtrl": command 1 opens the sheet "分析数据管理", command 2 the editor of a chart's stored bars.

#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/Resource.h"
#include "quotes/datakeeper/BarEditor.h"
#include "quotes/datakeeper/DataSheet.h"
#include "quotes/datakeeper/JobPage.h"

#include <array>
#include <memory>

namespace tt::datakeeper {
namespace {

constexpr int kResourceId = 4040;

/// The resource's commands.
enum : std::uint32_t { DATACTRL_OPEN_SHEET = 1, DATACTRL_EDIT_KDATA = 2 };
/// The application value that the quote service sets in its network data mode.
constexpr int APPINT_NETWORK_DATA = 81;

class CVQDataCtrlResource : public CVQResource {
public:
    void OnInitResource() override
    {
        RegisterVFCLanguageKeyID(kLanguageGroup, "数据下载", "词汇");
        SetMainFramePopupMenu("文件", "分析数据管理...", [this] { OpenSheet(true); });
        // The pages that only the modal sheet has are reached from the menu too.
        for (const std::string_view page : {"历史行情", "数据修复"})
            SetMainFramePopupMenu("文件", Format("%s...", page), [page] { OpenModalAt(page); });
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        switch (command.id) {
        case DATACTRL_OPEN_SHEET: return OpenSheet(command.wParam.Int() == 1);
        case DATACTRL_EDIT_KDATA: return EditBars(command);
        default: return 0;
        }
    }

private:
    int OpenSheet(bool modeless)
    {
        const bool networkData = GetApplicationInt(APPINT_NETWORK_DATA) != 0;
        if (!modeless) {
            CVQDataCtrl_PropSheet sheet(false, networkData);
            return sheet.DoModal();
        }
        // A second command brings the open sheet to the front.
        if (!m_sheet || !m_sheet->GetSafeHwnd())
            m_sheet = std::make_unique<CVQDataCtrl_PropSheet>(true, networkData);
        m_sheet->ShowModeless();
        return IDOK;
    }

    /// The modal sheet, turned to the page of that caption.
    static int OpenModalAt(std::string_view caption)
    {
        CVQDataCtrl_PropSheet sheet(false, GetApplicationInt(APPINT_NETWORK_DATA) != 0);
        const auto& captions = sheet.Captions();
        if (const auto page = std::ranges::find(captions, caption); page != captions.end())
            sheet.SetActivePage(static_cast<int>(page - captions.begin()));
        return sheet.DoModal();
    }

    static int EditBars(const ResourceCommand& command)
    {
        const auto* security = command.wParam.As<const VQStockCode_Packet*>();
        const auto* moment = command.buffer.As<const std::int32_t*>();
        // Without a security the editor opens empty, as "品种数据".
        CVQDialog_KDataEdit editor(security ? *security : VQStockCode_Packet{}, command.lParam.Int(),
                                   moment ? moment[0] : 0, moment ? moment[1] : 0);
        return editor.DoModal();
    }

    std::unique_ptr<CVQDataCtrl_PropSheet> m_sheet;
};

}  // namespace
}  // namespace tt::datakeeper

TT_EXTENSION_PLUGIN({tt::datakeeper::kResourceId, "VQDataCtrl", "分析数据管理",
                     tt::RuntimeClassOf<tt::datakeeper::CVQDataCtrlResource>()})
