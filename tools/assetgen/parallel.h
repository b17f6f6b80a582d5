// Runs independent pieces of work side by side. Every piece writes only its own
// pixels or files, so the result is the same bytes whatever the order.
#pragma once

#include <functional>

void ParallelFor(int n, const std::function<void(int)>& fn);
