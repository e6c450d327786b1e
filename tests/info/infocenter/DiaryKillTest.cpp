// A diary entry and the diary's index, each saved while the writer is killed.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "info/infocenter/diary/DiaryFiles.h"
#include "info/infocenter/diary/DiaryIndex.h"
#include "support/saves/KilledSaves.h"

#include <gtest/gtest.h>
#include <map>

namespace tt::info {
namespace {

constexpr std::string_view kEntry = "复盘_2601051";

/// Version n of an entry: a line more with each version, and n in its title.
DiaryRecord EntryVersion(int version, std::string_view fileName = kEntry)
{
    DiaryRecord record;
    for (int line = 0; line <= version % 60; ++line)
        record.content += Format("第%d行：今日复盘，沪深300期现基差收窄。\r\n", line);
    record.header = {.date = 20260105,
                     .fileNumber = 0,
                     .contentLength = static_cast<std::int32_t>(record.content.size()),
                     .relatedSecurities = "SH600000浦发银行|",
                     .title = Format("复盘%d", version),
                     .category = "我的日记",
                     .time = 153000,
                     .fileName = std::string(fileName)};
    return record;
}

std::optional<int> VersionOfTitle(std::string_view title)
{
    const auto number =
        title.starts_with("复盘") ? ParseInt(title.substr(std::string_view("复盘").size())) : std::nullopt;
    return number ? std::optional(static_cast<int>(*number)) : std::nullopt;
}

TEST(DiaryKills, AKilledSaveLeavesTheLastEntryWhole)
{
    const auto save = [](int version) {
        CPim_HisLogEdit document;
        const std::string path = DiaryPath(kEntry);
        ASSERT_TRUE(FileExists(DataPath(path)) ? document.OpenVQDocument(path) : document.NewVQDocument(path));
        document.Record() = EntryVersion(version);
        document.SaveEntry();
        // The writer behind the window has it on disk.
        WriteBehind::Shared().WaitFor(DataPath(path));
    };
    const auto readBack = []() -> std::optional<int> {
        const auto entry = ReadDiary(kEntry);
        const auto version = entry ? VersionOfTitle(entry->header.title) : std::nullopt;
        return version && entry->content == EntryVersion(*version).content ? version : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

TEST(DiaryKills, AKilledSaveLeavesTheLastIndexWhole)
{
    // Version n of the index has the entries of versions 1 to n, each saved under the name E and its number modulo
    // 40: it grows to 40 entries, then each save retitles one.
    const auto name = [](int version) { return Format("E%02d", version % 40); };
    const auto save = [&](int version) {
        DiaryIndex& index = DiaryIndex::Shared();
        index.LoadOnce();
        index.Update(EntryVersion(version, name(version)));
        WriteBehind::Shared().WaitFor(DataPath(DiaryIndexPath()));
    };
    const auto readBack = [&]() -> std::optional<int> {
        DiaryIndex& index = DiaryIndex::Shared();
        index.Reset();
        index.LoadOnce();
        std::map<std::string, std::string> titles;
        std::optional<int> version;
        for (const DiaryIndexRecord& record : index.Records()) {
            titles[record.fileName] = record.title;
            version = std::max(version, VersionOfTitle(record.title));
        }
        index.Reset();
        if (!version)
            return std::nullopt;
        std::map<std::string, std::string> saved;
        for (int earlier = std::max(1, *version - 39); earlier <= *version; ++earlier)
            saved[name(earlier)] = EntryVersion(earlier).header.title;
        return titles == saved ? version : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

}  // namespace
}  // namespace tt::info
