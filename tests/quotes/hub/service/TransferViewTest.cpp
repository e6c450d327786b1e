#include "ServiceTest.h"
#include "quotes/hub/api/Upkeep.h"
#include "quotes/hub/service/history/views/DataTeleView.h"

namespace tt::quotes {
namespace {

class TransferViewTest : public ServiceTest {
protected:
    TransferViewTest()
    {
        m_view->Create(&Host(), {0, 0, 440, 400});
        Pump();
    }

    OwnedWnd<CVQDataTeleView> m_view = MakeWnd<CVQDataTeleView>();
};

TEST_F(TransferViewTest, HasItsThreeTabsAndTurnsThemByClickAndTab)
{
    for (const std::string_view tab : {"行情服务器", "基本资料", "分析数据"})
        EXPECT_TRUE(Shows(*m_view, tab)) << tab;
    EXPECT_EQ(m_view->CurrentPage(), CVQDataTeleView::Servers);
    ClickText(*m_view, "分析数据");
    EXPECT_EQ(m_view->CurrentPage(), CVQDataTeleView::Downloads);
    EXPECT_TRUE(m_view->DownloadList()->IsWindowVisible());
    EXPECT_FALSE(m_view->ServerList()->IsWindowVisible());
    m_view->DownloadList()->SetFocus();
    Press(VK_TAB);
    EXPECT_EQ(m_view->CurrentPage(), CVQDataTeleView::Servers);
}

TEST_F(TransferViewTest, TheBaseDataListHasItsLibraries)
{
    ASSERT_TRUE(LoadSpecialDynData("pt"));
    m_view->BaseDataList()->BuildBaseDataList();
    m_view->SelectPage(CVQDataTeleView::BaseData);
    Pump();
    const auto& rows = m_view->BaseDataList()->GetRows();
    const auto named = [&](std::string_view name) {
        return std::ranges::any_of(rows, [&](const auto& row) { return row.name.ends_with(name); });
    };
    EXPECT_TRUE(named("深沪上市公司列表"));
    EXPECT_TRUE(named("汇总资料库"));
    EXPECT_TRUE(named("公司股东库"));
    // The fund and warrant libraries are not kept for that market.
    EXPECT_EQ(std::ranges::count_if(rows, [](const auto& row) { return row.flag == "PT"; }), 4);
    const auto head = std::ranges::find(rows, std::string("深沪证券资料库"), &CVQWndAutoDataList::Row::name);
    ASSERT_NE(head, rows.end());
    EXPECT_TRUE(m_view->BaseDataList()->GetCheck(static_cast<int>(head - rows.begin())));
    // The heads keep their own states over a save, though no record tells them apart.
    m_view->SaveSettings();
    m_view->BaseDataList()->BuildBaseDataList();
    const auto companies = std::ranges::find(rows, std::string("深沪上市公司资料库"), &CVQWndAutoDataList::Row::name);
    ASSERT_NE(companies, rows.end());
    EXPECT_TRUE(m_view->BaseDataList()->GetCheck(static_cast<int>(head - rows.begin())));
    EXPECT_FALSE(m_view->BaseDataList()->GetCheck(static_cast<int>(companies - rows.begin())));
    // The user's markets include Hong Kong.
    EXPECT_TRUE(named("香港上市公司列表"));
}

}  // namespace
}  // namespace tt::quotes
