#pragma once

#include "subtitle/MSubtitleParser.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The threads that still fill tracks after their parser returned, by file. Several loads of
// one file may run at once (a reopen while the last is still reading); each is stopped and
// joined on its own, never by another's end.
class SubtitleLoadingRegistry {
public:
    // Runs until it is done or quit turns true; polls quit between units of work.
    using Work = std::function<void(const std::atomic<bool>& quit)>;

    static SubtitleLoadingRegistry& shared();

    ~SubtitleLoadingRegistry();

    void start(const std::filesystem::path& url, const SubtitleTracks& tracks, Work work);
    // Asks the loads of the file, or of any of the tracks, to stop and waits for them.
    void quitThreadsForSubtitleURL(const std::filesystem::path& url);
    void quitThreadsForTracks(const SubtitleTracks& tracks);
    void quitAll();
    // Waits for every load to finish on its own.
    void waitAll();
    size_t runningCount();

private:
    struct Job {
        std::filesystem::path url;
        std::vector<const MSubtitle*> tracks;
        std::atomic<bool> quit{false};
        std::atomic<bool> finished{false};
        std::thread thread;
    };
    using Match = std::function<bool(const Job&)>;

    void quitMatching(const Match& match);
    // Takes the matching jobs and the finished ones out of the list.
    std::vector<std::unique_ptr<Job>> takeJobs(const Match& match);
    static void join(std::vector<std::unique_ptr<Job>> jobs, bool quit);

    std::mutex _lock;
    std::vector<std::unique_ptr<Job>> _jobs;
};
