/*
 * Defines C library file functions in the test binary so that calls to them pass through here
 * first. Each one notes its path through record and then forwards to the real function, found with
 * dlsym. FileAccessRecorder empties the shared list and switches recording on, and its destructor
 * switches it off; the calls are forwarded either way.
 */
#include "tests/support/file_access_recorder.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>

namespace
{
std::atomic<bool> recording { false };
std::mutex recordedMutex;
// Built at first use, so it does not depend on the order of static initialisation.
std::vector<std::string>& recordedPaths()
{
    static std::vector<std::string> paths;
    return paths;
}

// Adds one entry such as "fopen /tmp/a" to the list.
void record (const char* operation, const char* path)
{
    if (! recording.load())
        return;

    // Recording itself allocates; stop recording while doing it so nothing recurses.
    recording.store (false);
    {
        // The mutex is not recursive: a nested record call reaching this line on the same thread
        // would deadlock.
        const std::lock_guard<std::mutex> lock (recordedMutex);
        // A null path gets a placeholder, because appending a null pointer to a string is
        // undefined.
        recordedPaths().push_back (std::string (operation) + " " + (path != nullptr ? path : "(null)"));
    }
    recording.store (true);
}

template <typename Function>
Function next (const char* name)
{
    // RTLD_NEXT searches the libraries after this one. An ordinary lookup could find the function
    // defined here, which would then call itself without end.
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

mode_t modeArgument (int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t> (va_arg (arguments, int)) : 0;
}
} // namespace

// Interposed C library entry points: they record the path, then call the real function.
extern "C"
{
int open (const char* path, int flags, ...)
{
    va_list arguments;
    va_start (arguments, flags);
    const auto mode = modeArgument (flags, arguments);
    va_end (arguments);
    // Recorded before the real call, so failed attempts are listed too and the errno of the real
    // call reaches the caller untouched.
    record ("open", path);
    // Looked up once, on the first call.
    static const auto real = next<int (*) (const char*, int, ...)> ("open");
    return real (path, flags, mode);
}

int open64 (const char* path, int flags, ...)
{
    va_list arguments;
    va_start (arguments, flags);
    const auto mode = modeArgument (flags, arguments);
    va_end (arguments);
    // Listed under the same name as open, so tests need not tell the two apart.
    record ("open", path);
    static const auto real = next<int (*) (const char*, int, ...)> ("open64");
    return real (path, flags, mode);
}

int openat (int directory, const char* path, int flags, ...)
{
    va_list arguments;
    va_start (arguments, flags);
    const auto mode = modeArgument (flags, arguments);
    va_end (arguments);
    // The path is kept as given; for a relative one the directory is not noted.
    record ("openat", path);
    static const auto real = next<int (*) (int, const char*, int, ...)> ("openat");
    return real (directory, path, flags, mode);
}

FILE* fopen (const char* path, const char* mode)
{
    record ("fopen", path);
    static const auto real = next<FILE* (*) (const char*, const char*)> ("fopen");
    return real (path, mode);
}

FILE* fopen64 (const char* path, const char* mode)
{
    record ("fopen", path);
    static const auto real = next<FILE* (*) (const char*, const char*)> ("fopen64");
    return real (path, mode);
}

int mkdir (const char* path, mode_t mode)
{
    record ("mkdir", path);
    static const auto real = next<int (*) (const char*, mode_t)> ("mkdir");
    return real (path, mode);
}

int unlink (const char* path)
{
    record ("unlink", path);
    static const auto real = next<int (*) (const char*)> ("unlink");
    return real (path);
}

int rename (const char* from, const char* to)
{
    // Only the old name is listed.
    record ("rename", from);
    static const auto real = next<int (*) (const char*, const char*)> ("rename");
    return real (from, to);
}
}

namespace veilcast::testing
{
FileAccessRecorder::FileAccessRecorder()
{
    {
        // Emptied before recording starts, so no new entry is lost.
        const std::lock_guard<std::mutex> lock (recordedMutex);
        recordedPaths().clear();
    }
    recording.store (true);
}

FileAccessRecorder::~FileAccessRecorder()
{
    recording.store (false);
}

std::vector<std::string> FileAccessRecorder::paths() const
{
    const std::lock_guard<std::mutex> lock (recordedMutex);
    // Returns a copy made under the lock.
    return recordedPaths();
}
} // namespace veilcast::testing
