/*
 * Sorts the begins and ends of all cues by time and walks them with a set of the cues now shown,
 * handing out one item per stretch. Cues at 1 to 4 and 2 to 3 give the items 1 to 2, 2 to 3 and 3
 * to 4.
 */
#include "subtitle/SubtitleCueSweep.h"

#include "subtitle/SubtitleLimits.h"

#include <algorithm>
#include <set>

namespace {

struct Boundary {
    float time;
    bool begins;
    size_t cue;
};

std::vector<Boundary> boundariesOf(const std::vector<SubtitleCue>& cues)
{
    std::vector<Boundary> boundaries;
    boundaries.reserve(cues.size() * 2);
    for (size_t i = 0; i < cues.size(); ++i) {
        // Written as a negation so that NaN times are skipped too; they would break the sort.
        if (!(cues[i].end > cues[i].begin))
            continue;
        boundaries.push_back({cues[i].begin, true, i});
        boundaries.push_back({cues[i].end, false, i});
    }
    std::sort(boundaries.begin(), boundaries.end(), [](const Boundary& a, const Boundary& b) { return a.time < b.time; });
    return boundaries;
}

SubtitleText shownText(const std::vector<SubtitleCue>& cues, const std::set<size_t>& shown)
{
    // Needs a non-empty set; its indices ascend, which keeps the cues' order.
    auto it = shown.begin();
    SubtitleText text = cues[*it].text;
    for (++it; it != shown.end() && text.text.size() < SubtitleLimits::kJoinedText; ++it)
        SubtitleCueSweep::joinLine(text, cues[*it].text);
    return text;
}

} // namespace

void SubtitleCueSweep::sweep(const std::vector<SubtitleCue>& cues, const Take& take)
{
    const std::vector<Boundary> boundaries = boundariesOf(cues);
    std::set<size_t> shown;
    for (size_t i = 0; i < boundaries.size();) {
        const float time = boundaries[i].time;
        // Applies all changes at one time first, so their order does not matter.
        for (; i < boundaries.size() && boundaries[i].time == time; ++i) {
            if (boundaries[i].begins)
                shown.insert(boundaries[i].cue);
            else
                shown.erase(boundaries[i].cue);
        }
        if (shown.empty())
            continue;
        // A shown cue still has its end ahead, so boundaries[i] exists.
        if (!take({shownText(cues, shown), time, boundaries[i].time}))
            return;
    }
}

void SubtitleCueSweep::joinLine(SubtitleText& text, const SubtitleText& line)
{
    if (text.text.size() >= SubtitleLimits::kJoinedText)
        return;
    text.append("\n");
    text.append(line);
}
