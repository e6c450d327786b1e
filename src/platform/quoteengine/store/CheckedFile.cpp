#include "platform/quoteengine/store/CheckedFile.h"

#include "base/Codec.h"
#include "base/Text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tt::engine {
namespace {

constexpr std::array<char, 4> kMark{'T', 'T', 'Q', '1'};

struct Envelope {
    std::array<char, 4> mark = kMark;
    std::uint32_t layout = 0;
    std::uint32_t size = 0;
    std::uint32_t checksum = 0;
};
static_assert(sizeof(Envelope) == 16);

}  // namespace

Result<std::shared_ptr<const FileBytes>> FileBytes::Read(const Path& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        const int error = errno;
        if (descriptor >= 0)
            close(descriptor);
        return Failure{Format("无法读取“%s”：%s", PathText(path), FromUtf8(std::generic_category().message(error)))};
    }
    std::shared_ptr<FileBytes> bytes(new FileBytes);
    if (status.st_size > 0) {
        void* start = mmap(nullptr, status.st_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
        if (start != MAP_FAILED) {
            bytes->m_mapped = static_cast<const std::uint8_t*>(start);
            bytes->m_size = static_cast<std::size_t>(status.st_size);
        }
    }
    close(descriptor);
    if (!bytes->m_mapped && status.st_size > 0) {
        auto read = ReadFile(path);
        if (!read)
            return Failure{read.Reason()};
        bytes->m_read = std::move(*read);
    }
    return std::shared_ptr<const FileBytes>(std::move(bytes));
}

FileBytes::~FileBytes()
{
    // Whole pages, as the system unmaps them anyway. The thread checker forgets what it saw of a mapping only over the
    // length that it is told, and would take the rest of the last page, where a library may be loaded next, for the
    // file's still.
    if (m_mapped) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        munmap(const_cast<std::uint8_t*>(m_mapped), (m_size + page - 1) / page * page);
    }
}

ByteView CheckedContent::View() const
{
    return file ? file->View().subspan(sizeof(Envelope)) : ByteView();
}

bool UncheckedContent::Sound() const
{
    return Crc32(View(), layout) == checksum;
}

Result<UncheckedContent> OpenCheckedFile(const Path& path)
{
    auto file = FileBytes::Read(path);
    if (!file) {
        if (!FileExists(path))
            return UncheckedContent{};
        LogError("quote engine: %s", file.Reason());
        return Failure{file.Reason()};
    }
    ByteReader in((*file)->View());
    const auto envelope = in.Read<Envelope>();
    if (in.Ok() && envelope.mark == kMark && envelope.size == in.Remaining())
        return UncheckedContent{{envelope.layout, std::move(*file)}, envelope.checksum};
    if (const auto aside = KeepAside(path); !aside)
        return Failure{aside.Reason()};
    return UncheckedContent{};
}

Result<CheckedContent> ReadCheckedFile(const Path& path)
{
    auto content = OpenCheckedFile(path);
    if (!content)
        return Failure{content.Reason()};
    if (content->Sound())
        return CheckedContent{std::move(*content)};
    if (const auto aside = KeepAside(path); !aside)
        return Failure{aside.Reason()};
    return CheckedContent{};
}

Bytes PeekCheckedFile(const Path& path, std::uint32_t layout, std::size_t size)
{
    const auto start = ReadFileRange(path, 0, sizeof(Envelope) + size);
    ByteReader in(start ? ByteView(*start) : ByteView());
    const auto envelope = in.Read<Envelope>();
    return envelope.mark == kMark && envelope.layout == layout ? ToBytes(in.ReadBytes(size)) : Bytes();
}

Status WriteCheckedFile(const Path& path, std::uint32_t layout, ByteView content)
{
    return WriteCheckedFile(path, layout, std::span(&content, 1));
}

Status WriteCheckedFile(const Path& path, std::uint32_t layout, std::span<const ByteView> pieces)
{
    Envelope envelope{.layout = layout, .checksum = layout};
    for (const ByteView piece : pieces) {
        envelope.size += static_cast<std::uint32_t>(piece.size());
        envelope.checksum = Crc32(piece, envelope.checksum);
    }
    std::vector<ByteView> file{BytesOf(envelope)};
    file.insert(file.end(), pieces.begin(), pieces.end());
    // A day's conversion writes thousands of these, and all of them can be fetched again.
    return ReplaceFileFromPieces(path, file, Durability::Unsynced);
}

void SetAside(const Path& path)
{
    if (const auto aside = KeepAside(path); !aside)
        LogError("quote engine: %s", aside.Reason());
}

std::string FileNameOf(std::string_view text)
{
    std::string name;
    for (const unsigned char c : text) {
        if (c >= 'A' && c <= 'Z')
            name += static_cast<char>(c - 'A' + 'a');
        else if (c >= '0' && c <= '9')
            name += static_cast<char>(c);
        else if (c >= 'a' && c <= 'z')
            name += {'_', static_cast<char>(c)};
        else
            name += Format("%%%02x", c);
    }
    return name.empty() ? "-" : name;
}

}  // namespace tt::engine
