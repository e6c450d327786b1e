/*
 * Lets the user put together an own strategy leg by leg, or from a text file, and writes it to the
 * strategy store. The legs live in a StrategyLegTable; the window shows them in a list, and a row
 * number from that list is an index into the table. After an edit the window changes the table,
 * sets m_changed and calls ShowLegs to show the result. UpdateData(true) carries the controls'
 * content into the members and UpdateData(false) carries it back, so each reader of an input calls
 * the first beforehand. Nothing reaches the store before Finish; leaving earlier drops the edits.
 */
#include "trading/arbitrage/optionarbitrage/desk/StrategyEditor.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace tt::trading::optionarbitrage {
namespace {

// The ids that the buttons and the link are created with in CreateCtrl; OnCtrlGroupCommand gets
// them back when one is pressed.
enum : UINT {
    ID_NEWTL_CANCEL = 40003,
    ID_NEWTL_OK = 40004,
    ID_NEWTL_IMPORT = 40015,
    ID_NEWTL_TEMPLATE = 40016,
    ID_NEWTL_MOVEUP = 40017,
    ID_NEWTL_MOVEDOWN = 40018,
    ID_NEWTL_DELETE = 40019,
    ID_NEWTL_ADD = 40020,
    ID_NEWTL_SAVE = 40021,
};
constexpr CSize kEditorSize{560, 400};
// The number box caps the quantity here, which also keeps LegFromInput's cast to a 32-bit integer
// in range.
constexpr double kMostQuantity = 10000000;
/// What "模板" shows while the data folder has no template of its own: the format that "导入" reads.
constexpr std::string_view kImportTemplate = "// 自建策略导入文件：每行一个品种，三项之间以空格分隔\r\n"
                                             "// 品种代码.市场 样本数量 方向(b 买入，s 卖出)\r\n"
                                             "// 以//开头的行和空行不读；同一品种同一方向的数量相加\r\n"
                                             "// xcash 为现金，总排在最后\r\n"
                                             "510050.sh 10000 b\r\n"
                                             "10000001.sh 1 s\r\n"
                                             "10000002.sh 1 b\r\n"
                                             "xcash 1000 b\r\n";
constexpr UINT kStop = MB_OK | MB_ICONERROR;
constexpr COLORREF kBuyRed = RGB(255, 0, 0), kSellGreen = RGB(0, 128, 0);

/// The quantity's spin step: 1 below 10, 10 below 100 and so on, so that the arrows change its first digit.
double QuantityStep(double quantity)
{
    // The digits are counted on the rounded text: 250 gives "250", three digits and a step of 100,
    // while 9.6 is already written "10" and steps by 10.
    const int digits = static_cast<int>(Format("%0.0f", quantity).size());
    return std::pow(10.0, std::max(digits - 1, 0));
}

bool IsCashCode(std::string_view code)
{
    // Only the two spellings in one case count, and only the start is compared: "xcash" and
    // "XCASH1" are cash, "Xcash" is not.
    return code.size() >= 5 && (code.starts_with("XCASH") || code.starts_with("xcash"));
}

}  // namespace

bool StrategyLegTable::Add(const OPSTRATEGYLEG& leg)
{
    // Code and side together make the key, so a buy and a sell of one code stay two legs.
    const auto same = std::ranges::find_if(m_legs, [&](const OPSTRATEGYLEG& kept) {
        return kept.code.view() == leg.code.view() && kept.side == leg.side;
    });
    if (same != m_legs.end()) {
        // The quantity is replaced, not summed: 100 and then 200 bought of one code leaves 200. As
        // this comes before the check for room, a full table still takes a new quantity for a leg
        // it holds.
        same->quantity = leg.quantity;
        return true;
    }
    if (m_legs.size() >= kMostEditorLegs)
        return false;
    m_legs.push_back(leg);
    return true;
}

bool StrategyLegTable::MoveUp(int row)
{
    // Row 0 has nothing above it, and a negative row means that no leg is chosen. The size is cast
    // to int because a negative row compared with an unsigned size would count as huge.
    if (row < 1 || row >= static_cast<int>(m_legs.size()))
        return false;
    std::swap(m_legs[row - 1], m_legs[row]);
    return true;
}

bool StrategyLegTable::MoveDown(int row)
{
    // The last row has nothing below it: of three legs, rows 0 and 1 can move and row 2 gives
    // false.
    if (row < 0 || row + 1 >= static_cast<int>(m_legs.size()))
        return false;
    std::swap(m_legs[row], m_legs[row + 1]);
    return true;
}

bool StrategyLegTable::Remove(int row)
{
    if (row < 0 || row >= static_cast<int>(m_legs.size()))
        return false;
    m_legs.erase(m_legs.begin() + row);
    return true;
}

CVQList_NewTL::CVQList_NewTL()
{
    // Sorting stays off because the order of the legs is part of what is edited: the user changes
    // it with the move buttons, and the list has to show it as the table holds it.
    EnableSort(false);
    SetListItemOrder(true);
    SetHeadDef<OPSTRATEGYLEG>({
        {"品种代码", 88, &OPSTRATEGYLEG::code},
        {"品种名称", 128, &OPSTRATEGYLEG::name},
        {"样本数量", 88, &OPSTRATEGYLEG::quantity},
        {"方向",
         48,
         [](const OPSTRATEGYLEG& leg) { return std::string(leg.side == SIDE_BUY ? "买入" : "卖出"); },
         {.align = ListAlign::Center},
         [](const OPSTRATEGYLEG& leg, ListCell& cell) {
             cell.textColor = leg.side == SIDE_BUY ? kBuyRed : kSellGreen;
         }},
    });
}

void CVQList_NewTL::Show(const std::vector<OPSTRATEGYLEG>& legs, int cursor)
{
    SetListData(legs);
    // The cursor is held to the last leg: after row 4 of five legs is deleted, a wish for 4
    // becomes 3. An empty table gives -1, no line at all.
    SetCursorLine(std::min(cursor, static_cast<int>(legs.size()) - 1));
}

void CVQWnd_NewTL::CreateCtrl()
{
    // Notes each control with its rectangle for ResetCtrlPos and hands the control back, so that a
    // call can go on with OnChange or Enable. The notes are plain pointers, so the items must stay
    // where the group made them.
    const auto place = [this](VQCtrlGroup_Item& item, CRect rect) -> VQCtrlGroup_Item& {
        m_places.emplace_back(&item, rect);
        return item;
    };
    place(m_group.AddLabel("策略名称"), {10, 12, 110, 30});
    m_nameEdit = &place(m_group.AddEdit(&m_name), {115, 10, 235, 30}).OnChange([this] { m_changed = true; });
    place(m_group.AddButton("导入", ID_NEWTL_IMPORT), {340, 10, 380, 30});
    place(m_group.AddLink("模板", ID_NEWTL_TEMPLATE), {385, 12, 420, 30});
    place(m_group.AddButton("上移", ID_NEWTL_MOVEUP), {440, 70, 520, 95});
    place(m_group.AddButton("下移", ID_NEWTL_MOVEDOWN), {440, 120, 520, 145});
    place(m_group.AddButton("删除", ID_NEWTL_DELETE), {440, 170, 520, 195});
    place(m_group.AddLabel("品种"), {10, 312, 40, 330});
    // A strategy of one's own holds option legs beside the stock legs: the box offers both.
    place(m_group.AddWindow(m_code.Create(*this, CodeBox::Kinds::SecuritiesAndStockOptions)), {45, 310, 150, 330});
    m_securityName = &place(m_group.AddLabel(""), {45, 336, 220, 354});
    place(m_group.AddLabel("样本数量"), {158, 312, 212, 330});
    m_quantityEdit =
        &place(m_group.AddNumber(&m_quantity, {.minimum = 1, .maximum = kMostQuantity}), {214, 310, 304, 330})
             .OnChange([this] {
                 StepQuantityByItsDigits();
                 OfferSave();
             });
    place(m_group.AddLabel("方向"), {308, 312, 342, 330});
    place(m_group.AddCombo({"B 买入", "S 卖出"}, &m_side), {344, 310, 430, 330}).OnChange([this] { OfferSave(); });
    place(m_group.AddButton("新增", ID_NEWTL_ADD), {440, 275, 520, 300});
    // Starts disabled, since there is no leg to save into until a row is chosen.
    m_save = &place(m_group.AddButton("保存", ID_NEWTL_SAVE), {440, 308, 520, 333}).Enable(false);
    place(m_group.AddButton("确定", ID_NEWTL_OK), {350, 362, 430, 387});
    place(m_group.AddButton("取消", ID_NEWTL_CANCEL), {440, 362, 520, 387});
    m_list.Create(this, {10, 50, 410, 300}, WS_CHILD | WS_VISIBLE, 0);
    // Moving through the list loads the chosen leg into the inputs, which is how a leg is picked
    // for editing.
    m_list.onSelect = [this](int) { ShowChosenLeg(); };
}

void CVQWnd_NewTL::InitCtrlData()
{
    // Head and legs are copied, so the current strategy stays as it is until Finish. A new
    // strategy gets its id here, from the clock, and keeps it up to the save.
    if (m_modify) {
        m_head = m_strategies.GetCurStrategy();
        m_table.Legs() = m_strategies.GetCurRows();
        m_name = m_head.name.str();
        ShowLegs(0);
    } else {
        m_head.idText = NewStrategyId(std::chrono::system_clock::now());
    }
    m_group.UpdateData(false);
    // Cleared last, so that filling the controls does not count as an edit and AskToQuit stays
    // silent for an untouched editor.
    m_changed = false;
}

void CVQWnd_NewTL::ResetCtrlPos(const CRect&)
{
    for (const auto& [item, rect] : m_places)
        item->Place(rect);
}

void CVQWnd_NewTL::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), TradeColor::Background);
    DrawCtrls(dc);
}

void CVQWnd_NewTL::StepQuantityByItsDigits()
{
    // Runs at each change of the quantity because the step depends on it: going from 90 to 100
    // turns a step of 10 into one of 100.
    auto& edit = m_quantityEdit->Control<CNumberEdit>();
    edit.SetFormat({.minimum = 1, .maximum = kMostQuantity, .step = QuantityStep(edit.GetValue())});
}

void CVQWnd_NewTL::OfferSave()
{
    // A changed quantity or direction can go into the chosen leg, also after that leg was saved once.
    const int row = m_list.SelectedRow();
    if (row >= 0 && row < std::ssize(m_table.Legs()))
        m_save->Enable(true);
}

void CVQWnd_NewTL::ShowLegs(int cursor)
{
    m_list.Show(m_table.Legs(), cursor);
}

void CVQWnd_NewTL::ShowChosenLeg()
{
    // The inputs take the chosen leg, so that "保存" changes that leg and not whatever was typed last.
    const int row = m_list.SelectedRow();
    const bool chosen = row >= 0 && row < std::ssize(m_table.Legs());
    m_save->Enable(chosen);
    // Without a chosen leg the inputs keep what was typed, ready for a new leg.
    if (!chosen)
        return;
    const OPSTRATEGYLEG& leg = m_table.Legs()[row];
    m_code.SetSecurity({.market = leg.market.view(), .code = leg.code.view()});
    m_securityName->SetText(leg.name.view());
    m_quantity = leg.quantity;
    // The combo's index, in the order of its entries; LegFromInput turns it back into a side the
    // same way.
    m_side = leg.side == SIDE_BUY ? 0 : 1;
    m_group.UpdateData(false);
}

std::optional<OPSTRATEGYLEG> CVQWnd_NewTL::LegFromInput()
{
    // Has to come first: the quantity and the side below are read from members that this call
    // fills.
    m_group.UpdateData(true);
    const std::string text = m_code.Text();
    if (text.empty()) {
        VQMessageBox(this, "代码不能够为空，操作失败！", "失败", kStop);
        return std::nullopt;
    }
    OPSTRATEGYLEG leg;
    leg.quantity = static_cast<std::int32_t>(m_quantity);
    leg.side = m_side == 0 ? SIDE_BUY : SIDE_SELL;
    // Cash has no quote, so it leaves before the lookup, with its one fixed spelling as both code
    // and name.
    if (IsCashCode(text)) {
        leg.code = kCashCode;
        leg.name = kCashCode;
        return leg;
    }
    const SecurityKey security = m_code.Security();
    // A box without a market has not settled on a security, so no quote is asked for and the input
    // counts as a bad code, just like a code without a quote.
    const auto quote = security.market.empty() ? std::nullopt : m_quotes.Quote(security.code, security.market);
    if (!quote) {
        VQMessageBox(this, "代码格式有问题，操作失败！", "失败", kStop);
        return std::nullopt;
    }
    // Code, name and market come from the quote and not from the typed text, so the leg carries
    // the spelling that the quotes use.
    leg.code = quote->code.view();
    leg.name = quote->name.view();
    leg.market = quote->market.view();
    // The upper half of the type's low byte decides: 0x93 & 0xF0 is 0x90 and makes an option leg,
    // while 0x83 gives 0x80 and a stock leg.
    leg.accountType = (quote->type & 0xF0) == 0x90 ? ACCT_TYPE_OPTION : ACCT_TYPE_STOCK;
    m_securityName->SetText(quote->name.view());
    return leg;
}

void CVQWnd_NewTL::AddLeg()
{
    // Checked before the inputs are read, so a full table is reported ahead of a bad code, and the
    // Add below cannot run out of room.
    if (m_table.Legs().size() >= kMostEditorLegs) {
        VQMessageBox(this, "新增记录失败，记录已经达到上限[50]!", "新增失败", kStop);
        return;
    }
    const auto leg = LegFromInput();
    if (!leg)
        return;
    m_table.Add(*leg);
    m_changed = true;
    ShowLegs(static_cast<int>(m_table.Legs().size()) - 1);
}

void CVQWnd_NewTL::SaveLeg()
{
    const auto leg = LegFromInput();
    const int row = m_list.SelectedRow();
    if (!leg || row < 0 || row >= static_cast<int>(m_table.Legs().size()))
        return;
    // The leg is replaced whole at its own row, so code and side can change as well as the
    // quantity, and the order of the legs stays.
    m_table.Legs()[row] = *leg;
    m_changed = true;
    m_save->Enable(false);
    ShowLegs(row);
}

void CVQWnd_NewTL::Import()
{
    const auto path = SelfStrategyInfo::SelectImportFile(this);
    if (!path)
        return;
    m_changed = true;
    // Fetches a name the user has typed; otherwise the UpdateData(false) at the end would write
    // the older member over it.
    m_group.UpdateData(true);
    if (m_name.empty()) {
        const std::string file = PathText(path->filename());
        // Cut at the first dot: "spread.v2.txt" becomes "spread". A file name without a dot is
        // taken whole.
        m_name = file.substr(0, file.find('.'));
    }
    std::vector<std::string> errors;
    StrategyEntry entry = m_strategies.GetSelfStrategyInfo().ImportFromText(*path, m_name, true, &errors);
    for (const std::string& error : errors)
        VQMessageBox(this, error, "导入");
    // The imported legs take the place of those in the table and are not added to them, also when
    // errors were shown.
    m_table.Legs() = std::move(entry.legs);
    ShowLegs(0);
    m_group.UpdateData(false);
    Invalidate();
}

void CVQWnd_NewTL::ShowTemplate()
{
    const Path file = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR) + "\\StrategyTemp\\temp_sp.txt");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // A file that is missing or empty leaves the text empty, which selects the built-in format
    // below.
    text << in.rdbuf();
    // The file is the user's to change; without one the format is shown all the same.
    const std::string shown = text.str().empty() ? std::string(kImportTemplate) : text.str();
    CVQDialog viewer("策略模板.txt", [shown](Form& form) { form.Row().Note(shown).Width(380); });
    viewer.SetButtons("确定", {});
    viewer.DoModal(this);
}

void CVQWnd_NewTL::Finish()
{
    // Both checks leave the window open with its content, so that the user can fill in what is
    // missing and press again.
    m_group.UpdateData(true);
    if (m_name.empty()) {
        VQMessageBox(this, "策略名称不能够为空，请输入策略名称！", "新建策略失败", kStop);
        return;
    }
    if (m_table.Legs().empty()) {
        VQMessageBox(this, "策略明细不能够为空，请先添加策略明细信息！", "新建策略失败", kStop);
        return;
    }
    // Read once, so that a new strategy has the same creation and change time. A modified one
    // keeps its creation time and only its change time moves on.
    const DateTime now = Clock::Now();
    StrategyEntry entry;
    entry.head.idText = m_head.idText.view();
    entry.head.name = m_name;
    entry.head.changeDate = now.date;
    entry.head.changeTime = now.time;
    entry.head.createDate = m_modify ? m_head.createDate : now.date;
    entry.head.createTime = m_modify ? m_head.createTime : now.time;
    entry.head.legCount = static_cast<std::int32_t>(m_table.Legs().size());
    entry.legs = m_table.Legs();
    SelfStrategyInfo& store = m_strategies.GetSelfStrategyInfo();
    if (m_modify)
        store.UpdateStrategy(entry);
    else
        store.SaveStrategy(std::move(entry), 0);
    EndHost(IDOK);
}

bool CVQWnd_NewTL::AskToQuit()
{
    // The question comes only when there is something to lose; "是" means leaving without a save.
    // Both the cancel button and MayLeave go through here.
    return !m_changed ||
           VQMessageBox(this, "退出则不保存策略，请确认是否退出！", "退出", MB_YESNO | MB_ICONERROR) == IDYES;
}

void CVQWnd_NewTL::OnCtrlGroupCommand(UINT id)
{
    // Taken before the table changes, since the rows shown afterwards are worked out from it: the
    // cursor follows a moved leg to row - 1 or row + 1.
    const int row = m_list.SelectedRow();
    switch (id) {
    case ID_NEWTL_IMPORT: Import(); break;
    case ID_NEWTL_TEMPLATE: ShowTemplate(); break;
    case ID_NEWTL_MOVEUP:
        if (!m_table.MoveUp(row)) {
            VQMessageBox(this, "你所要移动的记录已经置顶!", "上移失败", kStop);
            break;
        }
        m_changed = true;
        ShowLegs(row - 1);
        break;
    case ID_NEWTL_MOVEDOWN:
        if (!m_table.MoveDown(row)) {
            VQMessageBox(this, "你所要移动的记录已经置底(注：XCASH字段默认为最后一个元素)!", "下移失败", kStop);
            break;
        }
        m_changed = true;
        ShowLegs(row + 1);
        break;
    case ID_NEWTL_DELETE:
        if (m_table.Legs().empty()) {
            VQMessageBox(this, "没有记录可以删除!", "删除失败", kStop);
            break;
        }
        if (m_table.Remove(row))
            m_changed = true;
        // The same row number now holds the leg that followed the deleted one; when the last was
        // deleted, Show falls back to the new last.
        ShowLegs(row);
        break;
    case ID_NEWTL_ADD: AddLeg(); break;
    case ID_NEWTL_SAVE: SaveLeg(); break;
    case ID_NEWTL_OK: Finish(); break;
    case ID_NEWTL_CANCEL:
        if (AskToQuit())
            EndHost(IDCANCEL);
        break;
    default: break;
    }
}

int RunStrategyEditor(CWnd* owner, OptionStrategyMgr& strategies, const DeskQuotes& quotes, bool modify)
{
    // The editor is a local, so its table goes when the call returns; what Finish stored is all
    // that remains.
    CVQWnd_NewTL editor(strategies, quotes, modify);
    return RunPanelDialog(owner, "新建策略", editor, kEditorSize);
}

}  // namespace tt::trading::optionarbitrage
