/*
 * Feeds one input to four readers of indicator data, all for the same series. Seeds saves a small
 * series through the writers and returns the files they leave. Run puts the input in place of
 * those same files before it reads them, so the paths in kFiles must stay those the writers use.
 */
#include "base/Files.h"
#include "driver/Fuzz.h"
#include "formula/api/DataFiles.h"

namespace tt::fuzz {
namespace {

using namespace formula;

constexpr SeriesName kSeries{"a", "1", "SH"};
constexpr int kDate = 20240102;
constexpr const char* kFiles[] = {"ExtData/a/day/SH/SH1.day", "ExtData/a/min30/SH/SH1.m30",
                                  "ExtData/a/minute/SH/SH2024/SH1.min", "UserData/a/Day/SH/SH1.dat"};

}  // namespace

std::vector<Bytes> Seeds()
{
    ExtData data{{20, Bytes(60, 7)}, {0, 7}};
    CVQPLXExtDataSave::SaveDay(kSeries, data);
    CVQPLXExtDataSave::SaveOneMinute(kSeries, kDate, data);
    WriteUserDefineData(kSeries, 6, 0, data);
    // Set after the other three saves, so the flag reaches the 30-minute file alone.
    data.encoded = true;
    CVQPLXExtDataSave::SaveMinute30(kSeries, data);
    std::vector<Bytes> seeds;
    for (const char* file : kFiles)
        seeds.push_back(*ReadFile(DataPath(file)));
    return seeds;
}

void Run(ByteView input)
{
    for (const char* file : kFiles) {
        if (!ReplaceFile(DataPath(file), input, Durability::Unsynced))
            return;
    }
    CVQPLXExtDataSave::ReadDay(kSeries);
    CVQPLXExtDataSave::ReadMinute30(kSeries);
    CVQPLXExtDataSave::ReadOneMinute(kSeries, kDate);
    ReadUserDefineData(kSeries, 6, 0);
}

}  // namespace tt::fuzz
