// The list fetcher against the quote service's stand-in: a list that is there is read at once, a second fetch is
// refused while one runs, a fetch whose request cannot go out is over at once, and a worker that waits for a fetch is
// let go when the fetcher goes.

#include "trading/core/fundbaskets/EtfDetails.h"
#include "base/Files.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "quotes/hub/api/EtfList.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Requests.h"
#include "support/trading/TradingTest.h"
#include "trading/core/fundbaskets/BasketWnd.h"
#include "trading/core/fundbaskets/EtfCatalog.h"

#include <thread>

namespace tt::trading::fundbaskets {
namespace {

class EtfFetches : public test::TradingTest {
protected:
    EtfFetches()
    {
        quotes.service.handlers.insert(quotes::FindMarketDate.Serve([](std::string_view, int) { return kToday; }));
        details.SetOwnerWindow(&owner);
    }

    /// The quote service sends the requests for files with this id, or cannot send them (`quotes::kNoRequest`); the
    /// server answers none of them.
    /// The list of 510300 on disk, cut after its first component of two, as the quote service reads it.
    Path CutList()
    {
        auto [command, handler] = quotes::ReadEtfList.Serve([](std::string_view, std::string_view) {
            return quotes::VQETFCreationRedemptionList{
                .complete = false, .creationCode = "510301", .tradingDay = kToday, .components = {{.code = "600000"}}};
        });
        quotes.service.handlers.insert_or_assign(command, std::move(handler));
        const Path file = DataPath("basedata\\SH510300.ETF");
        EXPECT_TRUE(
            ReplaceFile(file, BytesOfAll(std::string("TradingDay=20260302\r\nRecordnum=2\r\nTAGTAG\r\n600000|"))));
        return file;
    }

    void ServeFetches(quotes::RequestId id)
    {
        auto [command, handler] =
            quotes::RequestFileIfNewer.Serve([this, id](HWND, quotes::RequestId, std::string_view path) {
                if (id != quotes::kNoRequest)
                    asked.emplace_back(path);
                return id;
            });
        quotes.service.handlers.insert_or_assign(command, std::move(handler));
    }

    std::string LastBox() { return Boxes().empty() ? std::string() : Boxes().back().text; }

    /// A worker that waits in `fetcher` for a list that is not on disk, once its fetch is asked for.
    std::jthread WaitingWorker(CETFDetailMgr& fetcher)
    {
        std::jthread worker([&] { fetched = fetcher.LoadBasket("159901", "SZ", true); });
        for (int waited = 0; !fetcher.IsBusy() && waited < 5000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(fetcher.IsBusy());
        return worker;
    }

    test::NoticeWindow owner;
    CETFDetailMgr details;
    std::vector<std::string> asked;
    std::optional<quotes::VQETFCreationRedemptionList> fetched;  ///< what a waiting worker was given
};

TEST_F(EtfFetches, AListThatIsThereIsReadWhileAnotherIsFetchedAndOnlyAnotherFetchIsRefused)
{
    ServeFetches(7);
    EXPECT_FALSE(details.LoadBasket("159901", "SZ", true));
    ASSERT_TRUE(details.IsBusy());

    const auto list = details.LoadBasket("510050", "SH", true);
    ASSERT_TRUE(list) << "its list is today's";
    EXPECT_EQ(list->components.size(), 2u);
    EXPECT_NE(details.GetDetailText().find("成份股数量=2"), std::string::npos);

    EXPECT_FALSE(details.LoadBasket("159902", "SZ", true));
    Pump();
    EXPECT_EQ(LastBox(), "上一次请求还未结束，请稍后再请求。");
    EXPECT_EQ(asked, std::vector<std::string>{"..\\basedata\\SZ159901.ETF"});

    // Unanswered, the fetch ends at its deadline and the next one goes out.
    StepTimers(CETFDetailMgr::kFetchMilliseconds + 200);
    EXPECT_FALSE(details.IsBusy());
    EXPECT_EQ(LastBox(), "ETF的清单日期错误。") << "no list file has a trading day";
    EXPECT_FALSE(details.LoadBasket("159902", "SZ", false));
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(EtfFetches, AFetchWhoseRequestCannotGoOutEndsAtOnceWithItsError)
{
    // Without a link to the quote server the request cannot go out.
    ServeFetches(quotes::kNoRequest);
    EXPECT_FALSE(details.LoadBasket("159901", "SZ", true));
    EXPECT_FALSE(details.IsBusy()) << "no answer will come to end it";
    Pump();
    EXPECT_EQ(LastBox(), "ETF的清单获取失败，请确认行情是否连接。");

    ServeFetches(7);
    EXPECT_FALSE(details.LoadBasket("159902", "SZ", true));
    EXPECT_EQ(asked, std::vector<std::string>{"..\\basedata\\SZ159902.ETF"}) << "the next fetch is not refused";
}

TEST_F(EtfFetches, ADamagedListIsKeptAsideSaidWhereItIsOpenedAndFetchedWhole)
{
    const Path file = CutList();
    ServeFetches(7);
    EXPECT_FALSE(details.LoadBasket("510300", "SH", true));
    EXPECT_TRUE(details.IsBusy());
    EXPECT_EQ(asked, std::vector<std::string>{"..\\basedata\\SH510300.ETF"});
    EXPECT_FALSE(FileExists(file)) << "the fetch asks for the whole list";
    EXPECT_TRUE(FileExists(file.native() + ".damaged"));
    Pump();
    EXPECT_EQ(LastBox(), "ETF清单“SH510300.ETF”已损坏，原文件已保留为“SH510300.ETF.damaged”，正在重新获取。");
    StepTimers(CETFDetailMgr::kFetchMilliseconds + 200);
    EXPECT_EQ(LastBox(), "ETF的清单获取失败，请确认行情是否连接。") << "nothing came";
}

TEST_F(EtfFetches, ADamagedListReadAtTheStartIsToldToTheUserToo)
{
    const Path file = CutList();
    ServeFetches(7);
    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    EXPECT_FALSE(details.LoadBasket("510300", "SH", false));
    SetDamagedFileTeller({});
    EXPECT_EQ(told, std::vector<std::string>{
                        "ETF清单“SH510300.ETF”已损坏，原文件已保留为“SH510300.ETF.damaged”，正在重新获取。"});
}

// The user's document closes, or the terminal ends, while a worker of another plug-in waits for a list, before the
// window thread has started the fetch that the worker posted to it.

TEST_F(EtfFetches, AWorkerThatWaitsForAFetchIsLetGoWhenTheFetcherGoes)
{
    ServeFetches(7);
    auto fetcher = std::make_unique<CETFDetailMgr>();
    std::jthread worker = WaitingWorker(*fetcher);
    fetcher.reset();
    worker.join();
    EXPECT_FALSE(fetched);
    Pump();
    EXPECT_TRUE(asked.empty()) << "nothing is fetched for a fetcher that went";
}

TEST_F(EtfFetches, AWorkerThatWaitsForAFetchIsLetGoWhenTheUsersListsAreForgotten)
{
    ServeFetches(7);
    ASSERT_TRUE(details.LoadBasket("510050", "SH", false));
    std::jthread worker = WaitingWorker(details);
    details.Forget();
    worker.join();
    EXPECT_FALSE(fetched);
    EXPECT_EQ(details.GetDetailText(), "");
    Pump();
    EXPECT_TRUE(asked.empty()) << "the fetch was abandoned before it went out";
    EXPECT_FALSE(details.LoadBasket("159902", "SZ", false));
    EXPECT_EQ(asked, std::vector<std::string>{"..\\basedata\\SZ159902.ETF"}) << "the next fetch is not refused";
}

TEST_F(EtfFetches, TheChoiceOfTheListNamesTheEtfWhoseListAFetchBrought)
{
    quotes.Add("SZ", "159901", "深100ETF", SecurityType::Etf, 4.9);
    CFundBasketsMgr::GetInstance().Forget();
    CFundBasketsMgr::GetInstance().LoadAllETFs();
    CVQWnd_FundBaskets window;
    ASSERT_TRUE(window.Create("ETF清单", &Host(), 1));
    window.FillEtfChoice();
    ASSERT_TRUE(window.SelectETF(0)) << "510050's list is on disk";
    const CComboBox* box = test::TradingTest::FirstCombo(window);
    ASSERT_TRUE(box);
    EXPECT_EQ(ShownChoice(*box), "510050 蓝筹ETF");

    ServeFetches(7);
    EXPECT_FALSE(window.SelectETFByCode("159901")) << "its list is fetched";
    // The server sends it, and says so.
    auto [command, handler] = quotes::ReadEtfList.Serve([](std::string_view code, std::string_view) {
        return quotes::VQETFCreationRedemptionList{
            .complete = true, .creationCode = code, .tradingDay = kToday, .components = {{.code = "000001"}}};
    });
    quotes.service.handlers.insert_or_assign(command, std::move(handler));
    const quotes::AnswerNotice done{.window = details.GetSafeHwnd(), .request = 7};
    details.SendMessage(WM_VQPROCESSOR, quotes::FEED_NOTICE_DONE, reinterpret_cast<LPARAM>(&done));
    Pump();
    EXPECT_FALSE(details.IsBusy());
    ASSERT_GT(window.Text().Lines().size(), 1u) << "the list is shown once it has come";
    EXPECT_NE(window.Text().Lines().at(1).find("159901"), std::string::npos) << window.Text().Lines().at(1);
    EXPECT_EQ(ShownChoice(*box), "159901 深100ETF") << "the choice names the ETF whose list is shown";
    window.DestroyWindow();
    CFundBasketsMgr::GetInstance().Forget();
}

}  // namespace
}  // namespace tt::trading::fundbaskets
