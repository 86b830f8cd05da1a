// Linked into every test program of a sanitizer build.
//
// Qt ends its own threads (Qt Test's watchdog, the thread pool's workers) with
// QThread::wait(), which returns before the thread has wholly gone: a program
// that exits at once can have the leak check at exit find a thread's record
// still allocated and report it as a leak. The leak check runs after every
// exit handler the program registers, so this one holds the exit until the
// program is its own last thread (for at most two seconds).
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <thread>

namespace {

int ThreadCount()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        count += entry->d_name[0] != '.';
    closedir(tasks);
    return count;
}

void AwaitLastThread()
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (ThreadCount() > 1 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

[[maybe_unused]] const int registered = std::atexit(AwaitLastThread);

} // namespace
