// The three groups and the files of the user's two.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/framework/Environment.h"
#include "trading/core/api/DeskSaves.h"
#include "trading/core/fundgroups/api/FundGroups.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tt::trading::fundgroups {
namespace {

constexpr std::uint32_t kRecordsBlock = 0;
// Given both when the block is made and when it is read back, so the two sides keep the same
// limit.
constexpr std::uint32_t kMostStored = 1000;
constexpr std::string_view kFileTitle = "设置文件";

// This is the stored form of the path; DataPath converts it each time the file is read or written.
std::string GroupPath(std::string_view folder, std::string_view file)
{
    return Format("%s\\FundGroups\\%s\\%s", GetVQKrvSystemInformation(SYSINFO_USER_DIR), folder, file);
}

// Compares the whole 32-byte field, so the bytes after the text must match too. The market plays
// no part.
bool SameCode(const struFundGroups& a, const struFundGroups& b)
{
    return std::memcmp(a.code.data(), b.code.data(), sizeof a.code) == 0;
}

}  // namespace

bool EtfPick::ToMessage(const struFundGroups& record, WPARAM& wParam, LPARAM& lParam)
{
    static_assert(sizeof(WPARAM) >= 8 && sizeof(LPARAM) >= 4);
    const std::string_view code = record.code.view(), market = record.market.view();
    // A longer code would overrun the eight bytes of codeWord. On refusal both output words stay
    // untouched.
    if (code.size() > 8)
        return false;
    // Starting from zero matters: "510300" fills six bytes, and the two zeros left over end the
    // text in From.
    std::uint64_t codeWord = 0;
    std::uint32_t marketWord = 0;
    std::memcpy(&codeWord, code.data(), code.size());
    std::memcpy(&marketWord, market.data(), std::min<std::size_t>(market.size(), 3));
    wParam = static_cast<WPARAM>(codeWord);
    lParam = static_cast<LPARAM>(marketWord);
    return true;
}

EtfPick EtfPick::From(WPARAM wParam, LPARAM lParam)
{
    const auto codeWord = static_cast<std::uint64_t>(wParam);
    const auto marketWord = static_cast<std::uint32_t>(lParam);
    // Each buffer is longer than what is copied into it, so even a code of eight characters, which
    // travels without a terminator, ends in a zero here.
    char code[9] = {}, market[5] = {};
    std::memcpy(code, &codeWord, 8);
    std::memcpy(market, &marketWord, 3);
    return {.code = std::string_view(code), .market = std::string_view(market)};
}

IFundGroups::~IFundGroups() = default;

bool IFundGroups::Init()
{
    // A second call keeps the records already loaded; only UnInit makes the next Init start empty.
    if (!m_initialised) {
        m_records.clear();
        m_records.reserve(150);
        m_initialised = true;
    }
    return true;
}

bool IFundGroups::UnInit()
{
    m_records.clear();
    m_initialised = false;
    return true;
}

int IFundGroups::AddETF(std::span<const struFundGroups> records)
{
    if (records.empty())
        return -1;
    int added = 0;
    for (const struFundGroups& record : records) {
        // The search includes records appended a moment ago, so repeats within one call are
        // dropped too: adding A, B, B to a group that holds A returns 1.
        if (std::ranges::none_of(m_records, [&](const struFundGroups& held) { return SameCode(held, record); })) {
            m_records.push_back(record);
            ++added;
        }
    }
    if (!m_records.empty())
        SaveETFDetail();
    return added;
}

int IFundGroups::DeleteETF(std::span<const struFundGroups> records)
{
    // -1 means there was nothing to work on, while 0 means no code matched; the registry sends its
    // notice only for a positive result.
    if (records.empty() || m_records.empty())
        return -1;
    int removed = 0;
    for (const struFundGroups& record : records) {
        const auto held =
            std::ranges::find_if(m_records, [&](const struFundGroups& kept) { return SameCode(kept, record); });
        if (held != m_records.end()) {
            m_records.erase(held);
            ++removed;
        }
    }
    // Saved even when the group is now empty, or the last ETF removed would come back from the
    // file at the next load.
    SaveETFDetail();
    return removed;
}

// Replaces the whole record, name and market included. Codes the group lacks are skipped, and the
// result is still 0.
int IFundGroups::ModifyETF(std::span<const struFundGroups> records)
{
    if (records.empty() || m_records.empty())
        return -1;
    for (const struFundGroups& record : records) {
        const auto held =
            std::ranges::find_if(m_records, [&](const struFundGroups& kept) { return SameCode(kept, record); });
        if (held != m_records.end())
            *held = record;
    }
    return 0;
}

int IFundGroups::GetETFDetail(int)
{
    return 0;
}

// The group of all ETFs keeps this version, so AddETF writes no file for it.
int IFundGroups::SaveETFDetail()
{
    return 0;
}

void IFundGroups::SaveETFInfo() const
{
    if (m_path.empty())
        return;
    SaveDataFile file{.title = std::string(kFileTitle)};
    file.blocks.Put(SaveDataBlock::FromArray(kRecordsBlock, m_records, kMostStored));
    // The lambda holds its own copy of the path, because a failure may be reported after this call
    // has returned.
    SaveDeskFile(DataPath(m_path), file, {.failed = [group = m_path](const std::string& reason) {
                     LogWarning("Cannot save the ETF group %s: %s", group, reason);
                 }});
}

bool IFundGroups::ReadETFInfo()
{
    const Path path = DataPath(m_path);
    // A missing file is normal until the first save; the records are left as they are.
    if (m_path.empty() || !FileExists(path))
        return false;
    const auto file = SaveDataFile::Load(path);
    if (!file) {
        // Kept aside: the next change of the group would write over what the user may still want back.
        const Result<Path> aside = KeepAside(path);
        ReportDamagedFile(Format("ETF分组文件“%s”无法读取（%s），%s，该分组暂为空。", PathText(path.filename()),
                                 file.Reason(), KeptAsideText(aside)));
        return false;
    }
    const SaveDataBlock* block = file->blocks.Find(kRecordsBlock);
    // Elements of another size would be misread as struFundGroups, so such a block is ignored and
    // the records held stay.
    if (block && block->elementSize == sizeof(struFundGroups)) {
        const auto records = block->Array<struFundGroups>(kMostStored);
        m_records.clear();
        for (const struFundGroups& record : records)
            if (std::ranges::none_of(m_records, [&](const struFundGroups& held) { return SameCode(held, record); }))
                m_records.push_back(record);
    }
    return true;
}

CETF_UserGroup::CETF_UserGroup(ETF_GROUP_TYPE type, std::string_view folder, std::string_view file) : m_type(type)
{
    // Set in the body because m_path belongs to the base class and cannot stand in this
    // initialiser list.
    m_path = GroupPath(folder, file);
}

int CETF_UserGroup::GetETFDetail(int groupType)
{
    if (groupType != m_type)
        return -1;
    // The result is not passed on: a missing or damaged file also gives 0, and a new group is then
    // simply empty.
    ReadETFInfo();
    return 0;
}

// Through this override AddETF and DeleteETF reach the file. It returns 0 whatever happens, as a
// failed write is only logged.
int CETF_UserGroup::SaveETFDetail()
{
    SaveETFInfo();
    return 0;
}

}  // namespace tt::trading::fundgroups
