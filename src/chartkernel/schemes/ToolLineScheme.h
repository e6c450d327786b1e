#pragma once

#include "chartkernel/schemes/SchemeDocument.h"
#include "chartkernel/tools/ToolLineRecord.h"

#include <memory>

namespace tt::chartkernel {

/// A drawing's record, shared by its scheme and the objects that show it: deleting it leaves nothing dangling.
using DrawingRecord = std::shared_ptr<VQKChartToolLine_Set>;

/// Where a new drawing is made.
struct DrawingPlace {
    std::string_view code;
    std::string_view market;
    int period = Period::Day;
    int pane = 0;
    VQPRICE_KCHARTLINEID line = {};
    std::string_view lineName = "走势";
};

/// A drawing scheme (".drw"): the drawings of all instruments, and the settings that new ones start with. Whoever
/// edits a record calls `SetModifiedFlag`.
class CPimChartToolLine : public SchemeOf<CPimChartToolLine, SchemeKind::ToolLine> {
public:
    /// Adds a shown drawing of a `Tool` kind with its defaults; its anchors are not placed yet.
    DrawingRecord NewToolLine(const DrawingPlace& place, DrawingClass drawingClass, int kind);
    /// Removes a drawing. Other charts show it until they read their drawings again.
    void DeleteToolLine(const VQKChartToolLine_Set& record);
    /// The drawings that a chart of this instrument and period shows, oldest first.
    std::vector<DrawingRecord> GetKChartToolLineData(std::string_view code, std::string_view market, int period) const;
    /// The drawings of a tree entry.
    std::vector<DrawingRecord> DrawingsOf(const SchemeNode& node) const;

    /// Gives a record the stored default of its kind and sub-kind; false when there is none.
    bool GetDefaultSet(VQKChartToolLine_Set& record) const;
    /// Makes a record's settings that default.
    void SetDefaultSet(const VQKChartToolLine_Set& record);

    std::vector<SchemeNode> CreateStockTree() const override;
    void DeleteEntry(const SchemeNode& node) override;
    void DeleteAllItems() override;
    void OnInitVQDocument() override;

private:
    void InitilizeToolLine(VQKChartToolLine_Set& record) const;
    void InitilizeMark(VQKChartToolLine_Set& record) const;
    void InitilizeFreeMark(VQKChartToolLine_Set& record) const;
    SchemeNode NodeOf(const VQKChartToolLine_Set& record) const;

    std::vector<DrawingRecord> m_drawings;
    std::vector<VQKChartToolLine_Set> m_defaults;
};

}  // namespace tt::chartkernel
