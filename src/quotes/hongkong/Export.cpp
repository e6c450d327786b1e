// "将数据输出到Excel": the main window's rows go to the clipboard and from there into a file that the user names.

#include "base/Paths.h"
#include "charts/analysis/api/KChart.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hongkong/MainView.h"
#include "quotes/hongkong/SheetFile.h"

namespace tt::quotes::hongkong {
namespace {

constexpr std::string_view kSheetFilter = "Microsoft office Excel Files(*.csv)|*.csv";

/// What a window of another module copies: the clipboard is emptied first, so that nothing that was there before
/// can pass for the window's rows.
template <class Copy>
std::string CopiedText(Copy copy)
{
    CopyTextToSysClipboard("");
    copy();
    return GetTextFromSysClipboard();
}

/// The file names that the desk offers for a mode, whatever its window proposes; the code of the security is put
/// after "HK" where the name has a suffix.
struct ExportName {
    int mode;
    std::string_view suffix;
    bool withCode = true;
};
constexpr ExportName kExportNames[] = {
    {HKWnd::SingleSecurity, "_Tick"}, {HKWnd::TickList, "_Tick"},          {HKWnd::WarrantGuide, "_Warrants"},
    {HKWnd::CompanyData, "_Day"},     {HKWnd::Futures, " Futures", false}, {HKWnd::Options, " Options", false},
};

}  // namespace

std::optional<DeskExport> CHKChartView::MainWindowRows()
{
    auto rows = WindowRows();
    if (!rows)
        return rows;
    const auto named = std::ranges::find(kExportNames, ShownMode(), &ExportName::mode);
    if (named != std::end(kExportNames))
        rows->fileName =
            "HK" + (named->withCode ? std::string(m_StockHQ.code.view()) : "") + std::string(named->suffix);
    return rows;
}

std::optional<DeskExport> CHKChartView::WindowRows()
{
    CVQWnd* main = GetMainVQWnd();
    if (!main)
        return std::nullopt;
    const std::string code(m_StockHQ.code.view());
    if (auto* window = dynamic_cast<DeskWindow*>(main))
        return window->ExportRows(Settings());
    if (auto* chart = dynamic_cast<charts::CVQWndKChart*>(main)) {
        return DeskExport{"HK" + code + "_" + chart->GetKChartDateTypeString(),
                          CopiedText([&] { chart->CopyDataToClipboard(); })};
    }
    if (auto* list = dynamic_cast<CVQListCtrl*>(main))
        return DeskExport{"HK" + code + "_AH", CopiedText([&] { list->CopyDataToClipboard(0, -1); })};
    return std::nullopt;
}

void CHKChartView::ExportMainWindow()
{
    const auto rows = MainWindowRows();
    if (!rows || rows->text.empty()) {
        VQMessageBox(this, DeskText("当前画面没有可以输出的数据。"), DeskText("将数据输出到Excel"));
        return;
    }
    // The rows stay on the clipboard, for a spreadsheet that is already open.
    CopyTextToSysClipboard(rows->text);
    const Path proposed = DataPath(GetUserDocumentPath()) / PathFromText(rows->fileName + ".csv");
    if (const auto file = ChooseFileToSave(this, kSheetFilter, proposed))
        CClip2Excel::PasteClipboardData(*file, this);
}

}  // namespace tt::quotes::hongkong
