#include "quotes/hub/service/history/dialogs/PriceListDialogs.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/history/Jobs.h"

namespace tt::quotes {
namespace {

/// Only one dialog builds price lists at a time.
std::atomic<bool> theListsAreBeingBuilt = false;

constexpr int kCustomTab = 5;
constexpr int kMostDays = 250;
constexpr int kRangeKind = DateKind::Range + 1, kRecentDaysKind = DateKind::Range + 2;
constexpr int kEarliestShown = 19800101, kLatestShown = 20991231;

/// The preset kinds of each tab of periods; the tab's own kind, for a chosen date, follows them.
constexpr std::array<std::pair<int, int>, 5> kTabKinds = {{{DateKind::Day + 2, 6},
                                                           {DateKind::Week + 1, 3},
                                                           {DateKind::Month + 1, 6},
                                                           {DateKind::Quarter + 1, 6},
                                                           {DateKind::Year + 1, 6}}};

int TabOf(int kind)
{
    return std::clamp((kind - 100) / 100, 0, kCustomTab);
}

int Today()
{
    const int date = GetMarketDate();
    return date > 0 ? date : Clock::Today();
}

}  // namespace

CDialog_ReadHistoryHQ::CDialog_ReadHistoryHQ(std::uint32_t markets, VQPriceListDateTable& table, int further)
    : CVQDialog(DataText("读取历史行情数据")), m_job{markets, &m_building, further}, m_table(table), m_building(table)
{
    RegisterLanguageKeyID(TextGroup::Data);
}

CDialog_ReadHistoryHQ::~CDialog_ReadHistoryHQ()
{
    m_worker.reset();
    if (m_owner) {
        // A list that came from the server while these were built, the modal loop handling its notice, stays.
        for (int market = 0; market < kMarketCount; ++market) {
            if (m_table.records[market].empty()) {
                m_table.records[market] = std::move(m_building.records[market]);
                m_table.states[market] = m_building.states[market];
            }
        }
        theListsAreBeingBuilt = false;
    }
}

void CDialog_ReadHistoryHQ::OnInitDialog(Form& form)
{
    m_status = DataText("正在读取...");
    form.Row().Label([this] { return m_status; }).Width(360);
    form.Row().Window(m_progress);
    if (theListsAreBeingBuilt.exchange(true)) {
        Post([this] { EndDialog(IDCANCEL); });
        return;
    }
    m_owner = true;
    m_control.owner = GetSafeHwnd();
    m_worker = std::make_unique<history::CVQDataThread>(Engine());
    const PriceListJob job = m_job;
    m_worker->Run([job](history::JobContext& context) { history::BuildPriceLists(context, job, Today()); }, m_control);
}

void CDialog_ReadHistoryHQ::OnInitButtons(FormRow& row)
{
    row.Stretch();
    row.Button(DataText("取消"), [this] { Reject(); });
}

bool CDialog_ReadHistoryHQ::OnCancel()
{
    // The dialog stays until the worker has stopped.
    if (m_worker && m_worker->IsBusy()) {
        m_worker->Cancel();
        return false;
    }
    return true;
}

bool CDialog_ReadHistoryHQ::OnCommand(UINT id, LPARAM argument)
{
    if (id != kJobDoneCommand)
        return CVQDialog::OnCommand(id, argument);
    m_done = true;
    EndDialog(IDOK);
    return true;
}

LRESULT CDialog_ReadHistoryHQ::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kJobProgressMessage)
        return CVQDialog::OnMessage(message, wParam, lParam);
    const JobProgress::State state = m_control.progress->Take();
    m_status = state.status;
    m_progress.SetPos(state.done, std::max(state.total, 1));
    UpdateData();
    return 0;
}

CDialog_SetHistoryHQ::CDialog_SetHistoryHQ(VQPriceListDateTable& table)
    : CVQDialog(DataText("设置历史行情时间")), m_table(table),
      m_periodIcon(CBitmap::Sketch("2,4 14,4 14,14 2,14 2,4; 2,7 14,7; 5,2 5,5; 11,2 11,5", RGB(80, 96, 120)))
{
    RegisterLanguageKeyID(TextGroup::Data);
}

VQPriceListDateTable CDialog_SetHistoryHQ::Named(int kind, int date, int endDate) const
{
    VQPriceListDateTable table{.kind = kind, .mode = m_days, .date = date, .endDate = endDate};
    Engine().GetVQHistoryHQFileName(table, Today());
    return table;
}

void CDialog_SetHistoryHQ::OnInitDialog(Form& form)
{
    m_label = m_table.caption;
    m_kind = m_table.kind;
    m_days = m_table.mode >= 1 && m_table.mode <= kMostDays ? m_table.mode : 5;
    m_tab = TabOf(m_kind);
    const auto shown = [](int date) { return date >= kEarliestShown && date <= kLatestShown ? date : Clock::Today(); };
    m_date = m_from = shown(m_table.date);
    m_to = shown(m_table.endDate);
    if (m_kind == kRangeKind || m_kind == kRecentDaysKind)
        m_custom = m_kind == kRecentDaysKind;

    form.Row(DataText("标签名称:")).Edit(&m_label, 63);
    form.Row().Tabs({"日", "周", "月", "季", "年", "自定义"}, &m_tab).OnChange([this] { Refresh(); });
    Form& periods = form.Section().VisibleIf([this] { return m_tab != kCustomTab; });
    periods.Row().Window(m_list, {360, 160});
    periods.Row(DataText("指定日期:")).Date(&m_date).EnabledIf([this] { return m_kind % 100 == 0; }).OnChange([this] {
        m_label = Named(m_kind, m_date, m_date).caption;
        Refresh();
    });
    Form& custom = form.Section().VisibleIf([this] { return m_tab == kCustomTab; });
    custom.Row()
        .Radio(DataText("最近的"), &m_custom, 1)
        .Number(&m_days, {.minimum = 1, .maximum = kMostDays})
        .EnabledIf([this] { return m_custom == 1; })
        .Label(DataText("天"));
    custom.Row()
        .Radio(DataText("指定时间段:"), &m_custom, 0)
        .Date(&m_from)
        .EnabledIf([this] { return m_custom == 0; })
        .Date(&m_to)
        .EnabledIf([this] { return m_custom == 0; });
    custom.Row().Note(DataText("注意: 必须下载完整的日线数据和基本资料才能保证数据的准确!"));

    m_list.EnableSort(false);
    // The names carry their dates, as in "周行情(2026.12.21-2026.12.25)", and need the room.
    m_list.SetHeadDef<Preset>({{DataText("名称"), 200, &Preset::name}, {DataText("时间"), 140, &Preset::dates}});
    m_list.onSelect = [this](int line) { Choose(line); };
    m_list.onActivate = [this](int) { Accept(); };
    Refresh();
}

void CDialog_SetHistoryHQ::Refresh()
{
    m_presets.clear();
    if (m_tab == kCustomTab) {
        m_kind = m_custom ? kRecentDaysKind : kRangeKind;
        m_list.SetListData(m_presets);
        UpdateData();
        return;
    }
    const auto [first, count] = kTabKinds[m_tab];
    for (int kind = first; kind < first + count; ++kind) {
        const VQPriceListDateTable named = Named(kind, 0, 0);
        m_presets.push_back({kind, named.caption, Format("%d-%d", named.date, named.endDate)});
    }
    const int own = (m_tab + 1) * 100;
    const VQPriceListDateTable chosen = Named(own, m_date, m_date);
    m_presets.push_back({own, DataText("指定"), Format("%d-%d", chosen.date, chosen.endDate)});
    m_list.SetListData(m_presets);
    if (TabOf(m_kind) != m_tab) {
        // Another tab's period: its first row is taken, and names the label as a click on it would.
        m_list.SetCursorLine(0);
        Choose(0);
        return;
    }
    const int current = static_cast<int>(std::ranges::find(m_presets, m_kind, &Preset::kind) - m_presets.begin());
    m_list.SetCursorLine(current);
    MarkRows(current);
    UpdateData();
}

void CDialog_SetHistoryHQ::Choose(int line)
{
    const Preset* preset = m_list.GetItemData<Preset>(line);
    if (!preset)
        return;
    m_kind = preset->kind;
    m_label = m_kind % 100 == 0 ? Named(m_kind, m_date, m_date).caption : preset->name;
    MarkRows(line);
    UpdateData();
}

void CDialog_SetHistoryHQ::MarkRows(int chosen)
{
    const int own = m_list.GetDataBufferRecord(chosen), last = static_cast<int>(m_presets.size()) - 1;
    for (int record = 0; record <= last; ++record)
        m_list.SetRecordImage(record, record == own    ? CBitmap(StockIcon::Check)
                                      : record == last ? CBitmap(StockIcon::Edit)
                                                       : m_periodIcon);
}

bool CDialog_SetHistoryHQ::OnOK()
{
    if (m_kind == kRecentDaysKind && (m_days < 1 || m_days > kMostDays)) {
        VQMessageBox(this, DataText("最近天数必须是在 1 到 250 之间!"), DataText("信息"), MB_ICONERROR);
        return false;
    }
    const int from = m_kind == kRangeKind ? m_from : m_date, to = m_kind == kRangeKind ? m_to : m_date;
    VQPriceListDateTable named = Named(m_kind, from, to);
    const bool changed =
        named.kind != m_table.kind || from != m_table.date || to != m_table.endDate || m_days != m_table.mode;
    if (changed) {
        for (auto& records : m_table.records)
            records.clear();
        m_table.states.fill(0);
    }
    m_table.kind = named.kind;
    m_table.mode = m_days;
    m_table.date = named.date;
    m_table.endDate = named.endDate;
    m_table.periodFirstDate = named.periodFirstDate;
    m_table.periodLastDate = named.periodLastDate;
    m_table.periodLetter = named.periodLetter;
    m_table.stored = named.stored;
    m_table.fileName = named.fileName;
    m_table.marketFiles = named.marketFiles;
    m_table.caption = m_label.empty() ? named.caption : m_label;
    return true;
}

CDialog_SetDynMinute::CDialog_SetDynMinute(MinuteOptions& options)
    : CVQDialog(GetVFCLanguageString(TextGroup::Service, "设置分钟统计参数")), m_options(options)
{
    for (std::size_t n = 0; n < m_enabled.size(); ++n)
        m_enabled[n] = m_options.enabled[n];
    for (std::size_t n = 0; n < m_minutes.size(); ++n)
        m_minutes[n] = m_options.minutes[n + 1];
}

void CDialog_SetDynMinute::OnInitDialog(Form& form)
{
    constexpr std::string_view kPeriods[] = {"周期①:", "周期②:", "周期③:", "周期④:", "周期⑤:", "周期⑥:"};
    form.Row().Check(kPeriods[0], &m_enabled[0]).Label("Tick");
    for (std::size_t n = 1; n < std::size(kPeriods); ++n)
        form.Row()
            .Check(kPeriods[n], &m_enabled[n])
            .Number(&m_minutes[n - 1])
            .EnabledIf([this, n] { return m_enabled[n] != 0; })
            .Label("分钟");
}

bool CDialog_SetDynMinute::OnOK()
{
    // Every period is checked, also one that is switched off.
    if (std::ranges::any_of(m_minutes, [](int minutes) { return minutes < 1 || minutes > 60; })) {
        VQMessageBox(this, "分钟统计参数只能 1 至 60 分钟!", "错误", MB_ICONERROR);
        return false;
    }
    m_options.minutes[0] = 0;
    for (std::size_t n = 0; n < m_enabled.size(); ++n)
        m_options.enabled[n] = static_cast<std::uint8_t>(m_enabled[n]);
    for (std::size_t n = 0; n < m_minutes.size(); ++n)
        m_options.minutes[n + 1] = static_cast<std::uint8_t>(m_minutes[n]);
    return true;
}

}  // namespace tt::quotes
