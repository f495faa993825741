/*
 * Checks that the help path is a regular file, then runs xdg-open on it without a shell, passing
 * the path as one argument, and waits for that process to end.
 */
#include "platform/HelpViewer.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool HelpFilePresent(const std::string& path)
{
    struct stat st{};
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
    // xdg-open hands the file to the viewer and returns at once.
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0)
        return false;
    // Success only on a normal exit with status 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
