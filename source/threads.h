// Running one piece of work on several threads, with as many as the system
// gives: a count never fails for want of threads.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "processors.h"
#include "read_progress.h"

// Starts up to `jobs` threads running `body(thread's number)`; as many as
// the system lets it, none when it refuses all.
template <typename Body>
std::vector<std::thread> startThreads(unsigned jobs, Body body) {
    prepareThreads();
    // Each waits until all are made, so that the mapping of the next one's
    // stack does not wait on the page faults of those already counting. A
    // mutex and a condition, not atomic::wait: GCC 12's form of that for
    // Windows threads can miss the notification (the count hung under Wine).
    struct Start {
        std::mutex mutex;
        std::condition_variable given;
        bool made = false;
    };
    const auto start = std::make_shared<Start>();
    std::vector<std::thread> threads;
    threads.reserve(jobs);
    try {
        for (unsigned i = 0; i < jobs; ++i) {
            threads.emplace_back([start, body, i] {
                {
                    std::unique_lock lock(start->mutex);
                    start->given.wait(lock, [&] { return start->made; });
                }
                body(i);
            });
        }
    } catch (const std::system_error&) {
        // fewer threads then: the work is shared among those there are
    }
    {
        const std::lock_guard lock(start->mutex);
        start->made = true;
    }
    start->given.notify_all();
    return threads;
}

// Runs `work(thread's number)` on up to `jobs` threads (on this one if no
// other can start) while this one reports progress; the first exception a
// thread throws is thrown here once all have stopped.
template <typename Work>
void onThreads(unsigned jobs, Work work, const std::atomic<std::uint64_t>& bytesRead,
               std::uint64_t size, const ReadProgress& progress) {
    constexpr auto kProgressEvery = std::chrono::milliseconds(100);
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = jobs;
    std::exception_ptr failure;
    std::vector<std::thread> threads = startThreads(jobs, [&](unsigned number) {
        try {
            work(number);
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure) {
                failure = std::current_exception();
            }
        }
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_one();
    });
    if (threads.empty()) {
        work(0);
        return;
    }
    {
        std::unique_lock lock(mutex);
        running -= jobs - static_cast<unsigned>(threads.size());
        bool showing = static_cast<bool>(progress);
        while (!finished.wait_for(lock, kProgressEvery, [&] { return running == 0; })) {
            if (showing) {
                lock.unlock();
                try {
                    progress(bytesRead.load(), size);
                } catch (...) {
                    showing = false;  // the count goes on without it: the threads are joinable
                }
                lock.lock();
            }
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
