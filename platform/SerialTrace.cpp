// The per-port trace file: time-stamped entries with the bytes that went over
// the line, printable characters as themselves and all others as <hh>.

#include <dlfcn.h>
#include <link.h>
#include <time.h>

#include "platform/ScopedLock.h"
#include "platform/SerialRecord.h"
#include "platform/VersionInfo.h"

namespace {
// One lock for the trace files of every port and thread.
CEventMutex g_traceLock;
}

void COMM_SioTrace(int port, const char* tag, const uint8_t* bytes, size_t count)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec || rec->traceFile == nullptr)
        return;
    ScopedLock lock(g_traceLock, Sio::kLockTimeoutMs);
    if (!lock.Owns())
        return;
    FILE* f = rec->traceFile;
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    uint32_t ms = static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                        static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
    fprintf(f, ":%u: %s \n", ms, tag);
    if (bytes != nullptr) {
        for (size_t i = 0; i < count; ++i) {
            uint8_t b = bytes[i];
            // Only printable ASCII goes in as itself: a control character
            // such as ESC in a log would act on the terminal that shows it.
            if (b >= 0x20 && b <= 0x7E)
                fputc(b, f);
            else
                fprintf(f, "<%02x>", b);
            if ((i + 1) % 80 == 0 || i + 1 == count)
                fputc('\n', f);
        }
        fputc('\n', f);
    }
    fflush(f);
}

std::string COMM_SioTraceDir()
{
    std::string name;
    // The trace goes beside the vendor's driver module when that is loaded
    // (it is only looked up, never loaded), else beside the program.
    if (void* handle = dlopen("Pellon.so", RTLD_LAZY | RTLD_NOLOAD)) {
        link_map* map = nullptr;
        if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
            name = map->l_name;
        dlclose(handle);
    }
    if (name.empty())
        name = ProgramPath();
    if (name.empty() || name.size() >= 800)
        return {};
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string COMM_SioTracePath(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    return rec && rec->traceFile ? rec->tracePath : std::string();
}

std::string SioPortNameOf(const std::string& devicePath)
{
    static const char kTrim[] = "\\.,;:* /?";
    size_t begin = devicePath.find_first_not_of(kTrim);
    if (begin == std::string::npos)
        return {};
    size_t end = devicePath.find_last_not_of(kTrim);
    std::string name = devicePath.substr(begin, end - begin + 1);
    size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
