// Stands in front of 7za as a 7za whose disk answers late: for the given
// milliseconds it waits in the system the way a read from a disk that spins up
// does (uninterruptible sleep, state "D": the parent of a vfork until its child
// ends), using no processor time and reading nothing; then it becomes the
// program named after the time, with the arguments after that. With
// "--second-thread" first, a second thread waits so while the first waits for
// it in an ordinary sleep, as 7za's reading threads do beside its main one.

#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

void waitAsOnADisk(long milliseconds)
{
    const pid_t child = ::vfork();
    if (child == 0) {
        // The child of a vfork may only call what is safe after it; usleep is a plain system call.
        ::usleep(useconds_t(milliseconds * 1000));
        ::_exit(0);
    }
    if (child > 0)
        ::waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char **argv)
{
    const bool secondThread = argc > 1 && std::strcmp(argv[1], "--second-thread") == 0;
    if (secondThread) {
        --argc;
        ++argv;
    }
    if (argc < 3)
        return 64;
    const long milliseconds = std::strtol(argv[1], nullptr, 10);
    if (secondThread)
        std::thread(waitAsOnADisk, milliseconds).join();
    else
        waitAsOnADisk(milliseconds);
    ::execv(argv[2], argv + 2);
    return 127;
}
