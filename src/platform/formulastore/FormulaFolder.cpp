/*
 * Turns the text files of the formula folder into compiled formulas, kept in a map under an id
 * computed from the file name. Rescan reads the folder each time, while Find and Fault read it
 * when nothing has been read yet and otherwise answer from the map. A formula is compiled when it
 * is first asked for, and the outcome, good or bad, stays until a changed text replaces the whole
 * map. A failure goes into an ".err" file and is reported to the user. The public calls that use
 * the map hold m_mutex; the private methods rely on that.
 */
#include "platform/formulastore/FormulaFolder.h"

#include "base/Calendar.h"
#include "base/Codec.h"
#include "base/Files.h"
#include "base/Log.h"
#include "formula/api/IndicatorKeys.h"
#include "platform/formulastore/ShippedFormulas.h"

#include <chrono>
#include <map>
#include <mutex>

namespace tt::platform {
namespace {

using namespace formula;
using store::Source;

constexpr std::string_view kSuffix = ".txt";
constexpr int kDefaultDecimals = 2;

// What the heading "类型" can say; the first is the default.
struct FormulaType {
    std::string_view word;
    Source source;
    int key;
    Placement placement;
    std::uint8_t flags = 0;
};

// "副图" and "主图" differ in placement alone, and the three Column types in their flags alone.
constexpr FormulaType kTypes[] = {
    {"副图", Source::Indicator, IndicatorKey::UserFormula, Placement::OwnPane},
    {"主图", Source::Indicator, IndicatorKey::UserFormula, Placement::Overlay},
    {"条件", Source::Condition, IndicatorKey::FormulaCondition, Placement::FormulaOverlay},
    {"栏目", Source::Column, IndicatorKey::UserFormula, Placement::OwnPane},
    {"区域统计", Source::Column, IndicatorKey::UserFormula, Placement::OwnPane, store::kAreaStatisticsItem},
    {"K线数据", Source::Column, IndicatorKey::UserFormula, Placement::OwnPane, store::kKDataItem},
};

// Editors save UTF-8 or GBK; Chinese in GBK is next to never valid UTF-8.
std::string Decode(std::string_view bytes)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark))
        return FromUtf8(bytes.substr(kByteOrderMark.size()));
    // Bytes that survive the way there and back unchanged were valid UTF-8; others are kept as
    // they are, as GBK. "中" in GBK is D6 D0: D6 opens a two-byte sequence, but D0 cannot continue
    // it, so the comparison fails.
    std::string converted = FromUtf8(bytes);
    return ToUtf8(converted) == bytes ? std::move(converted) : std::string(bytes);
}

int DateOfFile(const Path& file)
{
    using namespace std::chrono;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    // The day is counted in UTC; 0 stands for a time that could not be read.
    return error ? 0
                 : DaysToDate(static_cast<int>(floor<days>(file_clock::to_sys(written)).time_since_epoch().count()));
}

// The value of a comment line such as "//名称: 均线通道".
std::string Heading(std::string_view text, std::string_view key, std::string_view fallback)
{
    // Comment lines anywhere in the text count, and the first match wins. "// 小数： 3" gives "3",
    // with either colon, but a space before the colon prevents the match. A heading with nothing
    // after the colon gives an empty string, not the fallback.
    for (const std::string_view line : Split(text, "\r\n")) {
        const std::string_view heading = line.starts_with("//") ? Trim(line.substr(2)) : "";
        for (const char* colon : {":", "："}) {
            if (const std::string start = std::string(key) + colon; heading.starts_with(start))
                return std::string(Trim(heading.substr(start.size())));
        }
    }
    return std::string(fallback);
}

// A fault of the text itself also goes to `error`.
Result<UserFormula> Compile(const std::string& name, const std::string& text, int date,
                            std::optional<FormulaError>& fault)
{
    const std::string word = Heading(text, "类型", kTypes[0].word);
    const auto type = std::ranges::find(kTypes, word, &FormulaType::word);
    // This failure leaves `fault` unset, so FormulaFolder::Fault gives nothing for it; the reason
    // reaches the user through Report.
    if (type == std::end(kTypes))
        return Failure{Format("“%s”: 没有这种类型!", word)};

    UserFormula formula{.record = {.id = FormulaFolder::IdOf(name),
                                   .source = type->source,
                                   .programClass = type->source == Source::Condition,
                                   .shortName = name,
                                   .displayName = Heading(text, "名称", name),
                                   .group = Heading(text, "分组", "自编"),
                                   .category = "用户公式",
                                   .sourceText = "公式",
                                   .versionDate = date,
                                   .flags = type->flags},
                        .description = Heading(text, "说明", "")};
    analysis_LineProperty& definition = formula.definition;
    definition.key = type->key;
    definition.placement = type->placement;
    definition.category = type->placement == Placement::OwnPane ? Category::None : Category::Overlay;
    definition.precision = static_cast<std::int8_t>(ParseInt(Heading(text, "小数", "")).value_or(kDefaultDecimals));
    definition.scaleMode = ScaleMode::VisibleValues;
    definition.name = CutText(name, definition.name.capacity() - 1);
    definition.title = CutText(formula.record.displayName, definition.title.capacity() - 1);

    FormulaError error;
    auto code = CompilerExpression(text, definition, error);
    if (!code) {
        fault = error;
        return Failure{Format("第%d行第%d列“%s”: %s", error.faultLine + 1, error.faultColumn + 1, error.errorWord,
                              error.errorText)};
    }
    formula.code = std::move(*code);
    return formula;
}

// The report lies beside the text, where its author is looking, for as long as the fault does; the user is told of
// each fault once, as it is found.
void Report(const std::string& name, const std::string& fault)
{
    const Path file = DataPath(Format("%s\\%s.err", kFormulaFolder, name));
    // Shared by all FormulaFolder objects, so the mutex of one folder would not be enough.
    static std::mutex toldMutex;
    static std::map<std::string, std::string> told;
    if (!fault.empty()) {
        const std::scoped_lock lock(toldMutex);
        // A name not seen before starts with an empty string, so its first fault differs and is
        // told. The same fault again is silent, a different one is told.
        if (std::exchange(told[name], fault) != fault)
            ReportDamagedFile(Format("公式“%s”无法使用：%s（详见%s）", name, fault, PathText(file.filename())));
    } else {
        const std::scoped_lock lock(toldMutex);
        // Forgotten once the formula works, so that the same fault is told again if it comes back.
        told.erase(name);
    }
    const Status status =
        fault.empty() ? RemoveFile(file) : ReplaceFile(file, BytesOfAll(ToUtf8(fault + "\n")), Durability::Unsynced);
    if (!status)
        LogWarning("%s", status.Reason());
}

// Only into a folder that is not there yet: what the user deleted stays deleted.
void InstallShippedFormulas(const Path& folder)
{
    if (std::error_code ignored; std::filesystem::exists(folder, ignored))
        return;
    for (const auto& [name, text] : ShippedFormulas()) {
        const Path file = folder / PathFromText(Format("%s%s", name, kSuffix));
        if (const Status status = ReplaceFile(file, BytesOfAll(ToUtf8(text)), Durability::Unsynced); !status)
            LogWarning("%s", status.Reason());
    }
}

}  // namespace

// Any change to this computation gives the formulas new ids, and ids kept elsewhere would no
// longer find them.
GUID FormulaFolder::IdOf(std::string_view name)
{
    std::string upper = ToUpper(name);
    GUID id{.Data1 = Crc32(BytesOfAll(upper)), .Data4 = {'F', 'O', 'R', 'M', 'U', 'L', 'A', 0}};
    // The second checksum, over the reversed bytes, means that two names must collide in both to
    // share an id. Its halves fill Data2 and Data3: 0x12345678 gives 0x5678 and 0x1234.
    std::ranges::reverse(upper);
    const std::uint32_t backwards = Crc32(BytesOfAll(upper));
    id.Data2 = static_cast<std::uint16_t>(backwards);
    id.Data3 = static_cast<std::uint16_t>(backwards >> 16);
    return id;
}

FormulaFolder::Listing FormulaFolder::List()
{
    Listing listing;
    for (const Path& file : ListFiles(DataPath(kFormulaFolder), kSuffix)) {
        std::error_code ignored;
        // A file that vanishes meanwhile does not throw: the standard calls then give the largest
        // size and the earliest time, which still compare.
        listing.files.emplace_back(PathText(file.filename()), std::filesystem::file_size(file, ignored),
                                   std::filesystem::last_write_time(file, ignored));
    }
    return listing;
}

std::vector<FormulaFolder::Formula> FormulaFolder::Rescan()
{
    const std::scoped_lock lock(m_mutex);
    ReadFiles();
    std::vector<Formula> formulas;
    // Compiling may come back through Find on this thread. Find sees that m_entries is set and
    // does not read again, so the map is not replaced during the loop.
    for (auto& [id, entry] : *m_entries) {
        if (Formula formula = Compiled(entry))
            formulas.push_back(std::move(formula));
    }
    // The map is ordered by id, which says nothing about the name.
    std::ranges::sort(formulas, {}, [](const Formula& formula) { return formula->record.shortName; });
    return formulas;
}

FormulaFolder::Formula FormulaFolder::Find(const GUID& id)
{
    const std::scoped_lock lock(m_mutex);
    Entry* entry = EntryOf(id);
    return entry ? Compiled(*entry) : nullptr;
}

std::optional<formula::store::FormulaFault> FormulaFolder::Fault(const GUID& id)
{
    const std::scoped_lock lock(m_mutex);
    Entry* entry = EntryOf(id);
    // Compiled comes before the look at entry->fault, because compiling is what fills it.
    if (!entry || Compiled(*entry) || !entry->fault)
        return std::nullopt;
    return formula::store::FormulaFault{entry->name, *entry->fault};
}

// The pointer holds until ReadFiles replaces the map, so it must not be kept after m_mutex is
// released.
FormulaFolder::Entry* FormulaFolder::EntryOf(const GUID& id)
{
    if (!m_entries)
        ReadFiles();
    const auto entry = m_entries->find(id);
    return entry == m_entries->end() ? nullptr : &entry->second;
}

void FormulaFolder::ReadFiles()
{
    const Path folder = DataPath(kFormulaFolder);
    InstallShippedFormulas(folder);
    std::map<GUID, Entry> entries;
    for (const Path& file : ListFiles(folder, kSuffix)) {
        const std::string name = PathText(file.stem());
        // If two names give the same id, the first file listed wins. A file that cannot be read is
        // reported and has no entry.
        if (const auto bytes = ReadFile(file))
            entries.try_emplace(IdOf(name), Entry{name, Decode(TextOf(*bytes)), DateOfFile(file)});
        else
            Report(name, bytes.Reason());
    }

    // After any change all are compiled again, since one may take its lines from another.
    const auto sameText = [](const auto& a, const auto& b) {
        // The date is not compared: a file saved again with the same text keeps its entry,
        // compiled formula and old date.
        return a.first == b.first && a.second.text == b.second.text;
    };
    if (!m_entries || !std::ranges::equal(entries, *m_entries, sameText))
        m_entries = std::move(entries);
}

FormulaFolder::Formula FormulaFolder::Compiled(Entry& entry)
{
    // Marked before compiling, so that a circle ends: if A takes lines from B and B from A, the
    // inner request for A gets null instead of compiling A again. A formula that failed is
    // likewise not retried until the map is replaced.
    if (!std::exchange(entry.tried, true)) {
        auto formula = Compile(entry.name, entry.text, entry.date, entry.fault);
        // Called after success too, where an empty reason makes Report remove an old ".err" file.
        Report(entry.name, formula.Reason());
        if (formula)
            entry.formula = std::make_shared<UserFormula>(std::move(*formula));
    }
    return entry.formula;
}

}  // namespace tt::platform
