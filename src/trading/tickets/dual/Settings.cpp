/*
 * Keeps the panel's settings in one struct, moves them to and from the user's settings file, and
 * builds the property pages that edit them. The constructor ties each field's address to a
 * numbered entry of the file object, and the pages bind their controls to the same addresses, so
 * m_set has to stay in place and be changed only where it stands. Reading zeroes the struct first
 * and returns to the defaults when the file cannot be read. The two free functions at the end turn
 * a quick variety into the text of its cell and take back what the user entered there.
 */
#include "trading/tickets/dual/Settings.h"

#include "base/Format.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "quotes/hub/api/Codes.h"

#include <limits>

namespace tt::trading::dual {
namespace {

// TakeQuickVariety cuts codes to this many characters, although the stored field has room for
// more.
constexpr std::size_t kQuickCodeLength = 6;

}  // namespace

// Registers the fields by address and reads nothing yet, so the struct's defaults hold until
// ReadSettings runs. A field that is not registered here is neither read nor saved.
CZazorovEraviSetMgr::CZazorovEraviSetMgr()
{
    ZAZOROVERAVI_SET& s = m_set;
    // The position in this list is the entry's id in the file: codeSync is 0, fillDefaultPrice is
    // 16. Inserting or reordering an element would make existing files load into the wrong fields.
    // closeExcess can stand among the words because its enum is declared with std::int32_t beneath
    // it.
    std::int32_t* words[] = {&s.codeSync,          &s.enterConfirms,    &s.switchAfterSending,
                             &s.reserved[0],       &s.reserved[1],      &s.reserved[2],
                             &s.defaultBuyWay,     &s.defaultSellWay,   reinterpret_cast<std::int32_t*>(&s.closeExcess),
                             &s.depthPrompt,       &s.depthLevels,      &s.perOrderPrompt,
                             &s.perOrderLimit,     &s.noSuccessMessage, &s.quantityAfterPrice,
                             &s.priceFromTheRight, &s.fillDefaultPrice};
    for (int id = 0; id < std::ssize(words); ++id)
        m_file.RegisterSaveData(id, *words[id]);
    // Ids go on from the 17 words above, which took 0 to 16. These fields have their own calls;
    // defaultPrice is a one-byte enum and quickVarieties an array, so neither fits the list of
    // 32-bit words.
    m_file.RegisterSaveData(17, s.defaultPrice);
    m_file.RegisterSaveData(18, s.sharePrompt);
    m_file.RegisterSaveData(19, s.shareLimit);
    m_file.RegisterSaveData(20, s.ctrlFKeysSend);
    m_file.RegisterSaveData(21, s.quickVarieties);
}

// Can run again at any time: it overwrites m_set in place, so the registered addresses keep
// pointing at live fields.
void CZazorovEraviSetMgr::ReadSettings()
{
    // Fields that a file lacks read 0, not their defaults: the file is the user's word.
    std::memset(static_cast<void*>(&m_set), 0, sizeof m_set);
    m_file.SetSaveDataFileName(Format("%s\\vqkvs_ZazorovEravi.set", GetVQKrvSystemInformation(SYSINFO_USER_DIR)),
                               "设置文件");
    // On failure m_set holds only zeros, which differ from the defaults (enterConfirms and
    // fillDefaultPrice start at 1), so the defaults are assigned before the file is written.
    if (!m_file.ReadRegistSaveData()) {
        m_set = {};
        SaveSetData();
    }
}

void CZazorovEraviSetMgr::OnSaveSetData()
{
    SaveRegistSaveDataBehind(m_file);
}

void CZazorovEraviSetMgr::OnUserPropertySet(PropertyPages& pages, int)
{
    ZAZOROVERAVI_SET& s = m_set;
    PropertyPage& general = pages.AddPage("常规");
    PropertyGroup& orders = general.AddGroup("委托设置");
    orders.Row({prop::Check("输入委托数量和价格后，回车即确认委托,不在委托键上停留", &s.enterConfirms)});
    orders.Row({prop::Check("使用【Ctrl+F1】和【Ctrl+F2】快捷键发送委托一和委托二", &s.ctrlFKeysSend)});
    orders.Row({prop::Check("发送委托后，不弹出委托提示信息", &s.noSuccessMessage)});
    orders.Row({prop::Check("发送委托后，操作区切换到另一交易面板上", &s.switchAfterSending)});
    PropertyGroup& display = general.AddGroup("显示设置（【Ctrl+P】切换价格方式；【Ctrl+L】保留数量）");
    display.Row({prop::Check("代码同步（使F1和F2的委托代码相同）", &s.codeSync)});
    display.Row({prop::Check("数量显示在价格之后（【+/-】快速调整数量）", &s.quantityAfterPrice)});
    // The three options share one field, each standing for one value of DefaultPrice, so choosing
    // one replaces the other.
    display.Row({prop::Check("填入默认价格", &s.fillDefaultPrice),
                 prop::Option("对方价", &s.defaultPrice, DefaultPrice::Counter),
                 prop::Option("本方价", &s.defaultPrice, DefaultPrice::Own),
                 prop::Option("最新价格", &s.defaultPrice, DefaultPrice::Last), prop::Text("【+/-】微调价格")});
    display.Row({prop::Check("输入委托价格时，从后向前插入", &s.priceFromTheRight)});

    PropertyPage& securities = pages.AddPage("证券交易");
    PropertyGroup& quick = securities.AddGroup("快捷品种【+/-切换】");
    for (int entry = 0; entry < std::ssize(s.quickVarieties); ++entry) {
        // A reference into m_set, not a copy: the callback below keeps it and writes the user's
        // choice straight into the settings.
        QuickVariety& variety = s.quickVarieties[entry];
        quick.Row({prop::Text(Format("%d.", entry + 1)),
                   prop::Custom(
                       QuickVarietyText(variety),
                       [](CWnd& parent) {
                           return CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(charts::kStockCodeEditTemplate),
                                                     parent);
                       },
                       [&variety](CWnd& box) {
                           // A box of another class gives null; then there is no chosen security
                           // and only the window text counts.
                           auto* edit = dynamic_cast<charts::StockCodeEdit*>(&box);
                           TakeQuickVariety(variety, edit ? edit->GetCurrentStockCode() : std::nullopt,
                                            box.GetWindowText());
                       })});
    }
    PropertyGroup& control = securities.AddGroup("委托控制");
    control.Row({prop::Check("单笔委托数量超过", &s.sharePrompt),
                 prop::Number("", &s.shareLimit, {0, std::numeric_limits<std::int32_t>::max(), 0, 1}),
                 prop::Text("股时提示")});

    PropertyPage& derivatives = pages.AddPage("衍生品交易");
    PropertyGroup& ways = derivatives.AddGroup("委托方式 （[Ctrl+F]切换）");
    ways.Row(
        {prop::Text("默认买入方式："), prop::Choice({"自动开平仓", "开仓", "平仓", "备兑平仓"}, &s.defaultBuyWay)});
    ways.Row(
        {prop::Text("默认卖出方式："), prop::Choice({"自动开平仓", "开仓", "平仓", "备兑开仓"}, &s.defaultSellWay)});
    PropertyGroup& excess = derivatives.AddGroup("选择“自动开平仓”时，如果有反向持仓，且委托数量大于持仓量时");
    excess.Row({prop::Option("先发送平仓单，超出部分再发送开仓单", &s.closeExcess, CloseExcess::OpenTheRest)});
    excess.Row({prop::Option("只发送平仓单，超出部分不处理", &s.closeExcess, CloseExcess::Drop)});
    PropertyGroup& other = derivatives.AddGroup("其他");
    other.Row({prop::Check("委托数量大于", &s.depthPrompt), prop::Number("", &s.depthLevels, {1, 5, 0, 1}),
               prop::Text("档盘口数量时弹出提示")});
    other.Row({prop::Check("每笔最大委托数量大于", &s.perOrderPrompt),
               prop::Number("", &s.perOrderLimit, {0, 1000, 0, 1}), prop::Text("手时弹出提示")});
}

// A blank stands for both an empty entry and a code that the search does not find, so the cell
// never shows a bare code.
std::string QuickVarietyText(const QuickVariety& variety)
{
    if (variety.code.empty())
        return " ";
    // The market's two characters have no terminating zero, so the length must be given along with
    // the pointer.
    const std::string market(variety.market.data(), variety.market.size());
    const auto found = quotes::SearchHistoryCode(std::string(variety.code), market);
    return found ? Format("%s %s", found->code, found->name) : " ";
}

void TakeQuickVariety(QuickVariety& variety, const std::optional<SecurityKey>& chosen, std::string_view typed)
{
    // An emptied box counts more than a security chosen earlier: with no typed text the code below
    // becomes empty, which removes the entry from the +/- cycle.
    if (chosen && !typed.empty()) {
        const std::string_view market = chosen->market;
        std::copy_n(market.begin(), std::min<std::size_t>(2, market.size()), variety.market.begin());
        variety.code = std::string_view(chosen->code).substr(0, kQuickCodeLength);
        return;
    }
    // Cut to six first, then at the first blank: "600000 ABC" gives "600000", and "60 1" gives
    // "60". Without a blank, find returns npos and substr keeps the whole piece.
    std::string_view code = typed.substr(0, std::min(typed.size(), kQuickCodeLength));
    code = code.substr(0, code.find(' '));
    variety.code = code;
}

}  // namespace tt::trading::dual
