#pragma once

#include <chrono>
#include <ctime>
#include <pthread.h>
#include <thread>

// The processor time a thread has used so far: what its work costs, whatever
// the wait a loaded machine makes it do for its turn. How soon a search sees
// its cancel is measured in it, so that the bound holds on a busy machine too.
inline std::chrono::nanoseconds ProcessorTimeOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

inline std::chrono::nanoseconds ProcessorTimeOf(std::thread& thread)
{
    clockid_t clock{};
    pthread_getcpuclockid(thread.native_handle(), &clock);
    return ProcessorTimeOf(clock);
}

// The calling thread's.
inline std::chrono::nanoseconds OwnProcessorTime()
{
    return ProcessorTimeOf(CLOCK_THREAD_CPUTIME_ID);
}
