// The windows that the Hong Kong module hosts by name, made as it makes them and fed by the practice market: the
// company pages and day list, the exchange's news, today's information, the A+H table and the headline strip.

#include "info/infocenter/api/HongKongViews.h"
#include "BroadcastPackets.h"
#include "base/Chinese.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/ScrollInfo.h"
#include "info/infocenter/SeeMine.h"
#include "info/infocenter/hongkong/AHTable.h"
#include "info/infocenter/hongkong/HongKongBase.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::info {
namespace {

// The page addresses and the sources

TEST(CompanyPages, AddressesNameTheCodeWithoutItsFirstDigitInTheChosenLanguage)
{
    const auto pages = BuildCompanyPages("http://site", "00005", PageLanguage::English, 20260105);
    ASSERT_EQ(pages.size(), 12u);
    for (std::size_t tab = 0; tab < 11; ++tab) {
        EXPECT_EQ(pages[tab].kind, CompanyPage::Kind::Web);
        EXPECT_TRUE(pages[tab].address.starts_with("http://site/lumo/lumo.php?security=" + MakePageToken(20260105)));
        EXPECT_TRUE(pages[tab].address.ends_with("&stockcode=0005&language=E")) << pages[tab].address;
    }
    EXPECT_NE(pages[6].address.find("&item=bal&"), std::string::npos);
    EXPECT_EQ(pages[0].localCopy, "..\\basedata\\HKBASE\\E\\HTML\\CP0005.HTM");
    EXPECT_EQ(pages[11].kind, CompanyPage::Kind::History);
    EXPECT_EQ(pages[11].address, "..\\data\\day\\hk\\hk00005.day");
    // A new day gives a new key.
    EXPECT_NE(MakePageToken(20260105), MakePageToken(20260106));
    // A site too long for the pages' addresses gives none.
    EXPECT_TRUE(BuildCompanyPages("http://" + std::string(120, 'x'), "00005", PageLanguage::Simplified, 1).empty());
}

TEST(CompanyPages, TheSourcesChooseTheSiteOrNone)
{
    const struct {
        std::string_view ini;
        std::optional<std::string> site;
    } cases[] = {
        {"", std::string(kDefaultCompanySite)},
        {"[HKINFOSET]\nINFOITEMS=10\nINFO0PATH=http://a\nINFO0TYPE=2\n", std::string(kDefaultCompanySite)},
        {"[HKINFOSET]\nINFOITEMS=1\nINFO0PATH=http://a\nINFO0TYPE=2\n", "http://a"},
        {"[HKINFOSET]\nINFOITEMS=2\nINFO0PATH=http://a\nINFO1PATH=http://b\nINFO1TYPE=2\n", std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(CompanySite(ParseHongKongSources(each.ini)), each.site) << each.ini;
}

TEST(CompanyPages, ALocalPageBelongsToTheSummaryOrTheOtherTab)
{
    EXPECT_EQ(LocalPageTab("c:\\data\\basedata\\HKBASE\\S\\HTML\\CP0005.HTM", "00005"), 0);
    EXPECT_EQ(LocalPageTab("..\\basedata\\hkbase\\s\\html\\lr0005.htm", "00005"), 1);
    EXPECT_EQ(LocalPageTab("..\\basedata\\hkbase\\s\\html\\cp0006.htm", "00005"), 1);
    EXPECT_EQ(LocalPageTab("..\\news\\hk\\CP0005.HTM", "00005"), std::nullopt);
}

// The A+H table

Bytes AHTableFile(std::string_view rate, std::string_view date)
{
    const TableField fields[] = {{"H", 'C', 7}, {"A", 'C', 8}, {"N", 'C', 36}, {"ACLOSE", 'C', 20}};
    const std::vector<std::vector<std::string>> rows = {
        {"HK00001", "SH600001", "甲公司", "8.50"},
        {"0000000", std::string(rate), "", std::string(date)},
        {"HK00002", "SZ000002", "乙公司", "4.00"},
    };
    return MakeTableFile(fields, rows);
}

TEST(AHTable, TheRateRecordGivesTheRateAndDateAndIsNoPair)
{
    const auto table = ReadAHTable(AHTableFile("0.85", "20110315"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->pairs.size(), 2u);
    EXPECT_EQ(table->pairs[0].hCode, "00001");
    EXPECT_EQ(table->pairs[0].aCode, "600001");
    EXPECT_EQ(table->pairs[0].aMarket, "SH");
    EXPECT_EQ(table->pairs[1].name, "乙公司");
    EXPECT_DOUBLE_EQ(table->rate.value_or(0), 0.85);
    EXPECT_EQ(table->date, 20110315);
    // A rate of 0 means 1.
    EXPECT_DOUBLE_EQ(ReadAHTable(AHTableFile("0", "0"))->rate.value_or(0), 1.0);
    EXPECT_FALSE(ReadAHTable(ToBytes(BytesOfAll(std::string_view("no table")))));
}

TEST(AHTable, ThePremiumIsTheAShareInHongKongDollarsOverTheHPrice)
{
    AHTABLE_PAIR pair;
    pair.aClose = 8.50;
    const AHRow row = PriceRow(pair, 9.00, 0.85);
    EXPECT_TRUE(row.priced);
    EXPECT_EQ(Format("%+7.3f", row.premium), " +1.000");
    EXPECT_EQ(Format("%7.2f", row.premiumRate), "  11.11");
    // Without an H price there is no premium.
    EXPECT_FALSE(PriceRow(pair, 0, 0.85).priced);
}

// The windows, as the Hong Kong module makes them

class HongKongViews : public test::UiTest {
protected:
    template <class Window>
    Window* Make(std::string_view name, CRect rect = {0, 0, 800, 500})
    {
        made.push_back(CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(name), *GetVQMainFrame(), 0, rect));
        return dynamic_cast<Window*>(made.back().get());
    }

    [[nodiscard]] bool HongKongQuotes()
    {
        return WaitUntil([] { return quotes::GetQuoteByCode("00002", "HK").has_value(); }, 20000);
    }

    /// With TT_SHOTS set, saves the window there to be looked at.
    void Snapshot(CWnd& window, std::string_view name)
    {
        if (const char* folder = std::getenv("TT_SHOTS")) {
            window.ShowWindow(true);
            Pump();
            SavePng(window, std::filesystem::path(folder) / (std::string(name) + ".png"));
        }
    }

    static quotes::VQLPARAM_STOCKCODE Stock(std::string_view market, std::string_view code)
    {
        quotes::VQLPARAM_STOCKCODE stock;
        stock.market = market;
        stock.code = code;
        return stock;
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"},
                                 .ownPlugin = GetResourceClasses_DLL}};
    std::vector<OwnedWnd<CWnd>> made;
};

TEST_F(HongKongViews, TheCompanyViewShowsTheServersPagesAndTheDailyPricesNewestFirst)
{
    ASSERT_TRUE(HongKongQuotes());
    auto* view = Make<CVQView_HKBase>(kHongKongBaseTemplate);
    ASSERT_TRUE(view);
    view->ShowWindow(true);
    const auto stock = Stock("HK", "00002");
    view->OnVQProcessor(charts::ViewCmd::ShowStock, &stock);
    ASSERT_EQ(view->Pages().size(), 12u);
    EXPECT_EQ(view->CurrentTab(), 0);
    EXPECT_NE(view->Pages()[0].address.find("stockcode=0002"), std::string::npos);
    const std::string name = quotes::GetQuoteByCode("00002", "HK")->name.str();
    // The summary is the copy that the quote server keeps; it names the company.
    ASSERT_TRUE(WaitUntil([&] { return view->Browser().GetShownText().find(name) != std::string::npos; }, 20000))
        << view->Browser().GetShownText();
    Snapshot(*view, "company-summary");
    // A page that the server keeps no copy of offers the site's address to the desktop's browser.
    view->ShowPage(5);
    EXPECT_NE(view->Browser().GetShownText().find(view->Pages()[5].address), std::string::npos);
    Snapshot(*view, "company-site-page");

    // The history tab lists the days, newest first.
    view->OnVQProcessor(ShowPageTab, 11);
    EXPECT_TRUE(view->ShowsHistory());
    ASSERT_TRUE(WaitUntil([&] { return view->Days().size() > 2; }, 20000));
    EXPECT_GT(view->Days()[0].date, view->Days()[1].date);
    EXPECT_EQ(view->DayList().GetRecordCount(), std::ssize(view->Days()));
    Snapshot(*view, "company-history");
    EXPECT_EQ(view->GetVQData("KDataList").As<CVQSelectList*>(), &view->DayList());

    // Refreshing deletes the day file and fetches it again.
    const auto file = LocalFile(Format(CVQView_HKBase::kHistoryFile, "00002"));
    ASSERT_TRUE(file);
    view->OnVQProcessor(RefreshDays, {});
    EXPECT_TRUE(WaitUntil([&] { return view->Days().size() > 2; }, 20000));

    // A mainland security is refused: the view stays on its company.
    const auto mainland = Stock("SZ", "000001");
    view->OnVQProcessor(charts::ViewCmd::ShowStock, &mainland);
    EXPECT_EQ(view->Code(), "00002");

    // The summary's link to the results switches to their tab.
    view->ShowPage(0);
    view->Browser().onNavigate("LR0002.HTM");
    EXPECT_TRUE(WaitUntil([&] { return view->CurrentTab() == 1; }));

    // English pages keep the tab.
    view->OnVQProcessor(SimplifiedButton + 2, {});
    EXPECT_EQ(view->CurrentTab(), 1);
    EXPECT_TRUE(view->Pages()[0].address.ends_with("language=E"));
    CVQInfoCenterResource::Instance().Settings().hongKongLanguage = 1;
}

TEST_F(HongKongViews, TheNewsViewsListTheExchangesCategoriesAndTodaysInformation)
{
    ASSERT_TRUE(HongKongQuotes());
    auto* news = Make<CVQView_HKNews>(kHongKongNewsTemplate);
    ASSERT_TRUE(news);
    EXPECT_TRUE(news->HasCategoryTabs());
    // The exchange's Big5 texts read in simplified characters.
    news->OnVQProcessor(CVQView_SeeMine::FirstConversion, {});
    ASSERT_TRUE(WaitUntil([&] { return !news->Items().empty(); }, 20000));
    const std::string name = quotes::GetQuoteByCode("00001", "HK")->name.str();
    const auto titled = [&](std::string_view start) {
        return std::ranges::any_of(news->Items(),
                                   [&](const InfoItem& item) { return item.title.view().starts_with(start); });
    };
    EXPECT_TRUE(titled(name)) << news->Items().front().title;
    // The newest comes first, and its text is the server's.
    EXPECT_GE(+news->Items().front().date, +news->Items().back().date);
    news->List().SetCursorLine(0);
    ASSERT_TRUE(WaitUntil([&] { return news->Content().Text().find("股份代号") != std::string::npos; }, 20000));

    // In traditional characters, or as the exchange sent them.
    const std::string traditional = ChnCode_GBtoBIG5(name);
    ASSERT_NE(traditional, name);
    news->OnVQProcessor(kFirstLanguageButton + 1, {});
    EXPECT_EQ(CVQInfoCenterResource::Instance().Settings().hongKongConversion, 1);
    EXPECT_TRUE(titled(traditional)) << news->Items().front().title;
    ASSERT_TRUE(WaitUntil([&] { return !news->Content().Reading(); }));
    EXPECT_NE(news->Content().Text().find("股份代號"), std::string::npos) << news->Content().Text();
    news->OnVQProcessor(kFirstLanguageButton + 2, {});
    EXPECT_TRUE(titled(ToBig5(traditional))) << news->Items().front().title;
    news->OnVQProcessor(CVQView_SeeMine::FirstConversion, {});
    EXPECT_TRUE(titled(name));

    Snapshot(*news, "hk-news");
    // A security handed to the view puts the cursor on its first item.
    const auto first = Stock("HK", "00001");
    news->OnVQProcessor(charts::ViewCmd::ShowStock, &first);
    const int line = news->List().GetCursorLine();
    ASSERT_TRUE(news->List().GetSelectedData<InfoItem>());
    EXPECT_NE(news->List().GetSelectedData<InfoItem>()->title.view().find("00001"), std::string_view::npos);
    for (int before = 0; before < line; ++before)
        EXPECT_EQ(news->List().GetItemData<InfoItem>(before)->title.view().find("00001"), std::string_view::npos);
    news->ShowCategory(2);
    EXPECT_EQ(CVQInfoCenterResource::Instance().Settings().hongKongNewsCategory, 2);
    ASSERT_TRUE(
        WaitUntil([&] { return !news->Items().empty() && news->Items()[0].title.view().starts_with("HKEX"); }, 20000));
    news->ShowCategory(0);

    auto* latest = Make<CVQView_LatestNews>(kLatestNewsTemplate);
    ASSERT_TRUE(latest);
    CVQInfoCenterResource::Instance().PushMemInfo(
        Clock::Today(), BroadcastPacket("港股快讯", "..\\news\\t\\hk.txt", Clock::Today(), Clock::TimeOfDay()));
    latest->OnVQProcessor(quotes::FEED_NOTICE_DONE, {});
    EXPECT_TRUE(std::ranges::any_of(latest->Items(), [](const InfoItem& item) { return item.title == "港股快讯"; }));
    Snapshot(*latest, "latest-news");
}

TEST_F(HongKongViews, TheExchangesNewsViewShowsOneCategoryAndItsTextAsTheButtonsChoose)
{
    ASSERT_TRUE(HongKongQuotes());
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    settings.hongKongNewsCategory = 1;
    auto* view = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kHongKongNewsViewId));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->ViewMode(), CVQView_SeeMine::Mode::HongKongNews);
    // The dock view lists the chosen category alone; only the Hong Kong module's window has a tab per category.
    EXPECT_FALSE(view->HasCategoryTabs());
    EXPECT_FALSE(FindText(*view, "上市公司讯息"));
    ASSERT_TRUE(WaitUntil([&] { return !view->Items().empty(); }, 20000));
    EXPECT_EQ(view->Title(), "交易所讯息");
    Snapshot(*view, "hk-exchange-news");

    // The buttons choose how the texts show, in every link view.
    settings.listContentMode = ContentMode::Automatic;
    view->OnVQProcessor(CVQView_SeeMine::TextButton, {});
    EXPECT_EQ(settings.listContentMode, ContentMode::Text);
    EXPECT_EQ(view->Content().Mode(), ContentMode::Text);
    view->OnVQProcessor(CVQView_SeeMine::HtmlButton, {});
    EXPECT_TRUE(view->Content().ShowsPage());
    view->OnVQProcessor(CVQView_SeeMine::FirstModeCommand, {});
    EXPECT_EQ(view->Content().Mode(), ContentMode::Automatic);
    EXPECT_FALSE(view->Content().ShowsPage()) << "the exchange's notices are plain texts";

    // "显隐正文" hides the text beside the list, and shows it again.
    ASSERT_TRUE(view->Content().IsWindowVisible());
    view->OnVQProcessor(CVQView_SeeMine::ToggleContent, {});
    EXPECT_FALSE(view->Content().IsWindowVisible());
    EXPECT_EQ(settings.listContentShown, 0);
    auto* today = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kTodayInfoViewId));
    ASSERT_TRUE(today);
    EXPECT_FALSE(today->Content().IsWindowVisible());
    today->OnVQProcessor(CVQView_SeeMine::ToggleContent, {});
    EXPECT_TRUE(today->Content().IsWindowVisible());
    settings.hongKongNewsCategory = 0;
}

TEST_F(HongKongViews, TheAHTableShowsThePairsWithTheirLivePremiums)
{
    ASSERT_TRUE(HongKongQuotes());
    auto* table = Make<CVQList_AHTable>(kAHTableTemplate);
    ASSERT_TRUE(table);
    ASSERT_TRUE(WaitUntil([&] { return !table->Pairs().empty(); }, 20000));
    // The rate is the Hong Kong dollar's last close as the feed quotes it.
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("HKDCNY", "KF").has_value(); }, 20000));
    const double hongKongDollar = quotes::GetQuoteByCode("HKDCNY", "KF")->lastClose;
    EXPECT_NEAR(table->Rate(), hongKongDollar, 1e-9);
    EXPECT_EQ(table->RateText(), Format("港币/人民币=%.2f", hongKongDollar * 100));
    EXPECT_GT(table->QuoteDate(), 19800102);
    // The date of the A closes stands beside the rate, in its own colour.
    table->ShowWindow(true);
    Pump();
    const auto rate = FindText(*table, table->RateText());
    const auto date = FindText(*table, table->DateText());
    ASSERT_TRUE(rate && date) << table->DateText();
    EXPECT_EQ(date->color, RGB(255, 0, 0));
    EXPECT_GT(date->rect.left, rate->rect.right);
    EXPECT_EQ(table->GetRecordCount(), std::ssize(table->Pairs()));
    const AHTABLE_PAIR& pair = table->Pairs().front();
    ASSERT_TRUE(WaitUntil([&] { return table->RowOf(pair).priced; }, 20000));
    const AHRow row = table->RowOf(pair);
    EXPECT_NEAR(row.premium, pair.aClose / hongKongDollar - row.hPrice, 1e-6);
    EXPECT_EQ(table->GetVQData("AHList").As<CVQSelectList*>(), table);

    // A double click shows the line's H share in the window that the host named.
    struct Target : CVQWnd {
        std::string code;
        bool OnVQProcessor(UINT command, CommandValue argument) override
        {
            if (command == charts::ViewCmd::ShowStock)
                code = argument.As<const quotes::VQLPARAM_STOCKCODE*>()->code.str();
            return true;
        }
    };
    const auto target = MakeWnd<Target>();
    ASSERT_TRUE(target->Create("target", GetVQMainFrame()));
    EXPECT_FALSE(table->ShowInTarget(0));
    table->SetVQData("GotoHLS", static_cast<CWnd*>(target.get()));
    ASSERT_TRUE(table->ShowInTarget(0));
    EXPECT_EQ(target->code, table->GetItemData<AHTABLE_PAIR>(0)->hCode.str());

    // The quote colours are the user's: one row per state of the columns that show a sign, two for the others.
    PropertyPages pages;
    ASSERT_TRUE(table->OnSetPropertyInfo(pages));
    const auto& groups = pages.pages.front().groups;
    const auto quoteColors = std::ranges::find(groups, "报价颜色", &PropertyGroup::caption);
    ASSERT_NE(quoteColors, groups.end());
    EXPECT_EQ(quoteColors->rows.size(), 1u + 4 * 2 + 4 * 4);
    // "特别说明" colours the date alone.
    const auto notes = std::ranges::find(groups, "特别说明", &PropertyGroup::caption);
    ASSERT_NE(notes, groups.end());
    notes->rows.front().cells.at(1).number.Set(RGB(0, 128, 0));
    table->OnChangePropertyItemInfo({});
    Pump();
    EXPECT_EQ(FindText(*table, table->DateText())->color, RGB(0, 128, 0));
    EXPECT_EQ(FindText(*table, table->RateText())->color, rate->color);
    // The keys are in the key list.
    const auto keys = table->GetKeyDescriptions();
    for (const std::string_view text : {"到行情表头", "加入自选", "整页下滚一行"})
        EXPECT_TRUE(std::ranges::any_of(keys, [&](const KeyDescription& key) { return key.text == text; })) << text;
    Snapshot(*table, "ah-table");
}

TEST_F(HongKongViews, AHeaderClickSortsAscendingThenDescendingThenInTheFilesOrder)
{
    ASSERT_TRUE(HongKongQuotes());
    auto* table = Make<CVQList_AHTable>(kAHTableTemplate);
    ASSERT_TRUE(table);
    ASSERT_TRUE(WaitUntil([&] { return table->Pairs().size() >= 2; }, 20000));
    table->ShowWindow(true);
    Pump();
    const auto closes = [&] {
        std::vector<double> shown;
        for (int line = 0; line < table->GetRecordCount(); ++line)
            shown.push_back(table->GetItemData<AHTABLE_PAIR>(line)->aClose);
        return shown;
    };
    std::vector<double> inFile;
    for (const AHTABLE_PAIR& pair : table->Pairs())
        inFile.push_back(pair.aClose);
    ASSERT_EQ(std::ranges::adjacent_find(inFile), inFile.end()) << "the closes should differ";

    // The sixth column shows the A closes: the line numbers, then the H code, the A code, the name, the H price.
    const CRect header = table->GetItemRect(-1, 5);
    ASSERT_FALSE(header.IsRectEmpty());
    Click(*table, header.CenterPoint());
    EXPECT_EQ(table->SortColumn(), 5);
    EXPECT_EQ(table->SortDirection(), 1);
    const std::vector<double> ascending = closes();
    EXPECT_TRUE(std::ranges::is_sorted(ascending));
    Click(*table, header.CenterPoint());
    EXPECT_EQ(table->SortDirection(), -1);
    const std::vector<double> descending = closes();
    EXPECT_TRUE(std::ranges::is_sorted(descending, std::greater<>()));
    // The file's order is one of the two at most.
    EXPECT_TRUE(ascending != inFile || descending != inFile);
    Click(*table, header.CenterPoint());
    EXPECT_EQ(table->SortDirection(), 0);
    EXPECT_EQ(closes(), inFile);

    // The order follows the prices: a sort by premium rate holds after the ticks that bring new quotes.
    Click(*table, table->GetItemRect(-1, 7).CenterPoint());
    EXPECT_EQ(table->SortColumn(), 7);
    StepTimers(2000);
    std::vector<double> rates;
    for (int line = 0; line < table->GetRecordCount(); ++line)
        rates.push_back(table->RowOf(*table->GetItemData<AHTABLE_PAIR>(line)).premiumRate);
    EXPECT_TRUE(std::ranges::is_sorted(rates));
}

TEST_F(HongKongViews, TheMarqueeIsTheHeadlineStrip)
{
    ASSERT_TRUE(HongKongQuotes());
    auto* marquee = Make<CVQView_ScrollInfo>(kNewsMarqueeTemplate, {0, 0, 600, 24});
    ASSERT_TRUE(marquee);
    marquee->Scroll();
    EXPECT_TRUE(WaitUntil([&] { return !marquee->Items().empty(); }, 20000));
    Snapshot(*marquee, "marquee");
}

}  // namespace
}  // namespace tt::info
