#pragma once

#include "platform/core/Variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// What one side of a connection keeps of the lists it sends, or of those it
// receives, so that a list that comes again costs its bytes and not its
// values: a client sends a dataset's delta descriptors, the same some 200
// values, with every apply. A list is kept once it came in two messages in
// a row; only lists of kMinCount elements or more, of at most kMaxValues
// values and kMaxBytes bytes, and without objects inside are; and only the
// two used last (a list that came again before those that have not: the
// lists of the moment are new every time, and their places in memory come
// again), so a connection keeps some 60 KB at most each way.
class WireRepeats {
public:
    static constexpr int kMinCount = 16;
    static constexpr std::size_t kMaxValues = 512;
    static constexpr std::size_t kMaxBytes = 4096;

    // Sending: the bytes `list` was written as when it is a kept list (the
    // same list, sharing its elements, which no side has written to since),
    // and the levels of lists it holds, itself included.
    const std::string* Written(const Variant& list, int& height);
    // `values`: the values the list holds, nested ones included.
    void NoteWritten(const Variant& list, std::string_view bytes, std::size_t values, int height);

    // Receiving: the kept list of `count` elements whose bytes begin `from`.
    const Variant* Read(std::string_view from, std::uint32_t count, std::size_t& length);
    void NoteRead(std::string_view bytes, const Variant& list, std::size_t values);

    // The message is complete: a list it did not bring is no longer on its way to being kept.
    void EndMessage();

private:
    struct Kept {
        std::uint64_t Key = 0;
        Variant List;
        std::string Bytes;
        int Height = 0;
        bool CameAgain = false; // since it was kept
        std::uint64_t LastUse = 0;
    };

    static std::uint64_t ElementsKey(const Variant& list);
    Kept* Used(Kept& kept);
    void Note(std::uint64_t key, const Variant& list, std::string_view bytes, std::size_t values, int height);

    std::array<Kept, 2> m_kept;
    std::uint64_t m_uses = 0;
    std::vector<std::uint64_t> m_lastMessage;
    std::vector<std::uint64_t> m_thisMessage;
};

} // namespace plat
