/*
 * Builds the pages for deleting, exporting, importing, repairing and converting stored history,
 * each a `JobPage` with its own inputs. The controls write into the page's members; `StartJob`
 * checks these, copies them into `m_set` and hands that to a job of the quote service together
 * with `Control()`. The checks come before `Control()`, because that call locks the sheet. Two
 * tables tie the kinds on screen to file extensions and to what the job is told. The import page
 * also lists a folder and refers to its files by row number until the job has ended.
 */
#include "quotes/datakeeper/JobPages.h"

#include "base/Bytes.h"
#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/feedwire/api/TeleDataFiles.h"
#include "quotes/hub/api/Upkeep.h"

#include <algorithm>

namespace tt::datakeeper {
namespace {

using quotes::HistoryKind;
using quotes::RestoreFile;

constexpr std::string_view kCaption = "提示";

/// The kinds that a backup page offers, as its radio buttons name them, with their file extensions.
struct KindRow {
    std::string_view text;
    HistoryKind kind;
    // Held without the dot, which `TargetFile` adds; the extensions of the import table have
    // theirs.
    std::string_view extension;
};
// The radio buttons store the position in this table, and the export page indexes it with that
// value, so the order of the rows is also the meaning of `kind`.
constexpr KindRow kKinds[] = {
    {"日线", HistoryKind::Day, "bdy"},
    {"30分钟线", HistoryKind::Minute30, "b30"},
    {"1分钟线", HistoryKind::Minutes, "b1m"},
    {"Tick", HistoryKind::Ticks, "btk"},
};

/// The whole path must fit the job record of the file format's readers.
constexpr std::size_t kLongestPath = 255;
/// Characters that a file name cannot hold.
constexpr std::string_view kNameStoppers = "/\\:*?\"<>|";

// Equal dates pass and stand for a single day.
bool CheckDates(const CWnd* page, int from, int to)
{
    if (from <= to)
        return true;
    VQMessageBox(page, "开始日期不能晚于结束日期，请重新设置！", kCaption, MB_OK | MB_ICONWARNING);
    return false;
}

// The mask has one bit for each chosen market, so zero means that none was chosen.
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

// `canonical` resolves links and relative parts and fails when the folder does not exist. The
// `error_code` forms report this instead of throwing. On failure the user is told and nothing is
// returned, so the callers keep the folder that they had.
std::optional<Path> ResolveChosenFolder(CWnd* page, const Path& chosen)
{
    std::error_code error;
    const Path resolved = std::filesystem::canonical(chosen, error);
    if (error || !std::filesystem::is_directory(resolved, error)) {
        VQMessageBox(page, Format("目录%s不存在或不能使用，请另选一个！", PathText(chosen)), kCaption,
                     MB_OK | MB_ICONWARNING);
        return std::nullopt;
    }
    return resolved;
}

namespace {

/// The folder browser of the data box's pages.
std::optional<Path> BrowseFolder(CWnd* page, const std::string& current)
{
    return ChooseFolder(page, "请您选择KRV数据目录，以便进行数据导入...", PathFromText(current));
}

}  // namespace

// ---- 数据删除 ----

CPropPage_DeleData::CPropPage_DeleData() : JobPage("开始删除", "中断删除"), from(Clock::Today()), to(Clock::Today())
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
    Form& dates = form.Group("时间范围");
    dates.Row("开始日期：").Date(&from).Label("结束日期：").Date(&to);
    dates.EnabledIf(Idle());
    AddMarketGroup(form, markets, Idle());
    form.Row().Note("注意：删除的数据是不可恢复的，请谨慎处理!!!");
    AddJobRows(form);
}

// The question comes last, when dates, kinds and markets are known to be usable. Each refusal
// returns before `Control()`, so the sheet was never locked.
bool CPropPage_DeleData::StartJob()
{
    if (!CheckDates(this, from, to))
        return false;
    if (!(days || minute30 || minutes || ticks || level2)) {
        VQMessageBox(this, "请选择要删除的数据类型！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    const std::uint32_t mask = CheckedMarkets(markets);
    if (!mask) {
        VQMessageBox(this, "请选择要删除的市场！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!AskYesNo(this, "数据删除为不可恢复的，确定要删除吗？", kCaption))
        return false;
    // The one Level2 box switches on two parts of the job, `steps` and `queues`. The checkbox
    // values are integers, hence the comparisons with 0.
    m_set = {.days = days != 0,
             .minute30 = minute30 != 0,
             .minutes = minutes != 0,
             .ticks = ticks != 0,
             .steps = level2 != 0,
             .queues = level2 != 0,
             .markets = mask,
             .from = from,
             .to = to};
    // `Control()` is evaluated as an argument, so the page is already marked as running and the
    // sheet locked when the service is called. The other pages start their jobs in the same way.
    quotes::DeleteHistory(m_set, Control());
    return true;
}

// ---- 数据导出 ----

CPropPage_DataBackup::CPropPage_DataBackup() : JobPage("开始导出"), from(Clock::Today()), to(Clock::Today())
{
    markets = MarketsInUse();
    (void)CreateFolder(DataBoxFolder());
    folder = PathText(DataBoxFolder());
    // Needs `markets`, which was filled above, and the start date; the name is made from both.
    NameAfterChoices();
}

// Makes the file name again from the chosen market's flag and the start date, replacing a name set
// through `Rename`. Without markets the old name stays.
void CPropPage_DataBackup::NameAfterChoices()
{
    if (markets.empty())
        return;
    // The clamp keeps the index within the list: with three markets, 7 becomes 2 and -1 becomes 0.
    baseName = markets[std::clamp(market, 0, static_cast<int>(markets.size()) - 1)].flag + ShortDate(from);
}

// Put together anew on each call, so the label follows changes of folder, name and kind. A base
// name "abc" with the second kind gives "abc.b30" in the chosen folder.
Path CPropPage_DataBackup::TargetFile() const
{
    return PathFromText(folder) / PathFromText(Format("%s.%s", baseName, kKinds[kind].extension));
}

void CPropPage_DataBackup::OnInitDialog(Form& form)
{
    std::vector<std::string> kinds, names;
    for (int n = 0; n < std::ssize(kKinds); ++n)
        kinds.emplace_back(kKinds[n].text);
    for (const MarketChoice& choice : markets)
        names.push_back(choice.name);
    Form& choices = form.Group("导出设置");
    FormRow& kindRow = choices.Row("数据类型：");
    for (int n = 0; n < std::ssize(kKinds); ++n)
        kindRow.Radio(kKinds[n].text, &kind, n);
    choices.Row("市场：").Combo(names, &market).OnChange([this] { NameAfterChoices(); });
    choices.Row("开始日期：").Date(&from).OnChange([this] { NameAfterChoices(); }).Label("结束日期：").Date(&to);
    choices.Row("导出目录：").Edit(&folder).ReadOnly().Button("浏览...", [this] {
        if (const auto chosen = BrowseFolder(this, folder))
            UseFolder(*chosen);
    });
    choices.Row("文件名：")
        .Label([this] { return PathText(TargetFile().filename()); })
        .Stretch()
        .Button("更名", [this] { Rename(); });
    choices.EnabledIf(Idle());
    AddJobRows(form);
}

// A refused folder leaves `folder` as it was. The result tells the caller whether the new one was
// taken.
bool CPropPage_DataBackup::UseFolder(const Path& chosen)
{
    const auto resolved = ResolveChosenFolder(this, chosen);
    if (resolved)
        folder = PathText(*resolved);
    UpdateData();
    return resolved.has_value();
}

void CPropPage_DataBackup::Rename()
{
    // The dialog edits a copy, so cancelling leaves `baseName` untouched.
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
        // Slashes, backslashes and colons are among the refused characters, which keeps the name a
        // single part of the path below the chosen folder.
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
    // This also guards `markets[market]` below, which needs at least one market.
    if (markets.empty() || !CheckDates(this, from, to))
        return false;
    // Taken once, so that the length check, the question and the job all speak of the same path. A
    // path of exactly 255 bytes still passes.
    const Path file = TargetFile();
    // A path that the file's readers cannot hold whole is refused rather than cut.
    if (PathText(file).size() > kLongestPath) {
        VQMessageBox(this, "导出文件的路径太长，请换一个较短的目录！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (FileExists(file) && !AskYesNo(this, Format("文件%s已存在，是否覆盖？", PathText(file.filename())), kCaption))
        return false;
    // Kept as a member because `DoneText` looks for this file after the job has ended, when the
    // inputs may no longer match.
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

namespace {

/// How a file shows that the import can read it.
enum class HeadCheck {
    Backup,    ///< this system's backup head
    Transfer,  ///< a file of the feed: any head that holds a date
    DayView,   ///< a day-view head that counts records
    None,      ///< every file of the pattern
};

/// The files that the import offers, by the kind that the list shows and the job is given.
struct ImportKind {
    // With the dot and in lower case, because the file's own extension is lowered before the two
    // are compared.
    std::string_view extension;
    std::string_view name;
    HeadCheck head;
    // What the job is told about the file; rows that name no type are passed as `Backup`.
    RestoreFile::Type type = RestoreFile::Type::Backup;
};
// The position of a row is the number shown in the "标志" column and the value kept in `Row::kind`.
// The order also decides which files are listed first when the limit is reached.
constexpr ImportKind kImportKinds[] = {
    {".bdy", "日线(备份)", HeadCheck::Backup},
    {".b30", "30分钟(备份)", HeadCheck::Backup},
    {".h30", "30分钟(备份)", HeadCheck::Backup},
    {".b1m", "1分钟(备份)", HeadCheck::Backup},
    {".btk", "Tick(备份)", HeadCheck::Backup},
    {".tld", "日线(传送)", HeadCheck::Transfer, RestoreFile::Type::TeleDays},
    {".tlm", "30分钟(传送)", HeadCheck::Transfer, RestoreFile::Type::TeleMinute30},
    {".tl1", "1分钟(传送)", HeadCheck::Transfer},
    {".tlf", "Tick(传送)", HeadCheck::Transfer},
    {".tlk", "Tick(启衡传送)", HeadCheck::Transfer},
    {".ddv", "日线(新备份)", HeadCheck::DayView},
    {".tls", "逐笔成交", HeadCheck::None},
    {".tla", "委托队列", HeadCheck::None},
};

/// At most this many files are listed, in the order of the kinds and then of the folder.
constexpr std::size_t kMostListedFiles = 1599;

/// The dates that a file's head gives.
struct FileDates {
    // Zero in both fields means that no date is known; `DatesText` then gives an empty text.
    int first = 0;
    int last = 0;
};

/// Reads no more of the file than its kind's head; nothing for a file that the import cannot read.
std::optional<FileDates> CheckHead(const Path& file, HeadCheck head)
{
    switch (head) {
    case HeadCheck::Backup: {
        const auto summary = quotes::ReadBackupSummary(file);
        return summary ? std::optional<FileDates>({summary->firstDate, summary->lastDate}) : std::nullopt;
    }
    case HeadCheck::Transfer: {
        const auto bytes = ReadFileRange(file, 0, sizeof(feed::TeleFileHead));
        // A file shorter than the head yields fewer bytes and is left out, because `Read` needs a
        // whole head.
        if (!bytes || bytes->size() != sizeof(feed::TeleFileHead))
            return std::nullopt;
        const auto transfer = ByteReader(*bytes).Read<feed::TeleFileHead>();
        // This head carries one date, so the file counts as a single day.
        return FileDates{transfer.date, transfer.date};
    }
    case HeadCheck::DayView: {
        const auto summary = ReadDayViewSummary(file);
        return summary ? std::optional<FileDates>({summary->firstDate, summary->lastDate}) : std::nullopt;
    }
    // These files are listed without being opened here, so their date column stays blank.
    case HeadCheck::None: return FileDates{};
    }
    return std::nullopt;
}

// 20260105 becomes "2026.01.05".
std::string DotDate(int date)
{
    return Format("%d.%02d.%02d", YearOf(date), MonthOf(date), DayOf(date));
}

// A single day is written once. 20261201 and 20261225 give "2026.12.01 - 2026.12.25".
std::string DatesText(const FileDates& dates)
{
    if (dates.first == 0 && dates.last == 0)
        return {};
    if (dates.first == dates.last)
        return DotDate(dates.first);
    return Format("%s - %s", DotDate(dates.first), DotDate(dates.last));
}

}  // namespace

CPropPage_DataRestore::CPropPage_DataRestore() : JobPage("开始导入")
{
    (void)CreateFolder(DataBoxFolder());
    folder = PathText(DataBoxFolder());
}

void CPropPage_DataRestore::OnInitDialog(Form& form)
{
    m_list.EnableCheck(true);
    m_list.SetHeadDef<Row>({{"文件名", 98, &Row::name},
                            {"类型", 98, &Row::type},
                            {"备份日期", 150, &Row::dates},
                            {"文件大小", 80, &Row::size, {.align = ListAlign::Right}},
                            {"标志", 40, &Row::flag, {.align = ListAlign::Right}}});
    form.Row("文件路径:")
        .Edit(&folder)
        .ReadOnly()
        .Button("...",
                [this] {
                    if (const auto chosen = BrowseFolder(this, folder))
                        UseFolder(*chosen);
                })
        .EnabledIf(Idle());
    form.Row().Window(m_list, {460, 150}).EnabledIf(Idle());
    form.Row()
        .Check("导入后自动删除", &removeAfter)
        .EnabledIf(Idle())
        .Check("替换已有数据", &replace)
        .EnabledIf(Idle())
        .Check("全部选中", &selectAll)
        .OnChange([this] { OnSelectAll(selectAll != 0); })
        .EnabledIf(Idle())
        .Stretch()
        .Button("刷新", [this] { FillFileList(); })
        .EnabledIf(Idle());
    AddJobRows(form);
    // The list is filled last, when its columns and the controls that show the result are in
    // place.
    FillFileList();
}

void CPropPage_DataRestore::OnSetActive()
{
    // A running job was given its files by row number, so the rows are not rebuilt beneath it.
    if (!IsRunning())
        FillFileList();
}

bool CPropPage_DataRestore::UseFolder(const Path& chosen)
{
    const auto resolved = ResolveChosenFolder(this, chosen);
    if (resolved) {
        folder = PathText(*resolved);
        FillFileList();
    }
    UpdateData();
    return resolved.has_value();
}

// Goes through the folder's files once for each kind. The extensions in the table all differ, so a
// file can match one kind at most and is listed no more than once.
void CPropPage_DataRestore::FillFileList()
{
    m_rows.clear();
    const std::vector<Path> files = ListFiles(PathFromText(folder));
    for (int kind = 0; kind < std::ssize(kImportKinds); ++kind) {
        const ImportKind& wanted = kImportKinds[kind];
        for (const Path& path : files) {
            // This leaves the inner loop only; the remaining kinds then stop at their first file
            // in the same way.
            if (m_rows.size() >= kMostListedFiles)
                break;
            // Only the folder's own files are read, and deleted after: a link may lead anywhere.
            std::error_code error;
            // The extension is compared first, which spares other files the disk access.
            // `is_regular_file` follows links and would accept a link to a file, so links are
            // tested for separately.
            if (ToLower(PathText(path.extension())) != wanted.extension || std::filesystem::is_symlink(path, error) ||
                !std::filesystem::is_regular_file(path, error))
                continue;
            const auto dates = CheckHead(path, wanted.head);
            if (!dates)
                continue;
            // The size is in units of 1024 bytes: 1536 bytes show as "1.50K". A size that cannot
            // be read shows as "0.00K" and does not keep the file off the list.
            m_rows.push_back({.name = ToLower(PathText(path.filename())),
                              .type = std::string(wanted.name),
                              .dates = DatesText(*dates),
                              .size = Format("%4.2fK", static_cast<double>(FileSize(path).value_or(0)) / 1024),
                              .flag = Format("%d", kind),
                              .kind = kind,
                              .path = path});
        }
    }
    // Sorted before the list sees the rows, because its record numbers are used as positions in
    // `m_rows`.
    std::ranges::sort(m_rows, {}, &Row::name);
    ShowRows();
}

void CPropPage_DataRestore::ShowRows()
{
    m_list.SetListData(m_rows);
    // Cleared with each new set of rows, so that the box does not claim a selection made on the
    // previous ones.
    selectAll = 0;
    UpdateData();
}

void CPropPage_DataRestore::OnSelectAll(bool checked)
{
    // Set here as well as by the checkbox, so a call with either value leaves the box and the
    // ticks in agreement.
    selectAll = checked ? 1 : 0;
    for (int n = 0; n < std::ssize(m_rows); ++n)
        m_list.SetCheck(n, checked);
    UpdateData();
}

bool CPropPage_DataRestore::StartJob()
{
    const std::vector<int> checked = m_list.GetCheckedRecords();
    if (checked.empty()) {
        VQMessageBox(this, "请至少选上一个文件后再试！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    // One flag for each row, by position; `OnJobEnded` reads them after the folder has been listed
    // again.
    m_checksAtStart.assign(m_rows.size(), false);
    for (const int record : checked)
        m_checksAtStart[record] = true;
    m_set = {.removeAfter = removeAfter != 0,
             .mode = replace ? StoreMode::Replace : StoreMode::KeepExisting,
             // Days of a security that the file lacks are kept: only the days that it carries are replaced.
             .deleteFirst = false};
    for (const int record : checked) {
        const Row& row = m_rows[record];
        // The row number goes along with each file, and the type comes from the table through
        // `Row::kind`. `m_rows` therefore has to stay as it is while the job runs.
        m_set.files.push_back({.row = record, .type = kImportKinds[row.kind].type, .path = row.path});
    }
    quotes::RestoreHistory(m_set, Control());
    return true;
}

void CPropPage_DataRestore::OnJobEnded()
{
    // The files that were restored and deleted are gone from the folder; without deleting, the ticks stay.
    FillFileList();
    if (removeAfter)
        return;
    // The folder may hold more or fewer files than at the start, so the loop is bounded by both
    // lengths.
    for (int n = 0; n < std::ssize(m_rows) && n < std::ssize(m_checksAtStart); ++n)
        m_list.SetCheck(n, m_checksAtStart[n]);
}

// ---- 数据修复 ----

CPropPage_DataRepair::CPropPage_DataRepair() : JobPage("开始转换")
{
    markets = ConvertibleMarkets();
}

void CPropPage_DataRepair::OnInitDialog(Form& form)
{
    Form& kinds = form.Group("修复类型");
    kinds.Row().Radio("修复1分钟线数据", &repairType, 0);
    kinds.EnabledIf(Idle());
    form.Row().Window(m_list, {260, 150}).EnabledIf(Idle()).Stretch();
    m_list.Show(markets);
    AddJobRows(form);
}

bool CPropPage_DataRepair::StartJob()
{
    // The choice is read from the list control, which was filled from `markets` by `Show`.
    const std::uint32_t mask = m_list.CheckedMask();
    if (!CheckMarkets(this, mask))
        return false;
    m_set = {.markets = mask};
    quotes::RebuildMinutesFromTicks(m_set, Control());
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
    // The boxes fill `periods` by position: day, week, month, quarter and year are 0 to 4.
    // `StartJob` copies them to the job position by position, so both sides need the same order.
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
    // Dates, periods and markets are checked in this order, and the first one that fails shows its
    // message and ends the attempt.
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
    // A copy is taken, so edits on the page do not reach the engine until `SaveCounts`. Without an
    // engine the counts keep their initial values.
    if (const VQKrvSystemSet_Head* engine = quotes::GetSystemSetPointer())
        counts = *engine;
}

void CPropPage_DataHisSave::OnInitDialog(Form& form)
{
    // One format with the range 0 to 1000000 serves all six fields; zero has to be allowed, as it
    // turns off building the bars.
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

// True means that the counts were handed over and the write was begun, not that the file is
// written. The outcome appears later in the status line.
bool CPropPage_DataHisSave::SaveCounts()
{
    CVQTradeData* engine = quotes::GetEngine();
    if (!engine)
        return false;
    // The feed's worker may be storing bars by these counts, or saving them, meanwhile.
    engine->ChangeSystemSet([this](VQKrvSystemSet_Head& head) {
        // Only the six fields of this page are copied. Assigning the whole of `counts` would put
        // back old values of other settings that changed after the page was built.
        head.minute30BarsKept = counts.minute30BarsKept;
        head.minuteDaysKept = counts.minuteDaysKept;
        head.tickDaysKept = counts.tickDaysKept;
        head.minute2BarsBuilt = counts.minute2BarsBuilt;
        head.minute5BarsBuilt = counts.minute5BarsBuilt;
        head.minute15BarsBuilt = counts.minute15BarsBuilt;
    });
    // Said once the file is on the disk, which the window does not wait for.
    engine->SaveSystemSetBehind([page = GetSafeHwnd()](const Status& written) {
        if (!written)
            LogError("%s", written.Reason());
        // The callback holds the window handle and not `this`, since the page may be gone when the
        // write ends. The status is set on the UI thread, where the handle is looked up again and
        // passed over unless it is still a page of this class. The result is reduced to a bool, so
        // `written` need not outlive the callback.
        PostToUiThread([page, saved = static_cast<bool>(written)] {
            if (auto* shown = dynamic_cast<CPropPage_DataHisSave*>(CWnd::FromHandle(page)))
                shown->SetStatus(saved ? "设置已保存！" : "设置保存失败！");
        });
    });
    return true;
}

bool CPropPage_DataHisSave::StartJob()
{
    // The job builds with the counts on screen.
    SaveCounts();
    // This page offers no choice of markets, so the mask takes in the bits from 0 up to and
    // including `Market::FE`.
    std::uint32_t mask = 0;
    for (int market = 0; market <= Market::FE; ++market)
        mask |= MarketBit(market);
    quotes::RebuildMinuteBarsFromMinutes({.markets = mask}, Control());
    return true;
}

}  // namespace tt::datakeeper
