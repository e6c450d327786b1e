#include "ClassTest.h"
#include "base/IniFile.h"
#include "quotes/hub/api/Upkeep.h"
#include "quotes/hub/service/history/dialogs/TranslateDialog.h"

namespace tt::quotes {
namespace {

/// Stands in for the home page, and keeps the lines of its status line.
struct StatusLine : CVQResource {
    CommandValue ResourceData(const ResourceCommand& command) override
    {
        constexpr std::uint32_t kShowStatusLine = 199;
        if (command.id == kShowStatusLine && command.buffer)
            lines.emplace_back(command.buffer.As<const char*>());
        return 0;
    }
    inline static std::vector<std::string> lines;
};

/// After the close, by the clock of the service's jobs.
class DayEnd : public ClassTest {
protected:
    void Become(std::string_view mode)
    {
        const Path settings = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
        ASSERT_TRUE(IniFile::Update(settings, "UserDef", "Markets", "SZ1;"));
        ASSERT_TRUE(IniFile::Update(settings, "UserDef", "CheckMemory", mode == "service" ? "1" : "0"));
        Restart();
        RegistVQExtResource({1, "StartPage", "", RuntimeClassOf<StatusLine>()});
        StatusLine::lines.clear();
        BumpSaveCount();  // something came in
    }

    /// Lets the jobs' clock tick a few times at that time of the day.
    void At(int time)
    {
        Clock::Freeze({kToday, time});
        StepTimers(1500);
    }

    void ConvertToTheEnd(CWnd& dialog)
    {
        // It starts by itself, and closes itself at the end.
        const auto& form = dynamic_cast<CDialog_TranslateData&>(dialog);
        ASSERT_TRUE(WaitUntil([&] { return !form.IsRunning(); }));
    }
};

TEST_F(DayEnd, AServiceConvertsTheDayOnceAfterTheCloseAndSaysSo)
{
    Become("service");
    At(150000);
    EXPECT_TRUE(StatusLine::lines.empty());

    AnswerModal([this](CWnd& dialog) { ConvertToTheEnd(dialog); });
    At(163100);
    EXPECT_THAT(StatusLine::lines, testing::ElementsAre("2024-03-15 数据转换完毕(自动)!"));
    EXPECT_EQ(Engine().GetDynDataHead(Market::SZ)->converted, 1);

    At(170000);  // a dialog now would be closed, and counted as interrupted
    EXPECT_EQ(StatusLine::lines.size(), 1U);
}

TEST_F(DayEnd, AnInterruptedConversionIsToldAndNotStartedAgain)
{
    Become("service");
    // Enough for the conversion to take a while.
    std::vector<VQStockCode_Receive> codes(5000);
    for (int n = 0; VQStockCode_Receive & code : codes)
        code = {.code = Format("%06d", ++n), .name = "股票", .previousClose = ScaledPrice(10)};
    Engine()._CreateVQDynDataFromVQCode(Market::SZ, kToday, codes);
    AnswerModal([&](CWnd& dialog) {
        const auto& form = dynamic_cast<CDialog_TranslateData&>(dialog);
        ASSERT_TRUE(WaitUntil([&] { return form.IsRunning(); }));
        ClickText(dialog, "中断转换");
        // The dialog stays for another try.
        ASSERT_TRUE(WaitUntil([&] { return Shows(dialog, "转换数据"); }));
        ClickText(dialog, "退出");
    });
    At(163100);
    EXPECT_THAT(StatusLine::lines, testing::ElementsAre("2024-03-15 数据转换被中断(自动)!"));
    At(170000);
    EXPECT_EQ(StatusLine::lines.size(), 1U);
}

TEST_F(DayEnd, ATerminalConvertsOnlyItsOwnIndexesAndOnlyWhenAsked)
{
    Become("terminal");
    const VQStockCode_Receive index{.code = "800001", .name = "我的指数"};
    Engine()._CreateVQDynDataFromVQCode(Market::MI, kToday, {&index, 1});
    At(163100);
    EXPECT_EQ(Engine().GetDynDataHead(Market::SZ)->converted, 0);
    EXPECT_EQ(Engine().GetDynDataHead(Market::MI)->converted, 0);

    ClassSettings settings = Classes().Settings();
    settings.dynIndexFlags = ClassSettings::StoreAtClose;
    Classes().SetSettings(settings);
    At(151400);
    EXPECT_EQ(Engine().GetDynDataHead(Market::MI)->converted, 0);
    AnswerModal([this](CWnd& dialog) { ConvertToTheEnd(dialog); });
    At(151600);
    EXPECT_EQ(Engine().GetDynDataHead(Market::MI)->converted, 1);
    EXPECT_EQ(Engine().GetDynDataHead(Market::SZ)->converted, 0);
    EXPECT_THAT(Notices(), testing::Contains("板块分析指数历史数据转换完毕!"));
    const auto notices = Notices().size();
    At(170000);
    EXPECT_EQ(Notices().size(), notices);
}

}  // namespace
}  // namespace tt::quotes
