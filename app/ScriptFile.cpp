// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScriptFile.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <ostream>

#include "app/Echo.h"
#include "app/ScriptRun.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"

namespace drommelby {
namespace {

#ifdef _WIN32
// Windows: the file's UTF-8 name in UTF-16, read as bytes (no line-end translation), not inherited.
int openScript(const std::string& path) {
    // With no buffer the call only measures. The -1 makes it count the terminating NUL: "a.txt"
    // gives 6. Bytes that are not UTF-8 make it fail with 0.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.c_str(), -1, nullptr, 0);
    if (n <= 0) {
        // The conversion does not report through errno, yet runScriptFile builds its message from
        // it.
        errno = ENOENT;
        return -1;
    }
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.c_str(), -1, wide.data(), n);
    const int fd = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0 && errno == EACCES) {
        // The system refuses to open a folder as a file; say what it is, as on Linux.
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        // INVALID_FILE_ATTRIBUTES has all bits set and would pass the folder test, so it is ruled
        // out first.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) errno = EISDIR;
    }
    return fd;
}
constexpr int kStandardInput = 0;
#else
// On Linux a folder opens without an error here; the first read() then fails with EISDIR, which
// readScript reports.
int openScript(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }
constexpr int kStandardInput = STDIN_FILENO;
#endif

}  // namespace

// Reads until read() returns 0, because a pipe or terminal may deliver less than a full buffer at
// a time. The descriptor stays open; closing it is up to the caller.
std::variant<std::string, ReadError> readScript(int fd, const std::string& shownName) {
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const auto n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return text;
        if (n < 0) {
            // A signal broke off the call before any data came; nothing is lost by reading again.
            if (errno == EINTR) continue;
            return ReadError{"cannot read " + shownName + ": " + std::strerror(errno)};
        }
        // Checked before appending, so `text` never grows past the limit. Sixteen full buffers of
        // 65,536 bytes are exactly 1 MiB and still pass; one more byte is refused.
        if (text.size() + static_cast<std::size_t>(n) > kMaxScriptBytes)
            return ReadError{"cannot read " + shownName + ": it is longer than a script can be (1 MiB)"};
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

int playScript(std::string_view source, const std::string& shownName, std::ostream& out, std::ostream& err) {
    HeadlessFront front;
    // Built before the script is parsed, since names are checked against its runtime. `front` is
    // declared first so that it outlives the game that was given it.
    Game game(front, world());
    ParsedScript parsed = parseScript(source, game.runtime());
    if (auto* e = std::get_if<ScriptError>(&parsed)) {
        err << "drommelby: " << shownName;
        if (e->line > 0) err << ':' << e->line;
        err << ": " << e->message << '\n';
        return 2;
    }
    runScript(std::get<std::vector<Command>>(parsed), game, front, out);
    return 0;
}

int runScriptFile(const std::string& path, std::ostream& out, std::ostream& err) {
    const bool standardInput = path == "-";
    const std::string shown = standardInput ? "standard input" : showInMessage(path, Quotes::Bare);
    const int fd = standardInput ? kStandardInput : openScript(path);
    if (fd < 0) {
        err << "drommelby: cannot read " << shown << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    auto source = readScript(fd, shown);
    // Closed before the result is looked at, so the error path closes it too. Standard input was
    // not opened here and is left alone.
    if (!standardInput) ::close(fd);
    if (auto* e = std::get_if<ReadError>(&source)) {
        err << "drommelby: " << e->message << '\n';
        return 2;
    }
    return playScript(std::get<std::string>(source), shown, out, err);
}

}  // namespace drommelby
