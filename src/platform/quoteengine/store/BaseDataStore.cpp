/*
 * Keeps the summaries of each market in memory and reads and writes the record files of markets,
 * companies and securities under one folder. LoadSummaries() adds what it reads as a new version
 * of the market, and lookups use the newest one. A security's summary also holds the company code
 * that names its report, holder and profile files, so a market's summaries should be loaded before
 * those files are sought by security. Writing changes the files alone: new summaries are seen in
 * memory after the next LoadSummaries(). The mutex guards the lists of versions, not the files.
 */
#include "frameworkapi/quoteengine/BaseDataStore.h"

#include "base/Calendar.h"
#include "platform/quoteengine/store/CheckedFile.h"

namespace tt {
using namespace engine;

namespace {

// Stored with each company text and compared when its header is read; raising it makes
// GetCompanyFileInfo() find nothing in texts stored under the old number.
constexpr std::uint32_t kCompanyTextLayout = 1;

/// Files that the server sends lie under the name it gives them, in any case.
Path FileIn(const Path& folder, const std::string& name)
{
    return ResolvePath(folder, name).value_or(Path());
}

// Names the same file as CompanyFile(), relative to the folder and with a backslash: "SH600000"
// and "rep" give "company\sh600000.rep". The two must change together.
std::string CompanyFileName(std::string_view companyCode, std::string_view extension)
{
    return Format("company\\%s.%s", FileNameOf(companyCode), extension);
}

std::string NamesFileName(std::string_view market)
{
    return Format("names_%s.hbd", FileNameOf(market));
}

// Sorts a copy, as the caller's records are only lent. The sort is stable, so records of the same
// date stay in the order given.
template <class Record>
Status WriteByDate(const Path& file, std::span<const Record> records)
{
    std::vector<Record> sorted(records.begin(), records.end());
    std::ranges::stable_sort(sorted, {}, &Record::date);
    return WriteRecordFile(file, sorted);
}

}  // namespace

// Falls back to the plain name when ResolvePath finds no such folder.
BaseDataStore::BaseDataStore(Path root) : m_folder(ResolvePath(root, "basedata").value_or(root / "basedata")) {}

std::string BaseDataStore::SummaryFileName(std::string_view market)
{
    return Format("summary_%s.hbd", FileNameOf(market));
}

// Reports belong to the company, so securities whose summaries share a company code share one
// file. The name therefore depends on the summaries loaded, unlike that of a dividend file.
std::string BaseDataStore::ReportFileName(std::string_view code, std::string_view market) const
{
    return CompanyFileName(GetCompanyCode(code, market), "rep");
}

std::string BaseDataStore::HolderFileName(std::string_view code, std::string_view market) const
{
    return CompanyFileName(GetCompanyCode(code, market), "hld");
}

// Names the same file as SecurityFile() with "div": "600000" of "SH" gives "sh\600000.div".
std::string BaseDataStore::DividendFileName(std::string_view code, std::string_view market)
{
    return Format("%s\\%s.div", FileNameOf(market), FileNameOf(code));
}

Path BaseDataStore::CompanyFile(std::string_view companyCode, std::string_view extension) const
{
    return m_folder / "company" / Format("%s.%s", FileNameOf(companyCode), extension);
}

Path BaseDataStore::SecurityFile(std::string_view code, std::string_view market, std::string_view extension) const
{
    return m_folder / FileNameOf(market) / Format("%s.%s", FileNameOf(code), extension);
}

// Gives the records in the order of their codes, which GetBaseData_HZ() searches by. They stay in
// the mapped file only if that was asked for and the file is already in order; otherwise they are
// copied.
BaseDataStore::Summaries BaseDataStore::ReadSummaries(std::string_view market, SummaryPages pages) const
{
    // The holder keeps alive the memory that the records lie in, so the two must be handed on
    // together.
    auto [holder, records] = MapRecordFile<BaseData_HZ>(FileIn(m_folder, SummaryFileName(market)));
    // They are stored in order, and a record is large to move.
    const auto code = [](const BaseData_HZ& summary) { return summary.code.view(); };
    if (pages == SummaryPages::Mapped && std::ranges::is_sorted(records, {}, code))
        return {std::move(holder), records, SummaryPages::Mapped};
    auto owned = std::make_shared<std::vector<BaseData_HZ>>(records.begin(), records.end());
    if (!std::ranges::is_sorted(*owned, {}, code))
        std::ranges::sort(*owned, {}, code);
    // The vector lies on the heap behind the shared pointer, so the span stays good while the
    // result is moved about.
    return {owned, *owned};
}

// Tells whether the content differs from the version held, which is not the same as whether a
// version was added.
bool BaseDataStore::LoadSummaries(std::string_view market, SummaryPages pages)
{
    // Read before the lock is taken, so that lookups do not wait for the disk.
    auto summaries = ReadSummaries(market, pages);
    const std::scoped_lock lock(m_mutex);
    // Makes an empty list for a new market. The first load counts as changed and fills it under
    // the same lock, so lookups may take back() of any list they find.
    auto& versions = m_summaries[std::string(market)];
    const bool changed =
        versions.empty() || !std::ranges::equal(BytesOfAll(versions.back().records), BytesOfAll(summaries.records));
    // The same bytes are added again only to replace a mapped version by one in memory. Older
    // versions stay in the list, as spans and pointers given out before may still point into them.
    if (changed || (versions.back().pages == SummaryPages::Mapped && summaries.pages == SummaryPages::Own))
        versions.push_back(std::move(summaries));
    return changed;
}

bool BaseDataStore::SummariesMapped(std::string_view market) const
{
    const std::scoped_lock lock(m_mutex);
    const auto versions = m_summaries.find(market);
    return versions != m_summaries.end() && versions->second.back().pages == SummaryPages::Mapped;
}

// The span outlives the lock: a later load adds a version and leaves this one's records where they
// are. An unknown market gives an empty span.
std::span<const BaseData_HZ> BaseDataStore::GetBaseDataBuffer(std::string_view market) const
{
    const std::scoped_lock lock(m_mutex);
    const auto versions = m_summaries.find(market);
    return versions != m_summaries.end() ? versions->second.back().records : std::span<const BaseData_HZ>();
}

// The pointer is into the version that was newest at the call, so it does not follow later loads.
// A code that is not there gives null.
const BaseData_HZ* BaseDataStore::GetBaseData_HZ(std::string_view code, std::string_view market) const
{
    const auto summaries = GetBaseDataBuffer(market);
    const auto found =
        std::ranges::lower_bound(summaries, code, {}, [](const BaseData_HZ& summary) { return summary.code.view(); });
    return found != summaries.end() && found->code == code ? &*found : nullptr;
}

// Gives the last days of six quarters, newest first, counted back from the latest report date of
// any summary in the market. Without a valid date the loop does not run and the six stay 0.
std::array<std::int32_t, 6> BaseDataStore::GetBaseDataDate(std::string_view market) const
{
    double latest = 0;
    // Capped so that the casts to int below stay in range.
    for (const BaseData_HZ& summary : GetBaseDataBuffer(market))
        latest = std::max(latest, std::min<double>(summary[Field::ReportDate], INT32_MAX));
    std::array<std::int32_t, 6> dates{};
    for (int quarter = 0; quarter < std::ssize(dates) && IsValidDate(static_cast<int>(latest)); ++quarter) {
        const int date = AddMonths(static_cast<int>(latest), -3 * quarter);
        // The day is set anew because months differ in length: three months before 20240630 is in
        // March, and the entry is 20240331.
        dates[quarter] = MakeDate(YearOf(date), MonthOf(date), DaysInMonth(YearOf(date), MonthOf(date)));
    }
    return dates;
}

std::string BaseDataStore::GetCompanyCode(std::string_view code, std::string_view market) const
{
    const BaseData_HZ* summary = GetBaseData_HZ(code, market);
    // A security without a summary, or whose summary names no company, stands as its own company:
    // market "SH" and code "600000" give "SH600000".
    return summary && !summary->companyCode.empty() ? summary->companyCode.str() : Format("%s%s", market, code);
}

std::vector<BaseData_BB> BaseDataStore::ReadBaseData_All(std::string_view code, std::string_view market) const
{
    return ReadBaseData_All(GetCompanyCode(code, market));
}

std::vector<BaseData_BB> BaseDataStore::ReadBaseData_All(std::string_view companyCode) const
{
    // A kept read is answered from memory while the file is unchanged, which suits files that are
    // asked for again and again.
    return ReadRecordFile<BaseData_BB>(CompanyFile(companyCode, "rep"), Reading::Kept);
}

std::vector<BaseData_FP> BaseDataStore::ReadBaseData_FPFA(std::string_view code, std::string_view market) const
{
    return ReadRecordFile<BaseData_FP>(SecurityFile(code, market, "div"), Reading::Kept);
}

std::vector<BaseData_10Holder> BaseDataStore::ReadBaseData_10Holder(std::string_view code,
                                                                    std::string_view market) const
{
    return ReadRecordFile<BaseData_10Holder>(CompanyFile(GetCompanyCode(code, market), "hld"));
}

std::vector<BaseData_JJJZ> BaseDataStore::ReadBaseData_JJJZ(std::string_view code, std::string_view market) const
{
    return ReadRecordFile<BaseData_JJJZ>(SecurityFile(code, market, "nav"));
}

std::optional<BaseData_Company> BaseDataStore::GetBaseData_Company_CompanyCode(std::string_view companyCode) const
{
    const auto profiles = ReadRecordFile<BaseData_Company>(CompanyFile(companyCode, "pro"));
    // The file holds a single profile, as WriteBaseData() stores it; an empty result means there
    // is none.
    return profiles.empty() ? std::nullopt : std::optional(profiles.front());
}

std::optional<BaseData_Company> BaseDataStore::GetBaseData_Company(std::string_view code, std::string_view market) const
{
    return GetBaseData_Company_CompanyCode(GetCompanyCode(code, market));
}

std::vector<BaseData_CompanyHistory> BaseDataStore::ReadBase_CompanyHistory(std::string_view companyCode) const
{
    return ReadRecordFile<BaseData_CompanyHistory>(CompanyFile(companyCode, "his"));
}

// Gathers the dividends of a whole market by going through the files in its folder, one for each
// security.
std::vector<BaseData_FP> BaseDataStore::GetBaseData_FPFA(std::string_view market) const
{
    std::vector<BaseData_FP> all;
    for (const Path& file : ListFiles(m_folder / FileNameOf(market), ".div")) {
        for (BaseData_FP event : ReadRecordFile<BaseData_FP>(file)) {
            // The file's name tells whose event it is: those from "600000.div" get the key 600000,
            // whatever was stored.
            event.key = ToInt(file.stem().string());
            all.push_back(event);
        }
    }
    return all;
}

std::vector<BaseData_MCBG> BaseDataStore::GetHBD_MCBGDataPacket(std::string_view market) const
{
    return ReadRecordFile<BaseData_MCBG>(FileIn(m_folder, NamesFileName(market)));
}

Status BaseDataStore::WriteBaseData(std::string_view market, std::span<const BaseData_HZ> summaries)
{
    // Stored in the order of their codes, which readers look them up by, so that a start need not sort them. The order
    // is no part of the layout: a file from before, in any order, is still read.
    const auto code = [](const BaseData_HZ& summary) { return summary.code.view(); };
    if (std::ranges::is_sorted(summaries, {}, code))
        return WriteRecordFile(FileIn(m_folder, SummaryFileName(market)), summaries);
    std::vector<BaseData_HZ> sorted(summaries.begin(), summaries.end());
    // Of records with the same code, the first one given stays first and is the one
    // GetBaseData_HZ() finds.
    std::ranges::stable_sort(sorted, {}, code);
    return WriteRecordFile(FileIn(m_folder, SummaryFileName(market)), std::span<const BaseData_HZ>(sorted));
}

Status BaseDataStore::WriteBaseData(std::string_view market, std::span<const BaseData_MCBG> names)
{
    return WriteRecordFile(FileIn(m_folder, NamesFileName(market)), names);
}

Status BaseDataStore::WriteBaseData(std::string_view code, std::string_view market,
                                    std::span<const BaseData_BB> reports)
{
    return WriteByDate(CompanyFile(GetCompanyCode(code, market), "rep"), reports);
}

Status BaseDataStore::WriteBaseData(std::string_view code, std::string_view market, std::span<const BaseData_FP> events)
{
    return WriteByDate(SecurityFile(code, market, "div"), events);
}

Status BaseDataStore::WriteBaseData(std::string_view code, std::string_view market,
                                    std::span<const BaseData_10Holder> holders)
{
    return WriteByDate(CompanyFile(GetCompanyCode(code, market), "hld"), holders);
}

Status BaseDataStore::WriteBaseData(std::string_view code, std::string_view market,
                                    std::span<const BaseData_JJJZ> values)
{
    return WriteByDate(SecurityFile(code, market, "nav"), values);
}

Status BaseDataStore::WriteBaseData(const BaseData_Company& company, std::span<const BaseData_CompanyHistory> history)
{
    // The history is written only once the profile is stored; if the profile fails, its error is
    // returned and the old history stays.
    if (Status written = WriteRecordFile(CompanyFile(company.companyCode, "pro"), std::span(&company, 1)); !written)
        return written;
    return WriteByDate(CompanyFile(company.companyCode, "his"), history);
}

// Each kind of text has a file of its own, kind 3 with the extension "co3", and is replaced whole.
Status BaseDataStore::SaveVQCompanyData(std::string_view companyCode, int kind, int date, int time, ByteView text)
{
    ByteWriter out;
    // The header goes before the text, so that GetCompanyFileInfo() can read it from the start of
    // the file.
    out.Write(CompanyFileInfo{date, time, static_cast<std::int32_t>(text.size())});
    out.WriteBytes(text);
    return WriteCheckedFile(CompanyFile(companyCode, Format("co%d", kind)), kCompanyTextLayout, out.View());
}

// Reads no further than the header, so the text is not compared with its checksum here. A missing
// file or one of another layout gives nothing.
std::optional<CompanyFileInfo> BaseDataStore::GetCompanyFileInfo(std::string_view companyCode, int kind) const
{
    const Bytes start =
        PeekCheckedFile(CompanyFile(companyCode, Format("co%d", kind)), kCompanyTextLayout, sizeof(CompanyFileInfo));
    return start.empty() ? std::nullopt : std::optional(ByteReader(start).Read<CompanyFileInfo>());
}

}  // namespace tt
