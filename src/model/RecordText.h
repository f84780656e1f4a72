#pragma once
// The text fields of the cue, sub-cue and item records. A record is reset to
// its default record once for every record a production file holds, and
// nearly every text of a default record is empty: the library's own string
// copy is a call out of line per text, which made the texts most of a reset.
// JixText is a std::string whose copy from an empty text is a clear done in
// line; every other use is the std::string's own.

#include <string>

// dst takes the value of src. From an empty text dst is cleared in line, and
// a text that already holds the value is left as it is (the short first
// values of a written per-device array, "-INF" and "0", mostly are); dst
// keeps its room either way, as the library's copy does, so a reader on
// another thread never finds its buffer freed by the reset. In line even
// inside a record's copy, which is too long for the compiler to take its
// calls in line by itself.
[[gnu::always_inline]] inline void jixCopyText(std::string& dst, const std::string& src)
{
    if (src.empty()) dst.clear();
    else if (dst != src) dst = src;
}

struct JixText : std::string {
    using std::string::operator=;
    JixText() = default;
    JixText(const char* s) : std::string(s) {}  // NOLINT: a literal where a text goes
    JixText(const JixText&) = default;
    JixText(JixText&&) noexcept = default;
    ~JixText() = default;
    [[gnu::always_inline]] JixText& operator=(const JixText& o)
    {
        jixCopyText(*this, o);
        return *this;
    }
    JixText& operator=(JixText&&) noexcept = default;
    // The text as the library's string, where a choice between it and a
    // std::string must name one type.
    const std::string& str() const { return *this; }
};

static_assert(sizeof(JixText) == sizeof(std::string), "a record text is a std::string");
