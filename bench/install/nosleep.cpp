// Preloaded into fc-cache by the install benchmark: fc-cache sleeps two
// seconds after writing a cache (so that later changes get later time
// stamps); the benchmark compares the work, not that wait. Every call
// appends one byte to the file named in GLYPHORA_NOSLEEP_COUNT (when set), so
// that the benchmark can check that the no-op was the sleep fc-cache called.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

extern "C" unsigned int sleep(unsigned int)
{
    if (const char* count = std::getenv("GLYPHORA_NOSLEEP_COUNT")) {
        const int fd = ::open(count, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const char mark = 's';
            [[maybe_unused]] const ssize_t written = ::write(fd, &mark, 1);
            ::close(fd);
        }
    }
    return 0;
}
