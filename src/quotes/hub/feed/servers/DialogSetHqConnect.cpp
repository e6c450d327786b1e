/*
 * Fills a dialog with controls bound by pointer to one site record, which the caller owns and must
 * keep alive as long as the dialog.
 */
#include "quotes/hub/feed/servers/DialogSetHqConnect.h"

#include "base/Format.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

CDialog_SetHqConnect::CDialog_SetHqConnect(HQSITE_RECORD& site) : CVQDialog("设置行情服务器"), m_site(site)
{
    RegisterLanguageKeyID(TextGroup::DataUpdate);
}

void CDialog_SetHqConnect::OnInitDialog(Form& form)
{
    form.Row("连接名称:")
        .Label(Format("%s | %s:%d", m_site.name, m_site.address, m_site.port))
        .TextColor(COLOR_GRAYTEXT);
    form.Separator();
    // The texts carry no values of their own, so their order has to match that of LoginMode.
    form.Row("登录方式:").Combo({"自动", "手动", "禁用"}, &m_site.loginMode);
    form.Row("重新连接")
        .Number(&m_site.retryLimit, {0, 100})
        .Label("次失败后")
        .Combo({"自动连接下一个服务器", "不再连接并提示"}, &m_site.stopsAfterFailure);
    form.Row().Check("连接中断时提示", &m_site.reportsBreaks);
    form.Row().Check("连接失败时提示", &m_site.reportsFailures);
}

}  // namespace tt::quotes
