/*
 * Gives scheme documents their identity, their look-up by GUID and their delayed saving. The
 * static functions search the open documents of a kind afresh at each call, so no list of schemes
 * has to be kept in step. Derived classes report changes through `EntriesChanged`, which sets the
 * modified flag and asks the kind's tree to refresh. Opening, closing and renaming refresh the
 * tree too.
 */
#include "chartkernel/schemes/SchemeDocument.h"

#include "base/Format.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/schemes/SchemeTrees.h"
#include "frameworkapi/framework/Language.h"
#include "quotes/hub/api/Codes.h"

namespace tt::chartkernel {
namespace {

constexpr int kSpectrumPeriod = -3;

std::string_view DefaultName(SchemeKind kind)
{
    const int language = GetVFCLanguageCode();
    if (kind == SchemeKind::ToolLine)
        return language == kSimplifiedChinese || language == 0 ? "我的划线" : "MyDraw";
    return kind == SchemeKind::Parameters ? "我的指标参数" : "我的模拟数据";
}

}  // namespace

// Indexed by the enum's value, so the names must stay in its order; slot 0 belongs to no kind. The
// same names register the file types and select the documents in `All`.
std::string_view SchemeDocument::TypeName(SchemeKind kind)
{
    constexpr std::string_view names[] = {"", "分析划线", "指标参数", "模拟数据"};
    return names[static_cast<int>(kind)];
}

std::vector<SchemeDocument*> SchemeDocument::All(SchemeKind kind)
{
    std::vector<SchemeDocument*> schemes;
    for (CVQDocument* document : GetVQDocuments(TypeName(kind)))
        if (auto* scheme = dynamic_cast<SchemeDocument*>(document))
            schemes.push_back(scheme);
    return schemes;
}

SchemeDocument* SchemeDocument::Find(SchemeKind kind, const GUID& scheme)
{
    if (scheme.IsNull())
        return nullptr;
    const auto schemes = All(kind);
    const auto found = std::ranges::find(schemes, scheme, &SchemeDocument::Guid);
    return found == schemes.end() ? nullptr : *found;
}

// With no scheme open, `GuidAt` gives a zero GUID, `Find` turns that into null, and a scheme is
// created. `scheme` is left as it was when that fails too.
SchemeDocument* SchemeDocument::Obtain(SchemeKind kind, GUID& scheme)
{
    SchemeDocument* document = Find(kind, scheme);
    if (!document)
        document = Find(kind, GuidAt(kind, 0));
    if (!document)
        document = dynamic_cast<SchemeDocument*>(CreateProjectVQDocument(TypeName(kind), DefaultName(kind)));
    if (document)
        scheme = document->Guid();
    return document;
}

GUID SchemeDocument::GuidAt(SchemeKind kind, int n)
{
    // The cast also covers a negative `n`: -1 becomes a huge index and yields the zero GUID.
    const auto schemes = All(kind);
    return static_cast<std::size_t>(n) < schemes.size() ? schemes[n]->Guid() : GUID{};
}

SchemeDocument* SchemeDocument::New(SchemeKind kind)
{
    return dynamic_cast<SchemeDocument*>(NewProjectVQDocument(TypeName(kind)));
}

void SchemeDocument::OnInitVQDocument()
{
    RegisterSaveData(1, m_guid);
}

bool SchemeDocument::OnNewVQDocument(CWnd*)
{
    EntriesChanged();
    return true;
}

bool SchemeDocument::OnOpenVQDocument()
{
    if (!ReadRegistSaveData())
        return false;
    // An imported copy of an open scheme needs a name of its own, or no chart could ever choose it.
    const SchemeDocument* namesake = Find(m_kind, m_guid);
    if (m_guid.IsNull() || (namesake && namesake != this)) {
        m_guid = UuidCreate();
        // The new GUID has to reach the file; otherwise the next opening could assign yet another
        // and charts would lose the scheme.
        SetModifiedFlag();
    }
    SchemeTree::Update(m_kind);
    return true;
}

void SchemeDocument::OnCloseVQDocument()
{
    SchemeTree::Update(m_kind);
}

void SchemeDocument::OnRenameVQDocument()
{
    SchemeTree::Update(m_kind);
}

void SchemeDocument::OnSetModifiedFlag(bool modified)
{
    // Not left for the program's end, where a crash would take the day's drawings with it. A drawing that is dragged
    // changes at every move of the mouse: the changes of a moment are written once.
    constexpr int kSaveDelay = 1000;
    // A running timer is not restarted, so steady changes cannot put off the save: changes at 0,
    // 300 and 900 share the one at 1000, and a change at 1100 starts a new delay. A document
    // without a file name starts no timer.
    if (modified && !GetFullFileName().empty() && !m_saveTimer.IsActive())
        m_saveTimer.StartOnce(kSaveDelay, [this] {
            // The scheme may have been saved by other means during the delay.
            if (IsModified())
                SaveVQDocumentBehind();
        });
}

void SchemeDocument::EntriesChanged(std::optional<SchemeNode> selected)
{
    SetModifiedFlag();
    SchemeTree::Update(m_kind, std::move(selected));
}

VQLPARAM_KCHARTSCHEMES SchemeDocument::Entry(std::string_view code, std::string_view market, int period,
                                             const VQPRICE_KCHARTLINEID& line) const
{
    // An instrument's code marks a parameter entry as personal; general sets pass an empty one.
    // `CPimChartParam::DeleteEntry` relies on this flag.
    return {m_kind, m_guid, m_kind == SchemeKind::Parameters && !code.empty(), std::string(code), std::string(market),
            line,   period};
}

std::string SchemeDocument::InstrumentText(std::string_view code, std::string_view market, int period)
{
    const std::string name = quotes::GetCodeInfo(code, market).name.str();
    // Without a known name the space goes too: "SZ000001-日线".
    return Format("%s%s%s%s-%s", market, code, name.empty() ? "" : " ", name, PeriodText(period));
}

std::string SchemeDocument::PeriodText(int period)
{
    switch (period) {
    case Period::MinuteMap: return "分时";
    case Period::SecondMap: return "Tick";
    case kSpectrumPeriod: return "股谱线";
    default: return ReplaceAll(GetPeriodName(period), "X", "多");
    }
}

// Each node must have an entry, so headings have to be left out of the span. The pane settles ties
// between equal texts.
void SchemeDocument::SortByInstrument(std::span<SchemeNode> entries)
{
    std::ranges::sort(entries, {}, [](const SchemeNode& node) {
        return std::tie(node.entry->market, node.entry->code, node.entry->period, node.text, node.pane);
    });
}

void ReloadSchemesInCharts()
{
    SendMessageToAllVQDocumentView(kAnalysisDocumentType, ViewCmd::ShowScheme);
}

}  // namespace tt::chartkernel
