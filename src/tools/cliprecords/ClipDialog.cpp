#include "tools/cliprecords/ClipDialog.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Codes.h"
#include "tools/cliprecords/FieldOrderDialog.h"
#include "tools/cliprecords/SmallDialogs.h"

#include <cstring>

namespace tt::cliprecords {
namespace {

constexpr CSize kListSize{420, 300};
constexpr std::string_view kEmptyClipboardText = "系统剪切板中没有文本数据";
constexpr std::string_view kRepeatedSecurityText = "该代码已经存在...";
constexpr std::string_view kDeleteQuestion = "%s:%s%s\n%s:%s\n__________________________________________\r\n%s";
/// The markets of the search that are no securities to keep.
constexpr std::string_view kSkippedMarkets[] = {"HZ", "MI"};

/// "模糊识别", "只识别代码", "名称匹配".
constexpr std::uint32_t kMatchOptions[] = {0, quotes::TextSearch::CodesOnly, quotes::TextSearch::NoInitials};

const std::vector<ListColumn<VQStockCode_Packet>> kSecurityColumns{
    {"市场", 40, &VQStockCode_Packet::market},
    {"代码", 60, &VQStockCode_Packet::code},
    {"名称", 80, &VQStockCode_Packet::name},
};

const std::vector<ListColumn<RelatedRow>> kRelatedColumns{
    {"市场", 40, &RelatedRow::market},
    {"代码", 40, &RelatedRow::code},
    {"名称", 60, &RelatedRow::name},
    {"子标题", 200, &RelatedRow::subTitle},
};

ListColumn<Record> RecordColumn(const RecordField& field)
{
    switch (field.type) {
    case FieldType::Text:
        return {field.title, field.width, [field](const Record& record) { return ReadText(record, field); }};
    case FieldType::Double:
    case FieldType::Float:
        return {field.title,
                field.width,
                [field](const Record& record) { return ReadNumber(record, field); },
                {.decimals = field.decimals}};
    default: {
        const ListFormat format = field.type == FieldType::Date   ? ListFormat::Date
                                  : field.type == FieldType::Time ? ListFormat::Time
                                                                  : ListFormat::Plain;
        return {field.title,
                field.width,
                [field](const Record& record) { return static_cast<std::int64_t>(ReadNumber(record, field)); },
                {.format = format}};
    }
    }
}

std::vector<ListColumn<Record>> RecordColumns(const RecordLayout& layout)
{
    std::vector<ListColumn<Record>> columns;
    for (const RecordField& field : layout.fields)
        columns.push_back(RecordColumn(field));
    return columns;
}

bool IsKept(const VQStockCode_Packet& security, bool showOther)
{
    if (std::ranges::find(kSkippedMarkets, security.market.view()) != std::end(kSkippedMarkets))
        return false;
    return showOther || ClassOf(security.type) != SecurityClass::Other;
}

template <class Row>
ClipResult Packed(const std::vector<Row>& rows, int rowSize, const auto& bytesOf)
{
    ClipResult result{.rowSize = rowSize, .count = static_cast<int>(rows.size())};
    result.rows.resize((rows.size() + 1) * rowSize);
    for (std::size_t n = 0; n < rows.size(); ++n)
        std::memcpy(result.rows.data() + n * rowSize, bytesOf(rows[n]), rowSize);
    return result;
}

template <class Row>
ClipResult PackedRecords(const std::vector<Row>& rows)
{
    return Packed(rows, sizeof(Row), [](const Row& row) { return &row; });
}

}  // namespace

CDialog_HisLog::CDialog_HisLog(ClipRequest request, ClipServices services)
    : CVQDialog(""), m_request(std::move(request)), m_services(std::move(services))
{
    RegisterLanguageKeyID(m_request.languageGroup);
    m_linkFlags = m_request.linkFlags;
    if (m_request.mode == ClipMode::Convert)
        m_options = kConvertDefaults;
}

CDialog_HisLog::~CDialog_HisLog() = default;

void CDialog_HisLog::OnInitDialog(Form& form)
{
    Form& left = form.Column();
    left.Row().Window(m_list, kListSize);
    Form& side = form.Column();
    m_list.SetListStyle(ListStyle::Head | ListStyle::Title);
    m_list.SetListItemOrder(true);
    m_list.EnableSort(true);
    m_list.EnableCheck(true);

    if (m_request.mode == ClipMode::Securities) {
        const std::string caption = !m_request.caption.empty()  ? m_request.caption
                                    : !m_request.format.empty() ? m_request.format
                                                                : std::string("设置自选品种");
        SetWindowText(caption);
        m_list.SetListTitle(caption);
        m_list.SetHeadDef(kSecurityColumns);
        DescribeSecurities(side);
        Recognise();
    } else if (m_request.mode == ClipMode::Related) {
        SetWindowText("设置相关品种");
        m_list.SetListTitle("相关日志代码子标题");
        m_list.SetHeadDef(kRelatedColumns);
        DescribeRelated(left, side);
        m_related = ParseRelatedText(m_request.relatedText, m_services.nameOf);
        std::vector<bool> checks;
        for (const RelatedRow& row : m_related)
            checks.push_back(m_request.fileNumber < 0 ||
                             ContainsText(m_request.chosenText, Format("%s%s", row.market.view(), row.code.view())));
        ShowRelated(checks);
    } else {
        SetWindowText(m_request.caption.empty() ? std::string("按指定格式转换数据") : m_request.caption);
        m_list.SetListTitle("设置表");
        m_layout = ParseRecordFormat(m_request.format);
        m_order = DefaultOrder(m_layout);
        m_list.SetHeadDef(RecordColumns(m_layout));
        DescribeConverting(side);
        m_source = m_request.mode == ClipMode::GivenText ? m_request.givenText : m_services.clipboardText();
        FollowHeadLine();
        Convert();
    }
}

void CDialog_HisLog::DescribeConverting(Form& side)
{
    const auto again = [this] { Convert(); };
    side.Row().Button("修改", [this] { EditSourceText(); });
    side.Row().Button("设置栏目", [this] { ChooseFieldOrder(); });
    side.Row().Check("TAB作空处理", &m_options.tabAsBlank).OnChange(again);
    side.Row().Check("识别'；'", &m_options.semicolons).OnChange(again);
    side.Row().Check("识别'|'", &m_options.bars).OnChange(again);
    side.Row().Check("识别空格", &m_options.blanks).OnChange(again);
    side.Row().Check("识别','", &m_options.commas).OnChange(again);
    side.Row().Check("去掉','", &m_options.dropCommas).OnChange(again);
    side.Row().Check("汉字与字", &m_options.spaceCjk).OnChange(again);
    side.Row().Label("符间加空格");
    side.Row("汉字长:")
        .Number(&m_options.cjkLength, {.minimum = 0, .maximum = 64})
        .EnabledIf([this] { return m_options.spaceCjk != 0; })
        .OnChange(again);
    side.Row().Check("去掉空行", &m_options.dropEmptyLines).OnChange(again);
    side.Row().Button("单位调整", [this] { AdjustUnits(); });
}

void CDialog_HisLog::DescribeSecurities(Form& side)
{
    const auto again = [this] { Recognise(); };
    side.Row().Label("       分类代码");
    side.Row().Radio("模糊识别", &m_matchMode, 0).OnChange(again);
    side.Row().Radio("只识别代码", &m_matchMode, 1).OnChange(again);
    side.Row().Radio("名称匹配", &m_matchMode, 2).OnChange(again);
    side.Row().Check("显示证券其它", &m_showOther).OnChange(again);
}

void CDialog_HisLog::DescribeRelated(Form& list, Form& side)
{
    side.Row().Button("增加代码", [this] { AddRelated(); });
    side.Row().Button("修改", [this] { ChangeRelated(); });
    side.Row().Button("删除", [this] { DeleteRelated(); });
    list.Row()
        .Label("在相关品种的图表上显示链接：")
        .Bit("Ｋ线图", &m_linkFlags, RelatedLink::KLine)
        .Bit("走势图", &m_linkFlags, RelatedLink::Intraday);
}

void CDialog_HisLog::FollowHeadLine()
{
    std::vector<CopyHead> heads;
    for (const auto& [head, field] : m_request.copyHeads)
        heads.push_back({head, field});
    const TextLine first = LineAt(m_source);
    if (const auto order = OrderFromHeads(first.line, m_layout, heads, m_options)) {
        m_order = *order;
        m_source.erase(0, first.next);
    }
}

void CDialog_HisLog::Convert()
{
    if (m_source.empty() && m_request.mode != ClipMode::GivenText)
        Tell(kEmptyClipboardText, MB_OK | MB_ICONINFORMATION);
    m_records = ConvertText(m_source, m_layout, m_order, m_options);
    ShowRecords(false);
}

std::string CDialog_HisLog::Translated(std::string_view text) const
{
    return m_request.languageGroup ? GetVFCLanguageString(m_request.languageGroup, text) : std::string(text);
}

int CDialog_HisLog::Tell(std::string_view text, UINT flags)
{
    return VQMessageBox(this, Translated(text), Translated("提示"), flags);
}

std::vector<bool> CDialog_HisLog::Checks() const
{
    std::vector<bool> checks(m_list.GetRecordCount());
    for (int n = 0; n < std::ssize(checks); ++n)
        checks[n] = m_list.GetCheck(n);
    return checks;
}

void CDialog_HisLog::ShowRecords(bool keepChecks)
{
    const std::vector<bool> checks = Checks();
    m_list.SetListDataPointer(m_records);
    for (int n = 0; n < std::ssize(m_records); ++n)
        m_list.SetCheck(n, !keepChecks || n >= std::ssize(checks) || checks[n]);
}

void CDialog_HisLog::Recognise()
{
    const std::string text = m_services.clipboardText();
    if (text.empty())
        return;
    m_source = text;
    const std::uint32_t options = kMatchOptions[std::clamp(m_matchMode, 0, 2)] | quotes::TextSearch::EachOnce;
    m_securities.clear();
    for (const VQStockCode_Packet& security : m_services.search(m_source, options))
        if (IsKept(security, m_showOther != 0))
            m_securities.push_back(security);
    m_list.SetListDataPointer(m_securities);
    for (int n = 0; n < std::ssize(m_securities); ++n)
        m_list.SetCheck(n, true);
}

void CDialog_HisLog::ShowRelated(const std::vector<bool>& checks)
{
    m_list.SetListDataPointer(m_related);
    for (int n = 0; n < std::ssize(m_related); ++n)
        m_list.SetCheck(n, n >= std::ssize(checks) || checks[n]);
}

void CDialog_HisLog::ChooseFieldOrder()
{
    CVQDlg_SetFieldHead dialog(m_layout, m_order, m_request.languageGroup);
    if (dialog.DoModal(this) != IDOK)
        return;
    m_order = dialog.Order();
    Convert();
}

void CDialog_HisLog::EditSourceText()
{
    CVQDialog_ModiClipRec dialog(m_source, m_request.languageGroup);
    if (dialog.DoModal(this) != IDOK)
        return;
    m_source = dialog.text;
    Convert();
}

void CDialog_HisLog::AdjustUnits()
{
    CDialog_ModiDataDec dialog(m_layout, m_request.languageGroup);
    if (dialog.DoModal(this) != IDOK)
        return;
    AdjustField(m_records, m_layout.fields[dialog.field], dialog.value, dialog.multiply != 0);
    ShowRecords(true);
}

std::optional<RelatedRow> CDialog_HisLog::AskRelated(std::string caption, const RelatedRow& preset,
                                                     std::ptrdiff_t except)
{
    CVQDlg_SetSubTitle dialog(Translated(caption), preset, m_services.nameOf, m_request.languageGroup);
    if (dialog.DoModal(this) != IDOK)
        return std::nullopt;
    const RelatedRow& row = dialog.Row();
    if (HoldsSecurity(m_related, row.code.view(), row.market.view(), except)) {
        Tell(kRepeatedSecurityText, MB_OK | MB_ICONINFORMATION);
        return std::nullopt;
    }
    return row;
}

void CDialog_HisLog::AddRelated()
{
    const auto row = AskRelated("增加新代码", {}, -1);
    if (!row)
        return;
    m_related.push_back(*row);
    ShowRelated({});
}

void CDialog_HisLog::ChangeRelated()
{
    const int record = m_list.GetDataBufferRecord(m_list.GetCursorLine());
    if (record < 0)
        return;
    const std::vector<bool> checks = Checks();
    const auto row = AskRelated("修改代码", m_related[record], record);
    if (!row)
        return;
    m_related[record] = *row;
    ShowRelated(checks);
}

void CDialog_HisLog::DeleteRelated()
{
    const int line = m_list.GetCursorLine();
    const int record = m_list.GetDataBufferRecord(line);
    if (record < 0)
        return;
    const RelatedRow& row = m_related[record];
    const std::string question = Format(kDeleteQuestion, Translated("代码"), row.code.view(), row.market.view(),
                                        Translated("标题"), row.subTitle.view(), Translated("是否删除，请确认?"));
    if (VQMessageBox(this, question, Translated("提示"), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    std::vector<bool> checks = Checks();
    m_related.erase(m_related.begin() + record);
    checks.erase(checks.begin() + record);
    ShowRelated(checks);
    m_list.SetCursorLine(std::min(line, static_cast<int>(m_related.size()) - 1), false);
}

bool CDialog_HisLog::OnOK()
{
    if (m_request.mode == ClipMode::Related) {
        std::vector<RelatedRow> ticked;
        for (const int record : m_list.GetCheckedRecords())
            ticked.push_back(m_related[record]);
        m_result = PackedRecords(m_related);
        m_result.relatedText = RelatedText(ticked);
        m_result.linkFlags = m_linkFlags & (RelatedLink::KLine | RelatedLink::Intraday);
    } else if (m_request.mode == ClipMode::Securities) {
        m_result = PackedRecords(m_list.Rows<VQStockCode_Packet>(m_list.GetCheckedRecords()));
    } else {
        std::vector<Record> ticked;
        for (const int record : m_list.GetCheckedRecords())
            ticked.push_back(m_records[record]);
        m_result = Packed(ticked, m_layout.rowSize, [](const Record& record) { return record.data(); });
    }
    return true;
}

std::optional<ClipResult> RunClipRecordsDialog(const ClipRequest& request, CWnd* owner)
{
    CDialog_HisLog dialog(request, ClipServices::Terminal());
    if (dialog.DoModal(owner) != IDOK)
        return std::nullopt;
    return dialog.Result();
}

}  // namespace tt::cliprecords
