#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// Something the solver builds once and then shares read-only with every thread
// until the program ends (a table of distances). The first caller builds it; a
// caller that finds it under way waits. Any caller gives up with nothing as soon
// as it sees its `cancel` set; a builder that gives up, or whose build fails
// with an error (passed on to it), leaves the work to the next caller.
template <typename T>
class BuiltOnce {
public:
    // `build(cancel)` gives a std::unique_ptr<T>, null when cancelled.
    template <typename Build>
    const T* Get(const std::atomic<bool>& cancel, Build&& build)
    {
        while (!Ready()) {
            if (cancel.load(std::memory_order_relaxed))
                return nullptr;
            if (building_.exchange(true)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            const Release release{building_};
            if (std::unique_ptr<T> built = build(cancel)) {
                value_ = std::move(built);
                ready_.store(value_.get(), std::memory_order_release);
            }
        }
        return Ready();
    }

    // Without waiting: nothing until it is built.
    const T* Ready() const { return ready_.load(std::memory_order_acquire); }

private:
    struct Release {
        std::atomic<bool>& building;
        ~Release() { building = false; }
    };

    std::atomic<const T*> ready_{nullptr};
    std::atomic<bool> building_{false};
    std::unique_ptr<T> value_;
};
