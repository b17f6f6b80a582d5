/*
 * Calls fn once for each index below n, on at most 16 threads that claim indices from a shared
 * counter, and returns when all are done.
 */
#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void ParallelFor(int n, const std::function<void(int)>& fn) {
  int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 16);
  workers = std::min(workers, n);
  if (workers <= 1) {
    for (int i = 0; i < n; ++i) fn(i);
    return;
  }
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < workers; ++t)
    threads.emplace_back([&] {
      for (int i; (i = next.fetch_add(1)) < n;) fn(i);
    });
  for (auto& t : threads) t.join();
}
