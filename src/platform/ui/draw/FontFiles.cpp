#include "platform/ui/draw/FontFiles.h"

#include <QByteArray>
#include <QFontDatabase>

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace tt::platform {
namespace {

/// The files that hold a family's faces, by the catalogue of the system's fonts.
std::vector<std::string> FilesOf(std::string_view family)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, wanted);
    std::vector<std::string> files;
    for (int font = 0; fonts && font < fonts->nfont; ++font) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[font], FC_FILE, 0, &file) == FcResultMatch)
            files.emplace_back(reinterpret_cast<const char*>(file));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return files;
}

/// The whole file, read only, for the rest of the program: the toolkit reads its faces from it whenever it draws.
std::span<const char> MappedForGood(const std::string& file)
{
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat status = {};
    void* mapped = MAP_FAILED;
    if (fstat(descriptor, &status) == 0 && status.st_size > 0)
        mapped = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    close(descriptor);
    if (mapped == MAP_FAILED)
        return {};
    return {static_cast<const char*>(mapped), static_cast<std::size_t>(status.st_size)};
}

}  // namespace

bool MapSharedFontFilesOnce(std::initializer_list<std::string_view> families)
{
    bool given = false;
    std::map<std::string, std::set<std::string_view>> familiesOfFile;
    for (const std::string_view family : families) {
        for (std::string& file : FilesOf(family))
            familiesOfFile[std::move(file)].insert(family);
    }
    for (const auto& [file, holders] : familiesOfFile) {
        // A file that cannot be mapped is left to the toolkit, which opens it as before.
        const std::span<const char> bytes = holders.size() > 1 ? MappedForGood(file) : std::span<const char>();
        if (bytes.empty())
            continue;
        auto* start = const_cast<char*>(bytes.data());
        if (QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(start, std::ssize(bytes))) < 0) {
            munmap(start, bytes.size());
            continue;
        }
        // The catalogue read every face of the file as it took it in. Of those pages the toolkit needs only the ones of
        // the faces that it draws, which it reads again from the system's cache of the file as it draws.
        madvise(start, bytes.size(), MADV_DONTNEED);
        given = true;
    }
    return given;
}

}  // namespace tt::platform
