// What other plug-ins and programs do to the user's lists.

#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/commands/ClassCommands.h"

namespace tt::quotes {
namespace {

// Takes the place of the list that a caller names when a command goes through `OnVisitedList`.
constexpr ClassType kVisitedList{kVisitedListId, ClassType::kWholeDocument};

/// Runs `edit` on the class's document; false when there is none.
bool Edit(const ClassType& type, const std::function<bool(CPimStockClass&)>& edit)
{
    // The lookup compares only the id of `type`, so a class inside a document leads to the
    // document as a whole.
    CPimStockClass* document = Classes().FindClassDocument(type);
    return document && edit(*document);
}

// On the window thread the result is that of the edit itself. From any other thread the work is
// only queued, and true comes back before it has run, even if the list turns out to be missing or
// the user has gone by then.
bool AddStockToSelfSel(StockCodes codes, const ClassType& list, int save)
{
    // The stocks are worked out here and held by value, because the queued work may run after the
    // caller has returned and its codes are gone.
    const auto add = [stocks = StocksOf(codes), list, save] {
        return Edit(list, [&](CPimStockClass& document) { return document.AddSelfStocks(stocks, save); });
    };
    if (IsUiThread())
        return add();
    Classes().OnWindowThread(add);
    return true;
}

// Edits at once on the calling thread, which has to be the window thread, where documents are
// edited.
bool RemoveStocks(StockCodes codes, const ClassType& list, int save)
{
    return Edit(list, [&](CPimStockClass& document) { return document.RemoveSelfStocks(StocksOf(codes), save); });
}

// Binds the row kind, today's or a past day's, and returns a handler with the three arguments of
// the other list edits, so that `OnVisitedList` can wrap it too.
auto AdjustSelfSelOrder(int row)
{
    return [row](StockCodes codes, const ClassType& list, int line) {
        return Edit(list,
                    [&](CPimStockClass& document) { return document.MoveSelfStocks(StocksOf(codes), line, row); });
    };
}

// Wraps an edit so that the class the caller passes is ignored. The edit is captured by value,
// since the returned handler outlives this call.
auto OnVisitedList(auto edit)
{
    return [edit](StockCodes codes, const ClassType&, int option) { return edit(codes, kVisitedList, option); };
}

/// The first list of a kind that `matches(name, number)`; else the one of that name, opened or created.
std::optional<ClassType> FindOrCreateList(std::int32_t kind, std::string_view name,
                                          const std::function<bool(std::string_view, int)>& matches)
{
    // Holding the catalogue keeps the `list` pointers valid through the loop, even if a new one is
    // published meanwhile.
    const auto catalogue = Catalogue();
    for (int number = 0; const VQINDEX_ClassInfo* list : catalogue->DocumentsOf(kind)) {
        // Places count from 0 among the lists of this kind only, in catalogue order.
        if (matches(list->Name(), number++))
            return list->own.type;
    }
    // No list matched. The result is empty only if the list can be neither opened nor created.
    const CPimStockClass* created = CPimStockClass::OpenOrCreateUserList(name, kind);
    return created ? std::optional(created->info.own.type) : std::nullopt;
}

// A given name wins. Without one, "Mystocks" with number 2 gives "Mystocks2", while 0 or a
// negative number gives plain "Mystocks".
std::string ListName(std::string_view given, std::string_view stem, int number)
{
    return !given.empty() ? std::string(given) : number > 0 ? Format("%s%d", stem, number) : std::string(stem);
}

std::optional<ClassType> FirstStocks(std::string_view name, int number, bool byNumber)
{
    return FindOrCreateList(ClassKind::SelfSelected, ListName(name, "Mystocks", number),
                            [&](std::string_view own, int place) {
                                // An empty name takes the first list whatever the number, which
                                // then matters only for naming a new list. With `byNumber`, place
                                // and name compete and the earlier list wins: for lists A, B, C,
                                // the name "C" with number 1 gives B.
                                return name.empty() || EqualsNoCase(own, name) || (byNumber && place == number);
                            });
}

std::optional<ClassType> FirstInvest(std::string_view name, int number)
{
    return FindOrCreateList(ClassKind::Investment, ListName(name, "MyInvest", number),
                            [&](std::string_view own, int place) {
                                // Here the place counts even without a flag. With no name, a
                                // negative number takes the first list, and a number past the end
                                // matches none: 5 among three lists opens or creates "MyInvest5".
                                return place == number || (name.empty() ? number < 0 : EqualsNoCase(own, name));
                            });
}

void AddStockCodesToSelfSet(std::span<const SecurityKey> securities, std::string_view name)
{
    Stocks stocks;
    for (const SecurityKey& security : securities)
        stocks.push_back({security.code, security.market});
    // Returning here keeps an empty request from creating an empty list.
    if (stocks.empty())
        return;
    // Both captures are copies, since the work may run after the caller's data is gone. Unlike
    // `AddStockToSelfSel`, it creates the list if there is none.
    Classes().OnWindowThread([stocks, name = std::string(name)] {
        if (CPimStockClass* list = CPimStockClass::OpenOrCreateUserList(name, ClassKind::SelfSelected))
            list->AddSelfStocks(stocks, true);
    });
}

CPimStockClass* FindOpenList(std::string_view name, std::int32_t kind)
{
    // Documents are compared by the file that the name and kind lead to, not by their displayed
    // name.
    const Path file = DataPath(CPimStockClass::UserFile(name, kind));
    for (CPimStockClass* document : Classes().Documents()) {
        if (document->info.kind == kind && DataPath(document->GetFullFileName()) == file)
            return document;
    }
    return nullptr;
}

// Replace also stands for the case where no such list exists yet, so that callers need no separate
// path for creating one.
enum class Takeover { Replace, Append, Cancel };

/// Asks what becomes of a list of that name, if there is one.
Takeover AskTakeover(std::string_view name, std::int32_t kind)
{
    // Checked before a path is built from the name; a refused name counts as a cancelled question.
    if (!IsSafeFileName(name))
        return Takeover::Cancel;
    if (!FileExists(DataPath(CPimStockClass::UserFile(name, kind))))
        return Takeover::Replace;
    const bool open = FindOpenList(name, kind);
    // Appending goes through the open document, so a list that exists only on disk can be replaced
    // but not appended to.
    const bool canAppend = open && kind == ClassKind::SelfSelected;
    const char* question = canAppend ? "“%s”,已经存在!\n\n你想覆盖还是追加?"
                           : open    ? "“%s”,已经存在!\n\n你想覆盖吗?(Y/N)"
                                     : "“%s”,已经存在!\n\n你想覆盖?(Y/N)";
    std::vector buttons{ClassText("覆盖"), ClassText("取消")};
    if (canAppend)
        buttons.insert(buttons.begin() + 1, ClassText("追加"));
    // Becomes the position of the pressed button in `buttons`, from 0.
    const int pressed =
        VQMessageBox(nullptr, Format(ClassText(question), name), ClassText("信息"), MB_ICONQUESTION, buttons) -
        IDCUSTOM;
    // Position 1 is Append with three buttons but Cancel with two, hence the second test. Any
    // other value cancels.
    return pressed == 0 ? Takeover::Replace : pressed == 1 && canAppend ? Takeover::Append : Takeover::Cancel;
}

/// A list that is replaced keeps its id, so that marks, combinations and open windows still name it.
template <class Entry>
bool ReplaceList(std::string_view name, std::int32_t kind, std::vector<Entry> VQINDEX_ClassTable::*list,
                 std::span<const Entry> entries)
{
    // Opens the existing list if there is one, which is how its id survives; `list` selects the
    // member vector that is overwritten.
    CPimStockClass* document = CPimStockClass::OpenOrCreateUserList(name, kind);
    if (!document)
        return false;
    (document->info.own.*list).assign(entries.begin(), entries.end());
    document->info.remarks.clear();
    document->info.ClearStaleRemarkKeys();
    document->Commit(true);
    // A document still marked as modified after the commit counts as a failure.
    return !document->IsModified();
}

bool CreateSelfSel(std::string_view name, std::span<const VQINDEX_StockCode_Self> entries)
{
    const Takeover takeover = AskTakeover(name, ClassKind::SelfSelected);
    if (takeover == Takeover::Replace)
        return ReplaceList(name, ClassKind::SelfSelected, &VQINDEX_ClassTable::datedStocks, entries);
    // Stays null after Cancel, which then returns false like a list that is not open.
    CPimStockClass* list = takeover == Takeover::Append ? FindOpenList(name, ClassKind::SelfSelected) : nullptr;
    if (!list)
        return false;
    // Appending takes over only the stock of each entry, whereas replacing stores the entries
    // whole.
    Stocks stocks;
    for (const VQINDEX_StockCode_Self& entry : entries)
        stocks.push_back(entry.stock);
    list->AddSelfStocks(stocks, true);
    return true;
}

bool CreateInvest(std::string_view name, std::span<const VQMYINVEST_SAVE> entries)
{
    // Append is never offered for this kind, so anything but Replace means that the user declined
    // or the name was refused.
    return AskTakeover(name, ClassKind::Investment) == Takeover::Replace &&
           ReplaceList(name, ClassKind::Investment, &VQINDEX_ClassTable::investments, entries);
}

// An open list grows by the codes, or closes when there are none. A list that is not open is
// opened or created and set to the codes, even to none.
bool FillFilterList(std::string_view name, StockCodes codes)
{
    if (CPimStockClass* open = IsSafeFileName(name) ? FindOpenList(name, ClassKind::Filter) : nullptr) {
        if (codes.empty())
            return open->CloseVQDocument();
        open->AddSelfStocks(StocksOf(codes), false);
        return true;
    }
    CPimStockClass* list = CPimStockClass::OpenOrCreateUserList(name, ClassKind::Filter);
    if (list)
        list->SetSelfStocks(StocksOf(codes), true);
    return list != nullptr;
}

bool AddSamples(std::string_view names, StockCodes codes)
{
    // The text holds a document name and a sample name: "Pool;AB" looks up "Pool" and passes on
    // "AB". Without a semicolon nothing is looked up and the result is false.
    const std::size_t cut = FindText(names, ";");
    CPimStockClass* document =
        cut == std::string_view::npos ? nullptr : Classes().FindClassDocument(names.substr(0, cut));
    return document && document->AddSampleChange(names.substr(cut + 1), StocksOf(codes));
}

void AddVQIndexClass_Alarm(const ClassType& type, std::string_view name)
{
    CPimStockClass* document = Classes().FindClassDocument(type);
    if (!document) {
        // An unknown id gets a new class, which the resource owns from here on.
        Classes().AdoptClassDocument(CPimStockClass::InitAlarmClass(name, type));
    } else if (document->info.kind == ClassKind::Alarm && document->info.Name() != name) {
        // Reached only for an alarm class whose name differs, so repeating the command commits
        // nothing, and a class of another kind with this id is left alone.
        document->info.own.name = name;
        document->Commit();
    }
}

void SetAlarmMembers(const ClassType& type, StockCodes codes)
{
    // The document is looked up when the work runs, not before, because it may be closed between
    // the request and the edit.
    Classes().OnWindowThread([type, stocks = StocksOf(codes)] {
        if (CPimStockClass* document = Classes().FindClassDocument(type);
            document && document->info.kind == ClassKind::Alarm)
            document->SetSelfStocks(stocks, false);
    });
}

bool CloseList(const ClassType& type)
{
    // System classes are refused. `CloseClassDocument` deletes documents that the resource owns,
    // such as alarm classes, so the reference must not be used afterwards.
    return Edit(
        type, [](CPimStockClass& document) { return !document.info.system && Classes().CloseClassDocument(document); });
}

bool SaveVQIndexClassToSystemClass(std::string_view name, std::string_view path)
{
    CPimStockClass* document = Classes().FindClassDocument(name);
    if (!document)
        return false;
    // It closes once the file is on disk: a document whose file could not be written stays open. At the quit the
    // file may land after the classes have gone, and nothing is left to close.
    return document->SaveAsClassFile(path, {.saved = [type = document->info.own.type] {
                                         // The callback keeps the class type instead of a pointer,
                                         // since the document may have been closed before the file
                                         // was written.
                                         CVQPLXIndex* classes = CVQPLXIndex::Instance();
                                         // Looked up afresh: a system class that holds the id by
                                         // now stays open.
                                         if (CPimStockClass* saved =
                                                 classes ? classes->FindClassDocument(type) : nullptr;
                                             saved && !saved->info.system)
                                             saved->CloseVQDocument();
                                     }});
}

bool BuildFiles()
{
    // The message shows the reason of the first failure, though the remaining files have been
    // tried as well.
    const Status written = WriteSystemFiles();
    if (!written)
        VQMessageBox(nullptr, written.Reason(), ClassText("错误"), MB_ICONERROR);
    return static_cast<bool>(written);
}

}  // namespace

// Runs while the resource is still being constructed. The handlers reach it through `Classes()`
// only when a command arrives, so registering them needs no documents.
void AddListCommands(CommandTable& commands)
{
    commands.insert({
        AddToSelfSel.Serve(AddStockToSelfSel),
        AddToSelfSelSilent.Serve(AddStockToSelfSel),
        DeleteFromSelfSel.Serve(RemoveStocks),
        MoveInSelfSel.Serve(AdjustSelfSelOrder(ListKind::Today)),
        MoveInSelfSelHistory.Serve(AdjustSelfSelOrder(ListKind::PastDay)),
        AddToVisited.Serve(OnVisitedList(AddStockToSelfSel)),
        RemoveFromVisited.Serve(OnVisitedList(RemoveStocks)),
        MoveInVisited.Serve(OnVisitedList(AdjustSelfSelOrder(ListKind::Today))),
        MoveInVisitedHistory.Serve(OnVisitedList(AdjustSelfSelOrder(ListKind::PastDay))),
        DelSelfSel.Serve(CloseList),
        RemoveInvestment.Serve([](const ClassType& list, int row) {
            return Edit(list, [row](CPimStockClass& document) { return document.RemoveInvestment(row); });
        }),
        GetMyFirstStocks.Serve(FirstStocks),
        GetMyFirstInvest.Serve(FirstInvest),
        AddToSelfSet.Serve(AddStockCodesToSelfSet),
        CreateSelfSel_TS.Serve(CreateSelfSel),
        CreateInvest_TS.Serve(CreateInvest),
        SetFilterStocks.Serve(FillFilterList),
        AddVQIndexStock.Serve(AddSamples),
        AddAlarmClass.Serve(AddVQIndexClass_Alarm),
        SetAlarmClassMembers.Serve(SetAlarmMembers),
        DeleteAlarmClass.Serve([](const ClassType& type) { CloseList(type); }),
        DeleteFilterClass.Serve([](const ClassType& type) { CloseList(type); }),
        OpenClassFile.Serve(
            [](std::string_view path) { return dynamic_cast<CPimStockClass*>(OpenVQRegistFile(path)) != nullptr; }),
        LoadClassFile.Serve([](std::string_view path) { return Classes().LoadClassFile(DataPath(path)); }),
        SaveAsSystemClass.Serve(SaveVQIndexClassToSystemClass),
        BuildSystemFiles.Serve(BuildFiles),
    });
}

}  // namespace tt::quotes
