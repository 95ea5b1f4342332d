#pragma once

#include "movie/CodecId.h"
#include "movie/MSize.h"

#include <memory>
#include <string>

class MMovie;
class MTrackImpl;

// Descriptor of one stream of a movie, as the application sees it. It owns the engine
// object that does the work; enabling always goes through setEnabled() so that the movie
// learns of the change.
class MTrack {
public:
    explicit MTrack(std::shared_ptr<MTrackImpl> impl);
    ~MTrack();

    MTrackImpl* impl() const { return mImpl.get(); }
    const std::shared_ptr<MTrackImpl>& sharedImpl() const { return mImpl; }
    void setImpl(std::shared_ptr<MTrackImpl> impl);
    MMovie* movie() const { return mMovie; }
    void setMovie(MMovie* movie) { mMovie = movie; }

    CodecId codecId() const { return mCodecId; }
    void setCodecId(CodecId id) { mCodecId = id; }
    const std::string& name() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::string& summary() const { return mSummary; }
    void setSummary(const std::string& summary) { mSummary = summary; }
    MSize encodedSize() const { return mEncodedSize; }
    void setEncodedSize(MSize size) { mEncodedSize = size; }
    MSize displaySize() const { return mDisplaySize; }
    void setDisplaySize(MSize size) { mDisplaySize = size; }
    // Quarter turns clockwise the pictures are shown turned by; the display size is upright.
    int rotation() const { return mRotation; }
    void setRotation(int quarterTurns) { mRotation = quarterTurns; }
    float fps() const { return mFps; }
    void setFps(float fps) { mFps = fps; }
    int audioChannels() const { return mAudioChannels; }
    void setAudioChannels(int channels) { mAudioChannels = channels; }
    float audioSampleRate() const { return mAudioSampleRate; }
    void setAudioSampleRate(float rate) { mAudioSampleRate = rate; }

    bool isVideoTrack() const { return mEncodedSize.width != 0; }
    bool isEnabled() const;
    // Tells the engine object, then the movie (once the descriptor knows it).
    void setEnabled(bool enabled);
    float volume() const;
    void setVolume(float volume);
    bool isQueueFull() const { return false; }

private:
    std::shared_ptr<MTrackImpl> mImpl;
    MMovie* mMovie = nullptr;
    CodecId mCodecId = kCodecIdEtc;
    std::string mName;
    std::string mSummary;
    MSize mEncodedSize;
    MSize mDisplaySize;
    int mRotation = 0;
    float mFps = 0;
    int mAudioChannels = 0;
    float mAudioSampleRate = 0;
};
