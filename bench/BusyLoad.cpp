/*
 * Forks children that spin until the destructor kills and reaps them.
 */
#include "BusyLoad.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

BusyLoad::BusyLoad(int processes)
{
    for (int i = 0; i < processes; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            // volatile keeps the compiler from dropping the counting.
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        }
        // A failed fork returns -1, which must not be stored: kill(-1) would signal every process
        // it may.
        if (child > 0)
            mChildren.push_back(child);
    }
}

BusyLoad::~BusyLoad()
{
    for (const pid_t child : mChildren)
        kill(child, SIGKILL);
    for (const pid_t child : mChildren)
        waitpid(child, nullptr, 0);
}
