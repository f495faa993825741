#include "platform/HelpViewer.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

bool HelpFilePresent(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool OpenHelpFile(const std::string& path)
{
    if (!HelpFilePresent(path))
        return false;
    std::string file = path;
    char* argv[] = {const_cast<char*>("xdg-open"), file.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener may stay until the viewer closes; the program does not
    // wait for it, and a thread of its own collects it when it ends.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
