#pragma once

// The pages whose work is not a history job: the code tables, clearing, and the downloads, which are requests to
// the feed one security after another.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/datakeeper/BarEditor.h"
#include "quotes/datakeeper/DownloadPlan.h"
#include "quotes/datakeeper/Markets.h"
#include "quotes/hub/api/HistoryJobs.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/api/TodayTicks.h"

namespace tt::datakeeper {

/// "编辑代码": one code of a history code table, new ("增加代码") or changed ("修改代码").
class CVQDialog_EditCode : public CVQDialog {
public:
    /// `index` is the record's place in `table`, -1 for a new code; `table` is checked for twins.
    CVQDialog_EditCode(const VQStockCode_Packet& record, int index, std::span<const VQStockCode_Packet> table);

    /// The record as edited, once "确定" was accepted.
    const VQStockCode_Packet& Record() const { return m_record; }

    std::string code, name;
    int decimals = 0;        ///< index into "0" to "4"
    std::string volumeUnit;  ///< the lot size, typed or one of kVolumeUnits
    int securityClass = -1;  ///< index into `kSecurityClasses`; -1 for none chosen

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    VQStockCode_Packet m_record;
    int m_unitChoice = -1;
    int m_index;
    std::span<const VQStockCode_Packet> m_table;
};

/// "代码维护": the history code table of a market, in which codes are added, changed and removed, and from which
/// the bar editor opens for the code under the cursor.
class CPropPage_Code : public FormWnd, public CVQSheetPage {
public:
    CPropPage_Code();

    /// Gives the list the keyboard once the sheet has settled on the page.
    void OnSetActive() override;
    /// Offers to save unsaved changes; the page is left whatever the answer.
    bool OnKillActive() override;

    /// Shows the stored table of the chosen market.
    void LoadTable();
    /// "增加代码" and "修改代码" (also a double click) in "编辑代码"; false when it was cancelled.
    bool AddCode();
    bool ModifyCode();
    /// The code under the cursor, or the checked ones, after a question.
    void RemoveCode();
    /// Writes the table, sorted by code; the modified flag stays set when the write failed.
    bool SaveTable();
    /// "品种日线维护" and "30分钟数据": the bar editor of the code under the cursor.
    void EditBars(int period);

    const std::vector<VQStockCode_Packet>& Codes() const { return m_records; }
    bool IsModified() const { return m_modified; }
    /// The code under the cursor; -1 for none.
    int CursorCode() const;
    CVQList_Code& List() { return m_list; }

    int market = 0;  ///< index into `markets`
    std::vector<MarketChoice> markets;

protected:
    void OnInitDialog(Form& form) override;
    void OnTimer(UINT id) override;

private:
    void ShowCodes();
    /// Offers to save unsaved changes to the table shown; they stay unsaved after a No or a refused write.
    void OfferToSave();
    /// Writes the table shown, sorted by code; false when the service refused it.
    bool WriteTable();
    void FillMenu(CMenu& menu);
    void ImportFromClipboard();

    std::vector<VQStockCode_Packet> m_records;
    int m_shown = -1;  ///< the market whose table `m_records` holds
    bool m_modified = false;
    CVQList_Code m_list;
};

/// "清盘处理": forgets the chosen markets' day so that the feed fetches it again.
class CPropPage_ClearData : public FormWnd {
public:
    CPropPage_ClearData();
    void ClearChosen();
    /// "全部选中", or none.
    void ChooseAll(bool chosen);
    /// The markets that have a trading date, and that date of each.
    std::vector<MarketChoice> markets;
    std::vector<int> dates;
    std::string status;

protected:
    void OnInitDialog(Form& form) override;

private:
    int m_allChosen = 0;
};

/// "当日走势 ": today's ticks fetched again for the securities of the user's categories, a class with a set of
/// markets each, one security at a time.
class CPropPage_DynData : public FormWnd, public CVQSheetPage {
public:
    CPropPage_DynData();
    ~CPropPage_DynData() override;

    struct Category {
        VQTradeData_StockClassType type;  ///< its chosen markets are the category's, bit n for market n
        std::string name;
        std::string markets;  ///< "深圳,上海,"
    };
    const std::vector<Category>& Categories() const { return m_categories; }
    CVQSelectList& List() { return m_list; }
    bool IsDownloading() const { return m_downloading; }
    const quotes::TodayTicksRun& Run() const { return m_run; }

    /// "增加分类": a class chosen in the class dialog; false when none was.
    bool OnAddCategory();
    /// "删除分类": the category under the cursor, after a question.
    void OnDeleteCategory();
    /// A market box of the category under the cursor was ticked or unticked.
    void OnMarketBoxClicked(int box);
    /// "开始下载", or "停止下载" while a download runs.
    void OnStartDownload();

    /// The start waits for a connection to the quote server.
    void OnSetActive() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

    std::vector<MarketChoice> markets;  ///< the boxes, ticked as the category under the cursor has them
    std::string status;

protected:
    void OnInitDialog(Form& form) override;

private:
    void RebuildCategoryList();
    /// The cursor went to another category: the boxes show its markets.
    void OnCategoryClicked();
    void ShowCategoryMarkets();
    int SelectedCategory() const;
    bool CheckConnection();
    bool DownloadNext();
    void EndDownload(std::string text);
    void LockSheet(bool locked);

    std::vector<Category> m_categories;
    CVQSelectList m_list;
    CVQProgress m_progress;
    CWnd* m_startButton = nullptr;
    bool m_connected = false;
    bool m_downloading = false;
    quotes::TodayTicksRun m_run;
};

/// "深圳,上海,": the markets of a category's set, as "相关市场" shows them.
std::string MarketSetText(std::uint32_t markets);

/// "数据下载": the market files of a period of days, which are then translated into the history; every security of
/// chosen markets; or one security. One request is open at a time, and the next goes once it has been answered.
class CPropPage_AddData : public FormWnd {
public:
    CPropPage_AddData();
    ~CPropPage_AddData() override;

    enum Mode : int { ByPeriod, ByMarket, BySecurity };
    /// Checks the choices and sends the first request; false when nothing was started.
    bool StartDownload();
    void Stop();
    /// Downloading, or translating what a period's run fetched.
    bool IsRunning() const { return m_running || m_translating; }
    const DownloadPlan& Plan() const { return m_plan; }

    int mode = BySecurity;
    std::string entry;  ///< "SZ000001"
    std::array<int, KindCount> kinds{1, 0, 0, 0};
    int from = 0, to = 0;
    std::vector<MarketChoice> markets;
    std::string status;

    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    void OnInitDialog(Form& form) override;
    bool OnCommand(UINT id, LPARAM argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool BuildPlan();
    bool SendNextRequest();
    bool RequestItem(const DownloadItem& item);
    void OnAnswered(Path file);
    /// Ends the run with its status; the bar stays where the run got to, full only after `Complete`.
    void Finish(std::string text);
    void Complete(std::string text);
    void LockSheet(bool locked);
    // The translation of a period's files, a market and kind at a time.
    void ConvertNextBatch();
    void OnTranslateDone();
    void OnTranslateProgress();

    bool m_running = false;
    DownloadPlan m_plan;
    std::size_t m_index = 0;
    int m_kind = Days;
    std::array<int, KindCount> m_chosenKinds{};
    VQStockCode_Packet m_record;
    quotes::RequestId m_request = quotes::kNoRequest;
    int m_spinner = 0;
    bool m_anythingCame = false;  ///< whether any answer of the run brought data

    bool m_translating = false;
    int m_translateKind = Days;
    std::size_t m_marketOrdinal = 0;
    std::vector<std::string> m_runMarkets;  ///< the checked markets of the run, in market number order
    quotes::TeleJob m_job;
    quotes::VQDataThread_TranslateData_Ctrl m_translateControl;
    std::shared_ptr<quotes::TeleConversion> m_conversion;

    CVQProgress m_progress;
    CWnd* m_startButton = nullptr;
};

}  // namespace tt::datakeeper
