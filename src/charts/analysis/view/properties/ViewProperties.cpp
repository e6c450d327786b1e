// The groups that a window's settings take from its analysis view: the quote colours and the quote board.

#include "charts/analysis/view/ChartView.h"
#include "charts/analysis/view/properties/QuoteColorRows.h"

namespace tt::charts {
namespace {

void AddPanGroups(PropertyPage& page, const PanRecords& pan)
{
    SetPricePanPropertyPage(page.AddGroup("报价板"), pan);
    page.AddGroup("标签和滚动条").ScrollBarRows(&pan.color.scroll);
}

}  // namespace

void CVQPLXChartView::AddQuoteProperties(PropertyPages& pages)
{
    const auto edited = [this] {
        SetDocumentModify();
        ReflashView(-1);
    };
    PropertyPage& page = pages.AddPage("报价");
    SetPriceColorProperty(page.AddGroup("报价颜色"), m_fieldColors, m_nColorPageMode, nullptr, edited, {});
    AddPanGroups(page, {m_PanFont, m_PanColor, m_PanSet, m_PanSetEx});
}

void CVQPLXChartView::AddListPages(PropertyPages& pages, const VQPRICELIST_FIELDDEF& columns, bool mainWindow)
{
    if (!mainWindow)
        return;
    const auto edited = [this] {
        SetDocumentModify();
        ReflashView(-1);
    };
    PropertyPage& page = pages.AddPage("报价");
    SetPriceColorProperty(page.AddGroup("报价颜色"), m_fieldColors, m_nColorPageMode, &columns, edited,
                          [this] { UpdatePropertyInfo(); });
    AddPanGroups(page, {m_PanFont, m_PanColor, m_PanSet, m_PanSetEx});
}

}  // namespace tt::charts
