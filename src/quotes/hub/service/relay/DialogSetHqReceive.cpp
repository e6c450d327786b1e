#include "quotes/hub/service/relay/DialogSetHqReceive.h"

#include "frameworkapi/ui/Desktop.h"

namespace tt::quotes {

namespace {

constexpr int kFewestSilenceSeconds = 3, kUsualSilenceSeconds = 10;

}  // namespace

const std::vector<CDialog_SetHqReceive::MarketChoice>& CDialog_SetHqReceive::MarketChoices()
{
    static const std::vector<MarketChoice> choices = {
        {0, "深圳证券"},     {1, "上海证券"},      {2, "深圳特转"},          {3, "系统板块指数"},  {6, "港股"},
        {9, "香港金融市场"}, {7, "国内商品期货"},  {10, "中国金融指数期货"}, {11, "上海商品"},     {12, "郑州商品"},
        {13, "大连商品"},    {14, "芝加哥商业"},   {15, "芝加哥期货"},       {16, "纽约商品期货"}, {17, "纽约商品"},
        {18, "纽约期货"},    {19, "伦敦国际石油"}, {20, "伦敦金属"},         {21, "纽约股票"},     {22, "纳斯达克"},
        {23, "香港期货"}};
    return choices;
}

CDialog_SetHqReceive::CDialog_SetHqReceive() : ConnectionDialog("新增行情接收")
{
    Edit({}, true);
}

void CDialog_SetHqReceive::SetNewRecord(const StoredConnection& connection)
{
    Edit(connection, true);
}

void CDialog_SetHqReceive::SetEditRecord(const StoredConnection& connection)
{
    Edit(connection, false);
}

// What the dialog shows: a silence limit too short to mean anything, and a resume switch of any other value, are
// shown as they will be stored.
void CDialog_SetHqReceive::Edit(const StoredConnection& connection, bool isNew)
{
    m_edited = connection;
    m_new = isNew;
    if (m_edited.silenceLimit < kFewestSilenceSeconds)
        m_edited.silenceLimit = kUsualSilenceSeconds;
    if (m_edited.resumeFromNow != 0 && m_edited.resumeFromNow != 1)
        m_edited.resumeFromNow = 0;
    m_edited.isolated = 0;
    m_markets.clear();
    for (const MarketChoice& choice : MarketChoices())
        m_markets.push_back(m_edited.markets >> choice.bit & 1);
    typedPassword.clear();
}

void CDialog_SetHqReceive::OnInitDialog(Form& form)
{
    if (receives)
        SetWindowText(m_new ? "新增行情接收" : "修改行情接收设置");
    else
        SetWindowText(m_new ? "新增行情上载" : "修改行情上载设置");
    StoredConnection& edited = m_edited;
    form.Row("登陆方式:").Combo({"自动", "手动", "禁用"}, &edited.loginMode);
    form.Row("连接名称:").Edit(&edited.name, 63);
    form.Row("连接地址:")
        .Edit(&edited.address, 31)
        .Label("端口:")
        .Number(&edited.port, {0, 65535})
        .Button("设置代理", [this] { EditProxy(this, m_edited.proxy, m_edited.proxyPassword); });
    form.Row("用户名称:").Edit(&edited.user, 31);
    form.Row("用户密码:").Password(&typedPassword, 31).Tip(edited.HasPassword() ? "不改密码时留空" : "");

    Form& times = form.Group("运行");
    times.Row().Check("定时启动", &edited.startAtTime).Time(&edited.startTime).EnabledIf([&edited] {
        return edited.startAtTime != 0;
    });
    times.Row().Check("定时断开", &edited.stopAtTime).Time(&edited.stopTime).EnabledIf([&edited] {
        return edited.stopAtTime != 0;
    });
    times.Row().Check("异常中断时铃声报警", &edited.bell);
    times.Row().Check("连接中断时始总重新连接", &edited.alwaysReconnect);
    times.Row("重试连接次数:").Number(&edited.retries, {0, 99999}).EnabledIf([&edited] {
        return edited.alwaysReconnect == 0;
    });
    times.Row()
        .Check("支持当前时间点传送行情", &edited.resumeFromNow)
        .Label("若数据丢失小于")
        .Number(&edited.resumeKilobytes, {0, 1 << 20})
        .EnabledIf([&edited] { return edited.resumeFromNow != 0; })
        .Label("K，则从断点续传。");
    times.Row()
        .Check("长时间无数据时重新连接", &edited.reconnectWhenSilent)
        .Number(&edited.silenceLimit, {0, 3600})
        .EnabledIf([&edited] { return edited.reconnectWhenSilent != 0; })
        .Label("秒(最小3秒)");

    Form& markets = form.Group("市场");
    const auto& choices = MarketChoices();
    for (std::size_t n = 0; n < choices.size(); n += 4) {
        FormRow& row = markets.Row();
        for (std::size_t m = n; m < std::min(n + 4, choices.size()); ++m)
            row.Check(choices[m].title, &m_markets[m]).Width(136);
    }
}

bool CDialog_SetHqReceive::TakeValues(std::string& reason)
{
    const auto refuse = [&](std::string_view text) {
        reason = text;
        return false;
    };
    if (m_edited.user.empty())
        return refuse("请输入用户名!");
    if (typedPassword.empty() && !m_edited.HasPassword())
        return refuse("请输入用户密码!");
    m_edited.SetPassword(typedPassword);
    typedPassword.clear();
    m_edited.markets = 0;
    for (std::size_t n = 0; n < m_markets.size(); ++n)
        if (m_markets[n])
            m_edited.markets |= 1u << MarketChoices()[n].bit;
    if (m_edited.silenceLimit < kFewestSilenceSeconds)
        m_edited.silenceLimit = kUsualSilenceSeconds;
    m_edited.unused[0] = m_edited.unused[2] = m_edited.isolated = 0;
    return true;
}

}  // namespace tt::quotes
