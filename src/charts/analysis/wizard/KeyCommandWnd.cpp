/*
 * Turns typed text into a list of matching keys and securities and carries out the one chosen.
 * SetTargetView gathers the key tables, OnChangeInput searches them and fills m_matches, and
 * OnGetListItemInfo supplies the cells by line, so m_matches and the line count have to change
 * together. A match with a row stands for a command or a class's index, one without a row for a
 * security. Choose leaves the wizard and then sends the command to the target view, the trading
 * view or a chart, unless an owner such as a code box has set onChoose.
 */
#include "charts/analysis/wizard/KeyCommandWnd.h"

#include "base/Format.h"
#include "chartkernel/api/ChartResource.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/shell/ChartResource.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/KeyTable.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

constexpr UINT kLeaveCommand = 32212;
constexpr int kTradingViewId = 999;

/// The keys of the list while it has the keyboard. A code box that the list serves hands it the moving keys itself.
constexpr KeyRow kKeys[] = {
    {VK_UP, Modifier::None, ListCommand::LineUp, "上一个品种"},
    {VK_UP, Modifier::Ctrl, ListCommand::ScrollUp, "整页上滚一行"},
    {VK_DOWN, Modifier::None, ListCommand::LineDown, "下一个品种"},
    {VK_DOWN, Modifier::Ctrl, ListCommand::ScrollDown, "整页下滚一行"},
    {VK_PRIOR, Modifier::None, ListCommand::PageUp, "向上翻一页"},
    {VK_NEXT, Modifier::None, ListCommand::PageDown, "向下翻一页"},
    {VK_HOME, Modifier::None, ListCommand::Home, "到表头"},
    {VK_END, Modifier::None, ListCommand::End, "到表尾"},
    {VK_ESCAPE, Modifier::None, kLeaveCommand, "退出"},
    {VK_RETURN, Modifier::None, ListCommand::Enter, "选定"},
};

constexpr struct {
    int choice;
    std::string_view caption;
    FontSetting font;
} kFonts[] = {
    {2, "大字体", {18, 1, 0, "楷体_GB2312"}},
    {3, "中字体", {16, 0, 0, "Fixedsys"}},
    {4, "较小字体", {16, 0, 0, "Tahoma"}},
    {5, "小字体", {12, 0, 0, "宋体"}},
};

constexpr struct {
    UINT command;
    std::string_view key;
    std::string_view name;
} kQuickTrades[] = {
    {32850, "!21", "快速买入"}, {32851, "!22", "快速卖出"}, {32854, "!23", "交易查询"}, {32855, "!24", "预设委托"}};

COLORREF KeyColor(const VQKeyTipMatchStruct& row)
{
    switch (row.table) {
    case 2: return Color::Red;
    case 3: return RGB(0, 96, 0);
    case 4: return RGB(128, 0, 128);
    default: return Color::Blue;
    }
}

/// What goes with a row's command.
CommandValue ArgumentOf(const VQKeyTipMatchStruct& row)
{
    // The result can point into the row, so the row must live until the command has been handled.
    // Choose passes its own copy.
    if (row.command == ViewCmd::ShowClass && row.classType)
        return &*row.classType;
    if (row.entry)
        return &*row.entry;
    // Screen commands, both ends of the range included, go without an argument. Other commands get
    // the row itself.
    const bool isScreen = row.command >= Screen::QuoteList && row.command <= Screen::Grid;
    return isScreen ? CommandValue() : &row;
}

}  // namespace

CVQWndKeyCommand::CVQWndKeyCommand()
{
    SetScroll(ScrollMode::Auto, ScrollMode::Never);
    m_listColor.cursor = m_listColor.idleCursor = {Color::White, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT};
    m_listFont.title = {16, 1, 0, "Fixedsys"};
}

int CVQWndKeyCommand::OnCreate()
{
    if (CVQListCtrl::OnCreate() < 0)
        return -1;
    RegisterKeyTable(*this, kKeys);
    return 0;
}

void CVQWndKeyCommand::SetTargetView(CVQView* target)
{
    m_target = target;
    ReloadKeyTipTables();
}

void CVQWndKeyCommand::ReloadKeyTipTables()
{
    // The list is emptied before the tables it was filled from, so no line is left without its
    // match.
    m_matches.clear();
    SetLineCount(0);
    m_tables.clear();

    // The quick trades can be found only where this class is present. Their kind is Main, so
    // Choose sends them straight to the trading view.
    if (GetResourceClass("PLXBSTask")) {
        for (const auto& trade : kQuickTrades) {
            m_tables.push_back({.command = trade.command,
                                .actionKind = KeyAction::Main,
                                .key = std::string(trade.key),
                                .name = std::string(trade.name),
                                .match = chartkernel::KeyMatch::Anywhere});
        }
    }
    // A class's index is listed as a security: the type kept in the row lets GetCurrentStockCode
    // work out the code.
    for (const quotes::ClassKeyTip& index : quotes::GetKeyTipTable()) {
        m_tables.push_back({.command = ViewCmd::ShowStock,
                            .key = index.key,
                            .name = index.text,
                            .match = chartkernel::KeyMatch::Start,
                            .classType = index.type});
    }
    KeyTables& own = ModuleState().keyTables;
    auto& kernel = chartkernel::CVQPLXBaseChart::Instance();
    // The rows are copied, so a key added to one of these tables later is found after the next
    // reload, not before.
    for (const auto table : {own.GetKeyCommandFunctionList_StockType(), own.GetKeyCommandFunctionList_FirstStep(),
                             kernel.GetSystemKeyTable(), kernel.GetExtendKeyTable(),
                             own.GetKeyCommandFunctionList_CompatibleOperate(), kernel.GetTemplateKeyTable()})
        m_tables.insert(m_tables.end(), table.begin(), table.end());
}

void CVQWndKeyCommand::ApplySettings()
{
    const WizardSettings& settings = ModuleState().wizard;
    for (const auto& font : kFonts) {
        if (font.choice == settings.font)
            m_listFont.text = m_listFont.digits = font.font;
    }
    m_listSet.rowBack = settings.background == WizardSettings::Crossed ? ListRowBack::Alternating : ListRowBack::Flat;
    m_search.hongKongOnly = settings.input & WizardSettings::HongKongOnly;
    m_search.chineseInput = settings.input & WizardSettings::Chinese;
    InitResoruce();
}

void CVQWndKeyCommand::OnChangeInput(const std::string& text)
{
    // The settings come first because the search reads the options they set in m_search. A setting
    // changed elsewhere thus counts from the next text on.
    ApplySettings();
    m_matches = SearchKeys(text, m_search, m_tables);
    SetListTitle(text.empty() ? " " : text);
    SetLineCount(static_cast<int>(m_matches.size()));
    SetFirstLine(0);
    SetCursorLine(m_matches.empty() ? -1 : 0);
    Invalidate();
}

const KeyMatchLine* CVQWndKeyCommand::CursorMatch() const
{
    // Without a cursor, at line -1, the first match is taken. The pointer holds until m_matches is
    // filled again.
    const int line = std::max(GetCursorLine(), 0);
    return line < std::ssize(m_matches) ? &m_matches[line] : nullptr;
}

std::optional<quotes::VQLPARAM_STOCKCODE> CVQWndKeyCommand::GetCurrentStockCode() const
{
    // A row can name a security only through its class, whose own index is looked up under "MI";
    // rows with other commands give nothing. A match without a row is looked up by its code and
    // market.
    const KeyMatchLine* match = CursorMatch();
    if (match && match->row && match->row->command == ViewCmd::ShowStock)
        return quotes::GetCodeInfo(quotes::OwnIndexCode(*match->row->classType), "MI");
    if (!match || match->row)
        return std::nullopt;
    return quotes::GetCodeInfo(match->key, quotes::GetMarketFlag(match->market));
}

void CVQWndKeyCommand::Choose()
{
    if (onChoose)
        return onChoose();

    // Copied first: the command may bring the wizard up again.
    const auto stock = GetCurrentStockCode();
    const KeyMatchLine* match = CursorMatch();
    const auto row = match && match->row ? std::optional(*match->row) : std::nullopt;
    // Leaving clears the input and activates the target, so the command goes to a view that has
    // been brought up already.
    Leave();

    // The security is tested first because a class's index has a row as well, and its ShowStock
    // needs the security as the argument.
    if (stock) {
        quotes::AddToVisited(std::span(&*stock, 1), {}, false);
        SendToTarget(ViewCmd::ShowStock, &*stock, false);
    } else if (row && row->actionKind == KeyAction::OpenView) {
        ActiveVQView(static_cast<int>(row->command));
    } else if (row && row->actionKind == KeyAction::Main) {
        SendMessageTo(kTradingViewId, WM_VQPROCESSOR, row->command, row->parameter);
    } else if (row) {
        SendToTarget(row->command, ArgumentOf(*row), row->actionKind == KeyAction::ViewOrMain);
    }
}

void CVQWndKeyCommand::SendToTarget(UINT command, CommandValue argument, bool orTradingView)
{
    const auto sendTo = [&](CVQWnd* window) { return window && window->OnVQProcessor(command, argument); };
    // The target is asked first, then its main window. The first to return true ends the search.
    if (sendTo(m_target) || (m_target && sendTo(m_target->GetMainVQWnd())))
        return;
    if (orTradingView) {
        sendTo(FindVQView(kTradingViewId));
    } else if (ChartScreen* chart = FindActiveChart(true); chart && chart != m_target.get()) {
        // The active chart becomes the new target and the call repeats for it. The comparison
        // above stops the repetition when that chart declines the command too.
        m_target = chart;
        ActiveVQView(*chart);
        SendToTarget(command, argument, false);
    }
}

void CVQWndKeyCommand::Leave()
{
    SetInputText({});
    // A list in another view, such as one that serves a code box, must not hide that view.
    if (CVQView* host = GetParentView(); host && host->GetViewID() == kKeyboardViewId)
        HideVQView(*host);
    if (m_target)
        ActiveVQView(*m_target);
}

bool CVQWndKeyCommand::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == ListCommand::Enter)
        Choose();
    else if (command == kLeaveCommand)
        Leave();
    else
        return CVQListCtrl::OnVQProcessor(command, argument);
    return true;
}

void CVQWndKeyCommand::OnLButtonDblClkOnListRecord(int)
{
    Choose();
}

void CVQWndKeyCommand::OnKeyDown(UINT key)
{
    if (key == VK_ESCAPE)
        Leave();
    else
        CVQListCtrl::OnKeyDown(key);
}

void CVQWndKeyCommand::OnChar(UINT character)
{
    constexpr UINT kLastAscii = 0x7F;
    if (character > kLastAscii && !(ModuleState().wizard.input & WizardSettings::Chinese))
        return;
    // std::tolower is defined for values that fit an unsigned char, so characters past ASCII go
    // round it: 'A' becomes 'a', while a Chinese character stays as it is.
    KeyInputProc(character <= kLastAscii ? std::tolower(static_cast<int>(character)) : character);
}

void CVQWndKeyCommand::OnDrag(CPoint pressPoint)
{
    const KeyMatchLine* match = CursorMatch();
    if (!match || GetRecordFromPoint(pressPoint) < 0)
        return;
    if (const auto stock = GetCurrentStockCode()) {
        DragDropEnter(ViewCmd::ShowStock, Format("%s %s", stock->code, stock->name), *stock);
        return;
    }
    const VQKeyTipMatchStruct row = *match->row;
    // This is the same choice as in ArgumentOf, but held by value, so the drag does not depend on
    // pointers into a match.
    const bool isClass = row.command == ViewCmd::ShowClass && row.classType;
    DragDropEnter(row.command, row.name, isClass ? std::any(*row.classType) : row.entry ? std::any(*row.entry) : row);
}

void CVQWndKeyCommand::OnContextMenu(CPoint screenPoint)
{
    WizardSettings& settings = ModuleState().wizard;
    CMenu menu;
    const auto add = [&](std::string_view text, std::int32_t& setting, int value) -> MenuItem& {
        // The choice writes into the module's settings, which do not belong to the window. The
        // window may be gone by then, so it is tested before the settings are applied to it.
        return menu.Add(Tr(text, TextGroup::KeyboardInput), [wizard = WndRef(this), &setting, value] {
            setting = value;
            if (wizard)
                wizard->ApplySettings();
        });
    };
    const auto addInput = [&](std::string_view text, int bit) {
        menu.AddSeparator();
        // The new value is worked out while the menu is built. With input 1 and bit 2 it is 3, and
        // with input 3 it is 1, so the entry switches its own bit and leaves the others.
        add(text, settings.input, settings.input ^ bit).Check(settings.input & bit);
    };

    for (const auto& font : kFonts)
        add(font.caption, settings.font, font.choice).Radio(settings.font == font.choice);
    menu.AddSeparator();
    const bool crossed = settings.background == WizardSettings::Crossed;
    add("标准背景", settings.background, WizardSettings::Standard).Radio(!crossed);
    add("交叉背景", settings.background, WizardSettings::Crossed).Radio(crossed);
    // The entry is offered where Hong Kong codes exist, and also while the setting is on, or it
    // could not be switched off again here.
    if (quotes::GetHistoryCodeCount(Market::HK) > 0 || settings.input & WizardSettings::HongKongOnly)
        addInput("仅输入港股", WizardSettings::HongKongOnly);
    addInput("支持汉字输入", WizardSettings::Chinese);
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQWndKeyCommand::OnGetListHeadColumeInfo(int column, ListHead& head)
{
    constexpr std::string_view kCaptions[] = {"图标", "关键字", "功能"};
    if (column >= ColumnCount)
        return false;
    // The icon's column is too narrow for a caption.
    head.caption = column == Icon ? "" : Tr(kCaptions[column], TextGroup::KeyboardInput);
    head.width = m_widths[column];
    head.align = ListAlign::Left;
    return true;
}

void CVQWndKeyCommand::OnSetListHeadColumeWidth(int column, int width)
{
    m_widths.at(column) = width;
}

void CVQWndKeyCommand::OnGetListItemInfo(ListCell& cell)
{
    const KeyMatchLine& match = m_matches[cell.line];
    cell.align = ListAlign::Left;
    if (cell.column == Icon) {
        const CBitmap& icon = match.row ? match.row->icon : MarketIcon(match.market);
        // The cell gets a pointer, not a copy: the icon belongs to the row or to m_marketIcons.
        cell.icon = icon.IsNull() ? nullptr : &icon;
    } else if (cell.column == Text) {
        cell.text = match.text;
    } else if (match.row) {
        cell.text = match.key;
        cell.textColor = cell.isCursor ? Color::Yellow : KeyColor(*match.row);
    } else {
        // With the icon column at width 0 there is no badge to show the market, so its flag is
        // added after the code.
        cell.text =
            m_widths[Icon] > 0 ? match.key.str() : Format("%s.%s", match.key, quotes::GetMarketFlag(match.market));
    }
    if (cell.column == Key)
        cell.draw = CellDraw::Owner;
}

void CVQWndKeyCommand::OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell)
{
    // A key too long for its column is written smaller rather than cut, for keys that differ only at the end, as
    // ".60fzcjeph" and ".60fzcjlph" do. It keeps a margin on both sides, or it runs on into the function beside it.
    // What still does not fit is cut at the edge: its start still selects it.
    constexpr int kMargin = 2, kSmallestHeight = 10;
    CFont font = dc.GetFont();
    // One pixel of height comes off at a time. A column 60 wide leaves 56 for the key, and the
    // loop ends when the key fits or the height is down to 10.
    while (font.TextWidth(cell.text) > rect.Width() - 2 * kMargin && font.Height() > kSmallestHeight)
        font = CFont(font.Height() - 1, font.Style(), font.Face());
    dc.SelectObject(font);
    dc.TextOut(rect.left + kMargin, rect.top + (rect.Height() - dc.TextHeight()) / 2, cell.text, cell.textColor);
}

const CBitmap& CVQWndKeyCommand::MarketIcon(int market)
{
    constexpr struct {
        int market;
        std::string_view letter;
        COLORREF color;
    } kBadges[] = {
        {Market::SZ, "深", RGB(30, 110, 200)}, {Market::SH, "沪", RGB(200, 50, 50)},
        {Market::HK, "港", RGB(140, 60, 170)}, {Market::PT, "转", Color::Gray},
        {Market::HZ, "板", RGB(210, 130, 0)},  {Market::MI, "自", RGB(210, 130, 0)},
        {Market::SP, "商", RGB(0, 130, 90)},   {Market::CF, "金", RGB(0, 130, 90)},
        {Market::SHF, "期", RGB(0, 130, 90)},  {Market::CZC, "郑", RGB(0, 130, 90)},
        {Market::DCE, "连", RGB(0, 130, 90)},
    };
    // A market's badge is made when first asked for and kept, so later paintings reuse it. A
    // market that is not in the table gets the grey one.
    CBitmap& icon = m_marketIcons[market];
    if (icon.IsNull()) {
        const auto* badge = std::ranges::find_if(kBadges, [&](const auto& row) { return row.market == market; });
        icon = badge == std::end(kBadges) ? CBitmap::Badge("市", Color::Gray)
                                          : CBitmap::Badge(badge->letter, badge->color);
    }
    return icon;
}

}  // namespace tt::charts
