/*
 * Registers the document classes for drawings, parameters and simulated data, each with its file
 * extension, type name and import text.
 */
#include "chartkernel/schemes/ParamScheme.h"
#include "chartkernel/schemes/SimulateScheme.h"
#include "chartkernel/schemes/ToolLineScheme.h"

namespace tt::chartkernel {

void CZelChartToolLine::OnRegistFileType()
{
    // The type name comes from `TypeName`, the same source that `All`, `New` and `Obtain` use, so
    // registration and look-up cannot drift apart.
    const auto add = [this](CRuntimeClass<CVQDocument> documentClass, SchemeKind kind, const char* extension,
                            const char* description, const char* importText) {
        RegistFileType({documentClass, extension, std::string(SchemeDocument::TypeName(kind)), description});
        RegistKrvLQDFileType(extension, importText);
    };
    add(RuntimeClassOf<CPimChartToolLine>(), SchemeKind::ToolLine, ".drw", "分析图表上的划线和标记", "导入划线方案");
    add(RuntimeClassOf<CPimChartParam>(), SchemeKind::Parameters, ".prm", "个性化分析指标参数", "导入指标参数方案");
    add(RuntimeClassOf<CPimChartSimulate>(), SchemeKind::Simulate, ".sim", "K线模拟数据", "导入模拟数据方案");
}

}  // namespace tt::chartkernel
