// The least a reader of a child's output can do, as the reference for the launcher's own: it starts the program with
// its output on a pipe, waits with poll, reads 64 KiB at a time and finds the line feeds with memchr.
//
//   bench-plain-reader PROGRAM [ARGUMENT...]
//
// Prints "lines N cpu SECONDS wall SECONDS": the lines counted (an unterminated last one included), the processor
// time this reader used (user and system) and the time from the start of the program to its end.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-plain-reader PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return 1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execvp(argv[1], argv + 1);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    static char buffer[64 * 1024];
    long long lines = 0;
    bool unterminated = false;
    pollfd readable { pipeEnds[0], POLLIN, 0 };
    for (;;) {
        if (::poll(&readable, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        const char* cursor = buffer;
        const char* const end = buffer + got;
        while (const void* feed = std::memchr(cursor, '\n', size_t(end - cursor))) {
            ++lines;
            cursor = static_cast<const char*>(feed) + 1;
        }
        unterminated = cursor != end;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("lines %lld cpu %.6f wall %.6f\n", lines + (unterminated ? 1 : 0),
                seconds(usage.ru_utime) + seconds(usage.ru_stime), wall);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
