#pragma once

// "<code><name>日线数据编辑": the stored day or 30-minute bars of one security, to correct by hand. Bars are added,
// changed and deleted one at a time in "日线数据", deleted several at once, taken from the clipboard and copied to it.
// Only the bars that were changed or deleted are written back, so that nothing else of the history can be lost by a
// save.

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Menu.h"

#include <set>

namespace tt::datakeeper {

/// "日线数据" (or "30分钟数据"): one bar, with the fields that the security's class has.
class CVQDialog_OneDayData : public CVQDialog {
public:
    CVQDialog_OneDayData(const VQStockCode_Packet& security, int period, const analysisdata& bar);

    /// The bar as edited; an index's member count is the sum of its advancers, decliners and the unchanged.
    analysisdata Bar() const;
    /// Whether the prices agree with each other; says why not in a message box.
    bool Check();

    analysisdata bar;
    int time = 0;  ///< hhmmss of the bar's time

protected:
    void OnInitDialog(Form& form) override;

private:
    std::uint32_t m_type;
    int m_decimals;
};

/// The list of the bar editor and of the code page, with its owner's menu and the keys of a quote list; Ctrl+C copies
/// every line.
class CVQList_Code : public CVQSelectList {
public:
    /// The command of Ctrl+C.
    static constexpr UINT kCopyAll = 32459;

    std::function<void(CMenu&)> fillMenu;

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnRButtonUp(UINT flags, CPoint point) override;
};

class CVQDialog_KDataEdit : public CVQDialog {
public:
    /// `period` is `Period::Day` or `Period::Minute30`; the cursor starts on the bar of `date` and `time`.
    CVQDialog_KDataEdit(const VQStockCode_Packet& security, int period, int date, int time);

    const std::vector<analysisdata>& Bars() const { return m_bars; }
    int Cursor() const { return m_cursor; }
    bool IsModified() const { return !m_changed.empty() || !m_removed.empty(); }
    /// Moves the cursor.
    void Select(int bar);

    /// "增加": a new bar in "日线数据".
    void AddBar();
    /// "修改": the bar under the cursor in "日线数据".
    void ModifyBar();
    /// "删除": the selected bars, or the one under the cursor, after a question.
    void DeleteBars();
    /// Copies all bars to the clipboard, with the column titles.
    void CopyBars();
    /// Takes bars from the clipboard through the table import; a bar of a date that is listed replaces it. Returns
    /// how many came.
    int ImportFromClipboard();

    /// Puts these bars into the list, in order, as changed; one of a listed date and time replaces it.
    void Merge(std::vector<analysisdata> bars);
    /// Replaces the bar at `index` with `changed`, which may have moved to another date.
    void Change(int index, const analysisdata& changed);
    /// Takes out the bars at these indexes.
    void Remove(std::vector<int> indexes);
    /// Writes the changed bars and deletes the removed ones; false when the service refused.
    bool Save();

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    bool OnCancel() override;

private:
    using BarKey = std::pair<int, int>;  ///< date, time
    static BarKey KeyOf(const analysisdata& bar) { return {bar.date, bar.time}; }
    bool AskToSave();
    void ShowBars(std::optional<BarKey> cursor);
    void FillMenu(CMenu& menu);

    VQStockCode_Packet m_security;
    int m_period;
    std::vector<analysisdata> m_bars;
    std::set<BarKey> m_changed;
    std::set<BarKey> m_removed;
    int m_cursor = -1;
    CVQList_Code m_list;
};

/// The caption of the editor: "品种数据" without a security.
std::string EditorCaption(const VQStockCode_Packet& security, int period);

}  // namespace tt::datakeeper
