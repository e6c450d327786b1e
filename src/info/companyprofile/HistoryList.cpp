/*
 * Gathers the past holdings of one holder or one fund in the shown security and runs the list that
 * shows them. A fill method first calls SetReportKind, which swaps the columns, widths and style,
 * then collects its lines through HolderHistory or FundHistory and hands them to the base list.
 * The kind in m_kind also steers the drawing, the menu and SecurityOf, because the two histories
 * store lines of different types. The trimmed name or code in m_caption feeds the title, the band
 * and the search. The pointers to the security, figures and profiles are borrowed and must be
 * valid whenever a fill runs.
 */
#include "info/companyprofile/HistoryList.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "info/companyprofile/ReportList.h"

#include <algorithm>

namespace tt::profile {

namespace {

constexpr std::string_view kHolderTitle = "历史持仓", kFundTitle = "基金历史持仓";
constexpr int kHolderLockedColumns = 1;
/// The band over a holder's history that names the holder, and the button in it.
constexpr int kLeastBandHeight = 30, kButtonWidth = 96, kButtonHeight = 22, kButtonRight = 102, kButtonTop = 4;
constexpr int kLineSpacing = 6;

std::string RecordsText(std::string_view label, std::size_t count)
{
    return Format("%s%d%s", label, count, "条记录");
}

}  // namespace

std::vector<Shareholding> HolderHistory(const ShownSecurity& security, const CompanyFigures& figures,
                                        std::string_view name, HolderList list)
{
    const std::string_view caption = Trim(name);
    std::vector<Shareholding> history;
    // An empty caption has to be turned away here, as it would be found in every name.
    if (caption.empty() || caption == kAllHolders)
        return history;
    // Worked out from the whole list before any record is skipped, so that `ratios[n]` belongs to
    // `holders[n]`; the loop runs by index for the same reason.
    const std::vector<double> ratios = HolderRatios(figures.holders);
    for (std::size_t n = 0; n < figures.holders.size(); ++n) {
        const BaseData_10Holder& record = figures.holders[n];
        // The caption may stand anywhere in the name: "ABC" also brings in "ABC Fund 1". Names
        // that differ can therefore share one history.
        if (!IsHolderOf(record, list) || record.name.view().find(caption) == std::string_view::npos)
            continue;
        history.push_back({.date = record.date,
                           .rank = record.rank,
                           .holderKind = record.kind,
                           .holder = record.name.str(),
                           .ratio = static_cast<float>(ratios[n]),
                           .shares = static_cast<std::int64_t>(record.shares),
                           .frozenShares = static_cast<std::int64_t>(record.frozenShares),
                           .remark = record.shareKind.str(),
                           .market = security.market,
                           .code = security.code,
                           .name = security.name});
        // Tested after the line is added, so the history ends with exactly the limit; later
        // records are left out.
        if (history.size() >= kMostHistoryHoldings)
            break;
    }
    return history;
}

std::vector<FundHistoryLine> FundHistory(const ShownSecurity& security, std::span<const FundHoldingRecord> records,
                                         std::string_view code)
{
    const std::string_view caption = Trim(code);
    std::vector<FundHistoryLine> history;
    // An empty code would match every record.
    if (caption.empty())
        return history;
    // A part of the code is enough here too: "0012" also takes in "000012". Unlike a holder's
    // history, this one has no limit on its length.
    for (const FundHoldingRecord& record : records)
        if (record.fundCode.view().find(caption) != std::string_view::npos)
            history.push_back({record, security.market, security.code, security.name});
    return history;
}

std::string FundHistoryTitle(const FundHoldingRecord& chosen, std::span<const FundProfileRecord> profiles)
{
    const std::string code(Trim(chosen.fundCode.view()));
    // Both codes are trimmed before they are compared, so padding does not hide a match.
    const auto profile = std::ranges::find(profiles, std::string_view(code),
                                           [](const FundProfileRecord& each) { return Trim(each.systemCode.view()); });
    // A profile without a trading code is treated like an unknown fund: the title then has the
    // name and the code alone.
    if (profile == profiles.end() || profile->tradingCode.view().empty())
        return Format("%s %s(%s)", kFundTitle, chosen.fundName.view(), code);
    return Format("%s %s %s(%s)", kFundTitle, profile->tradingCode.view(), chosen.fundName.view(), code);
}

std::vector<ListColumn<Shareholding>> HolderHistoryColumns()
{
    using S = Shareholding;
    // The ratio is already in percent and is printed as it stands: 5.25 gives " 5.250%". These
    // seven columns and the line numbers take 8 of the `kKeptWidths` entries; a longer list needs
    // that constant checked.
    return {
        {"日期", 70, &S::date, {.format = ListFormat::Date}},
        {"持股数量", 80, &S::shares},
        {"比例",
         80,
         &S::ratio,
         {.decimals = 3},
         [](const S& holding, ListCell& cell) { cell.text = Format("%6.3f%%", holding.ratio); }},
        {"备注", 80, &S::remark},
        {"代码", 60, &S::code},
        {"名称", 80, &S::name},
        {"冻结数量", 60, &S::frozenShares},
    };
}

std::vector<ListColumn<FundHistoryLine>> FundHistoryColumns()
{
    using F = FundHistoryLine;
    // The share of net value is a fraction, so its text multiplies by 100: 0.0525 gives "5.2500%".
    // Eight columns and the line numbers take 9 of the `kKeptWidths` entries, which leaves room
    // for one more.
    return {
        {"日期", 80, [](const F& line) { return line.report.date; }, {.format = ListFormat::Date}},
        {"持股数量(股)", 80, [](const F& line) { return line.report.shares; }},
        {"市值", 80, [](const F& line) { return line.report.value; }, {.decimals = 2}},
        {"占净值比例",
         80,
         [](const F& line) { return line.report.netValueShare; },
         {.decimals = 3},
         [](const F& line, ListCell& cell) {
             // A share of 0 is one that the report does not give.
             cell.text = line.report.netValueShare == 0 ? "    " : Format("%.4f%%", line.report.netValueShare * 100);
         }},
        {"市场", 50, &F::market},
        {"证券代码", 80, &F::code},
        {"证券名称", 80, &F::name},
        {"报表名", 80, [](const F& line) { return line.report.report.str(); }},
    };
}

int CVQSeleList_SpecBB0::OnCreate()
{
    m_search.Create(this, "搜索其它持仓", static_cast<int>(kSearchOther));
    // The caption is read at the click, so the search runs on the holder shown at that moment.
    // Without a handler or a name the click does nothing.
    m_search.onChange = [this] {
        if (onSearch && !m_caption.empty())
            onSearch(m_caption);
    };
    m_listSet.rowSpacing = kLineSpacing;
    EnableSort(true);
    // The kind is 0 until this call. The button exists by now, so that PlaceButton can set its
    // place and visibility.
    SetReportKind(kHolders);
    return HoldingList::OnCreate();
}

void CVQSeleList_SpecBB0::SetReportKind(int kind)
{
    if (kind != kHolders && kind != kFunds)
        return;
    m_kind = kind;
    // Each history keeps the widths that the user gave its columns.
    const bool holders = kind == kHolders;
    // The old lines may be of the other history's type, which the new columns cannot read, so they
    // go before the columns change.
    ClearListData();
    if (holders)
        SetHeadDef(HolderHistoryColumns());
    else
        SetHeadDef(FundHistoryColumns());
    SetListItemOrder(!holders, 36);
    BindHeadWidths(holders ? m_holderWidths : m_fundWidths);
    SetLockCols(holders ? kHolderLockedColumns : 0);
    // A holder's name stands in the band over the list; a fund's history names its fund in the title.
    SetListStyle(holders ? ListStyle::Head : ListStyle::Head | ListStyle::Title);
    // Holds until a fill method sets its own title, which it does on each of its paths.
    SetListTitle(Format("%s%s", kHolderTitle, m_caption));
    // Comes after m_kind is set, as the button is shown for holders alone.
    PlaceButton();
}

// Leaves m_caption to the caller: a holder without any history keeps the name, so the search for
// other holdings still works on it.
void CVQSeleList_SpecBB0::Empty(std::string title)
{
    ClearListData();
    SetListTitle(std::move(title));
    m_statusText.clear();
    Invalidate();
}

int CVQSeleList_SpecBB0::FillHolderHistory(const char* name, HolderList list)
{
    SetReportKind(kHolders);
    if (!name || !security || !figures) {
        m_caption.clear();
        Empty(std::string(kHolderTitle));
        return 0;
    }
    m_caption = std::string(Trim(name));
    std::vector<Shareholding> history = HolderHistory(*security, *figures, m_caption, list);
    // The caption stays set here, unlike in the case above, and the title still names the holder.
    if (history.empty()) {
        Empty(Format("%s %s", kHolderTitle, m_caption));
        return 0;
    }
    // Counted before the lines are moved away.
    const int count = static_cast<int>(history.size());
    SetListData(std::move(history));
    m_statusText = RecordsText("共有:", static_cast<std::size_t>(count));
    SetListTitle(Format("%s %s", kHolderTitle, m_caption));
    Invalidate();
    return count;
}

int CVQSeleList_SpecBB0::FillFundHistory(const FundHoldingRecord* chosen)
{
    SetReportKind(kFunds);
    // A company with no fund holdings at all is handled like a null choice, and the caption is
    // cleared.
    if (!chosen || !security || !figures || figures->funds.empty()) {
        m_caption.clear();
        Empty(std::string(kFundTitle));
        return 0;
    }
    m_caption = std::string(Trim(chosen->fundCode.view()));
    std::vector<FundHistoryLine> history = FundHistory(*security, figures->funds, m_caption);
    const int count = static_cast<int>(history.size());
    SetListData(std::move(history));
    m_statusText = RecordsText("共有:", static_cast<std::size_t>(count));
    // Without profiles an empty span is passed, and the title does without the trading code.
    SetListTitle(FundHistoryTitle(*chosen, profiles ? std::span<const FundProfileRecord>(*profiles)
                                                    : std::span<const FundProfileRecord>()));
    Invalidate();
    return count;
}

// The type asked of GetRecordData must be the one that the current kind filled in, hence the
// branch on m_kind. If there is no line for `record`, the result is returned as constructed.
quotes::VQLPARAM_STOCKCODE CVQSeleList_SpecBB0::SecurityOf(int record) const
{
    quotes::VQLPARAM_STOCKCODE security;
    const auto take = [&](std::string_view market, std::string_view code, std::string_view name) {
        security.market = market;
        security.code = code;
        security.name = name;
    };
    if (m_kind == kHolders) {
        if (const Shareholding* holding = GetRecordData<Shareholding>(record))
            take(holding->market, holding->code, holding->name);
    } else if (const FundHistoryLine* line = GetRecordData<FundHistoryLine>(record)) {
        take(line->market, line->code, line->name);
    }
    return security;
}

bool CVQSeleList_SpecBB0::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == kSearchOther) {
        // Goes through the button, so the menu item and the button share one handler and its
        // checks.
        m_search.Click();
        return true;
    }
    return HoldingList::OnVQProcessor(command, argument);
}

void CVQSeleList_SpecBB0::BuildMenu(CMenu& menu, int clicked)
{
    // A negative `clicked` stands for no line, and the items for a security are left out.
    if (clicked >= 0) {
        AddSecurityItems(menu);
        menu.AddSeparator();
    }
    // The same condition under which the button has something to search for: a holder's history
    // with a name.
    if (m_kind == kHolders && !m_caption.empty())
        menu.Add(kSearchOther, "搜索其它持仓");
    if (GetRecordCount() > 0)
        menu.Add(HoldingCmd::Copy, "复制到剪贴板(&C)");
    menu.AddSeparator();
    menu.Add(SettingsCmd::History, "属性(&R)");
}

void CVQSeleList_SpecBB0::OnSize(CSize size)
{
    // The base class takes the new size first; the button is then placed from the client area.
    HoldingList::OnSize(size);
    PlaceButton();
}

void CVQSeleList_SpecBB0::PlaceButton()
{
    // SetReportKind and OnSize can get here before the button has a window.
    if (!m_search.GetSafeHwnd())
        return;
    const CRect client = GetClientRect();
    // Measured from the right edge: with a client area from 0 to 400 the button runs from 298 to
    // 394, 6 short of the edge. From top to bottom it takes 4 to 26, which fits the least band
    // height of 30.
    const int left = client.right - kButtonRight, top = client.top + kButtonTop;
    m_search.MoveWindow({left, top, left + kButtonWidth, top + kButtonHeight});
    m_search.ShowWindow(m_kind == kHolders);
}

void CVQSeleList_SpecBB0::OnGetListRectPos(CDC& dc, CRect& rect)
{
    // A line in the frame's colour parts the list from the page beside it.
    dc.Line({rect.left, rect.top}, {rect.left, rect.bottom}, CPen{.color = COLOR_BTNSHADOW});
    // `rect` is the caller's and is narrowed in place: first by the dividing line, then for a
    // holder by the band. What remains is the list's area.
    rect.left += 1;
    if (m_kind != kHolders)
        return;
    const CFont titleFont = m_listFont.title.Font();
    const int titleHeight = titleFont.Height();
    // A title font 20 high asks for 22 and gets the least height of 30; one 34 high gets 36.
    const CRect band = rect.CutTop(std::max(titleHeight + 2, kLeastBandHeight));
    CVQDraw::draw_GradientFillWE(dc, band, m_listColor.title.back1, m_listColor.title.back2);
    const CFont before = dc.SelectObject(titleFont);
    // The text is set from the bottom of the band, with 4 left free below it: a font 20 high in a
    // band of 30 starts 6 below the top.
    dc.TextOut(band.left + 3, band.bottom - 4 - titleHeight, m_caption, m_listColor.title.text);
    // The device context belongs to the caller, so its earlier font is put back.
    dc.SelectObject(before);
}

void CVQSeleList_SpecBB0::OnUpdateNoListRect(CDC&)
{
    // The button lies over the band that OnGetListRectPos paints, so it is asked to draw itself
    // again. A fund's history has no band and hides the button.
    if (m_kind == kHolders && m_search.GetSafeHwnd())
        m_search.Invalidate();
}

}  // namespace tt::profile
