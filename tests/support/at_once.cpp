/*
 * Blocks every thread on one shared future, then frees them together.
 */
#include "tests/support/at_once.h"

#include <future>
#include <thread>
#include <vector>

namespace pravel::test {

void RunAtOnce(int n, const std::function<void(int)>& work) {
  std::promise<void> go;
  const std::shared_future<void> start = go.get_future().share();
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i) {
    // start and i are copied, because the loop changes its i while threads start.
    threads.emplace_back([&work, start, i] {
      start.wait();
      work(i);
    });
  }
  go.set_value();
  for (std::thread& t : threads) t.join();
}

}  // namespace pravel::test
