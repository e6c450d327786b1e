#include "charts/analysis/shell/documents/DocumentMenus.h"

#include "charts/analysis/Language.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLists.h"

namespace tt::charts {
namespace {

constexpr std::string_view kSelfCodeDocuments = "自选品种";
constexpr int kMostLists = 300;
constexpr int kNewListAlternative = 42998, kNewList = 42999;
/// The last two digits of the ids that stand for no document.
constexpr int kOpenSuffix = 98, kNewSuffix = 99;

constexpr int FirstMenuId(SelfCodeMenu purpose)
{
    return 42600 - kMostLists * static_cast<int>(purpose);
}

CVQDocument* FindList(int id)
{
    const int firstMenuId = FirstMenuId(SelfCodeMenu::Properties);
    return FindVQDocument(kSelfCodeDocuments, id >= quotes::kFirstSelfSelectedId
                                                  ? id
                                                  : quotes::kFirstSelfSelectedId + (id - firstMenuId) % kMostLists);
}

bool IsNewList(int id)
{
    return id == kNewList || id == kNewListAlternative;
}

}  // namespace

int AppendSelfCodeLists(CMenu& menu, SelfCodeMenu purpose)
{
    if (!GetZel(kSelfCodeDocuments))
        return 0;
    const auto lists = GetVQDocuments(kSelfCodeDocuments);
    for (const CVQDocument* list : lists)
        menu.Add(FirstMenuId(purpose) + list->GetVQDocumentID() - quotes::kFirstSelfSelectedId, list->GetFileName());
    menu.AddSeparator();
    menu.Add(purpose == SelfCodeMenu::AddAlternative ? kNewListAlternative : kNewList, "新建自选品种");
    return static_cast<int>(lists.size()) + 1;
}

bool AddToSelfCodeList(int id, std::string_view name, std::span<const quotes::VQLPARAM_STOCKCODE> stocks)
{
    CVQDocument* list = IsNewList(id) ? NewProjectVQDocument(kSelfCodeDocuments, name) : FindList(id);
    return list && list->SetVQDocumentData(quotes::kAddStocksToDocument, stocks.data(), stocks.size());
}

bool EditSelfCodeList(int id)
{
    if (IsNewList(id))
        return NewProjectVQDocument(kSelfCodeDocuments) != nullptr;
    CVQDocument* list = id < FirstMenuId(SelfCodeMenu::AddAlternative) ? FindList(id) : nullptr;
    return list && list->OnProperty();
}

int CreateResourceSetMenu(CMenu& menu, std::string_view type, int firstId)
{
    if (!GetZel(type))
        return 0;
    const auto translated = [](std::string_view text) { return Tr(text, TextGroup::FunctionMenu); };
    const auto documents = GetVQDocuments(type);
    for (const CVQDocument* document : documents)
        menu.Add(document->GetVQDocumentID(), document->GetFileName());
    menu.AddSeparator();
    menu.Add(firstId + kNewSuffix, translated("新建") + translated(type)).Image(StockIcon::New);
    menu.Add(firstId + kOpenSuffix, translated("打开")).Image(StockIcon::Open);
    return static_cast<int>(documents.size()) + 1;
}

bool SetResource(std::string_view type, int id, int idOffset, std::string_view name)
{
    if (id % 100 == kNewSuffix)
        return NewProjectVQDocument(type, name) != nullptr;
    if (id % 100 == kOpenSuffix)
        return OpenProjectVQDocument(type, name) != nullptr;
    CVQDocument* document = FindVQDocument(type, id + idOffset);
    return document && document->OnProperty();
}

}  // namespace tt::charts
