#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

/** Ends the test program with a message when the calling thread does not finish the guarded
    call in time: a hang fails the run instead of stalling it. */
class Watchdog
{
public:
    template <typename Call>
    static void guard (const std::string& what, Call&& call, std::chrono::seconds limit = std::chrono::seconds (20))
    {
        Watchdog watchdog (what, limit);
        call();
    }

private:
    Watchdog (std::string what, std::chrono::seconds limit)
        : thread ([this, what = std::move (what), limit]
          {
              std::unique_lock lock (mutex);

              if (! finishedCondition.wait_for (lock, limit, [this] { return finished; }))
              {
                  std::fprintf (stderr, "hung for %lld s: %s\n", (long long) limit.count(), what.c_str());
                  std::_Exit (EXIT_FAILURE);
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard lock (mutex);
            finished = true;
        }

        finishedCondition.notify_one();
        thread.join();
    }

    std::mutex mutex;
    std::condition_variable finishedCondition;
    bool finished = false;
    std::thread thread;
};
