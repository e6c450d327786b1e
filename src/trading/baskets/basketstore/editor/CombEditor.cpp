/*
 * Runs the dialog that builds or changes one basket: every edit goes into a draft, and the store
 * is written only in `Save`. The member grid works on the same draft by reference and reports its
 * changes through `changed`, so both windows share one state. Files, the text template and the
 * class, ETF and account sources all end in `TakeImport`, which settles a conflict with present
 * members before the draft changes. `ShowDraft` then carries the draft back into the bound
 * controls.
 */
#include "trading/baskets/basketstore/editor/CombEditor.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/baskets/basketstore/editor/TemplateDialog.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::baskets {
namespace {

constexpr std::string_view kImportFilter = "Excel文件 (*.xls;*.xlsx)|*.xls;*.xlsx|文件文本 (*.txt;*.csv)|*.txt;*.csv";
constexpr CSize kMemberGridSize{760, 380};
constexpr std::string_view kTemplateBasketName = "组合模板";

/// What the user answers when an import meets members already there.
ImportChoice AskImportChoice(const CWnd* parent)
{
    // Custom buttons answer in the order listed, counted from `IDCUSTOM`: the first replaces, the
    // second appends. Any other answer, the third button's included, counts as a cancel, so
    // nothing is lost by closing the box.
    const int answer =
        VQMessageBox(parent, kImportQuestionText, "提示", MB_ICONQUESTION, {"清空并替换", "叠加", "取消"});
    return answer == IDCUSTOM       ? ImportChoice::Replace
           : answer == IDCUSTOM + 1 ? ImportChoice::Append
                                    : ImportChoice::Cancel;
}

// Gives nothing rather than 0 without a quote, so that `MarketValue` can tell a missing price from
// a real one.
std::optional<double> LastPrice(const VQCOMBDETAIL& row)
{
    const auto quote = quotes::GetQuoteByCode(row.code.view(), row.market.view());
    return quote ? std::optional((*quote)[Field::Last]) : std::nullopt;
}

}  // namespace

// The grid keeps a reference to `m_draft`, so the draft must be declared before `m_members`: it is
// then built first and destroyed last.
CVQDialog_CreateComb::CVQDialog_CreateComb(CombStore& target, SecurityLookup lookup)
    : CVQDialog(std::string(kNewBasketName)), m_target(target), m_lookup(std::move(lookup)),
      m_draft(Clock::Today(), Clock::TimeOfDay()), m_members(MakeWnd<CVQList_CreateComb>(m_draft, m_lookup))
{
    ShowDraft();
}

CVQDialog_CreateComb::CVQDialog_CreateComb(CombStore& target, Basket stored, SecurityLookup lookup)
    : CVQDialog("修改组合"), m_target(target), m_lookup(std::move(lookup)), m_draft(std::move(stored)),
      m_modifying(true), m_members(MakeWnd<CVQList_CreateComb>(m_draft, m_lookup))
{
    ShowDraft();
}

CVQDialog_CreateComb::~CVQDialog_CreateComb() = default;

void CVQDialog_CreateComb::OnInitDialog(Form& form)
{
    SetButtons("确认", "取消");
    // The grid has already reloaded itself when it calls this, so the dialog only updates its own
    // form.
    m_members->changed = [this] { UpdateData(); };
    const auto creating = [this] { return !m_modifying; };
    form.Row()
        .Button("文件导入", [this] { ChooseFileToImport(); })
        .Button("Excel模板", [] { OpenSheetTemplate(); })
        .EnabledIf(creating)
        .Button("文本模板", [this] { ImportTextTemplate(); })
        .EnabledIf(creating)
        .Button("导入板块", [this] { ImportFrom(ChooseClassImport(*this)); })
        .Stretch()
        .Button("导入ETF篮子", [this] { ImportFrom(ChooseEtfImport(*this, m_lastEtf)); })
        .Button("导入账户持仓", [this] { ImportFrom(ChooseHoldingsImport(*this, m_lastAccount)); });
    form.Row("组合名称")
        .Edit(&m_name, 31)
        .OnChange([this] { NameEdited(); })
        .Label("组合类型")
        .Combo({std::begin(kEditorKinds), std::end(kEditorKinds)}, &m_kind)
        .EnabledIf(creating)
        .OnChange([this] { KindChosen(); })
        .Stretch()
        .Label([this] { return DateLine(); });
    form.Row().Window(*m_members, kMemberGridSize);
    form.Row().Label([this] { return SummaryLine(); }).Stretch();
    // The summary follows the members' prices.
    SetTimer(1000, 1000);
    // The accounts' managers ask for their positions now, so that "导入账户持仓" finds them answered.
    BasketAccounts();
}

void CVQDialog_CreateComb::OnShowWindow(bool shown)
{
    CVQDialog::OnShowWindow(shown);
    // The usage statistics count each time the editor is shown.
    if (shown)
        trading::LogUsagePoint(trading::LOG_FROM_BASKET_STORE, "打开组合管理器", "922600600006");
}

void CVQDialog_CreateComb::ShowDraft()
{
    m_name = m_draft.Head().name.str();
    // The combo index is used directly as the kind, so `kEditorKinds` must keep the order of the
    // kind numbers. A stored kind outside the list only changes what is selected: 7 selects entry
    // 2, and the draft keeps its own value.
    m_kind = std::clamp(m_draft.Kind(), 0, static_cast<int>(std::size(kEditorKinds)) - 1);
    // The constructors call this before either window exists, hence both handle checks; at that
    // point only the bound values are filled.
    if (m_members->GetSafeHwnd())
        m_members->Reload();
    if (GetSafeHwnd())
        UpdateData();
}

void CVQDialog_CreateComb::NameEdited()
{
    m_draft.SetName(m_name);
}

// The grid is reloaded because the draft clears amounts on a change of kind, and because the kind
// decides which amount cells can be edited.
void CVQDialog_CreateComb::KindChosen()
{
    m_draft.SetKind(m_kind);
    m_members->Reload();
}

void CVQDialog_CreateComb::ChooseFileToImport()
{
    const auto path = ChooseFileToOpen(this, kImportFilter);
    if (!path)
        return;
    ImportFromFile(*path);
    // Counted once a file was chosen, whether or not its import succeeded; a cancelled chooser is
    // not counted.
    trading::LogUsagePoint(trading::LOG_FROM_BASKET_STORE, "组合文件导入", "922600600008");
}

void CVQDialog_CreateComb::ImportFromFile(const Path& path)
{
    // Only a failed read stops here. A file with some unknown codes still gives its other rows,
    // and its name without extension is offered for the basket: "growth.xlsx" offers "growth".
    const auto imported = ImportFile(path, m_lookup);
    if (!imported) {
        VQMessageBox(this, imported.Reason(), "提示", MB_OK | MB_ICONERROR);
        return;
    }
    ReportImport(*imported);
    TakeImport(*imported, PathText(path.stem()));
}

void CVQDialog_CreateComb::ImportTextTemplate()
{
    CVQDialog_ViewCombTemp dialog(EnsureTextTemplate());
    if (dialog.DoModal(this) != IDOK)
        return;
    const ImportResult imported = ImportLines(dialog.Text(), LineFormat::Template, m_lookup);
    ReportImport(imported);
    TakeImport(imported, kTemplateBasketName);
}

// Both messages can appear for one import, and both come before `TakeImport` asks about present
// members, so the user knows what is missing before choosing.
void CVQDialog_CreateComb::ReportImport(const ImportResult& imported)
{
    if (!imported.message.empty())
        VQMessageBox(this, imported.message, "提示", MB_OK | MB_ICONWARNING);
    if (!imported.failures.empty())
        VQMessageBox(this, imported.failures, "提示", MB_OK | MB_ICONWARNING);
}

void CVQDialog_CreateComb::ImportFrom(const std::optional<SourceImport>& source)
{
    if (source)
        TakeImport(source->result, source->name);
}

// An empty draft takes any kind without a question, with Replace as the choice. With members
// present, the kind must match even for a replacement, because the check follows the answer for
// both choices.
bool CVQDialog_CreateComb::TakeImport(const ImportResult& imported, std::string_view name)
{
    if (imported.rows.empty())
        return false;
    ImportChoice choice = ImportChoice::Replace;
    if (m_draft.ImportNeedsChoice(imported)) {
        choice = AskImportChoice(this);
        if (choice == ImportChoice::Cancel)
            return false;
        if (imported.kind != m_draft.Kind()) {
            VQMessageBox(this, kKindMismatchText, "提示");
            return false;
        }
    }
    if (!m_draft.TakeImport(imported, choice, name))
        return false;
    // The draft may have taken the import's name. Without this refresh `m_name` would still hold
    // the old one, and `Save` would write it back over the new.
    ShowDraft();
    return true;
}

bool CVQDialog_CreateComb::Save()
{
    // Trimmed before the check, so a name made only of spaces reaches `Problem` as an empty one.
    m_draft.SetName(Trim(m_name));
    if (const auto problem = m_draft.Problem()) {
        VQMessageBox(this, *problem, "新建失败", MB_OK | MB_ICONERROR);
        return false;
    }
    Basket basket = m_draft.Finish(Clock::Today(), Clock::TimeOfDay());
    if (!m_modifying) {
        // A new id is made from date and time, so two baskets begun in the same second start from
        // the same number; the store picks a free one. `idText` must be written after that to
        // match, and the 14 digits need a 64-bit format. A modified basket keeps its id.
        basket.head.id = m_target.FreeId(basket.head.id);
        basket.head.idText = Format("%lld", static_cast<long long>(basket.head.id));
    }
    m_target.Save(basket);
    return true;
}

bool CVQDialog_CreateComb::OnOK()
{
    return Save();
}

void CVQDialog_CreateComb::OnTimer(UINT id)
{
    // Each update looks up a quote for every member through `SummaryLine`, which is skipped while
    // the dialog is hidden.
    if (id == 1000 && IsWindowVisible())
        UpdateData();
    CVQDialog::OnTimer(id);
}

std::string CVQDialog_CreateComb::SummaryLine() const
{
    return SummaryText(m_draft.Rows().size(), m_draft.MarketValue(LastPrice));
}

std::string CVQDialog_CreateComb::DateLine() const
{
    return ModifiedDateText(m_draft.Head().modifiedDate);
}

}  // namespace tt::baskets
