#pragma once

#include "chartkernel/schemes/SchemeDocument.h"
#include "frameworkapi/controls/ControlViews.h"

namespace tt::chartkernel {

/// The ids of the pages "划线", "参数" and "模拟" in the archives view.
inline constexpr int kDrawingPageId = 0x7000300A, kParameterPageId = 0x7000300B, kSimulationPageId = 0x7000300C;

/// Adds the pages "划线", "参数" and "模拟" to the archives view, once.
void LoadSchemeTrees();

/// The open schemes of one kind with their entries. Charts reach a scheme through `SchemeDocument`, with or without it.
class SchemeTree : public CVQTreeView {
public:
    /// Has the kind's tree, if there is one, built anew as soon as it shows.
    static void Update(SchemeKind kind, std::optional<SchemeNode> selected = {});

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void TimerReflash() override;

protected:
    explicit SchemeTree(SchemeKind kind) : m_kind(kind) {}

    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    /// The scheme that the selected item belongs to, or null.
    SchemeDocument* SelectedScheme();
    /// The selected entry, or null.
    const SchemeNode* SelectedEntry();

private:
    void CatchUp();
    void Rebuild();
    void Insert(const SchemeNode& node, HTREEITEM parent);
    void PopupMenu(CPoint screenPoint);
    void ShowSelection();
    void DeleteSelection();
    void CloseScheme(bool deleteFile);
    bool IsRootSelected();

    SchemeKind m_kind;
    bool m_stale = true;
    std::optional<SchemeNode> m_toSelect;
};

/// The tree of parameter schemes.
class CVQChartParamTree : public SchemeTree {
public:
    CVQChartParamTree() : SchemeTree(SchemeKind::Parameters) {}
};

/// The tree of simulated-data schemes.
class CVQChartSimulateTree : public SchemeTree {
public:
    CVQChartSimulateTree() : SchemeTree(SchemeKind::Simulate) {}
};

/// The tree of drawing schemes; its property page lists the drawings of the selected entry.
class CVQChartToolLineTree : public SchemeTree {
public:
    CVQChartToolLineTree() : SchemeTree(SchemeKind::ToolLine) {}

    bool OnSetPropertyInfo(PropertyPages& pages) override;
};

}  // namespace tt::chartkernel
