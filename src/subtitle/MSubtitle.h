#pragma once

#include "subtitle/MSubtitleItem.h"
#include "subtitle/SubtitleCueSweep.h"
#include "subtitle/SubtitleNames.h"
#include "subtitle/SubtitleRenderWindow.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SubtitleRenderer;

// One language or stream of timed subtitles: items ordered by begin time without overlaps.
// While attached to the view a render thread of its own keeps the images of the items around
// the play position ready, so the display path only fetches. The item list has a lock of its
// own, which the display path only tries. What the track keeps is bounded (SubtitleLimits):
// past a limit nothing more is added and wasCut() tells.
class MSubtitle : private SubtitleRenderSource {
public:
    using ItemPtr = std::shared_ptr<MSubtitleItem>;

    explicit MSubtitle(std::filesystem::path url, const SubtitleNames& names = {});
    ~MSubtitle() override;
    MSubtitle(const MSubtitle&) = delete;
    MSubtitle& operator=(const MSubtitle&) = delete;

    const std::filesystem::path& url() const { return _url; }
    const std::string& type() const { return _type; }
    void setType(std::string type) { _type = std::move(type); }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::string& language() const { return _language; }
    void setLanguage(std::string language) { _language = std::move(language); }
    const std::string& extraInfo() const { return _extraInfo; }
    void setExtraInfo(std::string info) { _extraInfo = std::move(info); }
    const std::string& trackName() const { return _trackName; }
    void setTrackName(std::string name) { _trackName = std::move(name); }
    bool isEmbedded() const { return _embedded; }
    void setEmbedded(bool embedded) { _embedded = embedded; }

    // "type, name (language)" and ", extra info" when there is one.
    std::string summary() const;
    // The name shown in menus; unknownSubtitle when the track has no name of any kind.
    std::string UIName(const std::string& unknownSubtitle = "Unknown Subtitle") const;
    // True when an identifier occurs, ignoring case, in the name, language or extra info.
    bool checkDefaultLanguage(const std::vector<std::string>& identifiers) const;

    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    // Called on the caller's thread after setEnabled changed the flag.
    void setEnableChangeListener(std::function<void(MSubtitle&)> listener) { _enableChangeListener = std::move(listener); }

    bool isEmpty() const;
    int itemCount() override;
    float beginTime() const;
    float endTime() const;
    std::vector<ItemPtr> items() const;

    // Text that only gives its begin: ends the item before it, joins an item of the same
    // begin (with joiner between the texts); empty text only ends the item before.
    void addString(const SubtitleText& string, float time, std::string_view joiner = {});
    // Text with begin and end; overlapping items are split and joined with "\n", so the list
    // stays ordered without overlaps. An end of -1 is open.
    void addString(const SubtitleText& string, float beginTime, float endTime);
    void addImage(SubtitleImagePtr image, float beginTime, float endTime);
    // Open ends end at the next item; the last at its begin plus 5 seconds.
    void checkEndTimes();
    // True once something the file holds was left out to stay within the limits.
    bool wasCut() const { return _cut; }
    // A reader cut what it adds.
    void noteCut() { _cut = true; }
    // At its limits: whatever is added now is left out.
    bool isFull() const { return _full; }

    // direction 0: the item shown at time; -1 at or before; +1 at or after; -1 for none.
    int indexAtTime(float time, int direction);
    ItemPtr itemAtTime(float time, int direction);
    // A time just inside the item before or after time; none for an empty track.
    std::optional<float> prevSubtitleTime(float time);
    std::optional<float> nextSubtitleTime(float time);

    std::shared_ptr<SubtitleRenderer> movieOSD() const;
    void setMovieOSD(std::shared_ptr<SubtitleRenderer> renderer);
    float forwardRenderInterval() const;
    void setForwardRenderInterval(float seconds);
    float backwardRenderInterval() const;
    void setBackwardRenderInterval(float seconds);
    bool renderingEnabled() const { return _renderingEnabled; }
    void setRenderingEnabled(bool enabled);

    void startRenderThread();
    // Joins the render thread and releases every image it made.
    void quitRenderThread();
    bool renderThreadRunning() const { return _renderThread.joinable(); }
    void setNeedsRemakeTexImages();

    // The ready image for time, or none; never blocks. isRendering tells whether an item is
    // shown at time (left alone while rendering is disabled).
    SubtitleImagePtr texImageAtTime(float time, bool isSeek, bool& isRendering);

private:
    int indexAtTimeLocked(float time, int direction);
    // Closed cues wait until the list is next used, so that a file's cues are built in one
    // sweep; the list is logically complete with them, so const readers settle them too.
    void settleCuesLocked() const;
    void insertCueLocked(const SubtitleText& string, float beginTime, float endTime) const;
    bool spendLocked(size_t bytes, size_t items) const;
    bool insertItemLocked(size_t position, SubtitleText string, float beginTime, float endTime) const;
    bool appendLocked(MSubtitleItem& item, const SubtitleText& line) const;
    void updatePlaySeekIndexes(int index, bool isSeek);
    void signalRenderThread();
    void renderLoop();

    float itemBeginTime(int index) override;
    float itemEndTime(int index) override;
    void renderItem(int index, int stamp) override;
    void releaseItem(int index) override;
    int playIndex() override { return _playIndex; }
    int seekIndex() override { return _seekIndex; }
    int renderStamp() override { return _renderStamp; }
    bool quitRequested() override { return _quitRenderThreadRequested; }
    void pause(double seconds) override;
    ItemPtr itemAt(int index);

    std::filesystem::path _url;
    std::string _type;
    std::string _name;
    std::string _language;
    std::string _extraInfo;
    std::string _trackName;
    bool _embedded = false;
    std::atomic<bool> _enabled{false};
    std::function<void(MSubtitle&)> _enableChangeListener;

    mutable std::mutex _itemsLock;
    mutable std::vector<ItemPtr> _items;
    mutable std::vector<SubtitleCue> _pendingCues;
    // Items not built from closed cues (open ends, pictures): later cues are inserted one by one.
    mutable bool _hasLooseItems = false;
    mutable size_t _spent = 0;
    mutable std::atomic<bool> _full{false};
    mutable std::atomic<bool> _cut{false};
    std::atomic<int> _indexCache{-1};

    mutable std::mutex _rendererLock;
    std::shared_ptr<SubtitleRenderer> _movieOSD;
    SubtitleRenderWindow _window{*this};
    std::atomic<int> _playIndex{-1};
    std::atomic<int> _seekIndex{-1};
    std::atomic<int> _renderStamp{0};
    std::atomic<bool> _quitRenderThreadRequested{false};
    std::atomic<bool> _renderingEnabled{true};
    std::thread _renderThread;
    std::mutex _renderConditionLock;
    std::condition_variable _renderCondition;
    bool _renderSignalled = false;
};
