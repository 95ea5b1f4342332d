#include "subtitle/MatroskaBlock.h"

#include <bit>

namespace {

enum Lacing { kNoLacing = 0, kXiphLacing = 1, kFixedLacing = 2, kEbmlLacing = 3 };

// Reads the bytes of a block front to back; any read past the end leaves it failed.
class BlockCursor {
public:
    explicit BlockCursor(std::string_view bytes) : _bytes(bytes) {}

    bool failed() const { return _failed; }
    std::string_view rest() const { return _failed ? std::string_view() : _bytes.substr(_position); }

    uint8_t byte()
    {
        if (_failed || _position >= _bytes.size()) {
            _failed = true;
            return 0;
        }
        return uint8_t(_bytes[_position++]);
    }

    // An EBML variable-size number: its length marked by the first byte's leading zeros.
    uint64_t number(int* length = nullptr)
    {
        const uint8_t first = byte();
        const int size = std::countl_zero(first) + 1;
        if (length)
            *length = size;
        if (first == 0) {
            _failed = true;
            return 0;
        }
        uint64_t value = first & (0xFFu >> size);
        for (int i = 1; i < size; ++i)
            value = value << 8 | byte();
        return value;
    }

    // A lace size difference: the number less half its range.
    int64_t signedNumber()
    {
        int size = 0;
        const uint64_t value = number(&size);
        return int64_t(value) - ((int64_t(1) << (7 * size - 1)) - 1);
    }

private:
    std::string_view _bytes;
    size_t _position = 0;
    bool _failed = false;
};

// The first frame's size among count laced frames, the cursor left at the frames; none when
// the sizes do not fit the block.
std::optional<uint64_t> firstLaceSize(BlockCursor& cursor, int lacing)
{
    const int count = cursor.byte() + 1;
    if (cursor.failed())
        return std::nullopt;
    uint64_t first = 0;
    uint64_t total = 0;
    if (lacing == kXiphLacing) {
        for (int frame = 0; frame < count - 1; ++frame) {
            uint64_t size = 0;
            uint8_t part;
            do {
                part = cursor.byte();
                size += part;
            } while (part == 255 && !cursor.failed());
            first = frame == 0 ? size : first;
            total += size;
        }
    } else if (lacing == kEbmlLacing) {
        int64_t size = int64_t(cursor.number());
        first = uint64_t(size);
        total = first;
        for (int frame = 1; frame < count - 1 && !cursor.failed(); ++frame) {
            size += cursor.signedNumber();
            if (size < 0)
                return std::nullopt;
            total += uint64_t(size);
        }
    } else {
        const size_t rest = cursor.rest().size();
        if (rest % size_t(count) != 0)
            return std::nullopt;
        return rest / size_t(count);
    }
    // The last frame takes what is left, so the others must leave it something to take.
    if (cursor.failed() || total > cursor.rest().size())
        return std::nullopt;
    return first;
}

} // namespace

std::optional<MatroskaBlock> MatroskaBlock::parse(std::string_view bytes)
{
    BlockCursor cursor(bytes);
    MatroskaBlock block;
    block.trackNumber = cursor.number();
    const uint8_t high = cursor.byte();
    block.relativeTime = int16_t(uint16_t(high << 8 | cursor.byte()));
    const int lacing = (cursor.byte() >> 1) & 3;
    if (cursor.failed())
        return std::nullopt;
    if (lacing == kNoLacing) {
        block.firstFrame = cursor.rest();
        return block;
    }
    const std::optional<uint64_t> first = firstLaceSize(cursor, lacing);
    if (!first)
        return std::nullopt;
    block.firstFrame = cursor.rest().substr(0, *first);
    return block;
}

std::optional<uint64_t> MatroskaBlock::trackNumberOf(std::string_view head)
{
    BlockCursor cursor(head);
    const uint64_t number = cursor.number();
    return cursor.failed() ? std::nullopt : std::optional<uint64_t>(number);
}
