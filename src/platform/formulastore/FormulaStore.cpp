// The resource through which charts, lists and alarms use the formulas of the user's folder.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "charts/analysis/api/ChartModule.h"
#include "formula/api/EZFormula.h"
#include "formula/api/KData.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/formulastore/FormulaChooser.h"
#include "platform/formulastore/FormulaFolder.h"

#include <future>

namespace tt::platform {
namespace {

using namespace formula;
using namespace formula::store;

constexpr int kResourceId = 300;
constexpr int kColumnWidth = 9;
constexpr int kColumnRefreshSeconds = 30;
constexpr int kFolderWatchMilliseconds = 2000;

// A block for a run that must leave the caller's lines alone, with the formula's default parameters.
originalData ScratchBlock(const UserFormula& formula, const CalculationRequest& request)
{
    originalData block{request};
    block.definition = nullptr;
    block.chartMarker = 0;
    block.parameters = formula.definition.parameters;
    return block;
}

bool Execute(const UserFormula& formula, originalData& block)
{
    return RunExpression(block, formula.code) && block.message.empty();
}

std::optional<double> ValueAt(const OutputSeries& line, int bar)
{
    const bool valid = bar >= 0 && bar >= line.begin && bar <= line.end && std::isfinite(line.values[bar]);
    return valid ? std::optional(line.values[bar]) : std::nullopt;
}

// The decimals of the conversion that ends a label such as "涨幅=%4.2f".
int DecimalsOf(const analysis_OutputLine& line)
{
    const std::string_view label = line.label;
    return label.ends_with('f') ? ToInt(label.substr(label.rfind('.') + 1)) : 2;
}

/// What a new formula of a kind starts with: its heading and one line, so that it compiles as it is; a column's takes
/// only the last bar, so that it shows values where no past days are stored yet.
struct NewFormulaText {
    Source source;
    std::string_view name;
    std::string_view text;
};
constexpr NewFormulaText kNewFormulas[] = {
    {Source::Column, "新建栏目", "//类型: 栏目\r\n//小数: 2\r\n振幅:(HIGH-LOW)/OPEN*100;\r\n"},
    {Source::Condition, "新建条件", "//类型: 条件\r\nCROSS(CLOSE,MA(CLOSE,5));\r\n"},
    {Source::Indicator, "新建指标", "//类型: 副图\r\nMA5:MA(CLOSE,5);\r\n"},
};
/// How many names "新建栏目1", "新建栏目2" ... are tried.
constexpr int kMostNewNames = 999;

Path FormulaText(std::string_view name)
{
    return DataPath(Format("%s\\%s.txt", kFormulaFolder, name));
}

/// The formula's text in the desktop's editor, else the user is told where to find it.
bool OpenFormulaText(std::string_view name)
{
    if (OpenWithDesktop(FormulaText(name)))
        return true;
    VQMessageBox(GetVQMainFrame(),
                 Format("本机没有打开文本文件的程序。公式“%s”在数据目录的“%s\\%s.txt”中：用文本编辑器改好保存，"
                        "指标列表随即更新。",
                        name, kFormulaFolder, name),
                 "提示");
    return false;
}

std::vector<analysisdata> BarsInRange(const originalData& block, const BarRange& range)
{
    std::vector<analysisdata> bars = block.bars.empty() ? read_KData(BarRequest(block)).bars : block.bars.All();
    if (range.lastBar >= 0 && range.lastBar < std::ssize(bars))
        bars.resize(range.lastBar + 1);
    bars.erase(bars.begin(), bars.begin() + std::clamp<std::ptrdiff_t>(range.firstBar, 0, std::ssize(bars)));
    if (range.lastDate > 0)
        std::erase_if(bars, [&](const analysisdata& bar) { return bar.date > range.lastDate; });
    return bars;
}

class FormulaStore : public CVQResource {
public:
    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(m_handlers, command); }

    bool OnCreate() override
    {
        // Reading and compiling the folder, and reporting what fails, goes on beside the rest of the start, until the
        // chart kernel lists the formulas. Not sooner: a formula may take its lines from another through this resource.
        m_firstScan = std::async(std::launch::async, [this] { m_folder.Rescan(); });
        return true;
    }

    void OnInitResource() override
    {
        // A formula saved, added or removed while the terminal runs reaches the indicator lists and the list
        // columns as they are refreshed: the folder is looked at every few seconds.
        m_listed = FormulaFolder::List();
        m_folderWatch.Start(kFolderWatchMilliseconds, [this] {
            if (FormulaFolder::Listing now = FormulaFolder::List(); now != m_listed) {
                m_listed = std::move(now);
                charts::LinesImported();
            }
        });
    }

    void OnReleaseResource() override { m_folderWatch.Stop(); }

private:
    std::vector<ProgramRecord> List(Source source)
    {
        std::vector<ProgramRecord> records;
        for (const auto& formula : m_folder.Rescan()) {
            if (formula->record.source == source)
                records.push_back(formula->record);
        }
        return records;
    }

    // The formula file is written only for those who ask for it.
    Source Find(const GUID& id, std::string* file)
    {
        const auto formula = m_folder.Find(id);
        if (!formula)
            return Source::Unknown;
        if (file) {
            *file = Format("%s\\Compiled\\%s.fml", kFormulaFolder, formula->record.shortName);
            if (!CVQEZFormula::SaveEZFormula(*file, formula->definition, formula->code))
                return Source::Unknown;
        }
        return formula->record.source;
    }

    std::optional<FormulaChoice> Select(const GUID& current, CWnd* owner)
    {
        FormulaChooser chooser(m_folder.Rescan(), current);
        return chooser.DoModal(owner) == IDOK ? chooser.Choice() : std::nullopt;
    }

    std::optional<analysis_LineProperty> Definition(const GUID& id)
    {
        const auto formula = m_folder.Find(id);
        return formula ? std::optional(formula->definition) : std::nullopt;
    }

    RunResult Run(const GUID& id, originalData& block)
    {
        const auto formula = m_folder.Find(id);
        if (!formula)
            return RunResult::Failed;
        if (block.parameters.front().name.empty())
            block.parameters = formula->definition.parameters;
        return Execute(*formula, block) ? RunResult::Done : RunResult::Failed;
    }

    std::optional<ConditionInfo> Condition(const GUID& id)
    {
        const auto formula = m_folder.Find(id);
        if (!formula)
            return std::nullopt;
        const auto first = formula->definition.parameters.begin();
        return ConditionInfo{formula->record.displayName, {first, first + formula->definition.parameterCount}};
    }

    ConditionResult Test(const GUID& id, originalData& block, std::span<const ValueCell> values)
    {
        const auto formula = m_folder.Find(id);
        if (!formula)
            return {.fault = m_folder.Fault(id)};
        if (formula->definition.lineCount == 0)
            return {};
        originalData scratch = ScratchBlock(*formula, block);
        for (std::size_t i = 0; i < std::min(values.size(), scratch.parameters.size()); ++i)
            scratch.parameters[i].value = values[i];
        const BorrowedBars borrowed(scratch, block);
        if (!Execute(*formula, scratch))
            return {};

        ConditionResult result;
        for (int bar = 0; bar < std::ssize(scratch.dates); ++bar) {
            result.holdsNow = ValueAt(scratch.series.front(), bar).value_or(0) != 0;
            if (result.holdsNow)
                result.bars.push_back(bar);
        }
        return result;
    }

    ByteCode Code(std::string_view name)
    {
        const auto formula = m_folder.Find(FormulaFolder::IdOf(name));
        return formula ? formula->code : ByteCode();
    }

    std::optional<ColumnsInfo> Columns(const GUID& id)
    {
        const auto formula = m_folder.Find(id);
        if (!formula)
            return std::nullopt;
        ColumnsInfo info{formula->record.displayName, formula->description, kColumnRefreshSeconds};
        for (const auto& line : std::span(formula->definition.lines).first(formula->definition.lineCount)) {
            info.columns.push_back({.caption = line.name.str(),
                                    .width = std::max(static_cast<int>(line.name.size()), kColumnWidth),
                                    .decimals = DecimalsOf(line),
                                    .hidden = line.drawStyle == DrawStyle::NoDraw});
        }
        return info;
    }

    std::vector<std::optional<double>> ColumnValues(const GUID& id, const originalData& block, const BarRange& range)
    {
        const auto formula = m_folder.Find(id);
        if (!formula)
            return {};
        originalData scratch = ScratchBlock(*formula, block);
        scratch.bars = BarsInRange(block, range);
        if (scratch.bars.empty() || !Execute(*formula, scratch))
            return {};
        std::vector<std::optional<double>> values;
        for (int k = 0; k < formula->definition.lineCount; ++k)
            values.push_back(ValueAt(scratch.series[k], scratch.barCount() - 1));
        return values;
    }

    bool Edit(const GUID& id)
    {
        const auto formula = m_folder.Find(id);
        return formula && OpenFormulaText(formula->record.shortName);
    }

    std::string New(Source source)
    {
        const auto* kind = std::ranges::find(kNewFormulas, source, &NewFormulaText::source);
        if (kind == std::end(kNewFormulas))
            kind = &kNewFormulas[std::size(kNewFormulas) - 1];
        for (int number = 1; number <= kMostNewNames; ++number) {
            const std::string name = Format("%s%d", kind->name, number);
            if (FileExists(FormulaText(name)))
                continue;
            // The editor, another program, is opened on the file once it is on the disk.
            WriteBehind::Shared().Write(FormulaText(name), ToBytes(BytesOfAll(kind->text)), Durability::Synced, {},
                                        [life = std::weak_ptr(m_life), name](const Status& written) {
                                            PostToUiThread([life, name, written] {
                                                if (const auto store = life.lock())
                                                    (*store)->Written(name, written);
                                            });
                                        });
            return name;
        }
        return {};
    }

    /// A new formula's file is on the disk, or could not be written.
    void Written(const std::string& name, const Status& written)
    {
        if (!written) {
            VQMessageBox(GetVQMainFrame(), Format("公式“%s”无法写入：%s", name, written.Reason()), "提示");
            return;
        }
        m_folder.Rescan();
        OpenFormulaText(name);
    }

    /// Held while the store lives, for what the writer tells it later.
    std::shared_ptr<FormulaStore*> m_life = std::make_shared<FormulaStore*>(this);
    FormulaFolder m_folder;
    FormulaFolder::Listing m_listed;
    Timer m_folderWatch;
    const std::map<std::uint32_t, CommandHandler> m_handlers = {
        ListFormulas.Serve(std::bind_front(&FormulaStore::List, this)),
        FindFormula.Serve(std::bind_front(&FormulaStore::Find, this)),
        SelectFormula.Serve(std::bind_front(&FormulaStore::Select, this)),
        LoadDefinition.Serve(std::bind_front(&FormulaStore::Definition, this)),
        RunFormula.Serve(std::bind_front(&FormulaStore::Run, this)),
        GetCondition.Serve(std::bind_front(&FormulaStore::Condition, this)),
        TestCondition.Serve(std::bind_front(&FormulaStore::Test, this)),
        GetByteCode.Serve(std::bind_front(&FormulaStore::Code, this)),
        GetFormulaFault.Serve(std::bind_front(&FormulaFolder::Fault, &m_folder)),
        DescribeColumns.Serve(std::bind_front(&FormulaStore::Columns, this)),
        CalcColumns.Serve(std::bind_front(&FormulaStore::ColumnValues, this)),
        EditFormula.Serve(std::bind_front(&FormulaStore::Edit, this)),
        NewFormula.Serve(std::bind_front(&FormulaStore::New, this)),
    };
    /// Last, so that it is waited for before what the scan uses goes.
    std::future<void> m_firstScan;
};

}  // namespace
}  // namespace tt::platform

TT_EXTENSION_PLUGIN({tt::platform::kResourceId, std::string(tt::formula::store::kResourceName), "用户公式",
                     tt::RuntimeClassOf<tt::platform::FormulaStore>()})
