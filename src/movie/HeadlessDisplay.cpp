/*
 * Plays the part of a screen: one thread polls the movie on a fixed beat and appends a record for
 * each picture it gets. The records and the condition variable share one mutex, so other threads
 * can read or wait while it runs. Stopping joins the thread, and the destructor does so too,
 * before the members it uses go away. Records stay across a stop and a new start.
 */
#include "movie/HeadlessDisplay.h"

#include "movie/MMovie.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <chrono>

HeadlessDisplay::HeadlessDisplay(MMovie& movie, double refreshRate)
    : mMovie(movie), mInterval(1.0 / refreshRate)
{
}

HeadlessDisplay::~HeadlessDisplay()
{
    stop();
}

void HeadlessDisplay::start()
{
    if (mThread.joinable())
        return;
    // Cleared before the thread exists; otherwise a restart would leave run at once.
    mStop = false;
    mThread = std::thread([this] { run(); });
}

void HeadlessDisplay::stop()
{
    mStop = true;
    if (mThread.joinable())
        mThread.join();
}

void HeadlessDisplay::run()
{
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(mInterval));
    auto next = Clock::now();
    while (!mStop) {
        const double now = MMovie::hostTime();
        if (MImageRef image = mMovie.nextImage(now)) {
            const Shown shown{now, image->time(), meanLuma(*image)};
            {
                std::lock_guard guard(mMutex);
                mShown.push_back(shown);
            }
            mChanged.notify_all();
        }
        // Steps from the previous deadline, not from now, so the work's duration adds no drift.
        // After a delay the sleeps return at once until the beat is caught up.
        next += interval;
        std::this_thread::sleep_until(next);
    }
}

std::vector<HeadlessDisplay::Shown> HeadlessDisplay::shown() const
{
    std::lock_guard guard(mMutex);
    return mShown;
}

size_t HeadlessDisplay::count() const
{
    std::lock_guard guard(mMutex);
    return mShown.size();
}

bool HeadlessDisplay::waitFor(const std::function<bool(const Shown&)>& test, double timeoutSeconds, size_t from) const
{
    std::unique_lock guard(mMutex);
    // Kept across wakeups, so each record is tested once. The test runs with the mutex held and
    // must not call shown() or count().
    size_t checked = from;
    return mChanged.wait_for(guard, std::chrono::duration<double>(timeoutSeconds), [&] {
        for (; checked < mShown.size(); ++checked)
            if (test(mShown[checked]))
                return true;
        return false;
    });
}

double HeadlessDisplay::meanLuma(const MImage& image)
{
    // The first component of a Y'CbCr format is its luma, wherever the format puts it.
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(image.pixelFormat()));
    if (!image.isValid() || !format)
        return 0;
    const AVComponentDescriptor& luma = format->comp[0];
    const AVFrame& frame = image.frame();
    const int wide = luma.depth > 8 ? 2 : 1;
    constexpr int kStep = 8;
    double sum = 0;
    int samples = 0;
    for (int y = 0; y < image.height(); y += kStep) {
        const uint8_t* line = frame.data[luma.plane] + static_cast<ptrdiff_t>(y) * frame.linesize[luma.plane] + luma.offset;
        for (int x = 0; x < image.width(); x += kStep) {
            const uint8_t* at = line + static_cast<ptrdiff_t>(x) * luma.step;
            // Deeper samples take two bytes, low byte first; the shift removes unused low bits.
            const int value = wide == 2 ? (at[0] | at[1] << 8) >> luma.shift : at[0];
            // Scales any depth to 0..255: a 10-bit 1023 becomes 255.
            sum += value * 255.0 / ((1 << luma.depth) - 1);
            ++samples;
        }
    }
    return samples ? sum / samples : 0;
}
