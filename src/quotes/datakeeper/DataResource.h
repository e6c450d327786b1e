#pragma once

// The resource "VQDataCtrl": command 1 opens the sheet "分析数据管理", command 2 the editor of a chart's stored bars.

#include "frameworkapi/framework/Resource.h"

#include <memory>

namespace tt::datakeeper {

class CVQDataCtrl_PropSheet;

/// The resource's commands.
enum : std::uint32_t { DATACTRL_OPEN_SHEET = 1, DATACTRL_EDIT_DAY_DATA = 2 };
/// What a command of the resource answers when the quote data service is not loaded.
inline constexpr std::string_view kNoDataService = "没有加载ROZUVUver资源";

class CVQResource_DataCtrl : public CVQResource {
public:
    CVQResource_DataCtrl();
    ~CVQResource_DataCtrl() override;

    void OnInitResource() override;
    /// 0 when the quote data service is not loaded, which the user is told; else 1, or the bar editor's result.
    CommandValue ResourceData(const ResourceCommand& command) override;

private:
    /// The modeless sheet is brought to the front when it is open; one modal sheet runs at a time.
    void OpenSheet(bool modeless);
    /// The modal sheet, turned to the page of that caption.
    void OpenModalAt(std::string_view caption);
    static int EditBars(const ResourceCommand& command);

    std::unique_ptr<CVQDataCtrl_PropSheet> m_sheet;
    bool m_modalOpen = false;
};

/// The quote data service, after telling the user when it is not loaded: every page works through it.
bool HasDataService();

}  // namespace tt::datakeeper
