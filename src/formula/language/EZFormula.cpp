#include "formula/api/EZFormula.h"

#include "base/Files.h"
#include "formula/api/FormulaStore.h"
#include "formula/language/ByteCode.h"
#include "frameworkapi/framework/SaveBehind.h"

namespace tt::formula {
namespace {

enum BlockId { kKind = 100, kHeader, kBlock102, kBlock103, kParameters, kBlock105, kCode = 108, kLines };

}  // namespace

CVQEZFormula::CVQEZFormula()
{
    RegistData();
}

void CVQEZFormula::RegistData()
{
    RegisterSaveData(kKind, m_file.formulaKind);
    RegisterSaveData(kHeader, m_file.formulaHeader);
    RegisterSaveData(kBlock102, m_file.formulaBlock102);
    RegisterSaveData(kBlock103, m_file.formulaBlock103);
    RegisterSaveData(kParameters, m_file.formulaParameters);
    RegisterSaveData(kBlock105, m_file.formulaBlock105);
    RegisterSaveDataAddress(kCode, m_file.formulaCode);
    RegisterSaveDataAddress(kLines, m_file.formulaLines, kMaxLines);
}

bool CVQEZFormula::SetSaveRegistData(ByteView image)
{
    Blocks before = std::exchange(m_file, {});
    if (!RestoreSaveData(image) || m_file.formulaCode.empty()) {
        m_file = std::move(before);
        return false;
    }
    m_file.formulaKind = Kind::UserFormula;
    return true;
}

bool CVQEZFormula::LoadEZFormula(const GUID& formulaId)
{
    std::string file;
    if (!store::IsIndicator(store::FindFormula(formulaId, &file)))
        return false;
    const auto image = ReadFile(DataPath(file));
    return image && SetSaveRegistData(*image);
}

bool CVQEZFormula::LoadEZDll(const Path& path)
{
    const auto library = SharedLibrary::Load(path);
    if (!library || !library->Find<void()>("GetExprModuleInfo") || !library->Find<void()>("GetExtExprDefs"))
        return false;
    const auto invoke = library->Find<InvokeExpressionFunction>("InvokeExpression");
    if (!invoke)
        return false;
    m_library = *library;
    m_invokeExpression = invoke;
    m_file.formulaKind = Kind::Library;
    return true;
}

bool CVQEZFormula::SaveEZFormula(std::string_view fileName, const analysis_LineProperty& definition,
                                 const ByteCode& code)
{
    CVQEZFormula formula;
    formula.m_file = {.formulaKind = Kind::UserFormula,
                      .formulaParameters = definition.parameters,
                      .formulaCode = code,
                      .formulaLines = FormulaFormats::Of(definition).lines};
    formula.SetSaveDataFileName(fileName, definition.title);
    return SaveRegistSaveDataBehind(formula);
}

int CVQEZFormula::Run(originalData& block) const
{
    const GUID anyFormula;
    switch (m_file.formulaKind) {
    case Kind::UserFormula: return CVQExpressionsEngine().Run(block, m_file.formulaCode, true);
    case Kind::Library: return m_invokeExpression(&anyFormula, &block, 0, 0) != 0;
    default: return -1;
    }
}

void CVQEZFormula::ClearOrgData(originalData& block, bool releaseBars)
{
    const auto release = [](auto&... arrays) { ((arrays = std::remove_cvref_t<decltype(arrays)>()), ...); };
    if (releaseBars)
        release(block.bars, block.barsGb, block.barsBb);
    release(block.dates, block.times, block.series);

    auto background = std::tie(block.backgroundKind, block.backgroundImage, block.backgroundColors);
    const std::tuple kept{block.backgroundKind, block.backgroundImage, block.backgroundColors};
    block.ClearDrawings();
    background = kept;
}

}  // namespace tt::formula
