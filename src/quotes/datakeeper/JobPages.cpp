#include "quotes/datakeeper/JobPages.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Upkeep.h"

#include <algorithm>

namespace tt::datakeeper {
namespace {

using quotes::HistoryKind;

constexpr std::string_view kCaption = "提示";

/// The kinds that a backup page offers, with their file extensions and the import page's type texts.
struct KindRow {
    std::string_view text;
    HistoryKind kind;
    std::string_view extension;
    std::string_view importType;
};
constexpr KindRow kKinds[] = {
    {"日线数据", HistoryKind::Day, "bdy", "日线(备份)"},
    {"30分钟数据", HistoryKind::Minute30, "b30", "30分钟(备份)"},
    {"1分钟数据", HistoryKind::Minutes, "b1m", "1分钟(备份)"},
    {"Tick数据", HistoryKind::Ticks, "btk", "Tick(备份)"},
    {"逐笔成交", HistoryKind::Steps, "tls", "逐笔成交(备份)"},
    {"委托队列", HistoryKind::Queues, "tla", "委托队列(备份)"},
};
constexpr int kExportedKinds = 4;

const KindRow* FindKind(HistoryKind kind)
{
    const auto found = std::ranges::find(kKinds, kind, &KindRow::kind);
    return found == std::end(kKinds) ? nullptr : &*found;
}

/// The whole path must fit the job record of the file format's readers.
constexpr std::size_t kLongestPath = 255;
/// Characters that a file name cannot hold.
constexpr std::string_view kNameStoppers = "/\\:*?\"<>|";

bool CheckDates(const CWnd* page, int from, int to)
{
    if (from <= to)
        return true;
    VQMessageBox(page, "开始日期不能晚于结束日期，请重新设置！", kCaption, MB_OK | MB_ICONWARNING);
    return false;
}

bool CheckMarkets(const CWnd* page, std::uint32_t mask)
{
    if (mask)
        return true;
    VQMessageBox(page, "请至少选择一个市场！", kCaption, MB_OK | MB_ICONWARNING);
    return false;
}

/// The market box of each page, in a frame.
void AddMarketGroup(Form& form, std::vector<MarketChoice>& markets, std::function<bool()> idle)
{
    Form& group = form.Group("市场");
    AddMarketChecks(group, markets);
    group.EnabledIf(std::move(idle));
}

}  // namespace

Path DataBoxFolder()
{
    return DataPath("telecom\\databox");
}

// ---- 数据删除 ----

CPropPage_DeleData::CPropPage_DeleData() : JobPage("开始删除"), from(Clock::Today()), to(Clock::Today())
{
    markets = MarketsInUse();
}

void CPropPage_DeleData::OnInitDialog(Form& form)
{
    Form& kinds = form.Group("数据类型");
    kinds.Row()
        .Check("日线数据", &days)
        .Check("30分钟数据", &minute30)
        .Check("1分钟数据", &minutes)
        .Check("Tick数据", &ticks)
        .Check("Level2 数据", &level2);
    kinds.EnabledIf(Idle());
    Form& dates = form.Group("删除时间");
    dates.Row("开始日期：").Date(&from).Label("结束日期：").Date(&to);
    dates.EnabledIf(Idle());
    AddMarketGroup(form, markets, Idle());
    AddJobRows(form);
}

bool CPropPage_DeleData::StartJob()
{
    if (!CheckDates(this, from, to))
        return false;
    if (!(days || minute30 || minutes || ticks || level2)) {
        VQMessageBox(this, "请至少选择一个数据类型！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    const std::uint32_t mask = CheckedMarkets(markets);
    if (!CheckMarkets(this, mask))
        return false;
    if (!AskYesNo(this, "数据删除为不可恢复的，确定要删除吗？", kCaption))
        return false;
    m_set = {.days = days != 0,
             .minute30 = minute30 != 0,
             .minutes = minutes != 0,
             .ticks = ticks != 0,
             .steps = level2 != 0,
             .queues = level2 != 0,
             .markets = mask,
             .from = from,
             .to = to};
    quotes::DeleteHistory(m_set, Control());
    return true;
}

// ---- 数据导出 ----

CPropPage_DataBackup::CPropPage_DataBackup() : JobPage("开始导出"), from(Clock::Today()), to(Clock::Today())
{
    markets = MarketsInUse();
    (void)CreateFolder(DataBoxFolder());
    folder = PathText(DataBoxFolder());
    NameAfterChoices();
}

void CPropPage_DataBackup::NameAfterChoices()
{
    if (markets.empty())
        return;
    baseName = markets[std::clamp(market, 0, static_cast<int>(markets.size()) - 1)].flag + ShortDate(from);
}

Path CPropPage_DataBackup::TargetFile() const
{
    return PathFromText(folder) / PathFromText(Format("%s.%s", baseName, kKinds[kind].extension));
}

void CPropPage_DataBackup::OnInitDialog(Form& form)
{
    std::vector<std::string> kinds, names;
    for (int n = 0; n < kExportedKinds; ++n)
        kinds.emplace_back(kKinds[n].text);
    for (const MarketChoice& choice : markets)
        names.push_back(choice.name);
    Form& choices = form.Group("导出设置");
    FormRow& kindRow = choices.Row("数据类型：");
    for (int n = 0; n < kExportedKinds; ++n)
        kindRow.Radio(kKinds[n].text, &kind, n);
    choices.Row("市场：").Combo(names, &market).OnChange([this] { NameAfterChoices(); });
    choices.Row("开始日期：").Date(&from).OnChange([this] { NameAfterChoices(); }).Label("结束日期：").Date(&to);
    choices.Row("导出目录：").Edit(&folder).ReadOnly();
    choices.Row("文件名：")
        .Label([this] { return PathText(TargetFile().filename()); })
        .Stretch()
        .Button("更名", [this] { Rename(); });
    choices.EnabledIf(Idle());
    AddJobRows(form);
}

void CPropPage_DataBackup::Rename()
{
    std::string name = baseName;
    CVQDialog dialog("更改文件名", [&](Form& form) {
        form.Row("文件名：").Edit(&name, 8);
        form.Row().Note("提示：不更改后缀，且更改后，如果更改时间或是市场，文件名又会更换为固定的格式！");
    });
    dialog.onValidate = [&] {
        if (name.empty()) {
            VQMessageBox(&dialog, "文件名不能为空！", kCaption);
            return false;
        }
        if (name.find_first_of(kNameStoppers) != std::string::npos) {
            VQMessageBox(&dialog, Format("文件名不能包含下列任何字符之一：\n%s", kNameStoppers), kCaption);
            return false;
        }
        return true;
    };
    if (dialog.DoModal(this) == IDOK)
        baseName = name;
    UpdateData();
}

bool CPropPage_DataBackup::StartJob()
{
    if (markets.empty() || !CheckDates(this, from, to))
        return false;
    const Path file = TargetFile();
    // A path that the file's readers cannot hold whole is refused rather than cut.
    if (PathText(file).size() > kLongestPath) {
        VQMessageBox(this, "导出文件的路径太长，请换一个较短的目录！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (FileExists(file) && !AskYesNo(this, Format("文件%s已存在，是否覆盖？", PathText(file.filename())), kCaption))
        return false;
    m_set = {.kind = kKinds[kind].kind, .market = markets[market].market, .from = from, .to = to, .file = file};
    quotes::BackupHistory(m_set, Control());
    return true;
}

std::string CPropPage_DataBackup::DoneText(const JobProgress::State&)
{
    // The service makes the file with its first block: no file, nothing was found to export.
    if (!FileExists(m_set.file))
        return "没有可导出的数据，未生成文件！";
    return "导出完毕！";
}

// ---- 数据导入 ----

CPropPage_DataRestore::CPropPage_DataRestore() : JobPage("开始导入")
{
    (void)CreateFolder(DataBoxFolder());
    folder = PathText(DataBoxFolder());
}

void CPropPage_DataRestore::OnInitDialog(Form& form)
{
    m_list.EnableCheck(true);
    m_list.SetHeadDef<Row>(
        {{"文件名", 120, &Row::name}, {"类型", 100, &Row::type}, {"日期", 150, &Row::dates}, {"大小", 80, &Row::size}});
    form.Row("导入目录：").Edit(&folder).ReadOnly();
    form.Row().Window(m_list, {460, 150});
    form.Row()
        .Check("导入后自动删除", &removeAfter)
        .EnabledIf(Idle())
        .Check("替换已有数据", &replace)
        .EnabledIf(Idle())
        .Stretch()
        .Button("刷新", [this] { Scan(); })
        .EnabledIf(Idle());
    AddJobRows(form);
    Scan();
}

void CPropPage_DataRestore::Scan()
{
    m_rows.clear();
    for (const Path& path : ListFiles(PathFromText(folder))) {
        const auto summary = quotes::ReadBackupSummary(path);
        const KindRow* kind = summary ? FindKind(summary->kind) : nullptr;
        if (!kind)
            continue;
        m_rows.push_back({.name = PathText(path.filename()),
                          .type = std::string(kind->importType),
                          .dates = Format("%s-%s", DateText(summary->firstDate, '/'), DateText(summary->lastDate, '/')),
                          .size = Format("%4.2fK", static_cast<double>(FileSize(path).value_or(0)) / 1024),
                          .path = path});
    }
    std::ranges::sort(m_rows, {}, &Row::name);
    ShowRows();
}

void CPropPage_DataRestore::ShowRows()
{
    m_list.SetListData(m_rows);
    for (int n = 0; n < std::ssize(m_rows); ++n)
        m_list.SetCheck(n, true);
}

bool CPropPage_DataRestore::StartJob()
{
    const std::vector<int> checked = m_list.GetCheckedRecords();
    if (checked.empty()) {
        VQMessageBox(this, "请至少选择一个要导入的文件！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    m_set = {.removeAfter = removeAfter != 0,
             .mode = replace ? StoreMode::Replace : StoreMode::KeepExisting,
             // Days of a security that the file lacks are kept: only the days that it carries are replaced.
             .deleteFirst = false};
    for (const int record : checked)
        m_set.files.push_back({.row = record, .path = m_rows[record].path});
    quotes::RestoreHistory(m_set, Control());
    return true;
}

void CPropPage_DataRestore::OnRowsRemoved(const std::vector<int>& rows)
{
    std::vector<int> gone = rows;
    std::ranges::sort(gone, std::greater{});
    const std::vector<int> checked = m_list.GetCheckedRecords();
    std::vector<bool> keepChecked(m_rows.size(), false);
    for (const int record : checked)
        keepChecked[record] = true;
    for (const int row : gone) {
        if (row >= 0 && row < std::ssize(m_rows)) {
            m_rows.erase(m_rows.begin() + row);
            keepChecked.erase(keepChecked.begin() + row);
        }
    }
    m_list.SetListData(m_rows);
    for (int n = 0; n < std::ssize(m_rows); ++n)
        m_list.SetCheck(n, keepChecked[n]);
}

// ---- 数据修复 ----

CPropPage_DataRepair::CPropPage_DataRepair() : JobPage("开始修复")
{
    markets = MarketsInUse();
}

void CPropPage_DataRepair::OnInitDialog(Form& form)
{
    form.Row().Note("由已保存的Tick数据重新生成所选市场的1分钟数据。");
    AddMarketGroup(form, markets, Idle());
    AddJobRows(form);
}

bool CPropPage_DataRepair::StartJob()
{
    const std::uint32_t mask = CheckedMarkets(markets);
    if (!CheckMarkets(this, mask) ||
        !AskYesNo(this, "修复将以Tick数据重新生成1分钟数据，原有的1分钟数据将被替换，确定吗？", kCaption))
        return false;
    quotes::RebuildMinutesFromTicks({.markets = mask}, Control());
    return true;
}

// ---- 历史行情 ----

CPropPage_HistoryHQ::CPropPage_HistoryHQ() : JobPage("开始转换"), from(Clock::Today()), to(Clock::Today())
{
    markets = ConvertibleMarkets();
}

void CPropPage_HistoryHQ::OnInitDialog(Form& form)
{
    Form& dates = form.Group("转换周期");
    dates.Row("开始日期：").Date(&from).Label("结束日期：").Date(&to);
    dates.EnabledIf(Idle());
    Form& kinds = form.Group("数据类型");
    kinds.Row()
        .Check("日", &periods[0])
        .Check("周", &periods[1])
        .Check("月", &periods[2])
        .Check("季", &periods[3])
        .Check("年", &periods[4]);
    kinds.EnabledIf(Idle());
    form.Row().Window(m_list, {260, 150}).EnabledIf(Idle()).Stretch();
    m_list.Show(markets);
    AddJobRows(form);
}

bool CPropPage_HistoryHQ::StartJob()
{
    if (!CheckDates(this, from, to))
        return false;
    if (std::ranges::none_of(periods, [](int on) { return on != 0; })) {
        VQMessageBox(this, "请至少选择一个数据类型！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    const std::uint32_t mask = m_list.CheckedMask();
    if (!CheckMarkets(this, mask))
        return false;
    m_set = {.markets = mask, .from = from, .to = to};
    for (std::size_t n = 0; n < periods.size(); ++n)
        m_set.periods[n] = periods[n] != 0;
    quotes::CreateHistoryHQ(m_set, Control());
    return true;
}

// ---- 历史数据 ----

CPropPage_DataHisSave::CPropPage_DataHisSave() : JobPage("从1分钟数据转换生成")
{
    if (const VQKrvSystemSet_Head* engine = quotes::GetSystemSetPointer())
        counts = *engine;
}

void CPropPage_DataHisSave::OnInitDialog(Form& form)
{
    const VQPROPERTY_FORMAT count{.minimum = 0, .maximum = 1000000};
    Form& keep = form.Group("保存选项");
    keep.Row("30分钟线数据:").Number(&counts.minute30BarsKept, count).Label("(项)");
    keep.Row("1分钟线数据:").Number(&counts.minuteDaysKept, count).Label("(天)");
    keep.Row("Tick数据:").Number(&counts.tickDaysKept, count).Label("(天)");
    Form& ahead = form.Group("为加快数据处理速度，可预先生成以下分钟数据项：");
    ahead.Row("2分钟线数据:")
        .Number(&counts.minute2BarsBuilt, count)
        .Label("(项)")
        .Label("5分钟线数据:")
        .Number(&counts.minute5BarsBuilt, count)
        .Label("(项)")
        .Label("15分钟线数据:")
        .Number(&counts.minute15BarsBuilt, count)
        .Label("(项)");
    ahead.Row().Note("说明：如数据项设为0，则不生成并删除已有的相关数据");
    ahead.Row().Stretch().Button("保存设置", [this] { SaveCounts(); });
    keep.EnabledIf(Idle());
    ahead.EnabledIf(Idle());
    AddJobRows(form);
}

bool CPropPage_DataHisSave::SaveCounts()
{
    VQKrvSystemSet_Head* engine = quotes::GetSystemSetPointer();
    if (!engine)
        return false;
    engine->minute30BarsKept = counts.minute30BarsKept;
    engine->minuteDaysKept = counts.minuteDaysKept;
    engine->tickDaysKept = counts.tickDaysKept;
    engine->minute2BarsBuilt = counts.minute2BarsBuilt;
    engine->minute5BarsBuilt = counts.minute5BarsBuilt;
    engine->minute15BarsBuilt = counts.minute15BarsBuilt;
    const bool saved = quotes::SaveSystemSet();
    SetStatus(saved ? "设置已保存！" : "设置保存失败！");
    return saved;
}

bool CPropPage_DataHisSave::StartJob()
{
    // The job builds with the counts on screen.
    SaveCounts();
    std::uint32_t mask = 0;
    for (int market = 0; market <= Market::FE; ++market)
        mask |= MarketBit(market);
    quotes::RebuildMinute30FromMinutes({.markets = mask}, Control());
    return true;
}

}  // namespace tt::datakeeper
