/*
 * Answers file requests from four sources, asked in turn: offers made once and kept, offers made
 * afresh, makers that serve whole folders, and the folder on disk. Offers are stored under
 * normalised keys, and a request is brought to the same form before it is looked up. `Find` is a
 * loop over the steps that `FindInSteps` returns, so both follow the same order.
 */
#include "practice/quotes/PracticeFolder.h"

#include "base/Calendar.h"
#include "base/Files.h"

namespace tt::practice {

namespace {

constexpr std::string_view ClassFolder = "basedata\\";

// Offers and requests both pass through here, so "BaseData/Industry.syc" and
// "basedata\industry.syc" meet under one key. Text compared with a key, such as `ClassFolder`,
// must be in lower case with backslashes.
std::string KeyOf(std::string_view path)
{
    return ToLower(ReplaceAll(path, "/", "\\"));
}

}  // namespace

PracticeFolder::PracticeFolder(Path folder, int date, int time)
    : m_folder(std::move(folder)), m_date(date), m_time(time)
{
}

void PracticeFolder::Offer(std::string_view path, std::function<Bytes()> make)
{
    // A second offer for the same path replaces the first and drops its made file, so the new
    // maker runs at the next request.
    m_offers[KeyOf(path)] = {std::move(make)};
}

void PracticeFolder::OfferChanging(std::string_view path, std::function<std::shared_ptr<const File>()> make)
{
    m_changing[KeyOf(path)] = std::move(make);
}

void PracticeFolder::OfferBelow(std::string_view folder,
                                std::function<std::optional<Bytes>(std::string_view rest)> make)
{
    OfferBelowInSteps(folder, [make = std::move(make)](std::string_view rest) -> std::optional<Steps> {
        std::optional<Bytes> content = make(rest);
        if (!content)
            return std::nullopt;
        // The whole content is ready by now, so the first step already returns it and ends the
        // file.
        return [content = std::move(*content)] { return content; };
    });
}

void PracticeFolder::OfferBelowInSteps(std::string_view folder,
                                       std::function<std::optional<Steps>(std::string_view rest)> make)
{
    // Makers are asked in the order they were added. The match is a plain prefix, so a folder
    // needs its closing backslash to keep out a neighbour whose name merely begins alike.
    m_made.emplace_back(KeyOf(folder), std::move(make));
}

std::shared_ptr<const PracticeFolder::File> PracticeFolder::Made(Offered& offered) const
{
    if (!offered.made) {
        Bytes content = offered.make();
        // The size must be read before the content is moved into the file on the next line.
        const feed::FileVersion version{m_date, m_time, static_cast<std::int32_t>(content.size())};
        offered.made = std::make_shared<File>(version, std::move(content));
    }
    return offered.made;
}

std::shared_ptr<const PracticeFolder::File> PracticeFolder::Find(std::string_view requested)
{
    const feed::FileSteps make = FindInSteps(requested);
    for (;;) {
        // An empty optional means that more steps are needed; a null pointer inside a full one is
        // a finished answer, a missing file.
        if (auto file = make())
            return *file;
    }
}

feed::FileSteps PracticeFolder::FindInSteps(std::string_view requested)
{
    using Step = std::optional<std::shared_ptr<const File>>;
    constexpr std::string_view Root = "..\\";
    std::string path = KeyOf(feed::RemotePath(requested));
    if (path.starts_with(Root))
        path.erase(0, Root.size());
    if (const auto offer = m_offers.find(path); offer != m_offers.end())
        return [file = Made(offer->second)]() -> Step { return file; };
    if (const auto changing = m_changing.find(path); changing != m_changing.end())
        return [file = changing->second()]() -> Step { return file; };
    for (const auto& [folder, make] : m_made) {
        if (!path.starts_with(folder))
            continue;
        // The rest is a view into this call's own `path`, so a maker must copy whatever its later
        // steps need.
        if (std::optional<Steps> steps = make(std::string_view(path).substr(folder.size()))) {
            // The steps carry copies of the date and time, and so do not refer back to the folder
            // while they run.
            return [steps = std::move(*steps), date = m_date, time = m_time]() -> Step {
                std::optional<Bytes> content = steps();
                if (!content)
                    return std::nullopt;
                const feed::FileVersion version{date, time, static_cast<std::int32_t>(content->size())};
                return std::make_shared<File>(version, std::move(*content));
            };
        }
    }
    const std::optional<Path> onDisk = ResolvePath(m_folder, path);
    return [file = onDisk ? feed::ReadServedFile(*onDisk) : nullptr]() -> Step { return file; };
}

std::vector<feed::SystemSettings::ClassFile> PracticeFolder::ClassFiles()
{
    std::vector<feed::SystemSettings::ClassFile> files;
    for (auto& [path, offered] : m_offers) {
        if (path.starts_with(ClassFolder) && (path.ends_with(".syc") || path.ends_with(".syh"))) {
            // The listing needs each file's size, so this makes any class file that has not been
            // asked for yet.
            const auto [date, time, size] = Made(offered)->version;
            files.push_back({static_cast<std::uint32_t>(size),
                             static_cast<std::uint32_t>(date),
                             static_cast<std::uint32_t>(time),
                             {},
                             path.substr(ClassFolder.size())});
        }
    }
    return files;
}

}  // namespace tt::practice
