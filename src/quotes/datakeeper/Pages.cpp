#include "quotes/datakeeper/Pages.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/datakeeper/JobPage.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/HistoryJobs.h"
#include "quotes/hub/api/Upkeep.h"

#include <algorithm>

namespace tt::datakeeper {
namespace {

constexpr std::string_view kCaption = "提示";

}  // namespace

// ---- 代码维护 ----

CPropPage_Code::CPropPage_Code()
{
    RegisterLanguageKeyID(kLanguageGroup);
    markets = MarketsInUse();
}

void CPropPage_Code::OnInitDialog(Form& form)
{
    std::vector<std::string> names;
    for (const MarketChoice& choice : markets)
        names.push_back(Format("%s(%s)", choice.name, choice.flag));
    form.Row("市场：").Combo(names, &market).OnChange([this] { LoadTable(); });
    m_list.SetHeadDef<Row>({{"代码", 100, &Row::code}, {"名称", 160, &Row::name}});
    form.Row().Window(m_list, {300, 180});
    form.Row("代码：").Edit(&code, 16).Label("名称：").Edit(&name, 24);
    form.Row()
        .Button("增加代码", [this] { AddCode(); })
        .Button("删除代码", [this] { RemoveCode(); })
        .Stretch()
        .Button("保存代码", [this] { SaveTable(); })
        .EnabledIf([this] { return m_modified; });
    LoadTable();
}

void CPropPage_Code::LoadTable()
{
    m_rows.clear();
    m_records.clear();
    if (market >= 0 && market < std::ssize(markets)) {
        for (const VQStockCode_Packet& record : quotes::GetHistoryCodes(markets[market].market)) {
            m_records.push_back(record);
            m_rows.push_back({record.code.str(), record.name.str()});
        }
    }
    m_modified = false;
    m_list.SetListData(m_rows);
    UpdateData();
}

bool CPropPage_Code::AddCode()
{
    const std::string wanted(Trim(code));
    if (wanted.empty() || markets.empty())
        return false;
    if (std::ranges::any_of(m_rows, [&](const Row& row) { return row.code == wanted; })) {
        VQMessageBox(this, "已有此品种代码！请重新输入", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    VQStockCode_Packet record;
    record.code = wanted;
    record.name = std::string(Trim(name));
    record.market = markets[market].flag;
    m_records.push_back(record);
    m_rows.push_back({wanted, record.name.str()});
    m_modified = true;
    m_list.SetListData(m_rows);
    code.clear();
    name.clear();
    UpdateData();
    return true;
}

void CPropPage_Code::RemoveCode()
{
    const int record = m_list.GetDataBufferRecord(m_list.GetCursorLine());
    if (record < 0 || record >= std::ssize(m_rows) ||
        !AskYesNo(this, Format("确定要删除代码%s吗？", m_rows[record].code), kCaption))
        return;
    const std::string gone = m_rows[record].code;
    m_rows.erase(m_rows.begin() + record);
    std::erase_if(m_records, [&](const VQStockCode_Packet& packet) { return packet.code.str() == gone; });
    m_modified = true;
    m_list.SetListData(m_rows);
    UpdateData();
}

bool CPropPage_Code::SaveTable()
{
    if (markets.empty())
        return false;
    std::ranges::sort(m_records, [](const auto& a, const auto& b) { return a.code.str() < b.code.str(); });
    const bool written = quotes::WriteCodeTable(markets[market].flag, m_records);
    // The service refuses the tables that it keeps itself; the user sees that, and the changes stay to be saved.
    VQMessageBox(this, written ? "保存代码成功！" : "保存代码失败！此市场的代码表不能修改。", kCaption);
    if (written)
        LoadTable();
    return written;
}

// ---- 清盘处理 ----

CPropPage_ClearData::CPropPage_ClearData()
{
    RegisterLanguageKeyID(kLanguageGroup);
    markets = MarketsInUse();
}

void CPropPage_ClearData::OnInitDialog(Form& form)
{
    form.Row().Note("清盘后，所选市场的当日数据将被清除，并从服务器重新接收。");
    Form& group = form.Group("市场");
    AddMarketChecks(group, markets);
    form.Row().Label([this] { return status; }).Width(400);
    form.Row().Stretch().Button("清盘", [this] { ClearChosen(); });
}

void CPropPage_ClearData::ClearChosen()
{
    if (!CheckedMarkets(markets)) {
        VQMessageBox(this, "请至少选择一个市场！", kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!AskYesNo(this, "清盘将清除所选市场的当日数据，确定吗？", kCaption))
        return;
    for (const MarketChoice& choice : markets) {
        if (choice.checked)
            quotes::ClearDynData(choice.flag);
    }
    status = "清盘完毕！";
    UpdateData();
}

// ---- 当日走势 ----

CPropPage_DynData::CPropPage_DynData()
{
    RegisterLanguageKeyID(kLanguageGroup);
}

void CPropPage_DynData::OnInitDialog(Form& form)
{
    form.Row().Note("按分类和市场重新下载所选品种的当日走势数据。");
    form.Row().Label([this] { return status; }).Width(400);
    form.Row().Stretch().Button("开始下载", [this] {
        status = quotes::ShowDownloadDynDialog() == IDOK ? "下载完成！" : "";
        UpdateData();
    });
}

// ---- 数据下载 ----

CPropPage_AddData::CPropPage_AddData()
{
    RegisterLanguageKeyID(kLanguageGroup);
}

void CPropPage_AddData::OnInitDialog(Form& form)
{
    const auto idle = [this] { return !m_running; };
    Form& modes = form.Group("下载方式");
    modes.Row().Radio("按市场下载全部历史", &mode, 0).Radio("指定品种", &mode, 1);
    modes.EnabledIf(idle);
    Form& one = form.Group("指定品种");
    one.Row("品种代码：").Edit(&entry, 12).Tip("如 sz000001");
    one.Row()
        .Check("日线数据", &kinds[Days])
        .Check("30分钟数据", &kinds[Minute30])
        .Check("1分钟数据", &kinds[Minutes])
        .Check("Tick数据", &kinds[Ticks]);
    one.EnabledIf([this, idle] { return idle() && mode == 1; });
    form.Row().Label([this] { return status; }).Width(460);
    form.Row().Window(m_progress);
    form.Row()
        .Stretch()
        .Button("开始下载",
                [this] {
                    if (m_running)
                        Stop();
                    else if (mode == 0)
                        quotes::ShowDownloadAllDialog();
                    else
                        StartSecurity();
                })
        .Keep(m_startButton);
}

bool CPropPage_AddData::StartSecurity()
{
    const std::string text = ToUpper(Trim(entry));
    if (text.size() <= 2) {
        VQMessageBox(this, "请输入完整的股票代码后再试！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    const auto record = quotes::SearchHistoryCode(text.substr(2), text.substr(0, 2));
    if (!record) {
        VQMessageBox(this, Format("找不到品种%s！", text), kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    m_queue.clear();
    for (int kind = 0; kind < KindCount; ++kind) {
        if (kinds[kind])
            m_queue.push_back(static_cast<Kind>(kind));
    }
    if (m_queue.empty()) {
        VQMessageBox(this, "请至少选择一个数据类型！", kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    m_record = *record;
    m_next = 0;
    m_running = true;
    if (auto* sheet = FindAncestor<CVQPropertySheet>())
        sheet->Lock(true);
    if (m_startButton)
        m_startButton->SetWindowText("中断");
    if (!RequestCurrent()) {
        Finish();
        status = "抱歉，没有可下载的数据！";
    }
    UpdateData();
    return true;
}

bool CPropPage_AddData::RequestCurrent()
{
    if (m_next >= m_queue.size())
        return false;
    const HWND self = GetSafeHwnd();
    switch (m_queue[m_next]) {
    case Days: m_request = quotes::RequestKDataList(self, m_request, m_record, Period::Day); break;
    case Minute30: m_request = quotes::RequestKDataList(self, m_request, m_record, Period::Minute30); break;
    // Minutes and ticks come a day at a time: asked again until the server has nothing more.
    case Minutes: m_request = quotes::RequestHistoryMinutes(self, m_request, m_record, -1); break;
    case Ticks: m_request = quotes::RequestHistoryTicks(self, m_request, m_record, -1); break;
    default: return false;
    }
    m_progress.SetPos(static_cast<int>(m_next), static_cast<int>(m_queue.size()));
    status = Format("正在下载：%s%s (%4.2f%%)", m_record.code, m_record.name,
                    m_next * 100.0 / static_cast<double>(m_queue.size()));
    UpdateData();
    return m_request != quotes::kNoRequest;
}

bool CPropPage_AddData::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    const quotes::AnswerNotice* notice = quotes::AnswerNotice::From(argument);
    if (command == quotes::FEED_NOTICE_CLOSED) {
        if (m_running) {
            m_request = quotes::kNoRequest;
            Finish();
            status = "连接已断开，下载中断！";
            UpdateData();
        }
        return true;
    }
    if (command == quotes::FEED_NOTICE_PARTIAL)
        return true;
    if ((command != quotes::FEED_NOTICE_DONE && command != quotes::FEED_NOTICE_NOT_FOUND) || !notice || !m_running)
        return FormWnd::OnVQProcessor(command, argument);
    // Request ids are used again: an earlier answer may still come in.
    if (notice->code.str() != m_record.code.str() || notice->market.str() != m_record.market.str())
        return true;
    const Kind kind = m_queue[m_next];
    const bool dayByDay = kind == Minutes || kind == Ticks;
    if (!dayByDay || notice->complete || command == quotes::FEED_NOTICE_NOT_FOUND)
        ++m_next;
    if (!RequestCurrent()) {
        Finish();
        status = "下载完成！";
        UpdateData();
    }
    return true;
}

void CPropPage_AddData::Stop()
{
    Finish();
    status = "下载已被中断！";
    UpdateData();
}

void CPropPage_AddData::Finish()
{
    quotes::ReleaseRequest(m_request);
    m_running = false;
    if (m_startButton)
        m_startButton->SetWindowText("开始下载");
    m_progress.SetPos(static_cast<int>(m_queue.size()), static_cast<int>(m_queue.size()));
    if (auto* sheet = FindAncestor<CVQPropertySheet>())
        sheet->Lock(false);
    MessageBeep();
}

}  // namespace tt::datakeeper
