// The diary's files, read as the diary reads them: an entry (".hlg"), the index of every entry ("KrvLogIdx.riz") with
// the category tree built from it, and the frame's settings ("股海日志.Set"). The input is a file's blocks without the
// checksum around them, which would turn nearly every mutation away.

#include "info/infocenter/diary/DiaryFiles.h"
#include "base/Files.h"
#include "common/SaveDataFile.h"
#include "driver/Fuzz.h"
#include "driver/KeptAside.h"
#include "info/infocenter/diary/DiaryBook.h"
#include "info/infocenter/diary/DiaryIndex.h"

namespace tt::fuzz {
namespace {

using namespace info;

constexpr std::string_view kEntry = "日志甲_2401051";

std::string SettingsFile()
{
    return DiaryFolder() + "\\股海日志.Set";
}

Bytes BlocksOf(std::string_view stored)
{
    const auto file = SaveDataFile::Load(DataPath(stored));
    return file ? file->blocks.Encode() : Bytes();
}

}  // namespace

std::vector<Bytes> Seeds()
{
    DiaryRecord record;
    record.content = "<p>正文</p>";
    record.header = {.date = 20240105,
                     .contentLength = 11,
                     .relatedSecurities = "SZ000001平安银行:年报|SH600000|",
                     .title = "标题",
                     .category = "我的日记",
                     .time = 93000};
    CPim_HisLogEdit document;
    document.NewVQDocument(DiaryPath(kEntry));
    document.Record() = record;
    document.SaveVQDocumentRegistData();
    DiaryIndex index;
    static_cast<void>(index.Update(document.Record()));
    DiarySettings settings;
    settings.SetCategoryNames({"我的日记", "我的收藏", "短线"});
    static_cast<void>(settings.Save());
    return {BlocksOf(DiaryPath(kEntry)), BlocksOf(DiaryIndexPath()), BlocksOf(SettingsFile())};
}

void Run(ByteView input)
{
    RemoveKeptAside();
    const auto blocks = SaveDataBlocks::Decode(input);
    const Bytes image = blocks ? SaveDataFile{"", *blocks}.Encode() : ToBytes(input);
    for (const std::string& stored : {DiaryPath(kEntry), DiaryIndexPath(), SettingsFile()})
        static_cast<void>(ReplaceFile(DataPath(stored), image, Durability::Unsynced));

    DiaryRecord record;
    if (ReadDiaryFile(DiaryPath(kEntry), record))
        static_cast<void>(ParseRelatedSecurities(record.header.relatedSecurities));
    DiaryIndex index;
    if (index.Load()) {
        for (const DiaryCodeRow& row : index.CodeRows())
            static_cast<void>(index.RowsOf(row.market, row.code));
    }
    DiarySettings settings;
    static_cast<void>(settings.Load());
    static_cast<void>(BuildDiaryTree(settings.CategoryNames(), index));
}

}  // namespace tt::fuzz
