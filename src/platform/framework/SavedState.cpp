#include "platform/framework/SavedState.h"

#include "base/Files.h"
#include "base/Log.h"
#include "base/WriteBehind.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/framework/BlockItems.h"
#include "platform/framework/LiveWindows.h"

#include <atomic>
#include <cxxabi.h>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

namespace tt::platform {
namespace {

/// The framework's own blocks: what a root keeps for others, and the ids of the blocks that belong to a display scheme.
constexpr std::uint32_t kKeptBlock = 0xFFFFFF00;
constexpr std::uint32_t kSchemeIdsBlock = 0xFFFFFF01;
constexpr std::uint32_t kPathItem = 1;
constexpr std::uint32_t kBlocksItem = 2;

using Kept = std::map<std::string, SaveDataBlocks>;

void PutKept(SaveDataBlocks& blocks, const Kept& kept)
{
    std::vector<SaveDataBlocks> records;
    for (const auto& [path, own] : kept) {
        SaveDataBlocks& record = records.emplace_back();
        record.Put(SaveDataBlock::FromText(kPathItem, path));
        record.Put(SaveDataBlock::FromRecords(kBlocksItem, {own}));
    }
    if (!records.empty())
        blocks.Put(SaveDataBlock::FromRecords(kKeptBlock, std::move(records)));
}

Kept GetKept(const SaveDataBlocks& blocks)
{
    Kept kept;
    if (const SaveDataBlock* list = blocks.Find(kKeptBlock)) {
        for (const SaveDataBlocks& record : list->records) {
            const SaveDataBlock* path = record.Find(kPathItem);
            const SaveDataBlock* own = record.Find(kBlocksItem);
            if (path && own && !own->records.empty())
                kept[std::string(path->Text())] = own->records.front();
        }
    }
    return kept;
}

SaveDataBlocks SchemePart(const SaveDataBlocks& blocks)
{
    SaveDataBlocks part;
    if (const SaveDataBlock* ids = blocks.Find(kSchemeIdsBlock)) {
        part.Put(*ids);
        for (const std::uint32_t id : ids->Array<std::uint32_t>()) {
            if (const SaveDataBlock* block = blocks.Find(id))
                part.Put(*block);
        }
    }
    return part;
}

/// Without its namespaces, so that moving a class keeps what users have saved.
std::string ClassName(const CVQDataChannelCtrl& object)
{
    const char* mangled = typeid(object).name();
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                          std::free);
    const std::string name = readable ? readable.get() : mangled;
    return name.substr(name.rfind(':') + 1);
}

/// Only on the window thread.
void Tell(const std::string& text)
{
    ShowSystemMessageInfo(text, "文件错误", kFileErrorNoticeMilliseconds);
}

void Report(const std::string& text)
{
    LogError("%s", text);
    Tell(text);
}

std::string FailedSave(const std::string& reason)
{
    return "保存失败。" + reason;
}

bool Write(const SaveDataFile& file, const Path& path)
{
    // A version handed over to be written behind is superseded by this newer one, which the file functions see to.
    const Status saved = file.Save(path);
    if (!saved)
        Report(FailedSave(saved.Reason()));
    return static_cast<bool>(saved);
}

/// What became of the saves that a quit handed over, numbered as they were handed over: a wait for those handed over
/// until a moment ends once the writer has finished them, whatever a desk's worker hands over after it.
class Landings {
public:
    /// The number of the save handed over now.
    std::uint64_t Handed()
    {
        const std::scoped_lock lock(m_mutex);
        m_unwritten.insert(++m_handed);
        return m_handed;
    }
    void Landed(std::uint64_t save, bool written)
    {
        const std::scoped_lock lock(m_mutex);
        m_unwritten.erase(save);
        m_failed = m_failed || !written;
    }
    /// The number of the last save handed over so far.
    std::uint64_t Mark() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_handed;
    }
    /// Whether every save up to the mark is on disk, or could not be written.
    bool Finished(std::uint64_t mark) const
    {
        const std::scoped_lock lock(m_mutex);
        return m_unwritten.empty() || *m_unwritten.begin() > mark;
    }
    /// Whether a save could not be written since it was last asked.
    bool TakeFailure()
    {
        const std::scoped_lock lock(m_mutex);
        return std::exchange(m_failed, false);
    }
    bool Failed() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_failed;
    }

private:
    mutable std::mutex m_mutex;
    std::uint64_t m_handed = 0;
    std::set<std::uint64_t> m_unwritten;
    bool m_failed = false;
};

/// The saves of a quit: what was handed over for each file, and what became of it. Most are made on the window
/// thread; a desk's worker that saves its own files meanwhile hands them over too.
struct QuitSaves {
    std::map<Path, Bytes> handedOver;
    std::shared_ptr<Landings> landings = std::make_shared<Landings>();
};
std::mutex quitMutex;
std::optional<QuitSaves> quitSaves;  ///< under quitMutex
constexpr int kLandingLookMilliseconds = 50;

void LogAndTell(const std::string& text)
{
    // Logged at once: at the end the window thread may be gone.
    LogError("%s", text);
    PostToUiThread([text] { Tell(text); });
}

/// Reports a failure of the writer behind on the window thread, and then runs `failed` there.
WriteBehind::OnFailure ToldOnWindow(std::function<void()> failed)
{
    return [failed = std::move(failed)](const Failure& failure) {
        // Logged at once: at the end the window thread may be gone.
        const std::string text = FailedSave(failure.reason);
        LogError("%s", text);
        PostToUiThread([failed, text] {
            Tell(text);
            if (failed)
                failed();
        });
    };
}

/// Hands a file to the writer behind once for each content: the quit saves the document and its windows, and then
/// again as they close, mostly unchanged. Under quitMutex.
bool HandOverAtQuit(QuitSaves& quit, const Path& path, Bytes content)
{
    const auto before = quit.handedOver.find(path);
    if (before != quit.handedOver.end() && before->second == content)
        return true;
    quit.handedOver.insert_or_assign(path, content);
    WriteBehind::Shared().Write(
        path, std::move(content), Durability::Synced,
        [](const Failure& failure) { LogAndTell(FailedSave(failure.reason)); },
        [landings = quit.landings, save = quit.landings->Handed()](const Status& written) {
            landings->Landed(save, static_cast<bool>(written));
        });
    return true;
}

/// Hands the file over as a part of the quit under way; nothing when none is.
std::optional<bool> HandOverIfQuitting(const Path& path, const SaveDataFile& file)
{
    const std::scoped_lock lock(quitMutex);
    if (!quitSaves)
        return std::nullopt;
    return HandOverAtQuit(*quitSaves, path, file.Encode());
}

}  // namespace

bool SavedState::BeginQuit()
{
    const std::scoped_lock lock(quitMutex);
    if (quitSaves)
        return false;
    quitSaves.emplace();
    return true;
}

void SavedState::EndQuit()
{
    const std::scoped_lock lock(quitMutex);
    quitSaves.reset();
}

bool SavedState::WaitForQuitSaves()
{
    std::shared_ptr<Landings> landings;
    {
        const std::scoped_lock lock(quitMutex);
        if (!quitSaves)
            return true;
        landings = quitSaves->landings;
    }
    // What a desk's worker hands over from now on is the frame's to wait for as it goes: a worker that saves at every
    // pass would otherwise hold the quit for ever.
    const std::uint64_t mark = landings->Mark();
    PumpMessagesUntil([&] { return landings->Finished(mark); }, std::numeric_limits<int>::max());
    return !landings->TakeFailure();
}

void SavedState::EndHandOver(std::function<void(bool)> landed)
{
    std::shared_ptr<Landings> landings;
    {
        const std::scoped_lock lock(quitMutex);
        if (!quitSaves)
            return;
        landings = quitSaves->landings;
        quitSaves.reset();
    }
    // Looked at a few times a second: one save of everything is told at a time, the last one asked for. Nothing is
    // handed over for it from now on.
    static Timer watch;
    watch.Start(kLandingLookMilliseconds, [landings, mark = landings->Mark(), landed = std::move(landed)] {
        if (!landings->Finished(mark))
            return;
        watch.Stop();
        landed(!landings->Failed());
    });
}

CVQDataChannelCtrl& SavedState::UserRoot()
{
    static CVQDataChannelCtrl& root = *new CVQDataChannelCtrl;  // outlives every window
    return root;
}

void SavedState::Register(int id, SaveClass kind, std::function<void(SaveItems&)> exchange)
{
    m_blocks.insert_or_assign(id, Block{kind, std::move(exchange)});
}

void SavedState::Unregister(int id)
{
    if (id == -1)
        m_blocks.clear();
    else
        m_blocks.erase(id);
}

void SavedState::SetFile(std::string_view name, std::string_view title, const Path& chosen)
{
    m_title = title;
    if (name == m_fileName && chosen == m_chosenFile)
        return;
    m_fileName = name;
    m_chosenFile = chosen;
    m_kept.reset();
    m_fileWasRead = m_fileUnreadable = false;
}

void SavedState::SetKeeper(CVQDataChannelCtrl& keeper, std::string key)
{
    m_keeper = &keeper;
    m_key = std::move(key);
}

CVQDataChannelCtrl* SavedState::Keeper() const
{
    if (m_keeper || &m_owner == &UserRoot())
        return m_keeper;
    const auto* window = dynamic_cast<const CWnd*>(&m_owner);
    CVQWnd* parent = window ? window->FindAncestor<CVQWnd>() : nullptr;
    return parent ? parent : &UserRoot();
}

std::string SavedState::Key() const
{
    if (m_keeper)
        return m_key;
    const auto* window = dynamic_cast<const CWnd*>(&m_owner);
    return Format("%d:%s", window ? window->GetDlgCtrlID() : 0, ClassName(m_owner));
}

SavedState::Place SavedState::Locate() const
{
    Place place = Of(*Keeper()).PlaceOfDependants();
    place.path += Key();
    return place;
}

SavedState::Place SavedState::PlaceOfDependants()
{
    if (IsRoot()) {
        m_keepsOthers = true;
        return {this, ""};
    }
    Place place = Locate();
    place.path += '/';
    return place;
}

SavedState::Kept& SavedState::KeptBlocks()
{
    if (!m_kept) {
        const auto file = Load();
        m_kept = file ? GetKept(file->blocks) : Kept();
    }
    return *m_kept;
}

std::optional<SaveDataFile> SavedState::Load()
{
    if (m_unwritten) {
        if (auto unwritten = SaveDataFile::Decode(*m_unwritten))
            return std::move(*unwritten);
    }
    const Path path = RealPath();
    // A version that waits to be written behind is what is read.
    if (!HasFile() || !FileExists(path))
        return std::nullopt;
    auto file = SaveDataFile::Load(path);
    if (file)
        return std::move(*file);
    if (m_chosenFile.empty()) {
        const Result<Path> aside = KeepAside(path);
        m_fileUnreadable = !aside;
        Report(file.Reason() + (aside ? Format("。原文件已保留为“%s”。", PathText(aside->filename())) : ""));
    }
    return std::nullopt;
}

SaveDataBlocks SavedState::Snapshot(bool schemeOnly) const
{
    SaveDataBlocks blocks;
    BlockWriter writer(blocks);
    std::vector<std::uint32_t> schemeIds;
    for (const auto& [id, block] : m_blocks) {
        block.exchange(writer);
        if (block.kind != SaveClass::State)
            schemeIds.push_back(id);
    }
    if (!schemeIds.empty())
        blocks.Put(SaveDataBlock::FromArray(kSchemeIdsBlock, schemeIds));
    return schemeOnly ? SchemePart(blocks) : blocks;
}

void SavedState::Restore(const SaveDataBlocks& blocks)
{
    BlockReader reader(blocks);
    for (const auto& [id, block] : m_blocks) {
        if (blocks.Find(id))
            block.exchange(reader);
    }
}

bool SavedState::ReadFile()
{
    m_fileWasRead = true;
    const auto file = Load();
    if (!file)
        return false;
    if (!m_kept)
        m_kept = GetKept(file->blocks);
    Restore(file->blocks);
    return true;
}

std::optional<SaveDataFile> SavedState::Compose()
{
    if (m_fileUnreadable) {
        Report(Format("“%s”无法读取，因此没有被覆盖。", m_fileName));
        return std::nullopt;
    }
    SaveDataFile file{m_title, Snapshot()};
    m_unwritten.reset();
    if (m_keepsOthers)
        CollectDependants();
    if (m_kept)
        PutKept(file.blocks, *m_kept);
    return file;
}

bool SavedState::WriteFile()
{
    const auto file = Compose();
    if (!file)
        return false;
    const std::optional<bool> handedOver = HandOverIfQuitting(RealPath(), *file);
    return handedOver ? *handedOver : Write(*file, RealPath());
}

bool SavedState::WriteFileBehind(std::function<void()> failed, std::function<void()> saved)
{
    return WriteFileBehind(std::move(failed), std::move(saved), {});
}

bool SavedState::WriteFileBehind(std::function<void()> failed, std::function<void()> saved,
                                 std::function<void(const Bytes&)> lost)
{
    const auto file = Compose();
    if (!file)
        return false;
    if (const std::optional<bool> handedOver = HandOverIfQuitting(RealPath(), *file))
        return *handedOver;
    WriteBehind::OnWritten written;
    if (saved) {
        written = [saved = std::move(saved)](const Status& landed) {
            if (landed)
                PostToUiThread(saved);
        };
    }
    Bytes content = file->Encode();
    if (lost) {
        failed = [failed = std::move(failed), lost = std::move(lost), content] {
            if (failed)
                failed();
            lost(content);
        };
    }
    WriteBehind::Shared().Write(RealPath(), std::move(content), Durability::Synced, ToldOnWindow(std::move(failed)),
                                std::move(written));
    return true;
}

bool SavedState::MoveFileBehind(std::string_view name, std::function<void()> failed)
{
    const auto file = Compose();
    if (!HasFile() || !file)
        return false;
    const Path from = RealPath();
    FileRenamed(name);
    WriteBehind::Shared().Move(from, RealPath(), file->Encode(), ToldOnWindow(std::move(failed)));
    return true;
}

bool SavedState::ReadFromKeeper()
{
    if (!Keeper())
        return false;
    const auto [root, path] = Locate();
    const auto own = root->KeptBlocks().find(path);
    if (own == root->KeptBlocks().end())
        return false;
    Restore(own->second);
    return true;
}

void SavedState::HandToKeeper()
{
    if (!Keeper() || m_blocks.empty())
        return;
    const auto [root, path] = Locate();
    root->KeptBlocks()[path] = Snapshot();
}

void SavedState::SaveUnasked()
{
    if (HasFile() ? m_fileWasRead && m_chosenFile.empty() : !m_blocks.empty())
        m_owner.SaveRegistSaveData();
}

std::vector<SavedState*> SavedState::LiveDependants()
{
    const auto [root, prefix] = PlaceOfDependants();
    std::vector<SavedState*> dependants;
    for (CVQWnd* window : LiveWindows()) {
        SavedState& state = Of(*window);
        if (state.m_blocks.empty() || state.HasFile())
            continue;
        if (const Place place = state.Locate(); place.root == root && place.path.starts_with(prefix))
            dependants.push_back(&state);
    }
    return dependants;
}

void SavedState::CollectDependants()
{
    for (SavedState* dependant : LiveDependants())
        dependant->m_owner.SaveRegistSaveData();
}

bool SavedState::WriteScheme(const Path& file)
{
    m_owner.OnBeforeSaveRegistSaveData();
    CollectDependants();
    const auto [root, prefix] = PlaceOfDependants();
    Kept below;
    for (const auto& [path, blocks] : root->KeptBlocks()) {
        if (path.starts_with(prefix) && blocks.Find(kSchemeIdsBlock))
            below[path.substr(prefix.size())] = SchemePart(blocks);
    }
    SaveDataFile scheme{"界面风格", Snapshot(true)};
    PutKept(scheme.blocks, below);
    WriteBehind::Shared().Write(file, scheme.Encode(), Durability::Synced, ToldOnWindow({}));
    return true;
}

bool SavedState::ReadScheme(const Path& file)
{
    const auto scheme = SaveDataFile::Load(file);
    if (!scheme) {
        Report(scheme.Reason());
        return false;
    }
    // A document's file holds the blocks under this channel's own path; a scheme file holds them at its top.
    const auto [root, prefix] = PlaceOfDependants();
    Kept stored = GetKept(scheme->blocks);
    const auto inDocument = IsRoot() ? stored.end() : stored.find(Locate().path);
    const bool isDocument = inDocument != stored.end();

    Kept changes;
    for (const auto& [path, blocks] : stored) {
        if (!isDocument || path.starts_with(prefix))
            changes[isDocument ? path : prefix + path] = SchemePart(blocks);
    }
    for (const auto& [path, part] : changes) {
        for (const SaveDataBlock& block : part.All())
            root->KeptBlocks()[path].Put(block);
    }
    for (SavedState* dependant : LiveDependants()) {
        if (const auto part = changes.find(dependant->Locate().path); part != changes.end()) {
            dependant->Restore(part->second);
            dependant->m_owner.OnAfterReadRegistSaveData(true);
        }
    }
    Restore(SchemePart(isDocument ? inDocument->second : scheme->blocks));
    return true;
}

}  // namespace tt::platform
