#include "quotes/hub/service/relay/DialogHQService.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/service/MarketLevels.h"

namespace tt::quotes {

namespace {

constexpr std::string_view kDataServer = "DATASERVER";

using Choice = CDialog_HQService::MarketChoice;

/// In the order in which "Markets" lists them.
constexpr Choice kMarketChoices[] = {
    {"SZ", "深圳", {"Level1", "Level2"}, {"MemSize_SZ", "MemSize_SZ2"}, {64, 250}},
    {"SH", "上海", {"Level1", "Level2"}, {"MemSize_SH", "MemSize_SH2"}, {72, 250}},
    {"PT", "深圳特转", {}, {"MemSize_PT"}, {12}},
    {"HZ", "系统板块", {}, {"MemSize_HZ"}, {24}},
    {"SP", "国内期货(3合1)", {}, {"MemSize_SP"}, {32}},
    {"CF", "金融指数期货", {"一档", "五档"}, {"MemSize_CF", "MemSize_CF2"}, {24, 32}},
    {"HK", "港股", {}, {"MemSize_HK2"}, {320}},
    {"KF", "香港金融市场", {}, {"MemSize_KF"}, {24}},
    {"SHF", "上海商品", {}, {"MemSize_SQ"}, {20}},
    {"CZC", "郑州商品", {}, {"MemSize_ZZ"}, {20}},
    {"DCE", "大连商品", {}, {"MemSize_DL"}, {20}},
};

/// Hong Kong is loaded at its second level only.
int StoredLevel(const Choice& choice, int level)
{
    if (choice.code == "HK")
        return 2;
    return choice.levelTitles[0].empty() ? 1 : level;
}

}  // namespace

CDialog_HQService::CDialog_HQService(const ServiceSettingsFile& stored)
    : CVQDialog("动态行情服务设置"), m_edited(stored)
{
    VQHQSERVICE_SET& settings = m_edited.settings;
    settings.backgroundPush = settings.backgroundPush == 1;
    settings.pushSeconds = std::max(+settings.pushSeconds, 1);
    settings.rankingSeconds = std::clamp(+settings.rankingSeconds, kFewestRankingSeconds, kMostRankingSeconds);
    ReadDataServer();
}

std::string CDialog_HQService::MarketsText(std::span<const int> checked, std::span<const int> levels)
{
    std::string text;
    for (std::size_t n = 0; n < std::size(kMarketChoices) && n < checked.size() && n < levels.size(); ++n)
        if (checked[n])
            text += Format("%s%d;", kMarketChoices[n].code, StoredLevel(kMarketChoices[n], levels[n]));
    return text;
}

void CDialog_HQService::ReadDataServer()
{
    const IniFile ini = GetSettingsFile();
    m_memoryFile = ToUpper(ini.GetText(kDataServer, "MemFile", "On")) == "ON";
    const std::string markets = GetPrivateProfileString_UserDef("Markets").substr(0, 64);
    for (const Choice& choice : kMarketChoices) {
        MarketRow row;
        const int level = GetMarketLevelFromList(choice.code, markets);
        row.checked = level > 0;
        row.level = level == 2 ? 2 : 1;
        for (std::size_t n = 0; n < choice.sizeKeys.size(); ++n)
            if (!choice.sizeKeys[n].empty())
                row.sizes[n] = ini.GetText(kDataServer, choice.sizeKeys[n], Format("%d", choice.defaultSizes[n]));
        m_markets.push_back(row);
    }
}

void CDialog_HQService::OnInitDialog(Form& form)
{
    VQHQSERVICE_SET& settings = m_edited.settings;
    form.Row().Check("程序启动时启动动态行情服务", &settings.startWithDocument);
    form.Row()
        .Check("启动动背景行情传送服务", &settings.backgroundPush)
        .Label("传送间隔:")
        .Number(&settings.pushSeconds, {1, 3600})
        .Label("秒");
    form.Row().Check("行情数据延时60分钟", &m_delayed);
    form.Row("排行榜序更新时间(秒):").Number(&settings.rankingSeconds, {kFewestRankingSeconds, kMostRankingSeconds});

    Form& ports = form.Group("终端用户接入端口");
    for (std::size_t n = 0; n < settings.ports.size(); ++n) {
        ports.Row()
            .Check(Format("端口(%d)", static_cast<int>(n + 1)), &settings.portEnabled[n])
            .Number(&settings.ports[n], {0, 65535})
            .EnabledIf([&settings, n] { return settings.portEnabled[n] != 0; });
    }

    Form& data = form.Group("数据服务");
    data.Row().Check("启用全内存模式(单位:M)", &m_memoryFile);
    for (std::size_t n = 0; n < m_markets.size(); ++n) {
        const Choice& choice = kMarketChoices[n];
        MarketRow& market = m_markets[n];
        FormRow& row = data.Row().Check(choice.title, &market.checked);
        for (int level = 1; level <= 2 && !choice.levelTitles[0].empty(); ++level)
            row.Radio(choice.levelTitles[static_cast<std::size_t>(level - 1)], &market.level, level)
                .EnabledIf([&market] { return market.checked != 0; });
        for (std::size_t size = 0; size < choice.sizeKeys.size(); ++size)
            if (!choice.sizeKeys[size].empty())
                row.Edit(&market.sizes[size], 8).Width(48).EnabledIf([this] { return m_memoryFile != 0; });
    }
}

bool CDialog_HQService::OnOK()
{
    if (!CVQDialog::OnOK())
        return false;
    VQHQSERVICE_SET& settings = m_edited.settings;
    settings.rankingSeconds = std::clamp(+settings.rankingSeconds, kFewestRankingSeconds, kMostRankingSeconds);
    WriteDataServer();
    VQMessageBox(this, "设置修改后必须重新启动程序才生效!", "信息", MB_ICONINFORMATION);
    return true;
}

void CDialog_HQService::WriteDataServer() const
{
    std::vector<std::pair<std::string_view, std::string>> values{{"MemFile", m_memoryFile ? "On" : "Off"}};
    std::vector<int> checked, levels;
    for (std::size_t n = 0; n < m_markets.size(); ++n) {
        const Choice& choice = kMarketChoices[n];
        for (std::size_t size = 0; size < choice.sizeKeys.size(); ++size)
            if (!choice.sizeKeys[size].empty())
                values.emplace_back(choice.sizeKeys[size], m_markets[n].sizes[size]);
        checked.push_back(m_markets[n].checked);
        levels.push_back(m_markets[n].level);
    }
    for (const auto& [key, value] : values)
        SetSettingsValueBehind(kDataServer, key, value);
    SetSettingsValueBehind("UserDef", "Markets", MarketsText(checked, levels));
}

}  // namespace tt::quotes
