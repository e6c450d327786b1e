/*
 * Loads and stores the class settings in a file in the user's document folder. One constructor
 * binds the fields to their numbers in that file, and both directions go through it, so reading
 * and saving cannot drift apart.
 */
#include "quotes/hub/classes/model/ClassSettings.h"
#include "frameworkapi/framework/SaveBehind.h"

#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/api/ClassKinds.h"

namespace tt::quotes {
namespace {

/// Several fields of one type as one item of `Size` such values.
template <std::size_t Size, class T, class... More>
void Joined(SaveItems& items, int id, T& first, More&... more)
{
    // Serves reading and writing alike: the fields go into an array, the item is handled, and the
    // array is copied back. Unused slots are zero and are dropped on the way back, such as the
    // last two of the four in item 5.
    std::array<T, Size> stored{first, more...};
    items.Item(id, stored);
    std::size_t next = 0;
    first = stored[next++];
    ((more = stored[next++]), ...);
}

void DescribeMark(SaveItems& items, VQIndex_BlockMarkSet& mark)
{
    items.Item(1, mark.classType);
    items.Item(2, mark.kind);
    Joined<3>(items, 3, mark.nameColour, mark.backColour1, mark.backColour2);
    items.Item(4, mark.iconIndex);
    Joined<4>(items, 5, mark.superChar, mark.subChar);
    Joined<2>(items, 6, mark.superColour, mark.superBackColour);
    Joined<2>(items, 7, mark.subColour, mark.subBackColour);
    items.Item(8, mark.underlineColour);
}

/// The settings file, bound to one set of settings.
class CVQPLXIndexSaveData : public CVQDataChannelCtrl {
public:
    explicit CVQPLXIndexSaveData(ClassSettings& settings)
        : CVQDataChannelCtrl(GetUserDocumentPath() + "\\VQPLXIndex.Set")
    {
        // The fields are bound by reference, so the settings must outlive this object.
        RegisterSaveData(1, settings.blockIndexAutoFlags);
        RegisterSaveData(2, settings.dynIndexFlags);
        RegisterSaveData(3, settings.dynIndexInterval);
        RegisterSaveDataStruct(20, settings.marks, kMostBlockMarks, DescribeMark);
    }
};

}  // namespace

ClassSettings ClassSettings::Read()
{
    ClassSettings settings;
    CVQPLXIndexSaveData(settings).ReadRegistSaveData();
    // Checked after reading, since the file may hold any number. 0 is accepted.
    if (settings.dynIndexInterval < 0 || settings.dynIndexInterval > kLongestInterval)
        settings.dynIndexInterval = kDefaultInterval;
    return settings;
}

bool ClassSettings::Save() const
{
    // Binding needs fields that can be written to, which a const method lacks, hence the copy.
    ClassSettings copy = *this;
    CVQPLXIndexSaveData file(copy);
    return SaveRegistSaveDataBehind(file);
}

std::vector<VQIndex_BlockMarkSet> ClassSettings::DefaultMarks()
{
    // A red '1' marks position 1 and a yellow '5' position 6.
    return {
        {.classType = {kIndexMembersId, 1}, .kind = MarkSubChar, .subChar = '1', .subColour = RGB(255, 32, 32)},
        {.classType = {kIndexMembersId, 6, 1}, .kind = MarkSubChar, .subChar = '5', .subColour = RGB(255, 255, 32)}};
}

}  // namespace tt::quotes
