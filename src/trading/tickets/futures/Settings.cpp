/*
 * Keeps the futures ticket's settings in a file of the user's folder and offers them on a settings
 * page. ReadSettings ties each field to a numbered block, sets the defaults and then reads; the
 * page edits the same fields, and OnSaveSetData writes them back.
 */
#include "trading/tickets/futures/Settings.h"

#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"

#include <limits>

namespace tt::trading::futures {

CFuturesTicketSetMgr::CFuturesTicketSetMgr()
{
    ReadSettings();
}

void CFuturesTicketSetMgr::ReadSettings()
{
    // A channel of its own for each read: nothing that the last user's file held is written into this one's.
    m_file = std::make_unique<CVQDataChannelCtrl>(
        Format("%s\\vqkvs_FuturesTicket.set", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
    // The position in this list is the block's id in the file. Reordering it would give stored
    // values to other settings, so new fields belong at the end.
    std::int32_t* fields[] = {&m_settings.NoPromptAfterOrder, &m_settings.SwitchToCancellableAfterOrder,
                              &m_settings.NoCancelConfirm,    &m_settings.BigOrderPrompt,
                              &m_settings.BigOrderQuantity,   &m_settings.LocalOnlyCancellable,
                              &m_settings.LocalOnlyFills,     &m_settings.LocalOnlyOrders};
    for (int id = 0; id < std::ssize(fields); ++id)
        m_file->RegisterSaveData(id, *fields[id]);
    // Resetting comes before the read, so a user without a readable file gets the defaults and not
    // the previous user's values.
    m_settings = {};
    if (!m_file->ReadRegistSaveData())
        SaveRegistSaveDataBehind(*m_file);
}

// The controls are bound to the live settings, not to a copy.
void CFuturesTicketSetMgr::OnUserPropertySet(PropertyPages& pages, int)
{
    FuturesSettings& set = m_settings;
    PropertyPage& page = pages.AddPage("股指期货交易");
    PropertyGroup& orders = page.AddGroup("期指交易 - 委托设置");
    orders.Row({prop::Check("发送委托后，不弹出委托提示信息", &set.NoPromptAfterOrder)});
    orders.Row({prop::Check("发送委托后，切换到可撤单页面", &set.SwitchToCancellableAfterOrder)});
    orders.Row({prop::Check("撤单、全部撤单时不弹出确认提示", &set.NoCancelConfirm)});
    orders.Row({prop::Check("委托数量大于", &set.BigOrderPrompt),
                prop::Number("", &set.BigOrderQuantity, {1, std::numeric_limits<std::int32_t>::max(), 0, 1}),
                prop::Text("手时弹出提示")});
    PropertyGroup& queries = page.AddGroup("期指交易 - 查询设置");
    queries.Row({prop::Check("只显示本机的可撤单委托", &set.LocalOnlyCancellable)});
    queries.Row({prop::Check("只显示本机的成交数据", &set.LocalOnlyFills)});
    queries.Row({prop::Check("只显示本机的委托数据", &set.LocalOnlyOrders)});
}

void CFuturesTicketSetMgr::OnSaveSetData()
{
    SaveRegistSaveDataBehind(*m_file);
}

CFuturesTicketSetMgr& GetFuturesTicketSetMgr()
{
    // Built on the first call, which also reads the file.
    static CFuturesTicketSetMgr manager;
    return manager;
}

}  // namespace tt::trading::futures
