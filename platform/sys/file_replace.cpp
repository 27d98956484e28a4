#include "platform/sys/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool ReplaceFileAtomically(const std::string& fileName, std::string_view text)
{
    if (fileName.empty())
        return false;
    std::string tempName = fileName + ".XXXXXX";
    const int fd = mkstemp(tempName.data());
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fchmod(fd, stat(fileName.c_str(), &st) == 0 ? st.st_mode & 07777 : 0644) == 0;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else written += static_cast<std::size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && std::rename(tempName.c_str(), fileName.c_str()) == 0;
    if (!ok) unlink(tempName.c_str());
    return ok;
}
