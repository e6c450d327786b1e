/*
 * Gives a channel its saved state by passing the work to a SavedState and adding the hooks around
 * it. A channel with a file of its own reads and writes that file; one without goes through its
 * keeper, the channel above it. OnBeforeSaveRegistSaveData runs ahead of a full save, and
 * OnAfterReadRegistSaveData follows a read that succeeded.
 */
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "platform/framework/PropertyOwners.h"
#include "platform/framework/SavedState.h"

namespace tt {

CVQDataChannelCtrl::CVQDataChannelCtrl() : m_saved(std::make_unique<platform::SavedState>(*this)) {}

CVQDataChannelCtrl::CVQDataChannelCtrl(std::string_view fileName) : CVQDataChannelCtrl()
{
    SetSaveDataFileName(fileName);
}

CVQDataChannelCtrl::~CVQDataChannelCtrl()
{
    platform::DropProperties(*this);
}

CVQDocument* CVQDataChannelCtrl::GetVQDocument()
{
    // Starts with the channel itself and climbs from keeper to keeper, so a document finds itself,
    // and a channel with no document above it gets null.
    for (CVQDataChannelCtrl* channel = this; channel; channel = channel->m_saved->Keeper()) {
        if (auto* document = dynamic_cast<CVQDocument*>(channel))
            return document;
    }
    return nullptr;
}

void CVQDataChannelCtrl::SetDocumentModify()
{
    if (CVQDocument* document = GetVQDocument())
        document->SetModifiedFlag();
}

void CVQDataChannelCtrl::RegisterSaveItems(int id, SaveClass kind, std::function<void(SaveItems&)> exchange)
{
    m_saved->Register(id, kind, std::move(exchange));
}

void CVQDataChannelCtrl::UnregisterSaveData(int id)
{
    m_saved->Unregister(id);
}

void CVQDataChannelCtrl::SetSaveDataFileName(std::string_view fileName, std::string_view title)
{
    m_saved->SetFile(fileName, title);
}

void CVQDataChannelCtrl::SetChosenSaveDataFile(const Path& file, std::string_view title)
{
    m_saved->SetFile(PathText(file), title, file);
}

const std::string& CVQDataChannelCtrl::GetSaveDataFileName() const
{
    return m_saved->FileName();
}

bool CVQDataChannelCtrl::ReadRegistSaveData()
{
    if (!m_saved->HasFile())
        return ReadRegistSaveDataFromFrame();
    if (!m_saved->ReadFile())
        return false;
    OnAfterReadRegistSaveData(false);
    return true;
}

bool CVQDataChannelCtrl::RestoreSaveData(ByteView image)
{
    const auto file = SaveDataFile::Decode(image);
    if (!file)
        return false;
    // Reached once the image has decoded; a bad one leaves the present state alone.
    m_saved->Restore(file->blocks);
    OnAfterReadRegistSaveData(false);
    return true;
}

bool CVQDataChannelCtrl::SaveRegistSaveData()
{
    // Comes before the write, so that values the hook brings up to date are the ones saved.
    OnBeforeSaveRegistSaveData();
    if (m_saved->HasFile())
        return m_saved->WriteFile();
    m_saved->HandToKeeper();
    return true;
}

bool SaveRegistSaveDataBehind(CVQDataChannelCtrl& channel)
{
    return SaveRegistSaveDataBehind(channel, {});
}

bool SaveRegistSaveDataBehind(CVQDataChannelCtrl& channel, SaveTold told)
{
    channel.OnBeforeSaveRegistSaveData();
    platform::SavedState& state = platform::SavedState::Of(channel);
    if (!state.HasFile()) {
        // Nothing is written here, so neither callback in `told` is called.
        state.HandToKeeper();
        return true;
    }
    return state.WriteFileBehind(std::move(told.failed), std::move(told.saved));
}

bool CVQDataChannelCtrl::ReadRegistSaveDataFromFrame()
{
    if (!m_saved->ReadFromKeeper())
        return false;
    OnAfterReadRegistSaveData(false);
    return true;
}

void CVQDataChannelCtrl::SaveRegistSaveDataToFrame()
{
    // Unlike SaveRegistSaveData, this does not run the before-save hook.
    m_saved->HandToKeeper();
}

bool CVQDataChannelCtrl::SaveSchemeData(const Path& file)
{
    return m_saved->WriteScheme(file);
}

bool CVQDataChannelCtrl::ReadSchemeData(const Path& file)
{
    if (!m_saved->ReadScheme(file))
        return false;
    // The argument is true for a scheme and false for the other reads, so the hook can tell them
    // apart.
    OnAfterReadRegistSaveData(true);
    return true;
}

}  // namespace tt
