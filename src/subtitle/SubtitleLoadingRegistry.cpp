/*
 * Runs each load on its own thread and keeps a Job with its quit flag until that thread has been
 * joined. The quit methods and waitAll share one path: takeJobs moves jobs out of the list under
 * _lock, then join waits for them with the lock released, so a slow load does not block other
 * callers. A load must not quit or wait for itself, since a thread cannot join itself.
 */
#include "subtitle/SubtitleLoadingRegistry.h"

#include <algorithm>

SubtitleLoadingRegistry& SubtitleLoadingRegistry::shared()
{
    static SubtitleLoadingRegistry registry;
    return registry;
}

SubtitleLoadingRegistry::~SubtitleLoadingRegistry()
{
    // Destroying a std::thread that is still joinable terminates the program, so the threads are
    // stopped and joined first.
    quitAll();
}

void SubtitleLoadingRegistry::start(const std::filesystem::path& url, const SubtitleTracks& tracks, Work work)
{
    // Finished loads leave here.
    join(takeJobs([](const Job&) { return false; }), false);
    auto job = std::make_unique<Job>();
    job->url = url;
    // These pointers are only compared by address in quitThreadsForTracks; they do not keep the
    // tracks alive.
    for (const auto& track : tracks)
        job->tracks.push_back(track.get());
    // The Job lives on the heap, so this reference survives the move into _jobs and later moves
    // between vectors; join frees the Job only after its thread has ended.
    Job& running = *job;
    {
        const std::lock_guard lock(_lock);
        _jobs.push_back(std::move(job));
        // Started under the lock so that no quit can take the job before it has a thread.
        running.thread = std::thread([&running, work = std::move(work)] {
            work(running.quit);
            running.finished = true;
        });
    }
}

void SubtitleLoadingRegistry::quitThreadsForSubtitleURL(const std::filesystem::path& url)
{
    quitMatching([&](const Job& job) { return job.url == url; });
}

void SubtitleLoadingRegistry::quitThreadsForTracks(const SubtitleTracks& tracks)
{
    quitMatching([&](const Job& job) {
        return std::any_of(tracks.begin(), tracks.end(), [&](const auto& track) {
            return std::find(job.tracks.begin(), job.tracks.end(), track.get()) != job.tracks.end();
        });
    });
}

void SubtitleLoadingRegistry::quitAll()
{
    quitMatching([](const Job&) { return true; });
}

size_t SubtitleLoadingRegistry::runningCount()
{
    const std::lock_guard lock(_lock);
    return size_t(std::count_if(_jobs.begin(), _jobs.end(), [](const auto& job) { return !job->finished; }));
}

void SubtitleLoadingRegistry::waitAll()
{
    join(takeJobs([](const Job&) { return true; }), false);
}

void SubtitleLoadingRegistry::quitMatching(const Match& match)
{
    join(takeJobs(match), true);
}

std::vector<std::unique_ptr<SubtitleLoadingRegistry::Job>> SubtitleLoadingRegistry::takeJobs(const Match& match)
{
    const std::lock_guard lock(_lock);
    std::vector<std::unique_ptr<Job>> taken;
    // Whoever takes jobs has to join them, finished ones too, because their threads stay joinable.
    auto kept = std::stable_partition(_jobs.begin(), _jobs.end(), [&](const auto& job) { return !job->finished && !match(*job); });
    std::move(kept, _jobs.end(), std::back_inserter(taken));
    _jobs.erase(kept, _jobs.end());
    return taken;
}

void SubtitleLoadingRegistry::join(std::vector<std::unique_ptr<Job>> jobs, bool quit)
{
    // All flags are raised before the first join, so the loads wind down together rather than one
    // after another.
    for (auto& job : jobs) {
        if (quit)
            job->quit = true;
    }
    for (auto& job : jobs)
        job->thread.join();
}
