/*
 * Turns entries of the journal into list lines and passes what the user does on them to the view.
 * LineOf joins an entry with the balance, shares and cost price that the replay left in its
 * DetailRow, and works out the entry's fees again from the entry itself. The columns sort by these
 * plain values, while their cell functions decide what is shown and blank what does not apply to
 * the subject. The list changes no entry itself: keys, menu and double click all end in the view.
 */
#include "info/portfolio/JournalList.h"

#include "base/Format.h"
#include "frameworkapi/ui/KeyTable.h"
#include "frameworkapi/ui/Menu.h"
#include "info/portfolio/BookView.h"
#include "info/portfolio/Fees.h"
#include "info/portfolio/Money.h"

namespace tt::portfolio {
namespace {

/// The journal's own keys, after the tab keys that it shares with the holdings.
constexpr std::array<KeyRow, 4> kJournalKeys{{
    {VK_INSERT, Modifier::None, kAddEntryCommand, "手工增加新资料"},
    {VK_RETURN, Modifier::None, kChangeEntryCommand, "修改记录"},
    {VK_DELETE, Modifier::None, kDeleteEntryCommand, "删除记录"},
    {VK_F5, Modifier::None, kRecalculateCommand, "重新计算"},
}};

/// The journal's menu.
constexpr std::array<MenuRow, 11> kJournalMenu{{
    {kAddEntryCommand, "手工增加新资料"},
    {kDeleteEntryCommand, "删除资料项"},
    {kChangeEntryCommand, "修改资料项"},
    {kCopyEntryCommand, "复制资料项"},
    {},
    {kCopyJournalCommand, "将数据复制到剪贴板"},
    {kClipImportCommand, "从剪贴板中导入数据"},
    {},
    {kShowAllEntriesCommand, "显示账号所有资料"},
    {kToggleJournalCommand, "关闭明细表"},
    {kPropertiesCommand, "属性(&R)"},
}};

/// Shares left after an entry: "===>◎" marks that none are.
constexpr std::string_view kEmptiedMark = "===>◎";

/// What a cell of a column that does not apply to the line shows.
constexpr std::string_view kNoValue = "     ", kNoFee = "    ";

/// A fee's cell: the amount when there is one.
ListColumn<JournalLine> FeeColumn(std::string_view title, double JournalLine::*fee)
{
    // The member pointer is captured by value, since the function lives on in the column after
    // this call returns. The test is made in fen, so a fee of 0.001 yuan leaves the cell blank,
    // though the column still sorts by 0.001.
    return {title, 80, fee, {}, [fee](const JournalLine& line, ListCell& cell) {
                cell.text = Fen(line.*fee) > 0 ? MoneyText(line.*fee) : std::string(kNoFee);
            }};
}

/// The journal's sixteen columns, after the line numbers; each sorts by its value and shows a text of its own.
std::vector<ListColumn<JournalLine>> JournalColumns()
{
    // Makes the cell function for a text that only subjects with a security have. The outer
    // function returns a new one for each field, which carries its own copy of the member pointer.
    const auto securityText = [](std::string JournalLine::*field) {
        return [field](const JournalLine& line, ListCell& cell) {
            cell.text = line.withSecurity ? line.*field : std::string(kNoValue);
        };
    };
    // Unlike a fee cell, this one has no blank form: an amount or balance of 0 is written out.
    const auto money = [](double JournalLine::*field) {
        return [field](const JournalLine& line, ListCell& cell) { cell.text = MoneyText(line.*field); };
    };
    return {
        {"发生日期", 80, &JournalLine::date, {.format = ListFormat::Date}},
        {"科目", 40, &JournalLine::subject},
        {"代码", 60, &JournalLine::code, {}, securityText(&JournalLine::code)},
        {"品种名称", 80, &JournalLine::name, {}, securityText(&JournalLine::name)},
        {"发生价格",
         80,
         &JournalLine::price,
         {},
         [](const JournalLine& line, ListCell& cell) {
             // The price is held in ten-thousandths and shown with all four decimals: 98765
             // becomes "9.8765".
             cell.text = line.cashOnly ? std::string(kNoValue) : PriceText(line.price);
         }},
        {"发生数量",
         80,
         &JournalLine::quantity,
         {},
         [](const JournalLine& line, ListCell& cell) {
             // The cast makes the argument fit %ld, as a 32-bit integer need not be a long.
             cell.text = line.cashOnly ? std::string(kNoValue) : Format("%ld", static_cast<long>(line.quantity));
         }},
        {"发生金额", 100, &JournalLine::amount, {}, money(&JournalLine::amount)},
        {"本次余额", 100, &JournalLine::balance, {}, money(&JournalLine::balance)},
        {"本次余股",
         80,
         &JournalLine::shares,
         {},
         [](const JournalLine& line, ListCell& cell) {
             // The subject is tested first: a cash entry also has 0 shares but must not get the
             // mark. Selling 500 of 500 shares shows the mark, selling 300 of them shows 200.
             cell.text = !line.withSecurity ? std::string(kNoValue)
                         : line.shares == 0 ? std::string(kEmptiedMark)
                                            : Format("%ld", static_cast<long>(line.shares));
         }},
        {"成本价",
         80,
         &JournalLine::costPrice,
         {},
         [](const JournalLine& line, ListCell& cell) {
             // An exact comparison is enough here, since an unset cost price is a plain 0 and
             // stays exactly 0 when widened from float to double.
             cell.text = line.costPrice == 0 ? std::string(kNoValue) : CostPriceText(line.costPrice);
         }},
        {"股东代码", 120, &JournalLine::holderCode, {}, securityText(&JournalLine::holderCode)},
        FeeColumn("手续费", &JournalLine::commission),
        FeeColumn("印花税", &JournalLine::stampTax),
        FeeColumn("其他费用", &JournalLine::otherFee),
        FeeColumn("过户费", &JournalLine::transferFee),
    };
}

}  // namespace

// The row must come from a replay of this book's journal as it now stands, because its entry is
// used as an index without a check.
JournalLine LineOf(const BookData& book, const DetailRow& row)
{
    const INVEST_DETAIL& entry = book.journal[row.entry];
    // Guards the two lookups in kSubjectTable below. An unknown subject gets neither flag, so its
    // line shows price and quantity but blanks the code, name, holder code and shares.
    const bool known = IsSubject(entry.subject);
    // The least commission is a trade's: a transfer or a dividend shows only what its rate gives.
    INVEST_DETAIL charged = entry;
    // Cleared in the copy alone, so the journal entry keeps its own minimum. If it stayed, a
    // dividend with a commission rate of 0 could show the least commission as its fee.
    if (entry.subject != Buy && entry.subject != Sell)
        charged.minimumCommission = 0;
    const EntryFees fees = FeesOf(charged);
    // The initialisers must stand in the order in which JournalLine declares its fields, or the
    // code does not compile. Texts are copied, so the line does not lean on the book afterwards.
    return {.entry = row.entry,
            .date = entry.date,
            .subject = std::string(SubjectName(entry.subject)),
            .code = std::string(CutText(entry.code.view(), 7)),
            .name = entry.name.str(),
            .holderCode = std::string(CutText(row.holderCode, 12)),
            .withSecurity = known && kSubjectTable[entry.subject].withSecurity,
            .cashOnly = known && kSubjectTable[entry.subject].cash,
            .quantity = entry.quantity,
            .price = entry.price,
            .amount = entry.amount,
            .balance = row.balance,
            .shares = row.shares,
            .costPrice = row.costPrice,
            .commission = fees.commission,
            .stampTax = fees.stampTax,
            .transferFee = fees.transferFee,
            .otherFee = fees.otherFee};
}

int CVQList_InvestDetail::OnCreate()
{
    // Both tables only map keys to command numbers; what a command does is decided in the view, by
    // way of OnVQProcessor.
    RegisterKeyTable(*this, kTabKeys);
    RegisterKeyTable(*this, kJournalKeys);
    SetHeadDef(JournalColumns());
    SetListItemOrder(true, kLineNumberWidth);
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetWindowText("投资明细");
    return 0;
}

bool CVQList_InvestDetail::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // Everything goes to the view, so a command has the same effect from a key as from the menu.
    return m_view.OnVQProcessor(command, argument);
}

void CVQList_InvestDetail::OnLButtonDblClkOnListRecord(int /*line*/)
{
    // The line number is left aside, because in a sorted list it need not match a place in the
    // journal; the view gives the entry's index instead. The test asks whether there is an entry,
    // not whether the index is other than 0, so the first entry can be changed as well. Without a
    // current entry nothing happens.
    if (const auto entry = m_view.CurrentEntry())
        m_view.ChangeEntry(*entry);
}

void CVQList_InvestDetail::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(kJournalMenu);
    // Changing, deleting and copying need an entry to work on, so they are greyed without one. The
    // other commands stay open, so that an empty journal can still be filled by hand or from the
    // clipboard.
    const bool onEntry = m_view.CurrentEntry().has_value();
    menu.EnableMenuItem(kChangeEntryCommand, onEntry);
    menu.EnableMenuItem(kDeleteEntryCommand, onEntry);
    menu.EnableMenuItem(kCopyEntryCommand, onEntry);
    menu.TrackPopupMenu(screenPoint, *this);
}

}  // namespace tt::portfolio
