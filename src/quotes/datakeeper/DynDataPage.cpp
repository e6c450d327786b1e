// "当日走势 ": the user's categories, and today's ticks of their securities fetched again one after another.

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/datakeeper/DataSheet.h"
#include "quotes/datakeeper/JobPage.h"
#include "quotes/datakeeper/Pages.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Markets.h"

namespace tt::datakeeper {
namespace {

constexpr std::string_view kCaption = "提示";
constexpr std::string_view kStartText = "开始下载", kStopText = "停止下载";
constexpr std::string_view kNotConnected = "请先连接行情服务器，才可下载数据....";

/// The words of "相关市场", by market bit. Bit 9, the placeholder market, has none.
constexpr std::string_view kMarketWords[] = {
    "深圳,", "上海,", "特转,", "板块,", "自定义市场,", "自定义板块,", "港股,", "国内期货,", "外汇,", "", "指数期货,",
};

}  // namespace

// Each word brings its own comma, so bits 0 and 1 give "深圳,上海,", with the last comma kept. Bits
// past the end of the table add nothing to the text.
std::string MarketSetText(std::uint32_t markets)
{
    std::string text;
    for (int bit = 0; bit < std::ssize(kMarketWords); ++bit) {
        if (markets & MarketBit(bit))
            text += kMarketWords[bit];
    }
    return text;
}

CPropPage_DynData::CPropPage_DynData()
{
    RegisterLanguageKeyID(kLanguageGroup);
    // A category's market set names the markets of the table, up to the index futures.
    markets = MarketsInUse(true);
    // The table has eleven words, for markets 0 to 10. A box for market 11 or above would set a
    // bit that `MarketSetText` cannot show.
    std::erase_if(markets, [](const MarketChoice& choice) { return choice.market >= std::ssize(kMarketWords); });
}

CPropPage_DynData::~CPropPage_DynData() = default;

void CPropPage_DynData::OnInitDialog(Form& form)
{
    m_list.EnableCheck(true);
    m_list.EnableSort(false);
    m_list.SetHeadDef<Category>({{"分类", 140, &Category::name, {.align = ListAlign::Left}},
                                 {"相关市场", 200, &Category::markets, {.align = ListAlign::Left}}});
    m_list.onSelect = [this](int) { OnCategoryClicked(); };
    const auto idle = [this] { return !m_downloading; };
    const auto chosen = [this] { return !m_downloading && SelectedCategory() >= 0; };
    Form& left = form.Column();
    left.Row().Window(m_list, {360, 200}).EnabledIf([this] { return !m_downloading && !m_categories.empty(); });
    left.Row()
        .Button("增加分类", [this] { OnAddCategory(); })
        .EnabledIf(idle)
        .Button("删除分类", [this] { OnDeleteCategory(); })
        .EnabledIf(chosen);
    Form& boxes = form.Column().Group("市场");
    // The form is given addresses inside `markets`, and the handler keeps the box's index, so the
    // vector must not grow, shrink or be reordered from here on.
    for (int box = 0; box < std::ssize(markets); ++box)
        boxes.Row().Check(markets[box].name, &markets[box].checked).OnChange([this, box] { OnMarketBoxClicked(box); });
    boxes.EnabledIf(chosen);
    form.Row().Label([this] { return status; }).Width(520);
    form.Row().Window(m_progress);
    // One button both starts and stops. It therefore stays enabled during a download even when
    // `m_connected` has turned false, or the run could not be stopped by hand.
    form.Row()
        .Stretch()
        .Button(kStartText, [this] { OnStartDownload(); })
        // Without a category there is nothing to fetch.
        .EnabledIf([this] { return m_downloading || (m_connected && !m_categories.empty()); })
        .Keep(m_startButton);
    CheckConnection();
}

// Refreshes `m_connected`, on which the start button depends. The status line is replaced only
// while idle, so losing the connection in the middle of a run leaves the progress text standing.
bool CPropPage_DynData::CheckConnection()
{
    m_connected = quotes::CanRefresh();
    if (!m_connected && !m_downloading)
        status = kNotConnected;
    UpdateData();
    return m_connected;
}

void CPropPage_DynData::OnSetActive()
{
    CheckConnection();
}

// The list's cursor counts lines, while `m_categories` is indexed by record, hence the conversion.
// Anything outside the vector, such as an empty list, becomes -1, which the callers test before
// they index.
int CPropPage_DynData::SelectedCategory() const
{
    const int record = m_list.GetDataBufferRecord(m_list.GetCursorLine());
    return record >= 0 && record < std::ssize(m_categories) ? record : -1;
}

bool CPropPage_DynData::OnAddCategory()
{
    const auto type = quotes::SelectClassTypeDialog(nullptr, "选择类型", 0);
    // A dialog left without a choice and a class whose name cannot be found both end up as no
    // name, so neither adds a category.
    const auto name = type ? quotes::FindClassName(*type) : std::nullopt;
    if (!name) {
        m_list.SetFocus();
        return false;
    }
    m_categories.push_back({*type, *name, MarketSetText(type->selectedMarkets)});
    RebuildCategoryList();
    CheckConnection();
    return true;
}

// Brings names, rows, ticks and cursor back in line with `m_categories` after a category was added
// or deleted. Ticks that the user had taken away are not kept.
void CPropPage_DynData::RebuildCategoryList()
{
    status = m_connected ? std::string() : std::string(kNotConnected);
    m_progress.SetPos(0, 0);
    // A class may have been renamed, or its document closed, since it was added.
    for (Category& category : m_categories)
        category.name = quotes::FindClassName(category.type).value_or(std::string());
    m_list.SetListData(m_categories);
    // Every category is ticked again, and the cursor goes to the last.
    for (int n = 0; n < std::ssize(m_categories); ++n)
        m_list.SetCheck(n, true);
    // `SetCursorLine` wants a line, so the last record is converted first, the reverse of what
    // `SelectedCategory` does. The market boxes are filled from the cursor's category, so
    // `ShowCategoryMarkets` has to come after this.
    if (!m_categories.empty())
        m_list.SetCursorLine(m_list.GetListRecord(static_cast<int>(m_categories.size()) - 1));
    m_list.SetFocus();
    ShowCategoryMarkets();
}

void CPropPage_DynData::OnCategoryClicked()
{
    status = m_connected ? std::string() : std::string(kNotConnected);
    m_progress.SetPos(0, 0);
    ShowCategoryMarkets();
}

void CPropPage_DynData::ShowCategoryMarkets()
{
    const int category = SelectedCategory();
    // Without a selected category the set is 0, which clears all boxes instead of leaving those of
    // the previous category.
    const std::uint32_t set = category < 0 ? 0 : m_categories[category].type.selectedMarkets;
    for (MarketChoice& box : markets)
        box.checked = (set & MarketBit(box.market)) != 0;
    UpdateData();
}

void CPropPage_DynData::OnMarketBoxClicked(int box)
{
    const int category = SelectedCategory();
    if (category >= 0) {
        std::uint32_t& set = m_categories[category].type.selectedMarkets;
        const std::uint32_t bit = MarketBit(markets[box].market);
        // Only the bit of this box changes. Markets of the class that have no box on the page keep
        // their bits, and the download later gets the whole set.
        set = markets[box].checked ? set | bit : set & ~bit;
        // The text column is derived from the set, so it is made again before the rows are handed
        // to the list.
        m_categories[category].markets = MarketSetText(set);
        // The list keeps its own rows: they are given again, with their ticks and the cursor.
        const std::vector<int> ticked = m_list.GetCheckedRecords();
        const int line = m_list.GetCursorLine();
        m_list.SetListData(m_categories);
        for (const int record : ticked)
            m_list.SetCheck(record, true);
        m_list.SetCursorLine(line);
    }
    status = m_connected ? std::string() : std::string(kNotConnected);
    m_progress.SetPos(0, 0);
    UpdateData();
}

void CPropPage_DynData::OnDeleteCategory()
{
    const int category = SelectedCategory();
    if (category < 0)
        return;
    if (AskYesNo(this, Format("确定要删除分类\"%s\"吗？", m_categories[category].name), kCaption)) {
        // Records after the erased one move down by one, so the list is rebuilt at once; its old
        // records would name the wrong categories.
        m_categories.erase(m_categories.begin() + category);
        RebuildCategoryList();
    }
    m_list.SetFocus();
}

// Pressed during a run, this stops it and unlocks the sheet. Pressed while idle, it needs a ticked
// category, a connection and a first request that goes out; only then does the page count as
// downloading and lock the sheet.
void CPropPage_DynData::OnStartDownload()
{
    if (m_downloading) {
        m_run.Stop();
        EndDownload("已停止下载！");
        return;
    }
    const std::vector<int> ticked = m_list.GetCheckedRecords();
    if (ticked.empty()) {
        VQMessageBox(this, "请至少选上一个分类后再试！", kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!CheckConnection()) {
        ShowSystemMessageInfo("请先连接KRV行情服务器...");
        return;
    }
    // The same run object serves one download after another, so it is stopped before the newly
    // ticked categories are added.
    m_run.Stop();
    for (const int category : ticked)
        m_run.Add(m_categories[category].type, m_categories[category].type.selectedMarkets);
    // The first request goes out here, and the later ones follow from the answers. If there is
    // nothing to ask for, the sheet has not been locked yet and `m_downloading` is still false, so
    // nothing needs undoing.
    if (!DownloadNext()) {
        status = "很抱歉，您所选分类包含的市场没有“当日走势”可下载！";
        UpdateData();
        MessageBeep();
        return;
    }
    m_downloading = true;
    LockSheet(true);
    UpdateData();
}

// Asks for one security and shows it. False means that no request was made; the caller then
// decides whether that is the end of a run or a run that never began, and `Current` is not read.
bool CPropPage_DynData::DownloadNext()
{
    if (!m_run.RequestNext(GetSafeHwnd()))
        return false;
    const VQStockCode_Packet& security = m_run.Current();
    m_progress.SetPos(m_run.Asked(), static_cast<int>(m_run.Stocks().size()));
    // The percentage has two decimals, so 12.5 is shown as "(12.50%)".
    status = Format("%s%s%s (%4.2f%%)", "正在下载：", security.code, security.name, m_run.Percent());
    UpdateData();
    return true;
}

// Shared by a stop and a completed run. The flag is cleared before `UpdateData`, since the page's
// enabling conditions read it.
void CPropPage_DynData::EndDownload(std::string text)
{
    m_downloading = false;
    LockSheet(false);
    status = std::move(text);
    UpdateData();
    m_list.SetFocus();
}

// The button is unknown until `OnInitDialog` has built it, and the page may have no sheet above
// it, so both are tested. Each lock at the start of a run is matched by the unlock in
// `EndDownload`.
void CPropPage_DynData::LockSheet(bool locked)
{
    if (m_startButton)
        m_startButton->SetWindowText(locked ? kStopText : kStartText);
    if (auto* sheet = FindAncestor<CVQPropertySheet>())
        sheet->SendCommand(locked ? ID_SHEET_LOCK : ID_SHEET_UNLOCK);
}

bool CPropPage_DynData::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // The notice may be null. Partial answers are taken without looking at it, and the next test
    // passes anything else without a notice to the base class.
    const quotes::AnswerNotice* notice = quotes::AnswerNotice::From(argument);
    if (command == quotes::FEED_NOTICE_PARTIAL)
        return true;
    // "Not found" is handled like "done": a security without data moves the run on to the next one
    // instead of leaving it waiting.
    if ((command != quotes::FEED_NOTICE_DONE && command != quotes::FEED_NOTICE_NOT_FOUND) || !notice)
        return FormWnd::OnVQProcessor(command, argument);
    // Only the answer for the security asked for last moves the download on; after a stop none does.
    if (m_downloading && m_run.Answers(*notice) && !DownloadNext()) {
        // Reached when the last answer belonged to this run and `DownloadNext` had nothing further
        // to ask for.
        EndDownload("下载完成！");
        MessageBeep();
    }
    return true;
}

}  // namespace tt::datakeeper
