/*
 * Reads and stamps a file's modification time, translating between the system's seconds and a
 * `DateTime` of local date and hhmmss number.
 */
#include "base/FileTime.h"

#include "base/Format.h"

#include <ctime>
#include <sys/stat.h>
#include <utime.h>

namespace tt {

std::optional<DateTime> GetFileTime(const Path& path)
{
    struct stat status = {};
    std::tm local = {};
    if (stat(path.c_str(), &status) != 0 || !localtime_r(&status.st_mtime, &local))
        return std::nullopt;
    // `tm` counts years from 1900 and months from 0. The time packs as hhmmss: 14:05:09 becomes
    // 140509.
    return DateTime{MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                    local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec};
}

Status SetFileTime(const Path& path, DateTime written)
{
    std::tm local = {};
    local.tm_year = YearOf(written.date) - 1900;
    local.tm_mon = MonthOf(written.date) - 1;
    local.tm_mday = DayOf(written.date);
    local.tm_hour = HourOf(written.time);
    local.tm_min = MinuteOf(written.time);
    local.tm_sec = SecondOf(written.time);
    // Lets `mktime` work out whether daylight saving applies on that date; 0 would claim that it
    // does not.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    // The access time is set to the same moment.
    const utimbuf times{seconds, seconds};
    if (utime(path.c_str(), &times) != 0)
        return Failure{Format("无法设置文件时间: %s", PathText(path))};
    return {};
}

}  // namespace tt
