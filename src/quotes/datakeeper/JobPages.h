#pragma once

// The pages whose work is one history job of the quote service.

#include "base/Paths.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/MarketSettings.h"
#include "quotes/datakeeper/JobPage.h"
#include "quotes/datakeeper/Markets.h"

namespace tt::datakeeper {

/// "数据删除": deletes the chosen kinds of the chosen markets between two dates.
class CPropPage_DeleData : public JobPage {
public:
    CPropPage_DeleData();

    int days = 0, minute30 = 0, minutes = 0, ticks = 0, level2 = 0;
    int from = 0, to = 0;
    std::vector<MarketChoice> markets;

protected:
    void OnInitDialog(Form& form) override;
    bool StartJob() override;
    std::string DoneText(const JobProgress::State&) override { return "删除完毕！"; }
    std::string InterruptedText() const override { return "删除已被中断！"; }

private:
    quotes::VQDataThread_DeleteHistoryData_Set m_set;
};

/// "数据导出": writes one kind of one market's history between two dates into a backup file.
class CPropPage_DataBackup : public JobPage {
public:
    CPropPage_DataBackup();

    /// The file that a start writes.
    Path TargetFile() const;
    /// Exports into a folder that the user chose; false, with a message, for one that is no folder.
    bool UseFolder(const Path& chosen);

    int kind = 0;    ///< day, 30-minute, 1-minute, tick
    int market = 0;  ///< index into `markets`
    int from = 0, to = 0;
    std::string folder;  ///< shown as text
    std::string baseName;
    std::vector<MarketChoice> markets;

protected:
    void OnInitDialog(Form& form) override;
    bool StartJob() override;
    std::string DoneText(const JobProgress::State& state) override;
    std::string InterruptedText() const override { return "导出已被中断！"; }

private:
    void NameAfterChoices();
    void Rename();

    quotes::VQDataThread_BackupHistoryData_Set m_set;
};

/// "数据导入": reads backup, transfer and day-view files of the data box, or of a folder that the user chose, back into
/// the history.
class CPropPage_DataRestore : public JobPage, public CVQSheetPage {
public:
    CPropPage_DataRestore();

    struct Row {
        std::string name;   ///< in lower case
        std::string type;   ///< "日线(备份)"
        std::string dates;  ///< "2009.05.04 - 2009.06.30"
        std::string size;   ///< "%4.2fK"
        std::string flag;   ///< the kind's number
        int kind = 0;
        Path path;
    };
    /// Lists the importable files of the folder again.
    void FillFileList();
    /// Lists the files of a folder that the user chose; false, with a message, for one that is no folder.
    bool UseFolder(const Path& chosen);
    /// Ticks or unticks every row, as "全部选中" does.
    void OnSelectAll(bool checked);
    const std::vector<Row>& Rows() const { return m_rows; }
    CVQSelectList& List() { return m_list; }

    /// The list is filled anew each time the page is turned to, unless a job runs.
    void OnSetActive() override;

    int removeAfter = 1;
    int replace = 1;
    int selectAll = 0;
    std::string folder;

protected:
    void OnInitDialog(Form& form) override;
    bool StartJob() override;
    std::string DoneText(const JobProgress::State&) override { return "导入完毕！"; }
    std::string InterruptedText() const override { return "导入已被中断！"; }
    void OnJobEnded() override;

private:
    void ShowRows();

    std::vector<Row> m_rows;
    std::vector<bool> m_checksAtStart;  ///< given back after a job that deleted no file
    CVQSelectList m_list;
    quotes::VQDataThread_RestoreHistoryData_Set m_set;
};

/// "数据修复": rebuilds the minutes of the chosen markets from their stored ticks.
class CPropPage_DataRepair : public JobPage {
public:
    CPropPage_DataRepair();
    std::vector<MarketChoice> markets;
    int repairType = 0;  ///< the minutes from the ticks, the one repair there is
    MarketList& List() { return m_list; }

protected:
    void OnInitDialog(Form& form) override;
    bool StartJob() override;
    std::string DoneText(const JobProgress::State&) override { return "转换完毕!"; }
    std::string InterruptedText() const override { return "  - !!!转换中断!!!"; }

private:
    quotes::VQDataThread_RepairData_Set m_set;
    MarketList m_list;
};

/// "历史行情": builds the past price lists of the chosen periods from the day bars.
class CPropPage_HistoryHQ : public JobPage {
public:
    CPropPage_HistoryHQ();
    std::array<int, 5> periods{};
    int from = 0, to = 0;
    std::vector<MarketChoice> markets;
    MarketList& List() { return m_list; }

protected:
    void OnInitDialog(Form& form) override;
    bool StartJob() override;
    std::string DoneText(const JobProgress::State&) override { return "转换完毕!"; }

private:
    quotes::VQDataThread_CreateHistoryHQ_Set m_set;
    MarketList m_list;
};

/// "历史数据": how much history the quote engine keeps and builds ahead, and a job that builds bars of every security
/// of markets 0 to 8 from their stored minutes.
class CPropPage_DataHisSave : public JobPage {
public:
    CPropPage_DataHisSave();
    /// Writes the counts into the engine's settings and hands them to the writer; the page says once they are on the
    /// disk, or that they could not be saved. False without an engine.
    bool SaveCounts();

    VQKrvSystemSet_Head counts;

protected:
    void OnInitDialog(Form& form) override;
    bool StartJob() override;
    std::string DoneText(const JobProgress::State&) override { return "生成完毕！"; }
};

/// The data box: where backups are written and imports are looked for.
Path DataBoxFolder();
/// A folder that the user chose, as the files below it will be named: resolved, without links or "..". Nothing, after
/// a message, for one that is missing or no folder.
std::optional<Path> ResolveChosenFolder(CWnd* page, const Path& chosen);

}  // namespace tt::datakeeper
