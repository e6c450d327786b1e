#pragma once

// The T-shaped option board: the calls and puts of one underlying and expiry by strike, with the underlying's quote
// above and the chosen option's figures and intraday chart beside. Other plug-ins embed it.

#include "frameworkapi/framework/VQWnd.h"
#include "trading/arbitrage/optionlab/api/OptionRecords.h"

#include <memory>
#include <string>

namespace tt::optionlab {

class OptionDataStore;
class CVQWnd_TOPTitle;
class CVQList_TOP;
class OptionPanel;

/// What the board shows.
enum E_SHOW_MODE : int {
    SHOW_NORMAL = 0,      ///< list and title, with the panel right of them when the board is wider than 1140 pixels
    SHOW_LIST_ONLY = 1,   ///< title and list; Page Up and Page Down in the list step the expiry
    SHOW_PANEL_ONLY = 2,  ///< the panel alone, in its wide layout
};

/// The messages between the board's parts, as `WM_VQPROCESSOR` commands.
enum TopNotify : std::uint32_t {
    TOP_NOTIFY_REBUILD = 0x5400,
    TOP_NOTIFY_SELECT = 0x5401,
    TOP_NOTIFY_EXPECTED_PRICE = 0x5402,
    TOP_NOTIFY_TOGGLE_CHART = 0x5403,
    TOP_NOTIFY_SHOW_STRATEGY = 0x5404,
    TOP_NOTIFY_PAGE_KEY = 0x5405,
    /// To the board's parent; the argument points to a copy of the chosen `STPriceReport` for the call, or is 0.
    TOP_NOTIFY_OPTION_PICKED = 0x19BF,
};

/// The T-shaped board. A host creates it as a child window and calls `SetNotifyMessage`; each option the user picks
/// then arrives as that message, sent to the host on its own turn of the window thread: wParam points to the option's
/// code text and lParam to its market text, both inside a copy that lives for the call.
class TT_API CVQWnd_TShapePriceReport : public CVQWnd {
public:
    CVQWnd_TShapePriceReport();
    ~CVQWnd_TShapePriceReport() override;

    /// Where the chosen option goes.
    void SetNotifyMessage(HWND window, int message);
    /// Shows the option with this code and market; 0, or -1 when the board does not list it.
    int SetSelectOptionCode(const std::string& code, const std::string& market);
    int SetShowMode(E_SHOW_MODE mode);
    int GetShowMode() const { return m_showMode; }
    /// Shows this option in the panel; its underlying comes from the option's contract.
    void SetOPCode(const char* code, const char* market);
    /// The underlying whose price the panel's figures take.
    void SetUnderCode(const char* code, const char* market);
    /// Builds the list's rows for the chosen underlying and expiry.
    void MakeTPriceComb();
    /// Takes the option under the list's cursor on the active side.
    void ChangeOneOP();
    /// Page Up or Page Down steps the expiry; with Ctrl, the underlying.
    void ChangeOptionSubjectMonthViaKeyBoard(int key);
    /// Shows or hides the panel.
    void ShowChart();
    /// Reads the chains again, as the quotes ask after the market's day rolled: an expired series leaves the board.
    void ReloadChains();
    /// Moves the cursor a row forward (1) or back (-1), on through the expiries and underlyings, and returns the
    /// option there; nothing when no row can be chosen.
    const STPriceReport* GetCurClassItem(int step);

    /// The option last chosen.
    const STPriceReport& CurrentItem() const { return m_current; }
    CVQList_TOP& List() { return *m_list; }
    CVQWnd_TOPTitle& Title() { return *m_title; }
    OptionPanel& Panel() { return *m_panel; }
    OptionDataStore& Store() { return *m_store; }

protected:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnSize(CSize size) override;
    void OnTimer(UINT id) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

private:
    void RunHealthTick(UINT timer);
    void ReportPicked(const TPriceCombSide& side);

    std::unique_ptr<OptionDataStore> m_store;
    OwnedWnd<CVQWnd_TOPTitle> m_title;
    OwnedWnd<CVQList_TOP> m_list;
    OwnedWnd<OptionPanel> m_panel;
    bool m_busy = false;
    E_SHOW_MODE m_showMode = SHOW_NORMAL;
    int m_notifyMessage = 0;
    HWND m_notifyWindow = 0;
    STPriceReport m_current;
};

}  // namespace tt::optionlab
