#pragma once

// The user's formulas, as charts, lists and alarms reach them. Every command but the selection may be sent from any
// thread. Without the store there are no formulas.

#include "formula/api/FormulaEngine.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/ui/Guid.h"

namespace tt {
class CWnd;
}

namespace tt::formula::store {

/// The name of the store's resource.
inline constexpr std::string_view kResourceName = "ZOdEvizu";

/// The store's command ids. It has no editor of its own: a formula is written in the desktop's text editor. Nor has it
/// icons (commands 102 and 1003, which no caller here sends): those answer 0.
enum CommandId : std::uint32_t {
    FORMULA_LOAD = 2,
    FORMULA_RUN = 3,
    FORMULA_LIST = 5,
    FORMULA_FIND = 6,
    FORMULA_SELECT = 9,
    FORMULA_GET_CONDITION = 10,
    FORMULA_GET_FAULT = 11,
    FORMULA_TEST_CONDITION = 12,
    FORMULA_GET_BYTE_CODE = 101,
    FORMULA_DESCRIBE_COLUMNS = 1000,
    FORMULA_CALC_COLUMNS = 1001,

    FORMULA_EDIT = 1004,
    FORMULA_NEW = 1005,
};

/// The lists in which formulas are offered; also called a formula's class. The store fills three of them.
enum class Source : int {
    Unknown = -1,
    EasyProgram = 0,
    Condition = 2,  ///< filled: marks bars, raises alarms
    Column = 4,     ///< filled: values for quote lists, boards and range statistics
    FilterScheme = 6,
    ExternalModule = 7,
    ProgramTrading = 9,
    Indicator = 10,  ///< filled: lines and drawings in a chart
};

/// Whether formulas of this source are drawn as indicators.
constexpr bool IsIndicator(Source source)
{
    return source == Source::Indicator || source == Source::EasyProgram || source == Source::ExternalModule;
}

/// Bits of `ProgramRecord::flags`; a column formula with neither is one for quote lists.
inline constexpr std::uint8_t kAreaStatisticsItem = 8;
inline constexpr std::uint8_t kKDataItem = 16;

/// One formula of a list.
struct ProgramRecord {
    GUID id;  ///< follows from the name, so it is the same in every installation
    Source source = Source::Unknown;
    int programClass = 0;  ///< 0 an analysis indicator, 1 a condition
    std::string shortName;
    std::string displayName;
    std::string group;
    std::string category;
    std::string sourceText;
    int versionDate = 0;
    std::uint8_t flags = 0;
};

/// The formulas of one list, by name. Picks up the files that were added or changed.
inline constexpr TypedCommand<std::vector<ProgramRecord>(Source)> ListFormulas{kResourceName, FORMULA_LIST};

/// A formula's source. `file`, unless null, gets the stored path of its formula file (see EZFormula.h), which
/// is written for the purpose: ask for that on the window thread only.
inline constexpr TypedCommand<Source(const GUID&, std::string* file)> FindFormula{kResourceName, FORMULA_FIND, -1};

/// A formula that the user chose.
struct FormulaChoice {
    GUID id;
    std::string name;  ///< as the user saw it
    Source source = Source::Unknown;
    analysis_LineProperty definition;  ///< its parameters hold the values that the user set
};

/// Lets the user choose one of the formulas, by kind, and set its parameters; the choice starts at `current` when that
/// is one. Nothing when the user cancelled. On the window thread only.
inline constexpr TypedCommand<std::optional<FormulaChoice>(const GUID& current, CWnd* owner)> SelectFormula{
    kResourceName, FORMULA_SELECT};

/// A formula's names, pane, parameters with their defaults, and lines with their colours and styles.
inline constexpr TypedCommand<std::optional<analysis_LineProperty>(const GUID&)> LoadDefinition{kResourceName,
                                                                                                FORMULA_LOAD};

/// How a run ended.
enum class RunResult : int { NoPermission = -3, Interrupted = -2, Failed = -1, EngineBusy = 0, Done = 1 };

/// Fills the block's lines and drawing lists. A block without parameter records gets the formula's defaults.
/// After a failure the block's `message` may say why.
inline constexpr TypedCommand<RunResult(const GUID&, originalData& block)> RunFormula{kResourceName, FORMULA_RUN, -1};

/// What a formula needs when it serves as a condition.
struct ConditionInfo {
    std::string name;
    std::vector<analysis_InputDef> parameters;  ///< with their defaults
};

/// Any formula can serve as a condition: it holds where its first line is not 0.
inline constexpr TypedCommand<std::optional<ConditionInfo>(const GUID&)> GetCondition{kResourceName,
                                                                                      FORMULA_GET_CONDITION};

/// Why a formula of the store does not compile: its name, and what the compiler found where.
struct FormulaFault {
    std::string name;
    FormulaError error;
};

/// Nothing when the formula compiles, or when there is no such formula.
inline constexpr TypedCommand<std::optional<FormulaFault>(const GUID&)> GetFormulaFault{kResourceName,
                                                                                        FORMULA_GET_FAULT};

/// Where a condition holds.
struct ConditionResult {
    std::vector<int> bars;
    bool holdsNow = false;              ///< on the last bar
    std::optional<FormulaFault> fault;  ///< why it could not be tested at all
};

/// Tests a condition on the block's instrument, period and bars (read for the call when it has none); the
/// block's lines stay as they are. `values` replace the defaults of the first parameters.
inline constexpr TypedCommand<ConditionResult(const GUID&, originalData& block, std::span<const ValueCell> values)>
    TestCondition{kResourceName, FORMULA_TEST_CONDITION};

/// The byte code of the formula with this name, in any case; empty when there is none.
inline constexpr TypedCommand<ByteCode(std::string_view name)> GetByteCode{kResourceName, FORMULA_GET_BYTE_CODE};

/// One output of a formula, shown as a number.
struct ColumnInfo {
    std::string caption;
    int width = 0;     ///< in characters
    int decimals = 0;  ///< its format code
    bool hidden = false;
};

/// A formula as a set of columns.
struct ColumnsInfo {
    std::string name;
    std::string description;
    int refreshSeconds = 0;
    std::vector<ColumnInfo> columns;  ///< at most 16
};

/// The columns of a formula.
inline constexpr TypedCommand<std::optional<ColumnsInfo>(const GUID&)> DescribeColumns{kResourceName,
                                                                                       FORMULA_DESCRIBE_COLUMNS};

/// The bars over which columns are computed.
struct BarRange {
    int firstBar = 0;
    int lastBar = -1;   ///< -1: the last there is
    int lastDate = -1;  ///< for a past day's list: no later bars; -1: today
};

/// One instrument's value in each column, at the last bar of the range; nothing where a line has none there.
/// Bars are read for the call when the block has none. Empty when the formula could not run.
inline constexpr TypedCommand<std::vector<std::optional<double>>(const GUID&, originalData& block, const BarRange&)>
    CalcColumns{kResourceName, FORMULA_CALC_COLUMNS};

/// Opens a formula's text in the desktop's editor; false when it could not, and the user has been told where the
/// file lies. On the window thread only.
inline constexpr TypedCommand<bool(const GUID&)> EditFormula{kResourceName, FORMULA_EDIT};
/// Writes a new formula of the source, under the first free name such as "新建栏目1", and opens it as `EditFormula`
/// does once it is on the disk; its name, or empty when no name is free. A file that cannot be written is told then.
/// On the window thread only.
inline constexpr TypedCommand<std::string(Source)> NewFormula{kResourceName, FORMULA_NEW};

}  // namespace tt::formula::store
