// The quote list's menus.
#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/list/Rankings.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {

// Builds the list's popup menus and shows them at a point given in client coordinates, with their
// texts translated just before they open. Most entries carry command numbers that come back
// through OnVQProcessor, while entries that depend on a header, column or calculation carry a
// lambda instead. Such a lambda runs after the menu was built, so it captures indexes by value and
// looks up columns and running calculations afresh. The menu for a column header also records
// which column it belongs to, for the commands that follow.
void CVQWndPriceList::Track(CMenu& menu, CPoint point)
{
    menu.MapTexts([](std::string_view text) { return Tr(text, TextGroup::QuoteMenu); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

CMenu CVQWndPriceList::CreateEyeMenu()
{
    const stock_hq* quote = CursorQuote();
    // Level 0 stands for no mark or no quote under the cursor. The entries start at 1, so no radio
    // mark is shown then.
    const int current = quote ? ModuleState().attention.GetStockEyeInfo(quote->position, m_info->listKind) : 0;
    CMenu menu;
    for (int level = 1; const std::string_view text : {"一级关注", "二级关注", "三级关注"}) {
        // The level is added to the base here and subtracted again in OnVQProcessor. The radio
        // mark reflects the cursor's row, but the chosen level is applied to the whole selection.
        menu.Add(PriceListCmd::RemoveMark + level, text).Radio(level == current);
        ++level;
    }
    menu.AddSeparator();
    menu.Add(PriceListCmd::RemoveMark, "取消关注");
    menu.Add(PriceListCmd::RemoveAllMarks, "取消全部关注");
    return menu;
}

void CVQWndPriceList::PopupMainMenu(CPoint point)
{
    SetOperateStockCode();
    CMenu menu;
    // A normal list with a fixed header gets just the entries for adding stocks and copying, and
    // none for sorting or settings.
    if (IsNormal() && m_fixedHeader) {
        const auto& stocks = ModuleState().selfCodeStocks;
        const std::string text = stocks.size() == 1 ? Format("将《%s》加入(&A)", stocks[0].name) : "加入到自选(&A)";
        quotes::BuildSelfMenu(menu.AddPopup(text), quotes::SelfMenu::AddTo);
        menu.Add(PriceListCmd::Copy, "复制到剪贴板(&C)");
        Track(menu, point);
        return;
    }

    // The host fills the menu first, because the check mark below is set on an entry that this
    // method does not add itself.
    Host().CreatePLXChartMainRMenu(menu);
    menu.CheckMenuItem(PriceListCmd::TradedOnly, m_tradedOnly);
    if (IsNormal())
        CreateGeneralSortMenu(menu.AddPopup("常用排序"), *m_info);
    // Past days use their own block of sort commands. Both blocks lead to the same ranking
    // placement in OnDoChangePriceListField.
    menu.AddPopup("所有排序",
                  CreateDataStatMenu(IsPastDay() ? FieldCmd::SortPastDay : FieldCmd::Sort, m_info->listKind))
        .Image(StockIcon::Sort);
    if (IsNormal()) {
        menu.Add(PriceListCmd::LockWhileSorting, "排序时锁定品种").Check(m_lockWhileSorting);
        menu.AddSeparator();
        CMenu& settings = menu.AddPopup("设置");
        CreatePriceFiledDefMenu(settings.AddPopup("表头定义"));
        settings.Add(PriceListCmd::SelfManager, "自选品种管理器");
        settings.Add(PriceListCmd::BlockMarkColors, "设置板块标示颜色");
        settings.Add(PriceListCmd::ShowBlockMarks, "显示板块标示").Check(m_showBlockMarks);
        settings.AddSeparator();
        settings.AddPopup("关注标志", CreateEyeMenu());
    } else {
        menu.Add(HeaderCmd::Descending, "由大到小↓");
        menu.Add(HeaderCmd::Ascending, "由小到大↑");
        menu.AddSeparator();
        if (m_hooks.fillMenu)
            m_hooks.fillMenu(menu);
        menu.AddSeparator();
        menu.AddPopup("关注标志", CreateEyeMenu());
    }
    menu.AddSeparator();
    Host().AppendViewItems(menu);
    if (IsNormal())
        menu.Add(IntradayMenuCmd::Playback, "走势回放\tShift+F4");
    menu.Add(PriceListCmd::Properties, "属性(&R)").Image(StockIcon::Properties);
    if (IsPastDay() && quotes::CanRefresh())
        menu.Add(PriceListCmd::RefreshPastDay, "刷新数据(&F)").Image(StockIcon::Refresh);
    Track(menu, point);
}

void CVQWndPriceList::CreatePriceFiledDefMenu(CMenu& menu)
{
    GetNowFieldDef();
    CMenu& types = menu.AddPopup("表头类型");
    for (int type = 0; type < kHeaderTypes; ++type) {
        if (type == kFirstCustomHeaderType)
            types.AddSeparator();
        // kHeaderTypes is one past the last type, so its name is the one given to unknown types. A
        // type that gets this same name is left out of the menu.
        if (const std::string name = GetSecurityClassName(type); name != GetSecurityClassName(kHeaderTypes))
            types.Add(PriceListCmd::FirstHeaderType + type, name).Radio(type == m_info->classType.kind);
    }
    menu.AddSeparator();
    const std::vector<int> own = OwnHeaders();
    for (const int index : own) {
        const auto choose = [this, index] {
            SelectHeader(index);
            HeaderChanged();
        };
        menu.Add((*m_headers)[index].name.view(), choose).Radio(index == m_headerIndex);
    }
    menu.AddSeparator();
    menu.Add(MenuCmd::EditHeader, "修改表头定义(&M)");
    // The last remaining header cannot be deleted from here.
    menu.Add(MenuCmd::DeleteHeader, "删除当前表头(&D)").Enable(own.size() > 1);
    menu.AddSeparator();
    menu.Add(MenuCmd::NewHeader, "新建表头(&N)");
    menu.AddSeparator();
    menu.Add(MenuCmd::ShowHeaderLabels, "显示表头标签(&S)").Check(m_showHeaderTabs);
}

void CVQWndPriceList::CreateCalcMenu(CMenu& menu, const VQPRICELIST_FIELDSET& column)
{
    const CalcFields::Calculation* own = m_calculations.GetCalcField(column);
    // A column without a described calculation adds nothing, not even the separator.
    if (!own || !own->description)
        return;
    menu.AddSeparator();
    const CalcFields::Calculation* running = m_calculations.Running();
    // The entries depend on what is running: this column's calculation can be stopped, another one
    // is just named in a disabled entry, and new work is offered only when none runs.
    if (running == own) {
        menu.Add("停止计算(&S)", [this] {
            // The calculation may have ended while the menu was open, so it is looked up again.
            if (CalcFields::Calculation* calculation = m_calculations.Running())
                calculation->stopRequest = true;
        });
    } else if (running) {
        menu.Add(Format("正在计算“%s”", running->description->name), [] {}).Enable(false);
    } else {
        const auto compute = [this, column](int first, std::size_t count) {
            // Both ends are clamped to the rows present. With 100 rows, a first line of 90 and a
            // page of 40, rows 90 to 99 are computed.
            const auto rows = Rows().subspan(std::min<std::size_t>(first, m_rows.size()));
            m_calculations.CalcFieldData(column, rows.first(std::min(count, rows.size())),
                                         IsPastDay() ? m_info->dateTable->date : -1, GetSafeHwnd(), true);
        };
        menu.Add("重新计算列表品种(&C)", [this, compute] {
            // Earlier results are reset before computing; the refresh entries below skip this
            // step.
            m_calculations.ResetCalcField();
            compute(0, m_rows.size());
        });
        menu.Add("刷新列表品种(&A)", [this, compute] { compute(0, m_rows.size()); });
        menu.Add("刷新显示品种(&R)", [this, compute] { compute(GetFirstLine(), GetLinesPerPage()); });
    }
    menu.Add(Format("修改“%s”(&M)", own->description->name),
             [formula = column.source] { formula::store::EditFormula(formula); });
}

void CVQWndPriceList::PopupFieldMenu(CPoint point)
{
    m_menuColumn = MarkListHeadItem(point);
    CMenu columns, headers;
    for (int column = 0; const VQPRICELIST_FIELDSET* field = ColumnAt(column); ++column) {
        const auto toggle = [this, column] {
            // Hidden columns are listed too, unchecked, so that they can be brought back here.
            if (VQPRICELIST_FIELDSET* chosen = ColumnAt(column))
                chosen->hidden = !chosen->hidden;
            HeaderChanged();
        };
        columns.Add(field->caption.view(), toggle).Check(!field->hidden);
    }
    CreatePriceFiledDefMenu(headers);
    CMenu menu = CreateFieldMenu(m_info->listKind, std::move(columns), std::move(headers));
    if (const VQPRICELIST_FIELDSET* field = ColumnAt(m_menuColumn))
        CreateCalcMenu(menu, *field);
    // The window can be destroyed while its menu is open, so members may be touched afterwards
    // only if this reference still holds.
    const WndRef<CVQWndPriceList> alive = this;
    Track(menu, {point.x, GetHeadRect().bottom});
    // A point outside the header takes the highlight off. The returned index is not stored, so
    // m_menuColumn keeps the chosen column.
    if (alive)
        MarkListHeadItem({-1, -1});
}

void CVQWndPriceList::SetAppCommandMenuStatus(CMenu& menu)
{
    // These four marks mirror the settings that OnSwitchCommand toggles.
    menu.CheckMenuItem(MenuCmd::ShowHeaderLabels, m_showHeaderTabs);
    menu.CheckMenuItem(MenuCmd::ShowClassLabels, m_show.classLabels);
    menu.CheckMenuItem(MenuCmd::ShowListTitle, m_listStyle & ListStyle::Title);
    menu.CheckMenuItem(MenuCmd::FlashChanges, m_colors->HighlightsChanges());
}

bool CVQWndPriceList::FillOwnMenu(OwnMenu which, CMenu& menu)
{
    if (which == OwnMenu::Headers)
        CreatePriceFiledDefMenu(menu);
    else if (which == OwnMenu::ClassLabels)
        m_labelBar->CreateGroupMenu(menu);
    // Only SuperRankings is refused; any other kind is reported as handled, even if nothing was
    // added.
    return which != OwnMenu::SuperRankings;
}

}  // namespace tt::charts
