/*
 * Runs a grid of cells that each show one Hong Kong security, with their codes taken from the
 * group whose tab is selected. Settings live once in the panel: defaults are set in the
 * constructor, saved blocks are read over them in OnCreate, and ApplySettingsToCells passes them
 * down. TimerReflash is the central step: grid commands, tab changes, desk settings and showing
 * the window all lead to it, and it creates missing cells before Relayout places or destroys them.
 * Cells report back through callbacks, which mark the document modified or write into the view's
 * shared data and post a command to open another window.
 */
#include "quotes/hongkong/panels/Panel.h"

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hongkong/MainView.h"

namespace tt::quotes::hongkong {

namespace {

// A namespace-scope object, so it is constructed during static initialisation; it pairs the
// template id with the caption and the runtime class of the panel.
const DeskWindowRows kTemplates{{HKWnd::MultiBoard, "多盈穗市", RuntimeClassOf<CVQWndHKPans>()}};

constexpr std::array<const char*, kCodeGroups> kGroupCaptions{"第一组", "第二组", "第三组", "第四组", "第五组"};
constexpr int kGap = 4;

/// The saved blocks of the panel.
namespace Block {
// These numbers key the saved blocks in OnCreate, so they must stay distinct and stable. The code
// groups take FirstGroup plus their index, 40 to 44, and a new block must keep clear of that run.
inline constexpr int QueueFonts = 1, QueueSet = 2, SellColors = 3, BuyColors = 4, QueueWidths = 5;
inline constexpr int Rows = 10, Columns = 11;
inline constexpr int BoardFonts = 21, BoardColors = 22, BoardSet = 23;
inline constexpr int ShowMode = 31, Arrangement = 32, FirstGroup = 40;
}  // namespace Block

VQLISTSET_COLOR QueueColorDefaults(COLORREF buttonFace)
{
    constexpr COLORREF kShade = 0x101010;
    VQLISTSET_COLOR colors;
    colors.title = {0x000000, 0xFFFAFA, 0xF5F0F0};
    colors.head = {0, buttonFace, buttonFace + kShade};
    colors.headBorder = 0xA0A0A0;
    colors.row = {0, 0xFFFFFF, 0xE6E6E6};
    colors.selection = {0, 0xD6BEB5, 0xD6BEB5};
    // Subtracting the shade lowers each colour channel by 16, so a button face of 0xF0F0F0 gives
    // grid lines of 0xE0E0E0.
    colors.horizontalLine = colors.verticalLine = buttonFace - kShade;
    colors.lockLine = 0;
    colors.cursor = {0xFEFEFE, 0xFF0000, 0x800000};
    colors.idleCursor = {0, 0xC0C0C0, 0xA0A0A0};
    return colors;
}

}  // namespace

// The four fixed grids set both numbers. The two ranges set one number and keep the other: on a 2
// by 2 grid, command 32806 is OneColumn + 2 and gives 2 rows by 3 columns, while 32807 gives 1 row
// by 2 columns. An empty result tells OnVQProcessor to leave the command to the base class.
std::optional<std::pair<int, int>> GridAfterCommand(UINT command, int rows, int columns)
{
    switch (command) {
    case PanelCmd::OneByTwo: return std::pair(1, 2);
    case PanelCmd::TwoByOne: return std::pair(2, 1);
    case PanelCmd::TwoByTwo: return std::pair(2, 2);
    case PanelCmd::ThreeByThree: return std::pair(3, 3);
    default: break;
    }
    if (command >= PanelCmd::OneColumn && command < PanelCmd::OneColumn + 3)
        return std::pair(rows, static_cast<int>(command - PanelCmd::OneColumn) + 1);
    if (command >= PanelCmd::OneRow && command < PanelCmd::OneRow + 3)
        return std::pair(static_cast<int>(command - PanelCmd::OneRow) + 1, columns);
    return std::nullopt;
}

// Gaps lie between the cells and along all four edges, hence one gap more than there are columns
// or rows. A 412 by 432 client with a 2 by 2 grid leaves cells of 200 by 200: the first spans 4 to
// 204 across and 24 to 224 down, the last 208 to 408 and 228 to 428. Both counts must be at least
// 1, since they are divisors.
std::vector<CRect> LayoutPans(const CRect& client, int rows, int columns)
{
    const double width = (client.Width() - (columns * kGap + kGap)) / static_cast<double>(columns);
    const double height =
        (client.Height() - (rows * kGap + CVQWndHKPans::kTabHeight + kGap)) / static_cast<double>(rows);
    std::vector<CRect> rects;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The cell size stays fractional until here, so rounding does not add up across the
            // grid. With three columns in 416 pixels the width is 133.33 and the left edges fall
            // at 4, 141 and 278.
            const int left = static_cast<int>(c * width + kGap * (c + 1));
            const int top = static_cast<int>(r * height + CVQWndHKPans::kTabHeight + kGap * (r + 1));
            rects.push_back({left, top, static_cast<int>(left + width), static_cast<int>(top + height)});
        }
    }
    return rects;
}

CVQWndHKPans::CVQWndHKPans()
{
    SetDefaults();
}

CVQWndHKPans::~CVQWndHKPans() = default;

// Runs in the constructor, before OnCreate registers these members and reads the saved blocks, so
// a saved value replaces the default set here.
void CVQWndHKPans::SetDefaults()
{
    const FontSetting queueFont{.size = 12};
    m_queueFonts = {queueFont, queueFont, queueFont, queueFont};
    m_queueFonts.title.bold = 1;
    m_queueSet = {.headBorder = 1,
                  .headBack = ListHeadBack::Classic,
                  .cursorBack = ListCursorBack::Gradient,
                  .rowBack = ListRowBack::Flat,
                  .lockLine = 1,
                  .reserved = 6,
                  .rowSpacing = 4};
    // Both sides start with equal colours; later edits can set their titles, rows and selections
    // apart, while lines and cursor are kept equal by OnChangePropertyItemInfo.
    m_sellColors = m_buyColors = QueueColorDefaults(Desk().paneColor);

    const FontSetting boardFont{.size = 12, .face = Desk().dialogFace.empty() ? "宋体" : Desk().dialogFace};
    m_boardFonts = {boardFont, boardFont, boardFont, boardFont, {18, 1, 0, "Times New Roman"}, boardFont};
    m_boardSet = {};
    m_boardSet.highlightFont = 0;
}

int CVQWndHKPans::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    // The groups are emptied before the saved codes are read further down; in the other order the
    // stored codes would be wiped.
    for (int group = 0; group < kCodeGroups; ++group) {
        m_groups[group].fill({});
        m_tabs.AddTabItem({.text = DeskText(kGroupCaptions[group]), .id = group});
    }
    m_tabs.onSelect = [this](int index) { SelectGroup(index); };

    // Registration binds each block number to a member, so all blocks must be registered before
    // ReadRegistSaveDataFromFrame fills them.
    RegisterSaveData(Block::QueueFonts, m_queueFonts, SaveClass::Font);
    RegisterSaveData(Block::QueueSet, m_queueSet, SaveClass::Setting);
    RegisterSaveData(Block::SellColors, m_sellColors, SaveClass::Color);
    RegisterSaveData(Block::BuyColors, m_buyColors, SaveClass::Color);
    RegisterSaveData(Block::QueueWidths, m_queueWidths, SaveClass::Setting);
    RegisterSaveData(Block::Rows, m_rows, SaveClass::Setting);
    RegisterSaveData(Block::Columns, m_columns, SaveClass::Setting);
    RegisterSaveData(Block::BoardFonts, m_boardFonts, SaveClass::Font);
    RegisterSaveData(Block::BoardColors, m_boardColors, SaveClass::Color);
    RegisterSaveData(Block::BoardSet, m_boardSet, SaveClass::Setting);
    RegisterSaveData(Block::ShowMode, m_queueShowMode, SaveClass::Setting);
    RegisterSaveData(Block::Arrangement, m_queueArrangement, SaveClass::Setting);
    for (int group = 0; group < kCodeGroups; ++group)
        RegisterSaveData(Block::FirstGroup + group, m_groups[group]);
    ReadRegistSaveDataFromFrame();
    // Saved numbers are not taken as they come: a zero would reach the divisions in LayoutPans,
    // and more than three rows and columns would index past the nine codes of a group.
    m_rows = std::clamp(m_rows, 1, kMostRows);
    m_columns = std::clamp(m_columns, 1, kMostColumns);
    // The selected trade of the tick lists takes the colour of the board's values.
    m_boardColors.tickCursor1 = m_boardColors.tickCursor2 = m_boardColors.valueBack1;
    return 0;
}

void CVQWndHKPans::OnDestroy()
{
    // Cells go before the base class tears the window down, because they are its children and
    // their callbacks point back to this panel.
    for (OwnedWnd<CVQWndHKPan>& cell : m_cells)
        cell.reset();
    CVQWnd::OnDestroy();
}

void CVQWndHKPans::TakeDeskSettings(const DeskSettings& settings)
{
    // The copy still holds pointers to data outside the panel, such as the quote and the view,
    // which OpenFromCell and FollowBroker write or post through later.
    m_desk = settings;
    if (settings.fieldColors)
        m_fieldColors = *settings.fieldColors;
    m_boardSet.ticksUpward = settings.newestTradeFirst ? 1 : 0;
    // Existing cells take the new settings first; cells that TimerReflash then creates are given
    // them in CreateCell.
    ApplySettingsToCells();
    TimerReflash();
}

bool CVQWndHKPans::RefreshFromDesk(const DeskSettings&)
{
    // The cells follow their own securities on the framework's tick.
    return false;
}

// Hands out pointers to the panel's own members, not copies, so a look is valid only while the
// panel lives.
charts::BoardLook CVQWndHKPans::Look()
{
    return {&m_boardFonts, &m_boardColors, &m_boardSet, &m_fieldColors};
}

CellQueueSettings CVQWndHKPans::QueueSettings() const
{
    return {.fonts = &m_queueFonts,
            .set = &m_queueSet,
            .sellColors = &m_sellColors,
            .buyColors = &m_buyColors,
            .widths = m_queueWidths,
            .showMode = m_queueShowMode,
            .arrangement = m_queueArrangement};
}

CVQWndHKPan* CVQWndHKPans::Cell(int row, int column) const
{
    // The bounds are those of the slot table, not of the grid in use, so a slot outside the
    // current grid gives null unless a cell is still there.
    if (row < 0 || column < 0 || row >= kSlotsPerSide || column >= kSlotsPerSide)
        return nullptr;
    // Slots use a fixed stride of 4, so a cell keeps its slot when the number of columns changes:
    // row 1, column 2 is slot 6 in any grid.
    return m_cells[row * kSlotsPerSide + column].get();
}

int CVQWndHKPans::CellCount() const
{
    return static_cast<int>(std::ranges::count_if(m_cells, [](const auto& cell) { return cell != nullptr; }));
}

void CVQWndHKPans::SelectGroup(int group)
{
    if (group < 0 || group >= kCodeGroups)
        return;
    // m_selectedTab is left alone here; TimerReflash compares it with the tab control to notice
    // the change and load the new codes.
    m_tabs.SetCurSel(group);
    Invalidate();
    TimerReflash();
}

void CVQWndHKPans::CreateCell(int row, int column)
{
    auto cell = MakeWnd<CVQWndHKPan>();
    // A cell that cannot be created leaves its slot empty, and the next TimerReflash tries again.
    // Create must come before the settings, because the cell builds its painters in OnCreate and
    // ApplyPanSettings uses them.
    if (!cell->Create("盈穗市", this, 0))
        return;
    cell->ApplyPanSettings(Look());
    cell->ApplyQueueSettings(QueueSettings());
    cell->onOpenWindow = [this](const stock_hq& quote, int templateId) { OpenFromCell(quote, templateId); };
    cell->onFollowBroker = [this](std::string_view broker) { FollowBroker(broker); };
    cell->onCodeChanged = [this] { SetDocumentModify(); };
    m_cells[row * kSlotsPerSide + column] = std::move(cell);
}

void CVQWndHKPans::TimerReflash()
{
    const int tab = m_tabs.GetCurSel();
    // m_selectedTab starts at -1, so the first selected tab counts as a change.
    const bool groupChanged = tab != m_selectedTab;
    m_selectedTab = tab;
    // Cells are made only once the view has a security to share.
    if (m_desk.quote && GetSafeHwnd()) {
        // The clamp turns a selection of -1 into the first group, so the index is within the five
        // groups.
        CodeGroup& group = m_groups[std::clamp(m_selectedTab, 0, kCodeGroups - 1)];
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < m_columns; ++c) {
                const bool fresh = !Cell(r, c);
                if (fresh)
                    CreateCell(r, c);
                CVQWndHKPan* cell = Cell(r, c);
                if (!cell)
                    continue;
                // Codes are dealt row by row: in a 2 by 2 grid row 1, column 0 shows entry 2, and
                // a 3 by 3 grid ends at entry 8. An unchanged cell is skipped, since ShowCode
                // would close and reopen its trades on every tick.
                if (fresh || groupChanged)
                    cell->ShowCode(group[r * m_columns + c]);
                // Shown only after it has its code: the cell follows trades only while visible, so
                // showing it starts the right security.
                cell->ShowWindow();
                if (fresh)
                    cell->Invalidate();
            }
        }
    }
    Relayout();
}

void CVQWndHKPans::Relayout()
{
    const std::vector<CRect> rects = LayoutPans(GetClientRect(), m_rows, m_columns);
    for (int slot = 0; slot < static_cast<int>(m_cells.size()); ++slot) {
        OwnedWnd<CVQWndHKPan>& cell = m_cells[slot];
        if (!cell)
            continue;
        // The slot number is split with the table's stride of 4, while the rectangle below is
        // found with the grid's own column count. Slot 5 is row 1, column 1, which in a 2 by 2
        // grid is rectangle 3.
        const int row = slot / kSlotsPerSide, column = slot % kSlotsPerSide;
        // Going from 2 by 2 to 1 by 2 destroys the two cells of row 1 here. Their codes remain in
        // the group, so a larger grid can show them again.
        if (row >= m_rows || column >= m_columns) {
            cell.reset();
            continue;
        }
        const CRect& rect = rects[row * m_columns + column];
        // Runs on every tick, so windows already in place are left untouched.
        if (cell->GetRectInParent() != rect) {
            cell->MoveWindow(rect);
            cell->ShowWindow();
        }
    }
}

void CVQWndHKPans::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    Relayout();
}

void CVQWndHKPans::OnShowWindow(bool shown)
{
    if (shown) {
        TimerReflash();
        return;
    }
    // Each cell is hidden in its own right, so that its OnShowWindow closes its trades while the
    // panel is out of sight.
    for (OwnedWnd<CVQWndHKPan>& cell : m_cells)
        if (cell)
            cell->ShowWindow(false);
}

void CVQWndHKPans::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    const FrameColors frame = GetFrameColor();
    dc.FillSolidRect(client, Desk().paneColor);
    const CRect strip{client.left, client.top, client.right, client.top + kTabHeight};
    m_tabs.SetTabPos(strip);
    dc.FrameRect({client.left, client.top + kTabHeight - 1, client.right, client.bottom}, Desk().lineColor);
    m_tabs.OnDraw(dc);
    // The frames are drawn one pixel outside the cells, within the 4-pixel gaps, where the child
    // windows do not cover them.
    for (const CRect& rect : LayoutPans(client, m_rows, m_columns))
        dc.FrameRect({rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1}, frame.gradientBottom);
    // On screen the cells paint themselves as child windows; on paper the panel has to print each
    // one at its place.
    if (IsVQPrinting()) {
        for (const OwnedWnd<CVQWndHKPan>& cell : m_cells)
            if (cell)
                cell->Print(dc, cell->GetRectInParent().TopLeft());
    }
}

void CVQWndHKPans::OnLButtonDown(UINT flags, CPoint point)
{
    if (!m_tabs.OnLButtonDown(point))
        CVQWnd::OnLButtonDown(flags, point);
}

void CVQWndHKPans::OnMouseMove(UINT flags, CPoint point)
{
    m_tabs.OnMouseMove(flags, point);
}

bool CVQWndHKPans::OnVQProcessor(UINT command, CommandValue argument)
{
    if (const auto grid = GridAfterCommand(command, m_rows, m_columns)) {
        std::tie(m_rows, m_columns) = *grid;
        SetDocumentModify();
        // Creates the cells that the new grid lacks and, through Relayout, drops those it no
        // longer holds.
        TimerReflash();
        Invalidate();
        return true;
    }
    return CVQWnd::OnVQProcessor(command, argument);
}

void CVQWndHKPans::OpenFromCell(const stock_hq& quote, int templateId)
{
    if (!m_desk.view || !m_desk.quote)
        return;
    *m_desk.quote = quote;
    // The message is handled later, so the quote is copied into the view's shared record before it
    // is posted; the window that opens finds it there.
    m_desk.view->PostMessage(WM_VQPROCESSOR, kOpenDeskWindow, templateId);
}

void CVQWndHKPans::FollowBroker(std::string_view broker)
{
    if (!m_desk.view || !m_desk.brokerText)
        return;
    *m_desk.brokerText = broker;
    m_desk.view->PostMessage(WM_VQPROCESSOR, kOpenDeskWindow, HKWnd::BrokerTracking);
}

void CVQWndHKPans::ApplySettingsToCells()
{
    for (OwnedWnd<CVQWndHKPan>& cell : m_cells) {
        if (!cell)
            continue;
        cell->ApplyPanSettings(Look());
        cell->ApplyQueueSettings(QueueSettings());
        cell->Invalidate();
    }
}

void CVQWndHKPans::OnAfterReadRegistSaveData(bool partial)
{
    // The cells' queue lists hold copies of the settings, so new values in the panel's members do
    // not reach them without this call.
    if (partial)
        ApplySettingsToCells();
}

bool CVQWndHKPans::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = DeskText("多盈穗市");
    // The main view's quote board page edits the panel's own board records.
    if (auto* view = dynamic_cast<CHKChartView*>(m_desk.view))
        view->AddBoardPage(pages, "大盈穗市", &m_boardFonts, &m_boardColors, &m_boardSet);
    PropertyGroup& rows = pages.AddPage("经纪队列").AddGroup();
    // The controls are given the addresses of the panel's members and edit them in place;
    // OnChangePropertyItemInfo then carries a change to the cells.
    rows.Options({}, &m_queueShowMode, {{"只显示经纪代码", 0}, {"只显示经纪名称", 1}, {"显示经纪代码和名称", 2}});
    rows.Row({"经纪代码显示宽度:", prop::Number("", &m_queueWidths[0], {.minimum = 24, .maximum = 192})});
    rows.Row({"经纪名称显示宽度:", prop::Number("", &m_queueWidths[1], {.minimum = 24, .maximum = 192})});
    rows.Split({0.15, 0.4, 0.15, 0.15, 0.15});
    rows.Heading({"项目", "字体名称", "大小", "加粗", "斜体"});
    rows.FontRow("标题", &m_queueFonts.title);
    rows.FontRow("汉字", &m_queueFonts.text);
    rows.FontRow("数字", &m_queueFonts.digits);
    rows.Separator();
    rows.Options({}, &m_queueArrangement, {{"买入卖出队列左右排列", 0}, {"买入卖出队列上下排列", 1}});
    rows.Split({0.25, 0.25, 0.25, 0.25, 0.15});
    rows.ColorRow("买入队列标题", &m_buyColors.title);
    rows.ColorRow("卖出队列标题", &m_sellColors.title);
    rows.Separator();
    rows.ColorRow("买入列表颜色", &m_buyColors.row);
    rows.ColorRow("买入价位", &m_buyColors.selection);
    rows.ColorRow("卖出列表颜色", &m_sellColors.row);
    rows.ColorRow("卖出价位", &m_sellColors.selection);
    rows.Row({"", prop::Choice({"标准背景", "交叉背景", "2D背景", "3D背景"}, &m_queueSet.rowBack)});
    rows.Separator();
    // From here on the cursor and line colours are offered once, bound to the sell queue; the buy
    // queue receives them when a change is reported.
    rows.ColorRow("光标①", &m_sellColors.cursor);
    rows.Row({"", prop::Choice({"标准背景", "有边框 ", "2D背景 ", "3D背景 "}, &m_queueSet.cursorBack)});
    rows.Separator();
    rows.Row(
        {prop::Check("水平分割线", &m_queueSet.horizontalLines), prop::Color("颜色", &m_sellColors.horizontalLine)});
    rows.Row({prop::Check("垂直分割线", &m_queueSet.verticalLines), prop::Color("颜色", &m_sellColors.verticalLine)});
    rows.Row({prop::Check("锁定分割线", &m_queueSet.lockLine), prop::Color("颜色", &m_sellColors.lockLine)});
    rows.Separator();
    rows.Row(
        {"行间距:",
         prop::Number("", &m_queueSet.rowSpacing, {.minimum = 0, .maximum = 240}).Tip("行与行之间的距离(0到240之间)")});
    return true;
}

void CVQWndHKPans::OnChangePropertyItemInfo(const PropertyChange&)
{
    // The buy queue's lines and cursor follow the sell queue's.
    m_buyColors.horizontalLine = m_sellColors.horizontalLine;
    m_buyColors.verticalLine = m_sellColors.verticalLine;
    m_buyColors.lockLine = m_sellColors.lockLine;
    m_buyColors.cursor = m_sellColors.cursor;
    Invalidate();
    ApplySettingsToCells();
    SetDocumentModify();
}

}  // namespace tt::quotes::hongkong
