#include "language/DOMDocument.h"

#include "platform/classes/Component.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvx {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default;
// Negative codes: the file could not be read at all.
constexpr int kCannotOpen = -1;
// What a file of no known size is first read in.
constexpr std::size_t kFirstRead = 64 * 1024;

std::string TokenAt(std::string_view text, std::size_t offset)
{
    if (offset >= text.size())
        return "end of file";
    std::size_t end = offset;
    while (end < text.size() && end - offset < 20 && text[end] != '\n' && text[end] != '\r')
        ++end;
    std::string token(1, '\'');
    token.append(text.substr(offset, end - offset));
    return token += '\'';
}

// A file's bytes, in a buffer left uninitialised until read into.
struct TFileBytes {
    // In pugixml's own memory, so that a document can take the bytes over.
    struct TRelease {
        void operator()(char* bytes) const { pugi::get_memory_deallocation_function()(bytes); }
    };
    std::unique_ptr<char, TRelease> Bytes;
    std::size_t Size = 0;
    std::string_view View() const { return {Bytes.get(), Size}; }
};

char* Allocate(std::size_t size)
{
    void* bytes = pugi::get_memory_allocation_function()(size);
    if (!bytes)
        throw std::bad_alloc();
    return static_cast<char*>(bytes);
}

// Closed however the read ends, a failed allocation included.
struct TOpenFile {
    explicit TOpenFile(const std::string& fileName) : Fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~TOpenFile()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    const int Fd;
};

// Reads to the end into a buffer of room bytes first, twice as large each
// time it is full; false when a read fails. A regular file's reported size
// (sized) read whole in a read that did not fill the room is its end: the
// read of nothing that would confirm it is one more system call of the few
// a form's package costs. A file that grew meanwhile fills the room, and a
// read cut short gives less than the size; both read on.
bool ReadToEnd(int fd, std::size_t room, const std::optional<std::size_t>& sized, TFileBytes& file)
{
    file.Bytes.reset(Allocate(room));
    for (;;) {
        const ssize_t got = ::read(fd, file.Bytes.get() + file.Size, room - file.Size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        file.Size += static_cast<std::size_t>(got);
        if (sized && file.Size == *sized && file.Size < room)
            return true;
        if (file.Size == room) {
            char* larger = Allocate(room *= 2);
            std::memcpy(larger, file.Bytes.get(), file.Size);
            file.Bytes.reset(larger);
        }
    }
}

// One read of the whole file into a buffer of the size the open file
// reports: through a stream iterator a byte at a time the read cost a sixth
// of applying a package, and a stream around it asked the path for the size
// again (one more look-up in the kernel) and cleared the text before reading
// into it. The size is only a hint: a file that grows meanwhile, or one of no
// size (a pipe), is read to its end as well. False when the file cannot be
// opened or a read fails (a folder): the stream raised its own error out of
// Load then.
bool ReadWhole(const std::string& fileName, TFileBytes& file)
{
    const TOpenFile opened(fileName);
    if (opened.Fd < 0)
        return false;
    struct stat info {};
    std::optional<std::size_t> sized;
    if (::fstat(opened.Fd, &info) == 0 && S_ISREG(info.st_mode))
        sized = static_cast<std::size_t>(info.st_size);
    return ReadToEnd(opened.Fd, sized ? *sized + 1 : kFirstRead, sized, file);
}

int LineAt(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

} // namespace

bool TDOMDocument::Load(const std::string& fileName)
{
    TFileBytes file;
    if (!ReadWhole(fileName, file))
        return CannotRead(fileName);
    // Parsed where it was read, the document owning the bytes: no copy. A
    // parse that fails has changed the bytes before the place it stopped,
    // so the reason is found in a fresh read.
    const std::size_t size = file.Size;
    // Nothing of the old tree may outlive it should the fresh read raise.
    m_root = {};
    m_firstByName.Clear();
    const pugi::xml_parse_result result =
        m_document.load_buffer_inplace_own(file.Bytes.release(), size, kParseOptions, pugi::encoding_utf8);
    if (result)
        return Loaded(result, {}, fileName);
    file = {};
    return ReadWhole(fileName, file) ? LoadXML(file.View(), fileName) : CannotRead(fileName);
}

bool TDOMDocument::LoadXML(std::string_view text, const std::string& name)
{
    return Loaded(m_document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8), text, name);
}

bool TDOMDocument::CannotRead(const std::string& fileName)
{
    m_document.reset();
    m_root = {};
    m_firstByName.Clear();
    m_errorCode = kCannotOpen;
    m_reason = fileName + ": the file cannot be read";
    return false;
}

bool TDOMDocument::Loaded(const pugi::xml_parse_result& result, std::string_view text, const std::string& name)
{
    m_firstByName.Clear();
    if (result) {
        m_root = m_document.document_element();
        m_errorCode = 0;
        m_reason.clear();
        return true;
    }
    // A partly parsed tree is no document.
    m_document.reset();
    m_root = {};
    m_errorCode = static_cast<int>(result.status);
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    m_reason = name + "(" + std::to_string(LineAt(text, offset)) + "): " + result.description() + " at "
        + TokenAt(text, offset);
    return false;
}

pugi::xml_node TDOMDocument::DocumentElement() const
{
    return m_root;
}

pugi::xpath_node TDOMDocument::SelectSingleNode(const pugi::xml_node& context, const std::string& query)
{
    return context.select_node(query.c_str());
}

pugi::xml_node TDOMDocument::FirstElementNamed(std::string_view name) const
{
    // Built only for a document with a root element. A name that "//" +
    // name reads as a plain name test is one a component may carry.
    if (m_firstByName.Built() && plat::IsValidIdent(name))
        return m_firstByName.Find(name);
    const pugi::xml_node root = DocumentElement();
    if (!root)
        return {};
    if (!plat::IsValidIdent(name))
        return SelectSingleNode(root, "//" + std::string(name)).node();
    m_firstByName.Build(m_document);
    return m_firstByName.Find(name);
}

std::shared_ptr<TDOMDocument> CoDOMDocument()
{
    return std::make_shared<TDOMDocument>();
}

} // namespace qvx
