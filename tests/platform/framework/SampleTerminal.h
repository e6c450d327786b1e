/*
 * Builds the terminal that the tests drive, and records what the framework calls back. The fixture
 * starts a main frame, registers the file types, docks the views, starts the resources and opens a
 * user, in that order. Opening the chart document leads through a split frame to a chart view,
 * which creates its panels from templates by window id. Panels and views note callbacks in public
 * fields that tests read directly. A double click on a panel sends a command that the chart view
 * answers by switching its dock mode.
 */
#pragma once

// A small terminal made of the framework alone: a chart document with two modes, a ticket and a home page.

#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/StudioView.h"
#include "support/ui/UiTest.h"

namespace tt::test {

enum WindowId { kList = 50, kChart = 70, kBoard = 13, kTicks = 11 };
// The values follow the order in which the chart view adds its dock modes: the list mode is added
// first and is 0, the chart mode second and is 1.
enum Mode { kListMode, kChartMode };
inline constexpr int kTicketView = 4608;
inline constexpr UINT kShowChart = 32312;

struct Panel : CVQWnd {
    int OnCreate() override
    {
        // Fields are registered before the read, since the read fills only what has been
        // registered by then.
        RegisterSaveData(1, position);
        RegisterSaveData(2, color, SaveClass::Color);
        ReadRegistSaveDataFromFrame();
        // Noted during creation, so a test can tell what the window already knew about itself at
        // that moment.
        wasMain = IsMainVQWnd();
        return 0;
    }
    void OnDraw(CDC& dc) override
    {
        dc.FillSolidRect(GetClientRect(), color);
        dc.TextOut(8, 8, GetWindowText(), Color::Silver);
    }
    void OnLButtonDblClk(UINT, CPoint) override
    {
        SendCommand(kShowChart);
        position = -1;  // the object outlives the handler, although its window is gone
    }
    bool OnSetPropertyInfo(PropertyPages& pages) override
    {
        GetMiniDockCtrl()->SetPropertyAssistWnds(pages.AddPage("辅助信息").AddGroup());
        return true;
    }
    void TimerReflash() override { ++refreshes; }
    void OnPopupTitleMenu(CPoint at) override { titleMenus.push_back(at); }
    void OnVQTip(int command) override { tipCommands.push_back(command); }
    // Gains and losses share one string to keep their order: gaining the focus and then losing it
    // reads "+-".
    void OnSetVirtualFocus() override { focusLog += "+"; }
    void OnKillVirtualFocus() override { focusLog += "-"; }
    // The cast keeps a single byte per character, so this suits ASCII input: 0x41 appends "A".
    void OnChar(UINT character) override { typed += static_cast<char>(character); }
    CSize GetLeastSize() override { return least; }

    std::string focusLog;
    std::string typed;
    CSize least;
    std::vector<CPoint> titleMenus;  ///< where the title menu was asked for, on the screen
    std::vector<int> tipCommands;
    int position = 0;
    COLORREF color = Color::Black;
    int refreshes = 0;
    bool wasMain = false;
};

struct ChartView : CVQView {
    int OnCreate() override
    {
        // Every id gets the same panel class, and the templates come before the dock modes that
        // refer to these ids.
        for (const auto& [id, caption] :
             {std::pair{kList, "行情列表"}, {kChart, "分时走势"}, {kBoard, "报价板"}, {kTicks, "明细"}})
            AddVQWndTemplate(id, caption, RuntimeClassOf<Panel>());
        const VQVIEW_DOCKGROUP board{0, "报价板", 'H', true, {{kBoard, kList, DockSide::Right, 0.25f}}};
        const VQVIEW_DOCKGROUP ticks{1, "明细", 'G', false, {{kTicks, kChart, DockSide::Bottom, 0.5f}}};
        AddVQWndDockMode({"列表", kList, {board}});
        // The board group is part of both modes, while the ticks group belongs to the chart mode
        // alone.
        AddVQWndDockMode({"走势", kChart, {board, ticks}});
        // The saved mode must be read back before it is applied; otherwise the view would always
        // open in the list mode, the field's default.
        RegisterSaveData(1, mode);
        ReadRegistSaveData();
        SetVQWndDockMode(mode);
        return 0;
    }
    bool OnVQProcessor(UINT command, CommandValue) override
    {
        // The assignment happens only for the matching command, so other commands leave the saved
        // mode untouched and return false.
        return command == kShowChart && SetVQWndDockMode(mode = kChartMode);
    }
    void OnDynVQWndCreateAfter() override { ++links; }
    void OnActivateVQView(bool now) override { active = now; }
    // The unchecked cast holds because each template registered above makes a Panel; a null window
    // stays null.
    Panel* Window(int id) const { return static_cast<Panel*>(GetVQWnd(id)); }

    int mode = kListMode;
    int links = 0;
    bool active = false;
};

struct ChartFrame : CVQSuperFrameWnd {
    int OnCreate() override
    {
        SetSplitViewClass(RuntimeClassOf<ChartView>());
        return 0;
    }
};

struct Watchlist : CVQDocument {
    void OnInitVQDocument() override { RegisterSaveDataAddress(1, codes); }
    std::vector<int> codes;
};

struct SampleTypes : CVQRegistVQFileType {
    void OnRegistFileType() override
    {
        // Charts use the plain document class with a frame of their own, whereas the watchlist
        // brings its own document class and names no view class.
        RegistFileType({.documentClass = RuntimeClassOf<CVQDocument>(),
                        .extension = ".ctb",
                        .name = "分析图表",
                        .viewClass = RuntimeClassOf<ChartFrame>()});
        RegistFileType({.documentClass = RuntimeClassOf<Watchlist>(),
                        .extension = ".scs",
                        .name = "自选品种",
                        .firstDocumentId = 43300});
    }
};

struct TicketView : CVQView {
    // The panel is a member, so it lives as long as the view; failing to create it makes the
    // view's creation fail with -1.
    int OnCreate() override { return form.CreateDocked("下单", *this) ? 0 : -1; }
    Panel form;
};

class SampleTerminal : public UiTest {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { frame.reset(); }

    /// As a user starts it; the loader shows the window only once the user is in, unless it asks for a login.
    /// `withHome` false: as a build without the home page.
    void Start(bool withFileTypes = true, bool shownFirst = true, bool withHome = true)
    {
        // The old frame goes first: assigning alone would construct the new one while the old
        // still existed.
        frame.reset();
        frame = std::make_unique<CVQMainFrame>();
        ASSERT_TRUE(frame->InitilizeVQMainFrame("TradeTerm"));
        if (withFileTypes)
            RegistVQFileType("样例", RuntimeClassOf<SampleTypes>());
        if (withHome)
            LoadDockView({kStudioViewId, "首页", RuntimeClassOf<CVQAppStudioView>(), DockPlace::Tab});
        LoadDockView({kTicketView, "证券交易", RuntimeClassOf<TicketView>(), DockPlace::Bottom, {900, 200}});
        StartResources();
        if (shownFirst)
            frame->ShowWindow();
        ASSERT_TRUE(frame->OpenUserDocument({"张三"}));
        frame->ShowWindow();
        Pump();
    }

    /// The chart view, opened if need be and brought to the front.
    ChartView& Chart()
    {
        // A view of another type makes this reference cast throw std::bad_cast instead of yielding
        // a wrong object.
        auto& view = dynamic_cast<ChartView&>(*GetActiveVQDocumentView("分析图表"));
        ActiveVQView(view);
        Pump();
        return view;
    }

    /// Runs the item of a menu of the menu bar whose text starts so.
    void Choose(std::string_view menu, std::string_view text)
    {
        // The menu is held in a local because the iterator found below points into its items until
        // the action has run.
        const CMenu items = frame->GetMenu(menu);
        const auto item =
            std::ranges::find_if(items.items, [&](const MenuItem& i) { return i.text.starts_with(text); });
        // The end check comes first, so a missing item is never dereferenced; a disabled item
        // fails the test too.
        ASSERT_TRUE(item != items.items.end() && item->enabled) << text;
        item->action();
        Pump();
    }

    std::unique_ptr<CVQMainFrame> frame;
};

}  // namespace tt::test
