#pragma once

#include "charts/analysis/api/ChartView.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hongkong/Selectors.h"
#include "quotes/hongkong/Windows.h"

namespace tt {
class CVQToolBar;
}

namespace tt::quotes::hongkong {

class CHKChartFrame;

/// The commands of the main view's keys, tool bar and menus.
namespace DeskCmd {
enum : UINT {
    CycleMain = 32180,  ///< Enter: single security, ticks, chart in turn
    ShowSingle = 32304,
    ShowTicks = 32312,
    ShowChart = 32320,
    ShowMode = 32187,  ///< the argument is the mode
    Escape = 32212,
    EditMyStocks = 32794,  ///< the members of the first self-selected list
    Back = 32795,
    Forward = 32796,
    LayoutMenu = 32797,
    TwoSideBySide = 32800,
    TwoAbove = 32801,
    FourBoards = 32802,
    NineBoards = 32803,
    TwoColumns = 32805,
    ThreeColumns = 32806,
    TwoRows = 32808,
    ThreeRows = 32809,
    PreviousBoards = 32810,  ///< passed on to the multi-board window
    NextBoards = 32811,
    Export = 32815,
    AddStock = 32816,
    DeleteStock = 32817,
    EditStock = 32818,
    ToggleNavigation = 32820,
    UpdateTime = 32821,
    FloatingMonitor = 32823,
};
}

/// What the user settings dialog edits.
struct DeskChoices {
    enum Scheme : std::int32_t { Blue, Silver, Olive };
    enum Resolution : std::int32_t { Automatic, Small, Medium, Large };

    std::int32_t scheme = Blue;
    std::int32_t resolution = Automatic;
    QuoteColors colors;
    bool newestTradeFirst = false;
    bool brokerNames = false;

    bool operator==(const DeskChoices&) const = default;
};

/// The scheme file for a scheme and resolution, and the resolution that an automatic choice takes for a screen.
std::string SchemeFileName(std::int32_t scheme, std::int32_t resolution);
std::int32_t ResolutionForScreen(CSize screen);

/// "盈穗市": the main pane of the frame. It shows one Hong Kong window at a time, chosen by a display mode whose id is
/// the window's template, and hands it the settings and the security that all the desk's windows share.
class CHKChartView : public charts::CVQPLXChartView, public DeskClassBox {
public:
    CHKChartView();
    ~CHKChartView() override;

    /// Shows a mode; false when the view has none of that id or no window for it.
    bool ShowDeskMode(int mode);
    /// The mode shown: the template id of the main window, or 0.
    int ShownMode() const;

    const stock_hq& CurrentQuote() const { return m_StockHQ; }
    /// Makes a security the current one, as the stock selector does.
    void SetCurrentSecurity(std::string_view code, std::string_view market);
    /// The settings handed to the windows, pointing into this view.
    DeskSettings Settings();
    DeskChoices Choices() const;
    void SetChoices(const DeskChoices& choices);
    /// Reads the scheme file of the present choice; the scheme folder may lack it, which keeps the present look.
    bool LoadColorScheme();
    /// Asks the main frame for the look of the desk's colour scheme.
    void ShowSchemeInFrame() const;
    /// Copies the main window's rows into a file that the user names.
    void ExportMainWindow();
    /// The main window's rows and the file name offered for them; nothing for a window without rows.
    std::optional<DeskExport> MainWindowRows();

    CVQToolBar* ToolBar() const { return m_toolBar; }
    DeskSelectors& Selectors() { return m_selectors; }
    /// The seat that the broker windows follow next.
    void FollowBroker(std::string_view seat) { m_brokerText = seat; }
    /// The floating monitor belongs to the desk: it hides while another tab is shown, and comes back with the desk
    /// as the user left it.
    void ShowFloatingMonitorWithDesk(bool deskShown);

    /// The quote board page, for the desk's boards: of the given records, or of the view's own board.
    void AddBoardPage(PropertyPages& pages, std::string_view title, charts::VQPRICE_PANFONT* fonts = nullptr,
                      charts::VQPRICE_PANCOLOR* colors = nullptr, charts::VQPRICE_PANSET* set = nullptr);
    void AddListPages(PropertyPages& pages, const charts::VQPRICELIST_FIELDDEF& columns, bool mainWindow) override;

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnActivateVQView(bool active) override;
    void OnDynVQWndCreateAfter() override;
    void FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set) override;
    void ShowClassInBox(const VQTradeData_StockClassType& classType) override { m_selectors.ShowCategory(classType); }

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnTimer(UINT id) override;
    bool PreTranslateMessage(MSG& message) override;
    /// Whether a key stays with the focus window, without the view's own handling of typed keys.
    bool KeysStayWithFocus(const MSG& message) const;
    void InitilizeSet() override;
    void InitilizeOperateMode() override;
    int OnReflashView(int reason, CWnd* except) override;

private:
    static constexpr UINT kClockTimer = kFirstOwnTimer;
    static constexpr int kFloatingMonitorWidth = 240;
    /// The chart module's colour scheme whose field colours the desk starts from: the light one.
    static constexpr int kFieldColorScheme = charts::ViewKind::Light;

    CHKChartFrame* Frame() const;
    /// The rows as the main window gives them.
    std::optional<DeskExport> WindowRows();
    void RegisterDeskSettings();
    void CreateToolBar();
    void BuildLayoutMenu();
    void PopupLayoutMenu();
    /// "环境菜单" for a window that has no command for it: the menu that a right click on the focus would open.
    bool PopupMenuOfFocus();
    /// Shows the buttons and selectors that the mode uses.
    void ShowModeButtons(int mode);
    void LinkDeskWindows();
    /// Remembers the share shown, or puts the last one back in a mode that shows only shares.
    void KeepToShare(int mode);
    void ShowUpdateTime();
    void ToggleFloatingMonitor();
    void EditFirstSelfSelected();
    CPoint FloatingMonitorFirstPlace() const;
    /// Shows a mode by the command of a key or button; the argument may bring the security to show.
    bool ShowModeWithQuote(int mode, CommandValue argument);

    bool m_created = false;
    CVQToolBar* m_toolBar = nullptr;
    DeskSelectors m_selectors{*this};
    CMenu m_layoutMenu;
    std::string m_brokerText;
    DeskChoices m_choices;
    std::int32_t m_floatingMonitorShown = 1;
    std::int32_t m_screenWidth = 0, m_screenHeight = 0;
    int m_lastUpdate = -1;
    QuoteStanding m_shownStanding = QuoteStanding::Live;             ///< as the update time says it
    std::pair<std::string, std::string> m_lastShare{"00001", "HK"};  ///< code and market
    VQLISTSET_FONT m_listFonts;
    VQLISTSET_COLOR m_listColors;
    VQLISTSET_SET m_listSet;
};

}  // namespace tt::quotes::hongkong
