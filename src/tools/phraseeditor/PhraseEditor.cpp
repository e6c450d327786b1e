// "VQFC多语言编辑器": the texts of the interface language, by group, for translators.

#include "base/Chinese.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Plugin.h"
#include "tools/phraseeditor/EditorView.h"
#include "tools/phraseeditor/LanguageSheet.h"

namespace tt::phraseeditor {
namespace {

constexpr int kResourceId = 111;
constexpr int kViewId = 1099;

// The tool bar's commands.
constexpr UINT kShowStored = 32772, kShowBig5 = 32773, kShowGbk = 32774, kReload = 32775, kSave = 99999;
constexpr UINT kExportSheet = 32778, kImportSheet = 32779;

/// The captions of the spreadsheet buttons, which no language group translates, in traditional characters where the
/// interface is.
std::string SheetCaption(std::string_view caption)
{
    return GetVFCLanguageCode() == kTraditionalChinese ? ChnCode_GBtoBIG5(caption) : std::string(caption);
}

}  // namespace

int CVQFCLanguageEditFrame::OnCreate()
{
    CVQToolBar& tools = LoadToolBar();
    tools.AddButtons(
        {{.id = kShowStored, .caption = "原文", .tip = "按存储的样子显示", .checkable = true},
         {.id = kShowGbk, .caption = "GBK", .tip = "显示为 GBK 繁体", .checkable = true},
         {.id = kShowBig5, .caption = "BIG5", .tip = "显示为 BIG5 繁体", .checkable = true},
         {},
         {.id = kReload, .caption = "刷新"},
         {},
         {.id = kSave, .caption = "保存"},
         {},
         {.id = kExportSheet, .caption = SheetCaption("导出到Excel"), .tip = "把全部文本写入表格，供翻译使用"},
         {.id = kImportSheet, .caption = SheetCaption("从Excel导入"), .tip = "取回表格中改过的文本"}});
    // Matches the initial value of m_mode; Show keeps the two in step from here on.
    tools.SetButtonCheck(kShowStored, true);
    // Both lists belong to the view's docking area, the texts beside the groups.
    if (!m_groups.CreateDocked("Group", *this) || !m_strings.CreateDocked("String", *this))
        return -1;
    DockVQWnd(m_strings, &m_groups, DockSide::Right, 0.72f);
    // Filling the groups also fills the texts, because the group list passes its current line on
    // to the string list.
    m_groups.Fill();
    return 0;
}

bool CVQFCLanguageEditFrame::OnCommand(UINT id, LPARAM argument)
{
    switch (id) {
    case kShowStored: Show(DisplayMode::Stored); return true;
    case kShowGbk: Show(DisplayMode::Gbk); return true;
    case kShowBig5: Show(DisplayMode::Big5); return true;
    // Reads the store again, not the language file, so changes that were not saved stay.
    case kReload: m_groups.Fill(); return true;
    case kSave: SaveTexts(*this); return true;
    case kExportSheet: ExportLanguageSheet(*this); return true;
    case kImportSheet:
        // Only an import that changed something needs new lists and new texts in the interface.
        // Writing the language file remains a command of its own.
        if (ImportLanguageSheet(*this)) {
            m_groups.Fill();
            ApplyTexts();
        }
        return true;
    default: return CVQView::OnCommand(id, argument);
    }
}

// Switches how both lists show their texts, without touching the store. The lists read the view's
// m_mode themselves, so it has to be set before Fill. Each button is set on every call, which
// leaves exactly one of the three checked, even when the user clicks the one already active.
void CVQFCLanguageEditFrame::Show(DisplayMode mode)
{
    m_mode = mode;
    CVQToolBar& tools = LoadToolBar();
    tools.SetButtonCheck(kShowStored, mode == DisplayMode::Stored);
    tools.SetButtonCheck(kShowGbk, mode == DisplayMode::Gbk);
    tools.SetButtonCheck(kShowBig5, mode == DisplayMode::Big5);
    m_groups.Fill();
}

namespace {

class CVQFCLanguageResource : public CVQResource {
public:
    bool OnCreate() override
    {
        GetLanguageManager().CreateLanguageFile();
        return true;
    }

    // Registers the editor's view by its runtime class, so no view object is built here. The
    // language file has been dealt with earlier, in OnCreate.
    void OnAfterOpenUserDocument() override
    {
        LoadDockView({.id = kViewId,
                      .title = "VQFC多语言编辑器",
                      .viewClass = RuntimeClassOf<CVQFCLanguageEditFrame>(),
                      .size = {850, 600}});
    }
};

}  // namespace
}  // namespace tt::phraseeditor

TT_CONVENTION_PLUGIN(tt::phraseeditor::kResourceId, "VFCLanguageEditer", "澄岚KRV多语种编辑器",
                     tt::phraseeditor::CVQFCLanguageResource)
