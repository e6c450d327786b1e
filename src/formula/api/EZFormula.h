#pragma once

#include "base/Bytes.h"
#include "base/SharedLibrary.h"
#include "formula/api/FormulaEngine.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/ui/Guid.h"

namespace tt::formula {

/// The entry point that computes a formula plug-in library's lines; not 0 on success. The library must also
/// export `GetExprModuleInfo` and `GetExtExprDefs`.
using InvokeExpressionFunction = int(const GUID* formula, originalData* block, int, int);

/// Runs one stored user formula, or one formula plug-in library.
class TT_API CVQEZFormula : public CVQDataChannelCtrl {
public:
    CVQEZFormula();

    /// Loads the formula file of one of the store's indicators. On failure nothing changes.
    bool LoadEZFormula(const GUID& formulaId);

    /// Loads a plug-in library that has all three entry points. On failure nothing changes.
    bool LoadEZDll(const Path& path);

    /// Programs are a kind of formula that this library cannot run: always false.
    bool LoadEZProgram(const GUID&) { return false; }

    /// Writes a formula file at a stored path.
    static bool SaveEZFormula(std::string_view fileName, const analysis_LineProperty& definition, const ByteCode& code);

    /// 1 when the block was computed, 0 when not, -1 when nothing is loaded. Bars that were read stay in the block.
    int Run(originalData& block) const;

    /// Releases the results of runs, and the bars too if asked.
    static void ClearOrgData(originalData& block, bool releaseBars);

    /// The loaded formula's parameter records, to copy into a block, and its lines.
    const std::array<analysis_InputDef, kMaxParameters>& Parameters() const { return m_file.formulaParameters; }
    const std::vector<analysis_OutputLine>& Lines() const { return m_file.formulaLines; }

private:
    enum class Kind : std::int32_t { Nothing = -1, UserFormula, Library, Program };

    /// The blocks of a formula file. Those of plain bytes are its writer's own.
    struct Blocks {
        Kind formulaKind = Kind::Nothing;
        std::array<std::uint8_t, 268> formulaHeader{};
        std::array<std::uint8_t, 24> formulaBlock102{};
        std::array<std::uint8_t, 28> formulaBlock103{};
        std::array<analysis_InputDef, kMaxParameters> formulaParameters{};
        std::int32_t formulaBlock105 = 0;
        ByteCode formulaCode;
        std::vector<analysis_OutputLine> formulaLines;
    };

    void RegistData();
    bool SetSaveRegistData(ByteView image);

    Blocks m_file;
    std::optional<SharedLibrary> m_library;
    InvokeExpressionFunction* m_invokeExpression = nullptr;
};

}  // namespace tt::formula
