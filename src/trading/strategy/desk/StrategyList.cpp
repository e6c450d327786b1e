#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/core/api/DeskSaves.h"
#include "trading/strategy/desk/Windows.h"

namespace tt::strategy::desk {
namespace {

constexpr UINT IDC_NEW = 1000;
constexpr COLORREF kCaptionTop = 0xFFF2E9, kCaptionBottom = 0xFFECE0, kListBack = 0xF5F5F5, kSeparator = 0xC8C8C8;
constexpr std::size_t kMostNameBytes = 31;
/// Published strategies of the first state carry a mark; those of the second are not listed.
constexpr int kMarkedState = 1, kHiddenState = 2;
constexpr std::string_view kTemplateFile = "StrategyTemp\\temp.txt";
/// A description line keeps a margin of two characters of the small font, and the pixels past a whole character.
constexpr int kCharWidth = 6, kDescriptionMargin = 12, kShownDescriptionLines = 2, kWholeDescriptionLines = 3;
constexpr int kDescriptionTipDelay = 500;

/// What the template explains when the folder has none of its own.
constexpr std::string_view kTemplateText = "// 策略文件：每行一个品种，以空格分隔：\r\n"
                                           "// 证券代码[.市场]  权重  方向(B 多头买入，S 空头卖出)\r\n"
                                           "// 以 // 开头的行不读入；权重按多空两边合计折算为比例。\r\n"
                                           "600000.SH  0.5  B\r\n"
                                           "000001.SZ  0.5  B\r\n"
                                           "600036.SH  1  S\r\n";

strategyfetch::Rqt_stra_id IdOf(const STRATEGYHEAD& head)
{
    return {head.id, head.secondId};
}

/// The name as the strategy file keeps it: at most 31 bytes of whole characters, without a cut-off line end.
std::string StoredName(std::string_view name)
{
    if (name.size() <= kMostNameBytes + 1)
        return std::string(name);
    std::string_view cut = CutText(name, kMostNameBytes);
    while (!cut.empty() && (cut.back() == '\r' || cut.back() == '\n'))
        cut.remove_suffix(1);
    return std::string(cut);
}

void ShowTemplate(CWnd* owner)
{
    const Path path = DataPath(kTemplateFile);
    // Written behind the window thread; the read below sees it at once.
    if (!FileExists(path))
        trading::SaveDeskFile(
            path, Bytes(kTemplateText.begin(), kTemplateText.end()),
            {.failed = [](const std::string& reason) { LogWarning("策略模板无法写入: %s", reason); }});
    const auto bytes = ReadFile(path);
    std::string text = bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : "";
    CVQDialog viewer("策略模板", [&](Form& form) { form.Row().TextBox(&text, {440, 360}).ReadOnly(); });
    viewer.DoModal(owner);
}

}  // namespace

void RunImportDialog(CWnd* owner, StrategyMgr& strategies)
{
    std::string name, file;
    CVQDialog dialog("新建策略", [&](Form& form) {
        form.Row("策略名称").Edit(&name, 30);
        FormRow& fileRow = form.Row("导入文件");
        // As wide as a path two or three folders deep below the user's home.
        fileRow.Edit(&file).Width(360);
        fileRow.Button("浏览", [&] {
            if (const auto chosen = ChooseFileToOpen(nullptr, "策略文件(*.txt)|*.txt"))
                file = PathText(*chosen);
        });
        fileRow.Button("模板", [] { ShowTemplate(nullptr); });
    });
    dialog.SetButtons("导入并新建策略", "取消");
    // Only the button imports, not Enter in a box while a path is still being typed.
    dialog.SetEnterKey(CVQDialog::EnterKey::Ignored);
    dialog.onValidate = [&] {
        if (Trim(name).empty() || Trim(file).empty()) {
            VQMessageBox(&dialog, "策略名称或者策略文件不能够为空！", "导入失败", 0);
            return false;
        }
        // The engine reports what it could not take itself.
        strategies.ImportOwnStrategy(PathFromText(file), StoredName(name));
        return true;
    };
    dialog.DoModal(owner);
}

std::vector<std::string> DescriptionLines(std::string_view text, int width,
                                          const std::function<int(std::string_view)>& measure)
{
    const int usable = std::max(width / kCharWidth * kCharWidth - kDescriptionMargin, 0);
    if (kWholeDescriptionLines * usable >= measure(text))
        return {std::string(text)};
    std::vector<std::string> lines;
    std::size_t position = 0;
    for (int line = 0; line < kShownDescriptionLines; ++line) {
        std::size_t end = position;
        while (end < text.size() && measure(text.substr(position, end + CharLength(text, end) - position)) <= usable)
            end += CharLength(text, end);
        lines.emplace_back(text.substr(position, end - position));
        position = end;
    }
    return lines;
}

// --- The list ---

int StrategyInfoList::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    const std::vector<ListColumn<STRATEGYHEAD>> columns = {
        {"开", 32, [](const STRATEGYHEAD& head) { return std::string(head.state == kMarkedState ? "◆" : ""); }},
        {"策略名称", 112, [](const STRATEGYHEAD& head) { return head.name.view(); }},
        {"操作提示", 135, [](const STRATEGYHEAD& head) { return head.text.view(); }},
    };
    EnableSort(false);
    SetHeadDef(columns);
    m_desk.strategies.RegObserver(GetSafeHwnd());
    return 0;
}

void StrategyInfoList::Select(const STRATEGYHEAD& head)
{
    StrategyMgr& strategies = m_desk.strategies;
    strategies.SetCurStrategy(head);
    strategies.LoadStrategyContent(IdOf(head), head.published != 0);
    onChanged();
}

void StrategyInfoList::OnTradeNotify(WPARAM event, LPARAM value)
{
    if (event != STRATEGY_EVENT_LIST_CHANGED)
        return;
    const int before = GetRecordCount();
    StrategyList list = m_desk.strategies.GetStrategyList(kHiddenState);
    const std::vector<STRATEGYHEAD> heads = list.heads;
    SetListData(std::move(list.heads));
    onChanged();
    if ((m_firstFill || heads.size() == 1) && !heads.empty()) {
        m_firstFill = false;
        m_lastLine = 0;
        SetCursorLine(0, false);
        Select(heads.front());
    } else if (value == 0 && std::ssize(heads) > before && list.ownCount > 0) {
        // The strategy just imported is the last own one. Its line may be the one the cursor stood on already, which
        // tells of no change: it is chosen here.
        m_lastLine = list.ownCount - 1;
        SetCursorLine(m_lastLine, false);
        Select(heads[static_cast<std::size_t>(m_lastLine)]);
    } else if (value == 0 && std::ssize(heads) < before) {
        // An own strategy was deleted: the one that the cursor stands on now is chosen, also when it stands on the
        // same line and so tells of no change.
        if (const STRATEGYHEAD* head = GetSelectedData<STRATEGYHEAD>()) {
            m_lastLine = GetCursorLine();
            Select(*head);
        }
    }
}

void StrategyInfoList::OnChangedSelectItem(int line)
{
    if (line != m_lastLine && !m_firstFill) {
        m_selectionChanged = true;
        if (const STRATEGYHEAD* head = GetItemData<STRATEGYHEAD>(line))
            Select(*head);
    }
    m_lastLine = line;
    CVQList_Base::OnChangedSelectItem(line);
}

void StrategyInfoList::OnLButtonDown(UINT flags, CPoint point)
{
    CVQList_Base::OnLButtonDown(flags, point);
    // A click on the line that was selected already loads its legs again.
    if (std::exchange(m_selectionChanged, false) || GetRecordFromPoint(point) < 0)
        return;
    if (const STRATEGYHEAD* head = GetSelectedData<STRATEGYHEAD>())
        Select(*head);
}

void StrategyInfoList::OnRButtonUp(UINT flags, CPoint point)
{
    CVQList_Base::OnRButtonUp(flags, point);
    if (!GetListRect().PtInRect(point) || GetRecordCount() == 0)
        return;
    CMenu menu;
    menu.Add("新建", [this] { RunImportDialog(this, m_desk.strategies); });
    if (const STRATEGYHEAD* head = GetSelectedData<STRATEGYHEAD>(); head && !head->published)
        menu.Add("删除", [this] { DeleteOwnSelected(); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

void StrategyInfoList::DeleteOwnSelected()
{
    // Read again: the list can refresh while the menu is open.
    if (const STRATEGYHEAD* head = GetSelectedData<STRATEGYHEAD>(); head && !head->published) {
        m_lastLine = -1;
        m_desk.strategies.DeleteOwnStrategy(std::string(head->id.view()));
    }
}

// --- The pane ---

void StrategyInfoPane::CreateCtrl()
{
    m_newButton = &m_group.AddLink("+新建", IDC_NEW);
    m_caption = &m_group.AddLabel("策略列表").SetFont({13, 1});
    m_title = &m_group.AddLabel({});
    m_list.onChanged = [this] { ShowTitle(); };
    m_list.Create({}, this);
    m_list.Show();
    m_desk.strategies.RegObserver(GetSafeHwnd());
}

void StrategyInfoPane::ResetCtrlPos(const CRect& r)
{
    m_newButton->Place({r.right - 50, r.top + 2, r.right - 10, r.top + 20});
    m_caption->Place({r.left + 5, r.top + 2, r.left + 155, r.top + 22});
    m_title->Place({r.left + 10, r.bottom - 80, r.right - 10, r.bottom - 62});
    m_descriptionRect = {r.left + 10, r.bottom - 58, r.right - 10, r.bottom - 1};
    m_list.MoveWindow({0, r.top + 20, r.right + 1, r.bottom - 90});
}

void StrategyInfoPane::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    const CRect inner = client.Deflated(1, 1);
    CVQDraw::draw_GradientFillNS(dc, {inner.left, inner.top, inner.right, inner.top + 20}, kCaptionTop, kCaptionBottom);
    dc.FillSolidRect({inner.left, inner.top + 20, inner.right, inner.bottom}, kListBack);
    dc.FillSolidRect({10, client.bottom - 62, client.right - 20, client.bottom - 61}, kSeparator);
    const std::vector<std::string> lines = DescriptionLines(
        m_description, m_descriptionRect.Width(), [&dc](std::string_view text) { return dc.TextWidth(text); });
    m_descriptionCut = lines.size() != 1 || lines.front().size() != m_description.size();
    if (!m_descriptionCut) {
        dc.DrawText(m_description, m_descriptionRect, DT_WORDBREAK, 0);
    } else {
        const int pitch = dc.TextHeight() + 2;
        for (std::size_t line = 0; line < lines.size(); ++line)
            dc.TextOut(m_descriptionRect.left, m_descriptionRect.top + static_cast<int>(line) * pitch, lines[line], 0);
    }
    m_group.OnDraw(dc);
    dc.FrameRect(client, trading::TradeColor::Frame);
}

void StrategyInfoPane::OnMouseMove(UINT flags, CPoint point)
{
    CVQWnd_Base::OnMouseMove(flags, point);
    // What the pane had to leave out of a long description is read in its tool tip.
    if (m_descriptionCut && m_descriptionRect.PtInRect(point))
        SetToolTipInfo(m_descriptionRect, m_description, kDescriptionTipDelay);
}

void StrategyInfoPane::OnCtrlGroupCommand(UINT id)
{
    if (id == IDC_NEW)
        RunImportDialog(this, m_desk.strategies);
}

void StrategyInfoPane::ShowTitle()
{
    const STRATEGYHEAD* head = m_list.GetSelectedData<STRATEGYHEAD>();
    const int date = head ? head->updateDate : 0;
    m_title->SetText(head ? Format("%s (%d-%d-%d)", head->name.view(), date / 10000, date % 10000 / 100, date % 100)
                          : std::string());
    Invalidate();
}

void StrategyInfoPane::OnTradeNotify(WPARAM event, LPARAM)
{
    if (event != STRATEGY_EVENT_LIST_READY)
        return;
    const StrategyMgr& strategies = m_desk.strategies;
    const auto longLegs = strategies.GetLongLegs();
    const auto shortLegs = strategies.GetShortLegs();
    m_description = !longLegs.empty()    ? std::string(longLegs.front().description.view())
                    : !shortLegs.empty() ? std::string(shortLegs.front().description.view())
                                         : std::string();
    Invalidate();
}

}  // namespace tt::strategy::desk
