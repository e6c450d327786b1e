/*
 * Lets the user edit a market's code table and clear the day's data of chosen markets. The code
 * page copies a table into m_records, changes that copy through the edit dialog or by deletion,
 * and keeps m_modified set until the quote service has accepted it. Each change refills the list,
 * because cursor and selection are turned into indexes of m_records. Before another market is
 * loaded or the page is left, pending changes are offered for saving. The clearing page keeps its
 * ticks in its market choices and, once the user agrees, passes the flag of each ticked market to
 * the service.
 */
#include "quotes/datakeeper/Pages.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/datakeeper/BarEditor.h"
#include "quotes/datakeeper/JobPage.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/HistoryJobs.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Upkeep.h"

#include <algorithm>

namespace tt::datakeeper {
namespace {

constexpr std::string_view kCaption = "提示";
// This is the timer's id, not its length; OnSetActive gives the wait.
constexpr UINT kFocusTimer = 1000;
/// The clearing's columns: the market's name, its trading date, its flag.
constexpr int kClearMarketWidth = 192, kClearDateWidth = 100;

/// The class of a type, without its flags; -1 for a type that the table lacks.
int ClassIndex(std::uint32_t type)
{
    // Only the low byte decides the class: 0x110 is masked to 16 and gives index 3, "A股".
    const auto found = std::ranges::find(kSecurityClasses, type & 0xFF, &SecurityClass::type);
    return found == std::end(kSecurityClasses) ? -1 : static_cast<int>(found - std::begin(kSecurityClasses));
}

std::string ClassName(std::uint32_t type)
{
    const int index = ClassIndex(type);
    return index < 0 ? std::string() : std::string(kSecurityClasses[index].name);
}

// An item's index here equals its number of decimals, so the combo's choice serves as the value
// itself. For the volume units the text counts, not the index.
const std::vector<std::string> kDecimalChoices{"0", "1", "2", "3", "4"};
const std::vector<std::string> kVolumeUnits{"1", "10", "100", "1000", "10000"};

}  // namespace

// ---- 编辑代码 ----

CVQDialog_EditCode::CVQDialog_EditCode(const VQStockCode_Packet& record, int index,
                                       std::span<const VQStockCode_Packet> table)
    : CVQDialog(index < 0 ? "增加代码" : "修改代码"), m_record(record), m_index(index), m_table(table)
{
    RegisterLanguageKeyID(kLanguageGroup);
    code = record.code.str();
    name = record.name.str();
    // A new code starts at 0 decimals and a unit of 1; a changed one shows its own, or nothing it has no item for.
    const bool isNew = code.empty();
    const auto unit = std::ranges::find(kVolumeUnits, std::to_string(record.lotSize));
    // A stored value outside 0 to 4 is brought to the nearest item, so 6 decimals show as 4.
    decimals = isNew ? 0 : std::clamp(record.decimals, 0, static_cast<int>(kDecimalChoices.size()) - 1);
    volumeUnit = isNew ? kVolumeUnits.front() : unit == kVolumeUnits.end() ? std::string() : *unit;
    securityClass = isNew ? -1 : ClassIndex(record.type);
}

void CVQDialog_EditCode::OnInitDialog(Form& form)
{
    std::vector<std::string> classes;
    for (const SecurityClass& row : kSecurityClasses)
        classes.emplace_back(row.name);
    form.Row("品种代码:").Edit(&code, 6);
    form.Row("品种名称:").Edit(&name, 16);
    form.Row("小数位:").Combo(kDecimalChoices, &decimals);
    // An item, or a unit typed in its box.
    const auto unit = std::ranges::find(kVolumeUnits, volumeUnit);
    m_unitChoice = unit == kVolumeUnits.end() ? -1 : static_cast<int>(unit - kVolumeUnits.begin());
    CComboBox* units = nullptr;
    form.Row("成交量单位:").Combo(kVolumeUnits, &m_unitChoice).Width(100).Keep(units);
    units->SetEditable(true);
    form.Row("类别:").Combo(classes, &securityClass);
}

// All checks come before the first write to m_record, so a refused entry leaves the record as it
// was. Only the first failing check is reported.
bool CVQDialog_EditCode::OnOK()
{
    // A typed unit has no item index, so the text is taken from the box itself.
    if (const CWnd* units = FindControl("成交量单位:"))
        volumeUnit = units->GetWindowText();
    const std::string wantedCode(Trim(code)), wantedName(Trim(name));
    const char* refused = wantedCode.empty()   ? "品种代码不能为空！"
                          : wantedName.empty() ? "品种名称不能为空！"
                          : securityClass < 0  ? "类别不能为空！"
                                               : nullptr;
    if (refused) {
        VQMessageBox(this, refused, kCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    // The trimmed code is compared, so blanks around it do not hide a duplicate. The row being
    // changed is passed over, or keeping its code would be refused; a new code has index -1 and is
    // compared with every row.
    for (int other = 0; other < std::ssize(m_table); ++other) {
        if (other != m_index && m_table[other].code.view() == wantedCode) {
            VQMessageBox(this, "已有此品种代码！请重新输入", kCaption, MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    m_record.code = wantedCode;
    m_record.name = wantedName;
    m_record.decimals = std::max(decimals, 0);
    // A unit below 1 is stored as 1.
    m_record.lotSize = std::max(ToInt(volumeUnit), 1);
    // The class is 0 or more by now. A negative one would become a huge unsigned number and end as
    // the last class, so the check above must stay.
    m_record.type = kSecurityClasses[std::min<std::size_t>(securityClass, std::size(kSecurityClasses) - 1)].type;
    return true;
}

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
    Form& left = form.Column();
    left.Row("市场：").Combo(names, &market).OnChange([this] {
        // The changes were made to the table shown before; those not saved now are dropped.
        OfferToSave();
        LoadTable();
    });
    using Code = VQStockCode_Packet;
    m_list.SetHeadDef<Code>({{"代码", 80, [](const Code& c) { return c.code.str(); }},
                             {"名称", 120, [](const Code& c) { return c.name.str(); }},
                             {"小数位", 56, &Code::decimals},
                             {"成交量单位", 80, &Code::lotSize},
                             {"类型", 100, [](const Code& c) { return ClassName(c.type); }}});
    // Ctrl and Shift mark the lines that "删除代码" takes together.
    m_list.EnableMultiSelect(true);
    m_list.onActivate = [this](int) { ModifyCode(); };
    // Moving through the list can change which buttons apply, so their conditions are looked at
    // again.
    m_list.onSelect = [this](int) { UpdateData(); };
    m_list.fillMenu = [this](CMenu& menu) { FillMenu(menu); };
    const auto hasCode = [this] { return CursorCode() >= 0; };
    left.Row().Window(m_list, {440, 220});
    Form& buttons = form.Column();
    buttons.Row().Button("增加代码", [this] { AddCode(); });
    buttons.Row().Button("修改代码", [this] { ModifyCode(); }).EnabledIf(hasCode);
    buttons.Row().Button("删除代码", [this] { RemoveCode(); }).EnabledIf(hasCode);
    buttons.Row().Button("从剪贴板导入", [this] { ImportFromClipboard(); });
    buttons.Row().Button("保存代码", [this] { SaveTable(); }).EnabledIf([this] { return m_modified; });
    buttons.Row().Button("品种日线维护", [this] { EditBars(Period::Day); }).EnabledIf(hasCode);
    buttons.Row().Button("30分钟数据", [this] { EditBars(Period::Minute30); }).EnabledIf(hasCode);
    LoadTable();
}

void CPropPage_Code::FillMenu(CMenu& menu)
{
    const bool hasCode = CursorCode() >= 0;
    menu.Add("复制到剪贴板(&C)", [this] { m_list.CopyDataToClipboard(); }).Enable(!m_records.empty());
    menu.Add("从剪贴板导入", [this] { ImportFromClipboard(); });
    menu.AddSeparator();
    menu.Add("增加代码", [this] { AddCode(); });
    menu.Add("修改代码", [this] { ModifyCode(); }).Enable(hasCode);
    menu.Add("删除代码", [this] { RemoveCode(); }).Enable(hasCode);
    menu.AddSeparator();
    menu.Add("保存代码", [this] { SaveTable(); }).Enable(m_modified);
    menu.AddSeparator();
    menu.Add("品种日线维护", [this] { EditBars(Period::Day); }).Enable(hasCode);
    menu.Add("30分钟数据维护", [this] { EditBars(Period::Minute30); }).Enable(hasCode);
}

void CPropPage_Code::ImportFromClipboard()
{
    VQMessageBox(this, "对不起，暂不支持此功能！", kCaption);
}

// Replaces the held rows with a fresh copy of the market's codes, so edits stay on this page until
// WriteTable hands them over. Pending edits are lost here, which is why the market combo calls
// OfferToSave first.
void CPropPage_Code::LoadTable()
{
    m_records.clear();
    // `market` follows the combo, while m_shown changes only here. Saving goes by m_shown, so
    // edits made before a switch are written to the market they came from.
    m_shown = market >= 0 && market < std::ssize(markets) ? market : -1;
    if (m_shown >= 0)
        std::ranges::copy(quotes::GetHistoryCodes(markets[m_shown].market), std::back_inserter(m_records));
    m_modified = false;
    ShowCodes();
}

void CPropPage_Code::ShowCodes()
{
    m_list.SetListData(m_records);
    UpdateData();
}

// Gives the index in m_records behind the cursor's line, or -1 when there is none. The range check
// lets callers index m_records without a further test.
int CPropPage_Code::CursorCode() const
{
    const int record = m_list.GetDataBufferRecord(m_list.GetCursorLine());
    return record >= 0 && record < std::ssize(m_records) ? record : -1;
}

bool CPropPage_Code::AddCode()
{
    if (m_shown < 0)
        return false;
    // The empty code of a fresh record is what makes the dialog start with the defaults of a new
    // one.
    VQStockCode_Packet fresh;
    fresh.market = markets[m_shown].flag;
    CVQDialog_EditCode dialog(fresh, -1, m_records);
    if (dialog.DoModal(this) != IDOK)
        return false;
    // The dialog holds a view of m_records, not a copy, so the vector may grow only once the
    // dialog has closed.
    m_records.push_back(dialog.Record());
    m_modified = true;
    ShowCodes();
    return true;
}

bool CPropPage_Code::ModifyCode()
{
    const int record = CursorCode();
    if (record < 0)
        return false;
    CVQDialog_EditCode dialog(m_records[record], record, m_records);
    if (dialog.DoModal(this) != IDOK)
        return false;
    m_records[record] = dialog.Record();
    m_modified = true;
    ShowCodes();
    return true;
}

void CPropPage_Code::RemoveCode()
{
    std::vector<int> gone = m_list.GetSelectedRecords();
    const int cursor = CursorCode();
    // One marked line is not a choice of several: the cursor's code goes, as the question says.
    if (gone.size() < 2) {
        if (cursor < 0 ||
            !AskYesNo(this, Format("是否删除[%s %s]?", m_records[cursor].code.str(), m_records[cursor].name.str()),
                      "删除"))
            return;
        gone = {cursor};
    } else if (!AskYesNo(this, Format("你选择了%d条记录，请确认是否删除?", gone.size()), kCaption)) {
        return;
    }
    // Erasing from the highest index down keeps the remaining indexes valid. With records 2 and 5
    // chosen, erasing 2 first would move the other one to 4, and the wrong code would go.
    std::ranges::sort(gone, std::greater());
    for (const int record : gone)
        m_records.erase(m_records.begin() + record);
    m_modified = true;
    ShowCodes();
}

// Sorts m_records in place by code, even when the write then fails. The list's lines no longer
// match the records after that, so callers must refill it, through ShowCodes or LoadTable.
bool CPropPage_Code::WriteTable()
{
    if (m_shown < 0)
        return false;
    std::ranges::sort(m_records, [](const auto& a, const auto& b) { return a.code.str() < b.code.str(); });
    const bool written = quotes::WriteCodeTable(markets[m_shown].flag, m_records);
    if (written)
        m_modified = false;
    return written;
}

// After a "no" or a failed write, the rows and m_modified stay as they are; the caller decides
// what becomes of them. The combo's handler loads another table over them, while leaving the page
// keeps them.
void CPropPage_Code::OfferToSave()
{
    if (m_modified && m_shown >= 0 && AskYesNo(this, "代码有变动，是否保存修改?", "保存吗?") && !WriteTable())
        VQMessageBox(this, "保存代码失败！此市场的代码表不能修改。", kCaption);
    ShowCodes();
}

// The page may be left whatever the answer. Changes not saved stay in m_records with m_modified
// set, so the question comes again the next time.
bool CPropPage_Code::OnKillActive()
{
    OfferToSave();
    return true;
}

void CPropPage_Code::OnSetActive()
{
    // The tabs take the focus after the page is turned to: the list takes it a moment later.
    SetTimer(kFocusTimer, 50);
}

void CPropPage_Code::OnTimer(UINT id)
{
    if (id != kFocusTimer)
        return FormWnd::OnTimer(id);
    // The timer would otherwise keep firing and pull the focus back to the list each time.
    KillTimer(kFocusTimer);
    m_list.SetFocus();
}

// After a success the table is read back, so the list shows what the service now holds. After a
// refusal the edited rows stay, in the order that WriteTable sorted them into.
bool CPropPage_Code::SaveTable()
{
    if (m_shown < 0)
        return false;
    const bool written = WriteTable();
    // The service refuses the tables that it keeps itself; the user sees that, and the changes stay to be saved.
    VQMessageBox(this, written ? "保存代码成功！" : "保存代码失败！此市场的代码表不能修改。", kCaption);
    if (written)
        LoadTable();
    else
        ShowCodes();
    return written;
}

// Opens the editor on the cursor's row as it stands on this page, even if its changes are not
// saved yet.
void CPropPage_Code::EditBars(int period)
{
    const int record = CursorCode();
    if (record < 0)
        return;
    CVQDialog_KDataEdit editor(m_records[record], period, 0, 0);
    editor.DoModal(this);
}

// ---- 清盘处理 ----

CPropPage_ClearData::CPropPage_ClearData()
{
    RegisterLanguageKeyID(kLanguageGroup);
    // Only a market with a trading date holds a day to clear.
    for (MarketChoice& choice : MarketsInUse()) {
        // Both lists grow together, so dates[n] belongs to markets[n]. The flag is used for the
        // lookup before the choice is moved away.
        if (const int date = quotes::GetMarketDate(choice.flag); date > 0) {
            markets.push_back(std::move(choice));
            dates.push_back(date);
        }
    }
}

void CPropPage_ClearData::OnInitDialog(Form& form)
{
    form.Row().Note("清盘后，所选市场的当日数据将被清除，并从服务器重新接收。");
    Form& group = form.Group("市场");
    // Each box is bound to a field of an element, so `markets` must not be resized once the form
    // is built.
    for (std::size_t n = 0; n < markets.size(); ++n)
        group.Row()
            .Check(markets[n].name, &markets[n].checked)
            .Width(kClearMarketWidth)
            .Label(DateText(dates[n], '.'))
            .Width(kClearDateWidth)
            .Label(markets[n].flag);
    group.Row().Check("全部选中", &m_allChosen).OnChange([this] { ChooseAll(m_allChosen != 0); });
    form.Row().Label([this] { return status; }).Width(400);
    form.Row().Stretch().Button("清盘", [this] { ClearChosen(); });
}

// Sets m_allChosen as well, so the "全部选中" box agrees with the rows even when the call does not
// come from it.
void CPropPage_ClearData::ChooseAll(bool chosen)
{
    m_allChosen = chosen;
    for (MarketChoice& choice : markets)
        choice.checked = chosen;
    UpdateData();
}

void CPropPage_ClearData::ClearChosen()
{
    // A mask of 0 means that no market is ticked. This comes before the question, so the user is
    // not asked to confirm an empty choice.
    if (!CheckedMarkets(markets)) {
        VQMessageBox(this, "请至少选上一个市场后再试！", kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!AskYesNo(this, "行情数据将全部清空，确定要清盘吗？", kCaption))
        return;
    for (const MarketChoice& choice : markets) {
        if (choice.checked)
            quotes::ClearDynData(choice.flag);
    }
    status = "清盘处理完毕";
    // The status label reads its text through a function, so `status` is set before the refresh.
    // The refresh comes before the message box, which holds up this method until it is closed.
    UpdateData();
    VQMessageBox(this, status, kCaption, MB_OK | MB_ICONINFORMATION);
}

}  // namespace tt::datakeeper
