/*
 * Drives a module's settings the way a user does, by clicking and typing in the property grid, and
 * then looks at the rates through settings managers and in the files on disk. The fixture opens a
 * TicketView, whose manager builds the pages and saves on each change; closing the view and making
 * a new manager stands for a restart. The fee rates are common to the managers of the process and
 * belong to the current data root, while the confirm setting lives in the module's own file.
 */
#include "frameworkapi/tradesettings/SetMgr.h"
#include "base/Files.h"
#include "base/Format.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

#include <array>

namespace tt {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string UserFile(std::string_view name)
{
    return Format("%s\\%s", GetVQKrvSystemInformation(SYSINFO_USER_DIR), name);
}

/// A module's settings manager: one setting of its own, on a page of its own, in a file of its own.
class TicketSetMgr : public CSetMgr {
public:
    TicketSetMgr() : m_file(UserFile("vqkvs_Ticket.set"))
    {
        // Registration hands over the address that the read fills, so it has to come first. Both
        // run in the constructor's body, after the member's initial 1 is set; a read before that
        // would have its value overwritten.
        m_file.RegisterSaveData(0, enterConfirms);
        m_file.ReadRegistSaveData();
    }

    std::int32_t enterConfirms = 1;
    std::vector<int> sheets;
    int saves = 0;

private:
    void OnUserPropertySet(PropertyPages& pages, int sheet) override
    {
        sheets.push_back(sheet);
        pages.AddPage("常规").AddGroup("委托设置").Row({prop::Check("回车确认", &enterConfirms)});
    }

    void OnSaveSetData() override
    {
        ++saves;
        m_file.SaveRegistSaveData();
    }

    CVQDataChannelCtrl m_file;
};

/// A module's view, wired to its manager as every trading module's is.
class TicketView : public CVQWnd {
public:
    TicketView() { settings.Init(this); }

    bool OnSetPropertyInfo(PropertyPages& pages) override
    {
        // Refreshing first makes the pages show the rates that the file holds now, not those read
        // earlier.
        settings.RefreshPropertyInfo();
        settings.SetPropertyInfo(pages);
        return true;
    }

    void OnChangePropertyItemInfo(const PropertyChange& change) override
    {
        // IsRestFEE tells a change of the fee rates from one of the module's own setting. Either
        // kind is saved, which ends in OnSaveSetData and raises saves by one.
        feeChanges.push_back(settings.IsRestFEE(change));
        settings.SaveSetData();
    }

    TicketSetMgr settings;
    std::vector<bool> feeChanges;
};

class TradeSettings : public test::UiTest {
protected:
    /// Opens the view's settings on the fee-rate page, which follows the module's one page.
    void ShowFeeRates()
    {
        view = std::make_unique<TicketView>();
        view->Create("", &Host());
        view->ActivePropertyPage(1);
        Pump();
    }

    PropertyGrid& Grid() { return *GetPropertyWindowGrid(); }

    void ClickCell(std::string_view label, int nth = 0)
    {
        // nth counts the cells that share a label, from 0. If the cell is missing, the assertion
        // leaves this helper only, and a caller such as TypeInto goes on with its keys.
        const CRect cell = Grid().RevealCell(label, nth);
        ASSERT_FALSE(cell.IsRectEmpty()) << label;
        Pump();
        Click(Grid(), cell.CenterPoint());
    }

    void TypeInto(std::string_view label, int nth, std::string_view value)
    {
        ClickCell(label, nth);
        Press(VK_SPACE);
        Type(value);
        Press(VK_RETURN);
    }

    void CloseView()
    {
        // The property window goes first, because its pages point into the settings that the view
        // owns.
        DropPropertyWindow(view.get());
        view.reset();
    }

    std::unique_ptr<TicketView> view;
};

TEST_F(TradeSettings, EditsHoldAtOnceEverywhereAndSurviveARestart)
{
    // Made before the edit and without a view, so it sees the new rate only if managers share the
    // rates and keep no copy from their construction.
    TicketSetMgr otherModule;
    ShowFeeRates();
    EXPECT_THAT(view->settings.sheets, ElementsAre(0));

    TypeInto("卖出", 0, "3");
    EXPECT_EQ(otherModule.GetFeeRateSetData().shanghai.sellRate, 3.0f);
    EXPECT_EQ(view->settings.saves, 1);

    Grid().ShowPage(0);
    Pump();
    ClickCell("回车确认");
    EXPECT_THAT(view->feeChanges, ElementsAre(true, false));
    EXPECT_EQ(view->settings.saves, 2);

    CloseView();
    TicketSetMgr restarted;
    // The click turned 1 into 0; a manager that failed to read its file would still have 1.
    EXPECT_EQ(restarted.enterConfirms, 0);
    FEERATEALLDATA expected = DefaultFeeRates();
    expected.shanghai.sellRate = 3;
    EXPECT_EQ(restarted.GetFeeRateSetData(), expected);
}

TEST_F(TradeSettings, ResetPutsTheDefaultRatesBackAndWritesThem)
{
    ShowFeeRates();
    TypeInto("每笔", 0, "1");
    EXPECT_EQ(view->settings.GetFeeRateSetData().shanghai.minimumFee, 1.0f);

    ClickCell("恢复默认费率");
    EXPECT_EQ(view->settings.GetFeeRateSetData(), DefaultFeeRates());

    CloseView();
    EXPECT_EQ(TicketSetMgr().GetFeeRateSetData(), DefaultFeeRates());
}

TEST_F(TradeSettings, TheFeeWordsComeBackAsStored)
{
    // Each word holds its own index plus a half, so word 17 is 17.5 and a field read from the
    // wrong place shows which word it took. Halves are exact in a float, so plain equality will
    // do.
    std::array<float, 66> words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<float>(i) + 0.5f;
    SaveDataFile file{"设置文件"};
    file.blocks.Put(SaveDataBlock::FromValue(0, words));
    ASSERT_TRUE(file.Save(DataPath(UserFile(kFeeRateFileName))));

    const FEERATEALLDATA rates = TicketSetMgr().GetFeeRateSetData();
    const std::pair<int, float> read[] = {
        {0, rates.shanghai.buyRate},
        {3, rates.shanghai.sellExtraRate},
        {6, rates.shanghai.creationRate},
        {8, rates.shanghai.minimumFee},
        {17, rates.shenzhen.fundBuyRate},
        {20, rates.shenzhen.redemptionRate},
        {21, rates.shenzhen.minimumFee},
        {26, rates.shenzhenCredit.buyRate},
        {29, rates.shenzhenCredit.lendingSaleRate},
        {33, rates.shenzhenCredit.lendingInterest},
        {34, rates.shenzhenCredit.minimumFee},
        {45, rates.shanghaiCredit.financingInterest},
        {47, rates.shanghaiCredit.minimumFee},
        {52, rates.stockOptions.contractFee},
        {59, rates.fundOptions.exerciseRate},
        {60, rates.minimumOptionFee},
        {61, rates.marginMultiple},
    };
    for (const auto& [word, value] : read)
        EXPECT_EQ(value, words[word]) << "word " << word;
}

TEST_F(TradeSettings, ADamagedOrCutFileIsKeptAsideAndReported)
{
    SaveDataFile good{"设置文件"};
    good.blocks.Put(SaveDataBlock::FromValue(0, DefaultFeeRates()));
    const Bytes whole = good.Encode();
    const Path path = DataPath(UserFile(kFeeRateFileName));
    // Nothing clears the folder between the rounds, so the second file finds the first name taken
    // and gets a 2 at its end.
    const std::pair<Bytes, std::string_view> damaged[] = {
        {Bytes(300, 0x5A), "vqkvs_FeeRate.set.damaged"},
        {Bytes(whole.begin(), whole.begin() + whole.size() / 2), "vqkvs_FeeRate.set.damaged2"},
    };

    for (const auto& [content, aside] : damaged) {
        ASSERT_TRUE(ReplaceFile(path, content));
        TicketSetMgr settings;
        EXPECT_EQ(settings.GetFeeRateSetData(), DefaultFeeRates());
        EXPECT_EQ(*ReadFile(path.parent_path() / aside), content);
        EXPECT_FALSE(FileExists(path));
    }
    Pump();
    EXPECT_THAT(Notices(), ElementsAre(HasSubstr("vqkvs_FeeRate.set"), HasSubstr("vqkvs_FeeRate.set")));
}

TEST_F(TradeSettings, ADocumentOfAnotherDataRootHasTheRatesThatThatRootKeeps)
{
    // A module's manager lives as long as the process, and its workers read the rates without a view.
    const TicketSetMgr module;
    const Path first = DataRoot();
    const Path second = first / "second";
    // 2.5 and 5 are the defaults of these two fields: an edit of the sell rate alone gives
    // rates(3, 5), one of the minimum fee alone rates(2.5f, 1).
    const auto rates = [](float sellRate, float minimumFee) {
        FEERATEALLDATA expected = DefaultFeeRates();
        expected.shanghai.sellRate = sellRate;
        expected.shanghai.minimumFee = minimumFee;
        return expected;
    };
    ShowFeeRates();
    TypeInto("卖出", 0, "3");
    CloseView();
    ASSERT_EQ(module.GetFeeRateSetData(), rates(3, 5));

    SetDataRoot(second);
    EXPECT_EQ(module.GetFeeRateSetData(), DefaultFeeRates());
    ShowFeeRates();
    TypeInto("每笔", 0, "1");
    CloseView();
    EXPECT_EQ(module.GetFeeRateSetData(), rates(2.5f, 1));

    SetDataRoot(first);
    EXPECT_EQ(module.GetFeeRateSetData(), rates(3, 5));
    for (const auto& [root, expected] : {std::pair(first, rates(3, 5)), std::pair(second, rates(2.5f, 1))}) {
        // Read straight from each root's file, past the managers, so a rate kept in memory alone
        // would not pass.
        const auto file = SaveDataFile::Load(*ResolvePath(root, UserFile(kFeeRateFileName)));
        ASSERT_TRUE(file) << PathText(root);
        FEERATEALLDATA stored;
        file->blocks.Find(0)->CopyElement(0, WritableBytesOf(stored));
        EXPECT_EQ(stored, expected) << PathText(root);
    }
}

TEST_F(TradeSettings, ShowingTheViewAgainTakesRatesThatAnotherTerminalSaved)
{
    ShowFeeRates();
    FEERATEALLDATA saved = DefaultFeeRates();
    saved.shenzhen.buyRate = 1.8f;
    SaveDataFile file{"设置文件"};
    file.blocks.Put(SaveDataBlock::FromValue(0, saved));
    ASSERT_TRUE(file.Save(DataPath(UserFile(kFeeRateFileName))));

    // The view opened before the file was written, so the new rate can come only through this
    // refresh.
    view->settings.RefreshPropertyInfo();
    Pump();
    EXPECT_EQ(view->settings.GetFeeRateSetData().shenzhen.buyRate, 1.8f);
    EXPECT_TRUE(Shows(Grid(), "1.80"));
}

}  // namespace
}  // namespace tt
