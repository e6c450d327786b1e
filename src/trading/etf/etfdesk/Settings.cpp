/*
 * Keeps the desk's ten on/off settings in a file of the user's folder and shows them as check
 * boxes on one property page. The table kSettings ties each field to its block number and its
 * label, and loading, saving and the page all work through it. The fields are registered once,
 * before the first read.
 */
#include "trading/etf/etfdesk/Settings.h"

#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"

namespace tt::trading::etfdesk {
namespace {

struct SettingRow {
    std::int32_t EtfDeskSettings::*field;
    std::string_view label;
};

// The order of the file's blocks.
constexpr SettingRow kSettings[] = {
    {&EtfDeskSettings::cancellablePageAfterOrder, "发送委托后，自动切换到可撤单界面 "},
    {&EtfDeskSettings::basketWithoutConfirm, "篮子委托不确认(点击ETF篮子买卖时直接发单，不再弹出确认框)"},
    {&EtfDeskSettings::localCancellableOnly, "只显示当前客户端的可撤单委托"},
    {&EtfDeskSettings::localDealsOnly, "只显示当前客户端的成交单"},
    {&EtfDeskSettings::answersWithoutDialog, "单笔委托应答不用对话框显示"},
    {&EtfDeskSettings::creationWithoutConfirm, "篮子申购赎回不确认(点击申购赎回时直接发单，不再弹出提示框)"},
    {&EtfDeskSettings::etfFillsCreationUnit, "输入ETF品种时，单笔委托数量填入ETF最小申赎数量"},
    {&EtfDeskSettings::rowFillsUnitQuantity, "双击篮子股票时，单笔委托数量填入样本数量"},
    {&EtfDeskSettings::positionFillsAvailable, "双击持仓股票时，单笔委托数量填入可用数量"},
    {&EtfDeskSettings::localOrdersOnly, "只显示当前客户端的委托单"},
};
// These numbers are indexes into kSettings and give the order on the page. A setting missing from
// both lists is still loaded and saved but has no check box.
constexpr int kOrderSettings[] = {0, 1, 5, 6, 7, 8, 4};
constexpr int kQuerySettings[] = {2, 3, 9};
constexpr std::string_view kGroupPadding = "                                      ";

}  // namespace

CMySetMgr::CMySetMgr()
{
    // The table index is the block number in the file, so new settings belong at the end;
    // reordering the table would load old files into the wrong fields.
    for (int id = 0; id < std::ssize(kSettings); ++id)
        m_file.RegisterSaveData(id, m_settings.*kSettings[id].field);
    ReadSettings();
}

void CMySetMgr::ReadSettings()
{
    m_file.SetSaveDataFileName(Format("%s\\vqkvs_ETF.set", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
    // A failed read puts all settings back to 0, so nothing remains from a file read earlier.
    if (!m_file.ReadRegistSaveData())
        m_settings = {};
}

void CMySetMgr::OnUserPropertySet(PropertyPages& pages, int)
{
    PropertyPage& page = pages.AddPage("ETF自助交易");
    const auto group = [&](std::string_view title, std::span<const int> ids) {
        PropertyGroup& rows = page.AddGroup(std::string(title) + std::string(kGroupPadding));
        for (const int id : ids)
            rows.Row({prop::Check(std::string(kSettings[id].label), &(m_settings.*kSettings[id].field))});
    };
    group("委托设置", kOrderSettings);
    group("查询设置", kQuerySettings);
}

void CMySetMgr::OnSaveSetData()
{
    SaveRegistSaveDataBehind(m_file);
}

}  // namespace tt::trading::etfdesk
