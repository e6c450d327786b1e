/*
 * Lets the user edit the marks by which classes stand out in quote lists. The outer dialog works
 * on a list of copies made from the settings; adding or modifying opens the second dialog on a
 * copy of one row, which goes back into the list after OK. Nothing here writes to the settings:
 * the caller fetches the result with Marks(). Pictures are resolved from the icon index for
 * display within the dialogs and stripped again from the marks handed out.
 */
#include "quotes/hub/classes/views/marks/DialogBlockMarks.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {
namespace {

// The position in this string is also the position in the combo boxes. CharIndex, MarkCharChoices
// and OnOK all depend on that, so they must keep using the same string.
constexpr std::string_view kMarkChars = "1234567890!@#$%&*ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kSampleName = "深发展Ａ";

// Drops the loaded picture but keeps iconIndex, from which MarkIconImage can fetch it again.
VQIndex_BlockMarkSet Unresolved(VQIndex_BlockMarkSet mark)
{
    mark.icon = {};
    return mark;
}

std::vector<std::string> MarkCharChoices()
{
    std::vector<std::string> choices;
    for (const char character : kMarkChars)
        choices.emplace_back(1, character);
    return choices;
}

// Gives the combo position of a character: '1' is 0 and 'A' is 17. A character outside the set,
// such as that of a mark never given one, falls back to position 0.
int CharIndex(char character)
{
    const auto found = kMarkChars.find(character);
    return found == std::string_view::npos ? 0 : static_cast<int>(found);
}

/// The sample cell: the name as a member of the marked class shows.
void DrawSample(const BlockMarkRow& row, ListCell& cell)
{
    const VQIndex_BlockMarkSet& mark = row.mark;
    cell.text = kSampleName;
    cell.align = ListAlign::Left;
    // Just the fields of the chosen kind are used, although a mark holds the colours of all kinds
    // at once. MarkTipOnly lands in the default and shows the plain name, as such a mark does not
    // change how the name looks.
    switch (mark.kind) {
    case MarkUnderline: cell.textColor = mark.underlineColour; break;
    case MarkNameForeground: cell.textColor = mark.nameColour; break;
    case MarkNameBackground:
        cell.back1 = mark.backColour1;
        cell.back2 = mark.backColour2;
        break;
    case MarkSuperBackground:
    case MarkSubBackground:
        cell.SetBack(mark.kind == MarkSuperBackground ? mark.superBackColour : mark.subBackColour);
        break;
    case MarkSuperChar:
        cell.text = Format("%c %s", mark.superChar, kSampleName);
        cell.textColor = mark.superColour;
        break;
    case MarkSubChar:
        cell.text = Format("%c %s", mark.subChar, kSampleName);
        cell.textColor = mark.subColour;
        break;
    // The cell gets a pointer into the row and not a picture of its own, so the address must be
    // that of row.mark.icon, which outlives this call.
    case MarkIcon: cell.icon = mark.icon.IsNull() ? nullptr : &row.mark.icon; break;
    default: break;
    }
}

}  // namespace

CVQListBlockMark::CVQListBlockMark(std::span<const VQIndex_BlockMarkSet> marks)
{
    for (const VQIndex_BlockMarkSet& mark : marks) {
        BlockMarkRow row{Unresolved(mark), ShownClassName(mark.classType)};
        // The picture is loaded anew for icon marks; for other kinds it stays empty, which
        // DrawSample treats as no icon.
        row.mark.icon = mark.kind == MarkIcon ? MarkIconImage(mark.iconIndex) : CBitmap();
        m_rows.push_back(std::move(row));
    }
}

int CVQListBlockMark::OnCreate()
{
    const int created = CVQSelectList::OnCreate();
    // The first column has no text of its own: its getter returns an empty string and DrawSample
    // fills the cell.
    SetHeadDef<BlockMarkRow>(
        {{ClassText("标示事例"), 100, [](const BlockMarkRow&) { return std::string(); }, {}, DrawSample},
         {ClassText("板块"), 180, &BlockMarkRow::name}});
    Show(0);
    return created;
}

// Add, modify, delete and move all end here, so that the list is given the rows again after m_rows
// has changed. With no rows the cursor is left alone, because a clamp with an upper bound of -1
// would be undefined.
void CVQListBlockMark::Show(int cursor)
{
    SetListDataPointer(m_rows);
    if (!m_rows.empty())
        SetCursorLine(std::clamp(cursor, 0, static_cast<int>(m_rows.size()) - 1), false);
}

// Text takes the opposite colour of the background, so that samples without a text colour of their
// own stay readable.
void CVQListBlockMark::SetBlackBackground(bool black)
{
    const COLORREF back = black ? Color::Black : Color::White;
    VQLISTSET_COLOR colors;
    colors.row = {black ? Color::White : Color::Black, back, back};
    SetListSet({}, colors, {});
    Invalidate();
}

void CVQListBlockMark::AddMark(BlockMarkRow row)
{
    m_rows.push_back(std::move(row));
    Show(static_cast<int>(m_rows.size()) - 1);
}

void CVQListBlockMark::ModifyMark(BlockMarkRow row)
{
    // The cursor counts lines of the list while m_rows is indexed by record, hence the conversion.
    // The range test covers a list without a valid cursor line.
    const int record = GetDataBufferRecord(GetCursorLine());
    if (record < 0 || record >= std::ssize(m_rows))
        return;
    m_rows[record] = std::move(row);
    Show(GetCursorLine());
}

void CVQListBlockMark::DeleteMark()
{
    const int record = GetDataBufferRecord(GetCursorLine());
    if (record < 0 || record >= std::ssize(m_rows))
        return;
    const int line = GetCursorLine();
    m_rows.erase(m_rows.begin() + record);
    Show(line);
}

// Swaps the current row with the one step lines away, and the cursor follows it. The buttons pass
// -1 and 1; a larger step would exchange two rows and not shift those between them.
void CVQListBlockMark::MoveMark(int step)
{
    const int record = GetDataBufferRecord(GetCursorLine());
    const int to = record + step;
    // A step past either end does nothing: from record 0 with step -1, to is -1. The record needs
    // its own test, since -1 with step 1 would give a valid target of 0.
    if (record < 0 || to < 0 || to >= std::ssize(m_rows))
        return;
    std::swap(m_rows[record], m_rows[to]);
    Show(to);
}

std::vector<VQIndex_BlockMarkSet> CVQListBlockMark::ApplyMarks() const
{
    std::vector<VQIndex_BlockMarkSet> marks;
    for (const BlockMarkRow& row : m_rows)
        marks.push_back(Unresolved(row.mark));
    return marks;
}

// The list takes copies of the user's marks, so cancelling needs no undoing.
CDialog_SetBlockListColor::CDialog_SetBlockListColor()
    : CVQDialog(ClassText("设置板块显示颜色")), m_list(Classes().Settings().marks)
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
}

void CDialog_SetBlockListColor::OnInitDialog(Form& form)
{
    form.Row().Note(ClassText("在行情列表中以不同的颜色显示指定的板块"));
    form.Row().Window(m_list, {320, 240}).Focus();
    form.Row()
        .Check(ClassText("黑色背景"), &m_black)
        .OnChange([this] { m_list.SetBlackBackground(m_black != 0); })
        .Stretch()
        .Button(ClassText("上移"), [this] { m_list.MoveMark(-1); })
        .Button(ClassText("下移"), [this] { m_list.MoveMark(1); })
        .Button(ClassText("增加"), [this] { Add(); })
        .Button(ClassText("修改"), [this] { Modify(); })
        .Button(ClassText("删除"), [this] { Delete(); });
    // Has to agree with m_black, which starts at 1 and so shows the box checked.
    m_list.SetBlackBackground(true);
    m_list.onActivate = [this](int) { Modify(); };
}

void CDialog_SetBlockListColor::Add()
{
    // Starts from an empty mark under a placeholder name. The flag makes the dialog ask for the
    // class as soon as it is shown.
    CDialog_SetListColor dialog({{}, ClassText("未定义")}, true);
    if (dialog.DoModal(this) == IDOK)
        m_list.AddMark(dialog.Row());
}

void CDialog_SetBlockListColor::Modify()
{
    const BlockMarkRow* current = m_list.Current();
    if (!current)
        return;
    // The dialog edits a copy, so the row in the list keeps its look until OK.
    CDialog_SetListColor dialog(*current, false);
    if (dialog.DoModal(this) == IDOK)
        m_list.ModifyMark(dialog.Row());
}

void CDialog_SetBlockListColor::Delete()
{
    const BlockMarkRow* current = m_list.Current();
    if (current && AskYesNo(this, Format(ClassText("确信删除“%s”标示吗?(Y/N)"), current->name), ClassText("删除")))
        m_list.DeleteMark();
}

CDialog_SetListColor::CDialog_SetListColor(BlockMarkRow row, bool isNew)
    : CVQDialog(ClassText("设置显示方式")), m_row(std::move(row)), m_new(isNew)
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    constexpr std::int32_t kKnown[] = {MarkTipOnly,        MarkUnderline,     MarkNameForeground,
                                       MarkNameBackground, MarkSuperChar,     MarkSuperBackground,
                                       MarkSubChar,        MarkSubBackground, MarkIcon};
    // A kind that has no radio button below would leave the group without a choice, so it becomes
    // an underline.
    if (std::ranges::count(kKnown, m_row.mark.kind) == 0)
        m_row.mark.kind = MarkUnderline;
    m_superChar = CharIndex(m_row.mark.superChar);
    m_subChar = CharIndex(m_row.mark.subChar);
    // A negative index, which the combo box could not show, becomes the first icon.
    m_icon = std::max(m_row.mark.iconIndex, 0);
}

void CDialog_SetListColor::OnInitDialog(Form& form)
{
    VQIndex_BlockMarkSet& mark = m_row.mark;
    // Makes a condition that reads the kind each time it is called, so a control can follow the
    // radio buttons. It refers to the mark inside m_row, which lives as long as the dialog and not
    // just during this method.
    const auto kindIs = [&mark](std::int32_t kind) { return [&mark, kind] { return mark.kind == kind; }; };
    form.Row(ClassText("板块:")).Edit(&m_row.name).ReadOnly().Button(ClassText("选择板块"), [this] { SelectBlock(); });
    Form& kinds = form.Group("");
    kinds.Row().Radio(ClassText("不标示，只在鼠标Tip中显示"), &mark.kind, MarkTipOnly);
    kinds.Row()
        .Radio(ClassText("名称下划线"), &mark.kind, MarkUnderline)
        .Color(&mark.underlineColour)
        .EnabledIf(kindIs(MarkUnderline))
        .Label(ClassText("(可以多重标示)"));
    kinds.Row()
        .Radio(ClassText("名称前景"), &mark.kind, MarkNameForeground)
        .Color(&mark.nameColour)
        .EnabledIf(kindIs(MarkNameForeground));
    kinds.Row()
        .Radio(ClassText("名称背景"), &mark.kind, MarkNameBackground)
        .Color(&mark.backColour1)
        .EnabledIf(kindIs(MarkNameBackground))
        .Color(&mark.backColour2)
        .EnabledIf(kindIs(MarkNameBackground));
    kinds.Row()
        .Radio(ClassText("上标字符"), &mark.kind, MarkSuperChar)
        .Color(&mark.superColour)
        .EnabledIf(kindIs(MarkSuperChar))
        .Combo(MarkCharChoices(), &m_superChar)
        .EnabledIf(kindIs(MarkSuperChar));
    kinds.Row()
        .Radio(ClassText("上标背景"), &mark.kind, MarkSuperBackground)
        .Color(&mark.superBackColour)
        .EnabledIf(kindIs(MarkSuperBackground));
    kinds.Row()
        .Radio(ClassText("下标字符"), &mark.kind, MarkSubChar)
        .Color(&mark.subColour)
        .EnabledIf(kindIs(MarkSubChar))
        .Combo(MarkCharChoices(), &m_subChar)
        .EnabledIf(kindIs(MarkSubChar));
    kinds.Row()
        .Radio(ClassText("下标背景"), &mark.kind, MarkSubBackground)
        .Color(&mark.subBackColour)
        .EnabledIf(kindIs(MarkSubBackground));
    std::vector<std::string> icons;
    // Captions count from 1 but the index from 0, so "图标1" stands for icon index 0.
    for (int number = 1; number <= kMarkIconCount; ++number)
        icons.push_back(Format("%s%d", ClassText("图标"), number));
    kinds.Row().Radio(ClassText("图标标示"), &mark.kind, MarkIcon).Combo(icons, &m_icon).EnabledIf(kindIs(MarkIcon));
}

void CDialog_SetListColor::OnShowWindow(bool shown)
{
    CVQDialog::OnShowWindow(shown);
    // A new mark is for a class, so the class comes first.
    if (shown && m_new && !std::exchange(m_asked, true))
        PostToUiThread([handle = GetSafeHwnd()] {
            // The posted call carries the window handle and not this, because the dialog may be
            // gone when it runs. The cast then gives null and nothing is asked.
            if (auto* dialog = dynamic_cast<CDialog_SetListColor*>(CWnd::FromHandle(handle)))
                dialog->SelectBlock();
        });
}

void CDialog_SetListColor::SelectBlock()
{
    // Cancelling the chooser keeps the old class. Otherwise type and name change together, as the
    // name is just the shown form of the type.
    if (const auto chosen = SelectClassTypeDialog(&m_row.mark.classType, ClassText("选择类型"), 0)) {
        m_row.mark.classType = *chosen;
        m_row.name = ShownClassName(*chosen);
        UpdateData();
    }
}

// Turns the combo positions back into characters and an icon index, the reverse of the
// constructor. The clamp turns a position of -1 into 0. Both characters are stored whatever the
// kind, so a choice survives a change of kind.
bool CDialog_SetListColor::OnOK()
{
    VQIndex_BlockMarkSet& mark = m_row.mark;
    mark.superChar = kMarkChars[static_cast<std::size_t>(std::clamp<int>(m_superChar, 0, kMarkChars.size() - 1))];
    mark.subChar = kMarkChars[static_cast<std::size_t>(std::clamp<int>(m_subChar, 0, kMarkChars.size() - 1))];
    mark.iconIndex = m_icon;
    // Resolved here because the row goes straight into the list, whose sample draws this picture.
    mark.icon = mark.kind == MarkIcon ? MarkIconImage(mark.iconIndex) : CBitmap();
    return true;
}

}  // namespace tt::quotes
