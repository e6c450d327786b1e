/*
 * Builds the tabbed sheet of data jobs and decides, from the two constructor flags, which of its
 * pages exist at all. Pages go in through AddOwnPage, which hands each one to the base sheet and
 * keeps its ownership and its caption in two parallel vectors, so that an index means the same
 * page in both. Pages steer the sheet by commands, which OnCommand turns into a lock, an unlock or
 * a jump to the import page; other commands go to the base class.
 */
#include "quotes/datakeeper/DataSheet.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/datakeeper/JobPages.h"
#include "quotes/datakeeper/Pages.h"

namespace tt::datakeeper {
namespace {

/// Which sheets have a page.
enum class Shown { Always, Modal, LocalData };

/// The label left of the buttons: the program's name in a large brush script, seemingly cut into the sheet.
constexpr std::string_view kLabelFace = "楷体";
constexpr int kLabelHeight = 24;
constexpr CSize kLabelSize{150, 30};

void PaintLabel(CDC& dc, const CRect& rect)
{
    CDC local = dc;
    local.SelectObject(CFont(kLabelHeight, FontStyle::Bold | FontStyle::Italic, kLabelFace));
    // Light below and to the right of a shadow: the edges of an engraving.
    local.DrawText(kApplicationName, rect.Moved(2, 2), DT_CELL_LEFT, COLOR_BTNHIGHLIGHT);
    local.DrawText(kApplicationName, rect, DT_CELL_LEFT, COLOR_BTNHIGHLIGHT);
    // Drawn last, so that the shadow lies over both light copies.
    local.DrawText(kApplicationName, rect.Moved(1, 1), DT_CELL_LEFT, COLOR_BTNSHADOW);
}

}  // namespace

CVQDataCtrl_PropSheet::CVQDataCtrl_PropSheet(bool modeless, bool networkData)
    : CVQPropertySheet("分析数据管理", Mode::Tabs, {680, 480}), m_modeless(modeless)
{
    RegisterLanguageKeyID(kLanguageGroup);
    const auto shown = [&](Shown when) {
        return when == Shown::Always || (when == Shown::Modal && !modeless) ||
               (when == Shown::LocalData && !networkData);
    };
    // `make` runs only for a page that is shown, so a page that is left out is not even
    // constructed.
    const auto add = [&](Shown when, std::string caption, auto make) {
        if (shown(when))
            AddOwnPage(make(), std::move(caption));
    };
    add(Shown::Always, "代码维护", [] { return std::make_unique<CPropPage_Code>(); });
    add(Shown::LocalData, "清盘处理", [] { return std::make_unique<CPropPage_ClearData>(); });
    add(Shown::Always, "当日走势 ", [] { return std::make_unique<CPropPage_DynData>(); });
    add(Shown::Always, "数据下载", [] { return std::make_unique<CPropPage_AddData>(); });
    add(Shown::Always, "数据删除", [] { return std::make_unique<CPropPage_DeleData>(); });
    // Taken just before the import page is added, because its index depends on the pages left out:
    // 5 with local data, but 4 in the network data mode, where "清盘处理" is missing.
    m_restorePage = static_cast<int>(m_pages.size());
    add(Shown::Always, "数据导入", [] { return std::make_unique<CPropPage_DataRestore>(); });
    add(Shown::Always, "数据导出", [] { return std::make_unique<CPropPage_DataBackup>(); });
    add(Shown::Modal, "历史行情", [] { return std::make_unique<CPropPage_HistoryHQ>(); });
    add(Shown::Modal, "数据修复", [] { return std::make_unique<CPropPage_DataRepair>(); });
    add(Shown::LocalData, "历史数据", [] { return std::make_unique<CPropPage_DataHisSave>(); });
    SetButtons("确定", "取消");
}

CVQDataCtrl_PropSheet::~CVQDataCtrl_PropSheet() = default;

void CVQDataCtrl_PropSheet::AddOwnPage(std::unique_ptr<CWnd> page, std::string caption)
{
    // The caption is moved away only after AddPage has used it.
    AddPage(*page, caption);
    m_pages.push_back(std::move(page));
    m_captions.push_back(std::move(caption));
}

void CVQDataCtrl_PropSheet::OnInitButtons(FormRow& row)
{
    // Added before the base class adds its buttons, which puts the label to their left.
    row.Canvas(kLabelSize, PaintLabel);
    CVQPropertySheet::OnInitButtons(row);
}

bool CVQDataCtrl_PropSheet::OnCommand(UINT id, LPARAM argument)
{
    switch (id) {
    case ID_SHEET_LOCK: Lock(true); return true;
    case ID_SHEET_UNLOCK: Lock(false); return true;
    case ID_SHEET_SHOW_RESTORE: SetActivePage(m_restorePage); return true;
    default: return CVQPropertySheet::OnCommand(id, argument);
    }
}

}  // namespace tt::datakeeper
