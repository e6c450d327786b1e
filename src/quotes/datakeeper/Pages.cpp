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

/// The class of a type, without its flags; empty for a type that the table lacks.
std::string ClassName(std::uint32_t type)
{
    const auto found = std::ranges::find(kSecurityClasses, type & 0xFF, &SecurityClass::type);
    return found == std::end(kSecurityClasses) ? std::string() : std::string(found->name);
}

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
        names.push_back(choice.name);
    form.Row("市场：").Combo(names, &market).OnChange([this] { LoadTable(); });
    m_list.SetHeadDef<Row>({{"代码", 100, &Row::code}, {"名称", 160, &Row::name}, {"类别", 140, &Row::kind}});
    form.Row().Window(m_list, {440, 180});
    std::vector<std::string> classes;
    for (const SecurityClass& row : kSecurityClasses)
        classes.emplace_back(row.name);
    form.Row("代码：")
        .Edit(&code, 16)
        .Width(90)
        .Label("名称：")
        .Edit(&name, 24)
        .Width(130)
        .Label("类别：")
        .Combo(classes, &securityClass)
        .Stretch();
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
            m_rows.push_back({record.code.str(), record.name.str(), ClassName(record.type)});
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
    record.type =
        kSecurityClasses[std::clamp(securityClass, 0, static_cast<int>(std::size(kSecurityClasses)) - 1)].type;
    m_records.push_back(record);
    m_rows.push_back({wanted, record.name.str(), ClassName(record.type)});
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

}  // namespace tt::datakeeper
