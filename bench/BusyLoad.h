#pragma once

#include <sys/types.h>

#include <vector>

// N processes that keep one core busy each while it lives, to show how a player behaves on a
// loaded machine. Processes, not threads: the load is not counted as the measured player's.
class BusyLoad {
public:
    explicit BusyLoad(int processes);
    ~BusyLoad();
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;

private:
    std::vector<pid_t> mChildren;
};
